/*
 * Sends the game's JSON requests and turns each reply into an event. A public call such as
 * QueryRewards starts a coroutine whose body is built first; Post then waits a frame, sends
 * through the shared network component, waits for the end and hands the result to OnResponse,
 * which raises the event chosen for that request. The web client is polled from the network
 * component's Update, so replies are noticed frame by frame. The server address is static and read
 * when a request is about to be sent.
 */
#include "services/appservice/ry_iserver.h"

#include "bridge/tor_jni.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

using Json = JsonHelper::Json;

// Each prefix includes the character after the host, so a longer host name such as
// localhost.example does not match. The bare forms have no such character and are compared whole.
bool IsLoopbackHttp(const std::string& address) {
    for (const char* prefix :
         {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"}) {
        if (address.starts_with(prefix)) {
            return true;
        }
    }
    return address == "http://127.0.0.1" || address == "http://localhost";
}

}  // namespace

std::unique_ptr<RyNetwork::Request> RyNetwork::PostJsonRequest(const std::string& url,
                                                               const std::string& json) {
    auto request = std::make_unique<Request>();
    request->url = url;
    request->body = json;
    return request;
}

// The completion handler writes through a reference, so the request must stay at the same address
// until it ends. Post holds it in a unique_ptr across its wait for that reason.
void RyNetwork::Send(Request& request) {
    request.handle = client_.PostJson(
        request.url, request.body,
        [&request](engine::WebResult result) { request.result = std::move(result); },
        request.timeout);
}

// Moves the stored result out, so it should be read once, after isDone() has turned true.
engine::WebResult RyNetwork::Request::TakeResult() {
    if (!result.has_value()) {
        return {0, "", kStoppedError};
    }
    return std::move(*result);
}

void RyNetwork::DoPost(const std::string& url, const std::string& data, OnNetworkResponse callback,
                       const std::string& requestId) {
    StartCoroutine(_DoPost(url, data, std::move(callback), requestId));
}

// The strings are taken by value because the coroutine outlives the call to DoPost and the
// references passed there. The callback gets failed downloads too and has to check the result
// itself.
engine::Routine RyNetwork::_DoPost(std::string url, std::string data, OnNetworkResponse callback,
                                   std::string requestId) {
    std::optional<engine::WebResult> download;
    const engine::WebRequest handle = client_.Post(
        url, std::move(data), {}, [&download](engine::WebResult result) { download = result; },
        std::chrono::milliseconds{0});
    co_await engine::WaitUntil{[&download] { return download.has_value(); }};
    if (callback) {
        callback(*download, requestId);
    }
}

void RyNetwork::Awake() {
    current = this;
}

void RyNetwork::Update() {
    client_.Poll();
}

void RyNetwork::OnDestroy() {
    // Another component may have registered itself since; only the one still registered clears the
    // slot.
    if (current.get() == this) {
        current = nullptr;
    }
}

bool RyIServer::SetBaseAddress(const std::string& address) {
    if (!address.empty() && !address.starts_with("https://") && !IsLoopbackHttp(address)) {
        engine::Log::Error("Server address refused, it is not https: " + address);
        return false;
    }
    sBaseAddress = address;
    return true;
}

Json RyIServer::SetPostData(const Json* data) {
    Json posted = data != nullptr && data->is_object() ? *data : Json::object();
    // Set after the copy, so a "uid" in the caller's data is overwritten.
    posted["uid"] = TorJni::GetDeviceId();
    return posted;
}

void RyIServer::AuthFacebook(const std::string& uid, const std::string& token) {
    StartCoroutine(_AuthFacebook(uid, token));
}

void RyIServer::SetName(const Json* data) {
    // A null pointer becomes a JSON null, which SetPostData replaces by an empty object.
    StartCoroutine(_SetName(data != nullptr ? *data : Json()));
}

void RyIServer::QueryRewards() {
    StartCoroutine(_QueryRewards());
}

void RyIServer::GetRewards(int rewardId) {
    StartCoroutine(_GetRewards(rewardId));
}

// Posts the uid it was given and bypasses SetPostData, which would replace it by the device id.
engine::Routine RyIServer::_AuthFacebook(std::string uid, std::string token) {
    return Post("/_auth/facebook", Json{{"uid", uid}, {"token", token}}, eventAuthFacebook);
}

engine::Routine RyIServer::_SetName(Json data) {
    return Post("/user/set_name", SetPostData(&data), eventSetName);
}

engine::Routine RyIServer::_QueryRewards() {
    return Post("/user/info_data", SetPostData(nullptr), eventRewardData);
}

engine::Routine RyIServer::_GetRewards(int rewardId) {
    Json data = SetPostData(nullptr);
    data["id"] = rewardId;
    return Post("/user/get_reward", std::move(data), eventGetRewards);
}

engine::Routine RyIServer::Post(std::string path, Json postData, OnServerResponse& events) {
    // Even the missing-address error is raised after this wait, so a caller can still add its
    // handler in the frame of the call.
    co_await engine::NextFrame{};
    if (sBaseAddress.empty()) {
        OnResponse({0, "", kNoAddressError}, postData, events);
        co_return;
    }
    RyNetwork* network = RyNetwork::Current();
    if (network == nullptr) {
        // Awake registers the new component as current, so later posts reuse it.
        network = gameObject()->AddComponent<RyNetwork>();
    }
    std::unique_ptr<RyNetwork::Request> request =
        RyNetwork::PostJsonRequest(sBaseAddress + path, engine::json::Write(postData));
    request->timeout = kTimeout;
    network->Send(*request);
    co_await engine::WaitUntil{[&request] { return request->isDone(); }};
    OnResponse(request->TakeResult(), postData, events);
}

void RyIServer::OnResponse(const engine::WebResult& result, const Json& postData,
                           const OnServerResponse& events) {
    if (!events.HasHandlers()) {
        return;
    }
    if (!result.Succeeded()) {
        events.Raise(nullptr, result.error, postData);
        return;
    }
    if (result.body.empty()) {
        // An empty body is a success without a result: handlers get null for both result and
        // error, so they must test the result before using it.
        events.Raise(nullptr, std::nullopt, postData);
        return;
    }
    const std::optional<Json> reply = JsonHelper::ToObject(result.body);
    if (!reply.has_value()) {
        events.Raise(nullptr, engine::NativeText("JsonException"), postData);
        return;
    }
    // A string "err" turns a delivered reply into a failure; an "err" of another type is passed on
    // inside a normal reply.
    if (const Json* err = JsonHelper::GetJsonData(*reply, "err");
        err != nullptr && err->is_string()) {
        events.Raise(nullptr, err->get<std::string>(), postData);
        return;
    }
    events.Raise(&*reply, std::nullopt, postData);
}
