/*
 * Pins the points of the two standard rules for single operations and flag sets, and the time
 * bonus that shrinks as a round gets longer.
 */
#include "cards/spider/score_rule.h"

#include <gtest/gtest.h>

namespace CardGame::Spider {
namespace {

TEST(ScoreRule, PointsOfFlagSets) {
    for (const ScoreRule* rule :
         {&ScoreRule::StandardSingleSuit(), &ScoreRule::StandardComplexSuit()}) {
        EXPECT_EQ(rule->startedScore(), 0);
        EXPECT_EQ(rule->GetOperationScore(ScoreRule::TableauToFoundation), 120);
        EXPECT_EQ(rule->GetOperationScore(ScoreRule::TableauUncover), 10);
        EXPECT_EQ(rule->GetOperationScore(ScoreRule::TableauUncover_OnCollect), 10);
        EXPECT_EQ(rule->GetOperationScore(ScoreRule::Hint), 0);
        EXPECT_EQ(rule->GetOperationScore(ScoreRule::UseMagic), 0);
        // The points of the set bits add up: 19 is 16 + 2 + 1 and gives 10 + 120 + 10 = 140. 31
        // gives the same, as bits 4 and 8 are worth nothing.
        const std::vector<std::pair<uint32_t, int>> cases = {
            {0, 0}, {1, 10}, {2, 120}, {3, 130}, {19, 140}, {31, 140}, {12, 0}};
        for (const auto& [flags, points] : cases) {
            EXPECT_EQ(rule->GetMultipleOperationsScore(flags), points) << flags;
        }
    }
}

TEST(ScoreRule, TimeBonus) {
    const ScoreRule& rule = ScoreRule::StandardComplexSuit();
    // From 25 seconds on the values are 2000000 / seconds rounded down; 0 seconds gets the 80000
    // of 25.
    const std::vector<std::pair<int, int>> cases = {
        {0, 80000}, {25, 80000}, {26, 76923}, {100, 20000}, {3600, 555}};
    for (const auto& [seconds, points] : cases) {
        EXPECT_EQ(rule.GetTimeBonus(seconds), points) << seconds;
    }
}

}  // namespace
}  // namespace CardGame::Spider
