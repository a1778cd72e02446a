/*
 * Checks the prize tables of the lucky spin and the flip cards without opening a screen. Draws use
 * the shared engine random generator, so the tests seed it first and their results repeat. The
 * spin's claim count lives in the player prefs, and reading it through ClaimCount can also rewrite
 * it, so the raw stored value has to be looked at before that call.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/random.h"
#include "progression/rewards/flip_card_deal.h"
#include "progression/rewards/lucky_spin_prizes.h"
#include "tests/framework/engine_fixture.h"

namespace {

using Prizes = LuckySpinPrizes;

class RewardTablesTest : public EngineTest {};

// Over many seeded spins each row lands on its segments in proportion to their weights, and
// never on a segment of weight 0.
TEST_F(RewardTablesTest, SpinsFollowTheRowOfTheirClaimCount) {
    constexpr int kSpins = 20000;
    engine::Random::InitState(31);
    for (int row = 0; row < Prizes::kRowCount; ++row) {
        SCOPED_TRACE(row);
        const Prizes::Row& weights = Prizes::WeightsOf(row);
        int sum = 0;
        for (const int w : weights) {
            sum += w;
        }
        // The expected counts below divide by 5, so a row with another sum must stop the test
        // here.
        ASSERT_EQ(sum, 5);
        std::array<int, Prizes::kSegmentCount> landed{};
        for (int spin = 0; spin < kSpins; ++spin) {
            const int k = Prizes::Draw(weights);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, Prizes::kSegmentCount);
            ++landed[static_cast<std::size_t>(k)];
        }
        for (std::size_t k = 0; k < landed.size(); ++k) {
            const double expected = kSpins * weights[k] / 5.0;
            if (weights[k] == 0) {
                EXPECT_EQ(landed[k], 0) << "segment " << k;
            } else {
                // Five standard deviations of a binomial count.
                const double p = weights[k] / 5.0;
                // For weight 1, p is 0.2: 4000 hits are expected, the deviation is sqrt(3200),
                // about 57, and the band is about 283 either way.
                EXPECT_NEAR(landed[k], expected, 5 * std::sqrt(kSpins * p * (1 - p)))
                    << "segment " << k;
            }
        }
    }
    EXPECT_EQ(Prizes::kBonusNum, (Prizes::Row{200, 175, 150, 125, 110}));
}

TEST_F(RewardTablesTest, TheSameSeedDrawsTheSameSegments) {
    const Prizes::Row& weights = Prizes::WeightsOf(0);
    // Seeding inside the lambda restarts the sequence on each call; seeded once outside, the
    // second run would continue where the first ended.
    const auto draws = [&] {
        engine::Random::InitState(7);
        std::array<int, 32> seen{};
        for (int& k : seen) {
            k = Prizes::Draw(weights);
        }
        return seen;
    };
    EXPECT_EQ(draws(), draws());
}

TEST_F(RewardTablesTest, ClaimsCycleTheRowsAndABadStoredCountStartsOver) {
    EXPECT_EQ(Prizes::ClaimCount(), 0) << "nothing stored";
    // Raising only adds: four raises store 4. The wrap to 0 happens in ClaimCount, which also
    // writes it back.
    for (int claim = 1; claim <= 4; ++claim) {
        Prizes::RaiseClaimCount();
    }
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Prizes::kClaimCountKey, -1), 4);
    EXPECT_EQ(Prizes::ClaimCount(), 0) << "after four claims row 0 again";
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Prizes::kClaimCountKey, -1), 0) << "written back";
    Prizes::RaiseClaimCount();
    EXPECT_EQ(Prizes::ClaimCount(), 1);

    // Out-of-range values reset to 0 and are not folded into the cycle: 9 % 4 would have given 1.
    for (const int stored : {9, -3}) {
        SCOPED_TRACE(stored);
        PlayerPrefsMgr::SetInt(Prizes::kClaimCountKey, stored, true);
        EXPECT_EQ(Prizes::ClaimCount(), 0);
        EXPECT_EQ(PlayerPrefsMgr::GetInt(Prizes::kClaimCountKey, -1), 0);
    }
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains(Prizes::kClaimCountKey));
}

TEST_F(RewardTablesTest, FlipCardDealsFollowTodaysClaims) {
    struct Case {
        int claims;
        FlipCardDeal::Row coins;
    };
    // The rows repeat every three claims: 3 % 3 = 0 gives the first row again and 7 % 3 = 1 the
    // second.
    const Case cases[] = {
        {0, {125, 25, 75, 50, 100}}, {1, {75, 25, 50, 25, 50}}, {2, {75, 25, 25, 25, 50}},
        {3, {125, 25, 75, 50, 100}}, {7, {75, 25, 50, 25, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claims);
        EXPECT_EQ(FlipCardDeal::CoinsOf(c.claims), c.coins);
    }
}

}  // namespace
