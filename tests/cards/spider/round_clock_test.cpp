/*
 * Runs a round on the framework's own timer instead of injected hooks, to check that the clock
 * follows the frames and that a destroyed round leaves no callback behind.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "cards/spider/round.h"
#include "engine/host/test_host.h"
#include "framework/singleton.h"
#include "framework/timer.h"

namespace CardGame::Spider {
namespace {

Table::Deal IdentityDeal() {
    Table::Deal deal{};
    std::iota(deal.begin(), deal.end(), uint8_t{0});
    return deal;
}

class RoundOnTheFrameworkTimer : public ::testing::Test {
protected:
    // The host member is constructed before SetUp runs, so the singletons are reset while it
    // exists.
    void SetUp() override { Vorn::Singletons::ResetAll(); }
    void TearDown() override {
        // Destroyed by hand because members outlive TearDown, and the host would otherwise still
        // exist during the reset.
        m_host.reset();
        Vorn::Singletons::ResetAll();
    }

    void Frames(int count, double seconds) {
        m_host->SetFrameDelta(seconds);
        m_host->Step(count);
    }

    std::unique_ptr<engine::TestHost> m_host = std::make_unique<engine::TestHost>();
};

TEST_F(RoundOnTheFrameworkTimer, ClockTicksEveryFrameAndIsCancelledWithTheRound) {
    auto round = std::make_unique<Round>();
    round->InitByDatas(IdentityDeal(), GameMode::OneSuit);
    Frames(10, 0.125);
    EXPECT_EQ(round->timePassed(), 0);  // before the first step
    ASSERT_TRUE(round->OnPileClick());
    // The frame length of 0.125 has an exact binary form, so 32 frames add up to exactly 4
    // seconds.
    Frames(32, 0.125);
    EXPECT_EQ(round->timePassed(), 4);
    round->Pause();
    Frames(32, 0.125);
    EXPECT_EQ(round->timePassed(), 4);

    Round random;
    random.InitByRandom(GameMode::FourSuit);  // drawn from the engine's random source
    EXPECT_TRUE(Table::IsValidDeal(random.defaultDatas()));

    // The round is destroyed while paused; the frames that follow would run its callback if it
    // were still registered.
    round.reset();
    Frames(3, 0.125);  // a callback left behind would touch the freed round (AddressSanitizer)
    SUCCEED();
}

}  // namespace
}  // namespace CardGame::Spider
