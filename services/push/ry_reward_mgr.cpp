/*
 * Sends a reward claim to the current server object and turns its reply into one success flag for
 * eventRewardResult. GetReward subscribes and sends; OnGetRewardResult takes the reward id from
 * the posted data, since the reply is not searched for it.
 */
#include "services/push/ry_reward_mgr.h"

#include <string>

#include "bridge/zo_nexo_messenger.h"
#include "engine/core/log.h"
#include "services/appservice/ry_iserver.h"

RyRewardMgr* RyRewardMgr::Instance() {
    if (!instance) {
        // Quitting blocks only the creation: an instance made earlier is still returned, and
        // otherwise callers must cope with null.
        if (ZoNexoMessenger::applicationIsQuitting) {
            return nullptr;
        }
        instance = std::make_unique<RyRewardMgr>();
    }
    return instance.get();
}

void RyRewardMgr::GetReward(RyReward::RewardType rewardId) {
    RyIServer* server = RyIServer::Current();
    if (server == nullptr) {
        // Without a server nothing is sent and eventRewardResult is not called.
        return;
    }
    // One subscription at most.
    server->eventGetRewards.Remove(this, &RyRewardMgr::OnGetRewardResult);
    server->eventGetRewards.Add(this, &RyRewardMgr::OnGetRewardResult);
    server->GetRewards(static_cast<int>(rewardId));
}

void RyRewardMgr::OnGetRewardResult(const Json* result, const engine::NativeText& error,
                                    const Json& postData) {
    // Stays 0, the value of RewardType::None, when the posted data has no integer "id".
    int rewardId = 0;
    if (const auto id = postData.find("id"); id != postData.end() && id->is_number_integer()) {
        rewardId = id->get<int>();
    }
    m_reward = RyReward{};
    // Only a reply object without an error is a granted claim.
    const bool success = !error.has_value() && result != nullptr && result->is_object();
    if (!success) {
        engine::Log::Warning("RyRewardMgr: the claim of reward " + std::to_string(rewardId) +
                             " failed: " + error.value_or("no reply object"));
    }
    if (eventRewardResult) {
        eventRewardResult(rewardId, success);
    }
}
