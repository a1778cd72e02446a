// The game server's replies as the server client sorts them and the reward manager takes them.
// Input: the posted data (a JSON object) on the first line, then the reply's body.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/host/test_host.h"
#include "engine/json/json.h"
#include "engine/web/web_client.h"
#include "native/desktop_native.h"
#include "services/appservice/ry_iserver.h"
#include "services/push/ry_reward_mgr.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_start.h"

namespace {

using Json = RyIServer::Json;

// Gives the set-up and the clean-up the same path. HarnessFolder is not set in this harness, so
// Stop removes the folder itself.
std::filesystem::path DataFolder() {
    return fuzz::DataFolder("server");
}

std::unique_ptr<engine::TestHost> host;
std::unique_ptr<native::DesktopNative> desktop;

// Releases the two objects in the reverse order of their creation, and only then deletes the
// folder they were given.
void Stop() {
    desktop.reset();
    host.reset();
    std::filesystem::remove_all(DataFolder());
}

// The one reply the handler got.
struct Sorted {
    int raised = 0;
    std::optional<Json> result;
    engine::NativeText error;
    bool granted = false;
    // Stays at -1 as long as no reward event has been raised.
    int rewardId = -1;
};

// Kept at namespace scope because Take is a plain function and has no other way to hand over what
// it saw.
Sorted sorted;
// Points to the manager on the stack of the current input, so it is valid only during that call
// and is null otherwise.
RyRewardMgr* rewards = nullptr;

// Records the reply and passes it on to the reward manager, whose event then fills in the granted
// flag and the reward id. The result is copied, so the checks don't depend on the pointer after
// the call.
void Take(const Json* result, const engine::NativeText& error, const Json& postData) {
    ++sorted.raised;
    if (result != nullptr) {
        sorted.result = *result;
    }
    sorted.error = error;
    rewards->OnGetRewardResult(result, error, postData);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::TestHostSettings settings;
    settings.persistentDataPath = DataFolder().string();
    host = std::make_unique<engine::TestHost>(settings);
    desktop = std::make_unique<native::DesktopNative>(
        native::DesktopNative::Config{DataFolder(), nullptr});
    std::atexit(Stop);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view posted = input.substr(0, newline);
    // Without a newline the body is empty. The case needs its own branch: npos + 1 wraps to 0, and
    // substr(0) would return the posted data as the body.
    const std::string body(newline == std::string_view::npos ? std::string_view()
                                                             : input.substr(newline + 1));
    const auto postedTree = engine::json::Parse(posted);
    // Posted text that isn't an object is passed as null, and the result must still be an object
    // with a user id.
    const Json postData =
        RyIServer::SetPostData(postedTree && postedTree->is_object() ? &*postedTree : nullptr);
    fuzz::Require(postData.is_object() && postData.contains("uid"),
                  "the posted data is an object with the user id");

    RyRewardMgr manager;
    rewards = &manager;
    manager.eventRewardResult = [](int rewardId, bool success) {
        sorted.granted = success;
        sorted.rewardId = rewardId;
    };
    RyIServer::OnServerResponse events;
    events.Add(&Take);
    // Cleared before the first reply, so counts and results of the previous input don't reach the
    // checks.
    sorted = {};
    RyIServer::OnResponse(engine::WebResult{200, body, {}}, postData, events);

    fuzz::Require(sorted.raised == 1, "every finished request is answered once");
    const auto reply = JsonHelper::ToObject(body);
    const Json* err = reply ? JsonHelper::GetJsonData(*reply, "err") : nullptr;
    // Only a text counts as the server's error: {"err":"x"} is refused, while {"err":5} is still a
    // result.
    const bool refused = err != nullptr && err->is_string();
    fuzz::Require(sorted.result.has_value() == (reply.has_value() && !refused),
                  "only a JSON reply without an error text is a result");
    fuzz::Require(!refused || sorted.error == err->get<std::string>(),
                  "the server's error text is handed on");
    fuzz::Require(!sorted.result || !sorted.error, "a result comes without an error");
    // The flag starts as false, so for a reply without a result object it is enough that no
    // success is raised.
    fuzz::Require(sorted.granted == (sorted.result && sorted.result->is_object()),
                  "a reward is granted exactly for a result object");
    fuzz::Require(manager.reward().rewardId == RyReward::RewardType::None,
                  "the pending reward is the empty record");
    // The same body now comes with status 0 and an error. The record is not cleared in between, so
    // the count must reach 2, and a grant from the first reply must be taken back by an event
    // reporting failure.
    RyIServer::OnResponse(engine::WebResult{0, body, "timed out"}, postData, events);
    fuzz::Require(sorted.raised == 2 && !sorted.granted, "a failed request grants nothing");
    // The manager is about to go out of scope, and the pointer must not outlive it.
    rewards = nullptr;
    return 0;
}
