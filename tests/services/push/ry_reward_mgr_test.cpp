/*
 * Sends reward claims over HTTP to a local server and checks what comes back. GetReward posts the
 * device id and the reward id to /user/get_reward, and the outcome comes back through
 * eventRewardResult, which the fixture collects as pairs of id and success. Replies are delivered
 * while frames run, so a test has to step frames through WaitForResults before it looks at the
 * pairs.
 */
#include "services/push/ry_reward_mgr.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "native/scripted_native.h"
#include "services/appservice/ry_iserver.h"
#include "tests/engine/web/tiny_http_server.h"
#include "tests/framework/engine_fixture.h"

namespace {

// Reward claims against a local server on the loopback address.
class RyRewardMgrTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fixes the device id, so that the uid in the request body can be compared exactly.
        torJni_.Define("getDeviceId", [] { return std::string("dev-1"); });
        engine::GameObject::Create("Global")->AddComponent<RyIServer>();
        ASSERT_TRUE(RyIServer::SetBaseAddress(http_.Url("")));
        rewards_ = RyRewardMgr::Instance();
        ASSERT_NE(rewards_, nullptr);
        rewards_->eventRewardResult = [this](int rewardId, bool success) {
            results_.emplace_back(rewardId, success);
        };
    }
    void TearDown() override {
        // The callback captures this fixture, so it is removed before the fixture goes away. The
        // server address is static and is cleared too, or the next test would inherit it.
        rewards_->eventRewardResult = nullptr;
        RyIServer::SetBaseAddress("");
        EngineTest::TearDown();
    }
    // Runs frames until `count` results came or five seconds of real time passed.
    void WaitForResults(std::size_t count) {
        // 500 turns with a 10 ms sleep make the five seconds. Running out of time is not reported
        // here, so callers check the results themselves.
        for (int i = 0; i < 500 && results_.size() < count; ++i) {
            Step(0.01, 1);
            if (results_.size() < count) {
                usleep(10000);
            }
        }
    }

    native::ScriptedNative torJni_{"com.pelago.velmo.template.TorJni"};
    TinyHttpServer http_;
    RyRewardMgr* rewards_ = nullptr;
    std::vector<std::pair<int, bool>> results_;
};

TEST_F(RyRewardMgrTest, OnlyAReplyObjectWithoutAnErrorGrantsTheClaim) {
    const struct {
        const char* reply;  // null: the path is not served
        bool success;
    } cases[] = {
        {R"({"status":0})", true},
        {R"({"err":"expired"})", false},
        {"[1,2]", false},
        {"not json", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply != nullptr ? c.reply : "(unserved)");
        // A server per case means that Requests() holds this claim alone. Its address replaces the
        // one set in SetUp.
        TinyHttpServer server;
        if (c.reply != nullptr) {
            server.SetReply("/user/get_reward", c.reply);
        }
        ASSERT_TRUE(RyIServer::SetBaseAddress(server.Url("")));
        results_.clear();
        rewards_->GetReward(RyReward::RewardType::OneChest);
        WaitForResults(1);
        EXPECT_EQ(results_, (std::vector<std::pair<int, bool>>{{2, c.success}}));
        // The pending reward is cleared after a failure as well as after a success.
        EXPECT_EQ(rewards_->reward().rewardId, RyReward::RewardType::None);
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].body, R"({"uid":"dev-1","id":2})");
    }
}

TEST_F(RyRewardMgrTest, TwoClaimsBeforeAReplyKeepOneSubscriptionAndEachReplyReportsOnce) {
    http_.SetReply("/user/get_reward", R"({"status":0})");
    // No frame runs between the two claims, so the second is made while the first still waits. A
    // second subscription would report each reply twice, giving four results.
    rewards_->GetReward(RyReward::RewardType::OneChest);
    rewards_->GetReward(RyReward::RewardType::DoubleChest);
    EXPECT_EQ(RyIServer::Current()->eventGetRewards.Count(), 1U);
    WaitForResults(2);
    // Extra frames give any surplus result time to arrive before the exact count is checked.
    Step(0.1, 3);
    ASSERT_EQ(results_.size(), 2U);
    // The sum leaves the order of the replies open: ids 2 and 3 give 5, while one id reported
    // twice would give 4 or 6.
    EXPECT_EQ(results_[0].first + results_[1].first, 2 + 3) << "each claim once";
    EXPECT_TRUE(results_[0].second && results_[1].second);
}

TEST_F(RyRewardMgrTest, WithoutAServerAddressAClaimFailsAndChangesNothing) {
    ASSERT_TRUE(RyIServer::SetBaseAddress(""));
    rewards_->GetReward(RyReward::RewardType::LuckyWheel);
    WaitForResults(1);
    EXPECT_EQ(results_, (std::vector<std::pair<int, bool>>{{1, false}}));
    EXPECT_EQ(rewards_->reward().rewardId, RyReward::RewardType::None);
}

}  // namespace
