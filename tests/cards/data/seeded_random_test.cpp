/*
 * Fixes the exact output of the seeded generator and of the deals built on it. Rounds are stored
 * as bare seeds, so a change in the sequence would silently turn them into different games; the
 * literal draws and opening cards here catch that.
 */
#include "cards/data/seeded_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

using CardGame::DealFromSeed;
using CardGame::SeededRandom;
using CardGame::Spider::Table;

TEST(SeededRandom, FirstDrawsMatchTheKnownSequence) {
    struct Case {
        int32_t seed;
        std::array<double, 3> draws;
    };
    // Seeds 0 and INT32_MAX agree on two draws and part only in the ninth decimal of the third, so
    // a looser check would miss the difference. Opposite signs give equal draws.
    const Case cases[] = {
        {0, {0.7262432699679598, 0.8173253595909687, 0.7680226893946634}},
        {INT32_MAX, {0.7262432699679598, 0.8173253595909687, 0.7680226921886312}},
        // The one seed whose magnitude does not fit is read as the largest one.
        {INT32_MIN, {0.7262432699679598, 0.8173253595909687, 0.7680226921886312}},
        {-123456789, {0.5083497583439339, 0.17781306252712992, 0.6219475933452824}},
        {123456789, {0.5083497583439339, 0.17781306252712992, 0.6219475933452824}},
        {20261227, {0.6075756128912678, 0.03434375442301098, 0.11336282552842182}},
    };
    for (const Case& c : cases) {
        SeededRandom random(c.seed);
        for (const double expected : c.draws) {
            // Compares doubles exactly on purpose, with no tolerance.
            EXPECT_EQ(random.NextDouble(), expected) << "seed " << c.seed;
        }
    }
}

TEST(SeededRandom, DrawsStayInTheUnitIntervalOverManyTurnsOfTheTable) {
    SeededRandom random(-7);
    for (int i = 0; i < 5000; ++i) {
        const double draw = random.NextDouble();
        ASSERT_GE(draw, 0.0);
        // The upper bound is strict: a draw of 1.0 scaled by a count would give an index one past
        // the end.
        ASSERT_LT(draw, 1.0);
    }
}

TEST(DealFromSeed, DealsStartWithTheKnownCards) {
    struct Case {
        int32_t seed;
        std::vector<int> first;
    };
    const Case cases[] = {
        {0, {15, 36, 23, 99, 29, 64, 75, 42, 78, 48, 66, 98}},
        {INT32_MAX, {15, 36, 23, 99, 29, 64, 75, 42, 78, 48, 66, 98}},
        {-123456789, {70, 58, 103, 66, 60, 99, 82, 57, 6, 17, 87, 28}},
        {20261227, {67, 74, 7, 101, 46, 39, 98, 26, 1, 11, 77, 17}},
    };
    for (const Case& c : cases) {
        const Table::Deal deal = DealFromSeed(c.seed);
        // Compares just the twelve listed cards; IsValidDeal covers the deal as a whole.
        EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), deal.begin())) << "seed " << c.seed;
        EXPECT_TRUE(Table::IsValidDeal(deal)) << "seed " << c.seed;
    }
}

TEST(DealFromSeed, SameSeedSameDealAndTheSignDoesNotMatter) {
    // INT32_MIN is left out because negating it overflows.
    for (const int32_t seed : {1, 42, 99999, INT32_MAX - 1}) {
        EXPECT_EQ(DealFromSeed(seed), DealFromSeed(seed));
        EXPECT_EQ(DealFromSeed(seed), DealFromSeed(-seed));
    }
    EXPECT_NE(DealFromSeed(1), DealFromSeed(2));
}

}  // namespace
