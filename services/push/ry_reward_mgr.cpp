#include "services/push/ry_reward_mgr.h"

#include "bridge/zo_nexo_messenger.h"
#include "services/appservice/ry_iserver.h"

RyRewardMgr* RyRewardMgr::Instance() {
    if (!instance) {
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
        return;
    }
    // One subscription at most.
    server->eventGetRewards.Remove(this, &RyRewardMgr::OnGetRewardResult);
    server->eventGetRewards.Add(this, &RyRewardMgr::OnGetRewardResult);
    server->GetRewards(static_cast<int>(rewardId));
}

void RyRewardMgr::OnGetRewardResult(const Json* /*result*/, const engine::NativeText& error,
                                    const Json& postData) {
    int rewardId = 0;
    if (const auto id = postData.find("id"); id != postData.end() && id->is_number_integer()) {
        rewardId = id->get<int>();
    }
    m_reward = RyReward{};
    if (eventRewardResult) {
        eventRewardResult(rewardId, !error.has_value());
    }
}
