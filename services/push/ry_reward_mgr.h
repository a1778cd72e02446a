#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/native/native_value.h"
#include "framework/json_helper.h"

// A reward the game server grants, such as the retention chests.
struct RyReward {
    enum class RewardType : int { None = 0, LuckyWheel = 1, OneChest = 2, DoubleChest = 3 };
    enum class RewardDetailType : int { Coin = 1 };

    RewardType rewardId = RewardType::None;
    double expireDate = 0;
    std::vector<RewardDetailType> rewardDetailTypes;
    std::vector<int> rewardDetailNums;
    std::vector<int> rewardDetailWeights;
};

// Claims a server reward and reports the outcome: granted only for a reply object without an
// error; anything else is logged and reported as failed. Holds the pending reward, which nothing
// in this build fills (the server address is empty), so it stays the empty record.
class RyRewardMgr {
public:
    using Json = JsonHelper::Json;
    using OnRewardResult = std::function<void(int rewardId, bool success)>;

    // None while the application quits.
    static RyRewardMgr* Instance();

    const RyReward& reward() const { return m_reward; }
    void GetReward(RyReward::RewardType rewardId);
    void OnGetRewardResult(const Json* result, const engine::NativeText& error,
                           const Json& postData);

    OnRewardResult eventRewardResult;

private:
    static inline std::unique_ptr<RyRewardMgr> instance;
    RyReward m_reward;
};
