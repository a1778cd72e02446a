#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bridge/static_event.h"
#include "engine/core/component.h"
#include "engine/native/native_value.h"
#include "engine/web/web_client.h"
#include "framework/json_helper.h"
#include "framework/mono_singleton.h"

// The HTTP side of the server client: prepared JSON posts on the engine's web client, polled
// every frame by the component.
class RyNetwork : public engine::Component {
public:
    // A prepared, unsent POST of a JSON text.
    struct Request {
        std::string url;
        std::string body;
        std::chrono::milliseconds timeout = engine::kDefaultWebTimeout;
        std::optional<engine::WebResult> result;
        engine::WebRequest handle;

        // Ended: with its result, or stopped without one (its network component went away).
        bool isDone() const { return result.has_value() || !handle.IsPending(); }
        // Its result, or kStoppedError for a request stopped without one.
        engine::WebResult TakeResult();
    };

    // The finished download and the id the caller gave.
    using OnNetworkResponse =
        std::function<void(const engine::WebResult& download, const std::string& requestId)>;

    static constexpr const char* kStoppedError = "network component destroyed mid-request";

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

    static RyNetwork* Current() { return current.get(); }
    static std::unique_ptr<Request> PostJsonRequest(const std::string& url,
                                                    const std::string& json);

    // Sends the request; its result is set when it ends (on a later frame).
    void Send(Request& request);
    // Posts `data` as it is (no content type, no time-out) and calls `callback`, when set, with
    // the download and `requestId` once it is done.
    void DoPost(const std::string& url, const std::string& data, OnNetworkResponse callback,
                const std::string& requestId);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine _DoPost(std::string url, std::string data, OnNetworkResponse callback,
                            std::string requestId);

    static inline engine::Ref<RyNetwork> current;
    engine::WebClient client_;
};

// The game-server client: four JSON posts, each with the user id as "uid", answered on the event
// of the request with (result, error, posted data). The base address is a setting, empty in this
// build, so every request ends with an error on its event; a set address must be https (plain
// http is taken only for the loopback host). Posted data is never logged.
class RyIServer : public Vorn::TMonoSingleton<RyIServer> {
public:
    using Json = JsonHelper::Json;
    // result (null when error is set or the reply was empty), error (null on success), posted.
    using OnServerResponse = StaticEvent<const Json*, const engine::NativeText&, const Json&>;
    using OnKeyInvalid = StaticEvent<>;

    static constexpr std::chrono::seconds kTimeout{60};
    static constexpr const char* kNoAddressError = "no server address in this build";

    OnKeyInvalid eventKeyInvalid;
    OnServerResponse eventAuthFacebook;
    OnServerResponse eventMail;
    OnServerResponse eventSendMail;
    OnServerResponse eventDeleteMail;
    OnServerResponse eventUserSaveData;
    OnServerResponse eventSetName;
    OnServerResponse eventRewardData;
    OnServerResponse eventGetRewards;

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

    static RyIServer* Current() { return S(); }

    // False (and the address unchanged) for one that is neither https nor loopback http; the
    // empty address means no server.
    static bool SetBaseAddress(const std::string& address);
    static const std::string& baseAddress() { return sBaseAddress; }

    void AuthFacebook(const std::string& uid, const std::string& token);
    // The object's own name stays settable beside the server call.
    using engine::Component::SetName;
    // `data` may be null: then only "uid" is posted.
    void SetName(const Json* data);
    void QueryRewards();
    void GetRewards(int rewardId);

    engine::Routine _AuthFacebook(std::string uid, std::string token);
    engine::Routine _SetName(Json data);
    engine::Routine _QueryRewards();
    engine::Routine _GetRewards(int rewardId);

    // `data` (an empty object when null) with "uid" set to the device id.
    static Json SetPostData(const Json* data);
    // Sorts a finished request into (result, error) and raises `events` when it has handlers.
    static void OnResponse(const engine::WebResult& result, const Json& postData,
                           const OnServerResponse& events);

private:
    static inline std::string sBaseAddress;

    engine::Routine Post(std::string path, Json postData, OnServerResponse& events);
};
