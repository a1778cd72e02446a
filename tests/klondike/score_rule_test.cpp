/*
 * Checks how a score rule turns a set of operation bits into points and elapsed seconds into a
 * bonus. A set bit adds its own entry from the rule's table, so one move can earn and lose points
 * at once. The two built-in rules share one list of expectations, and a hand-made rule shows that
 * the numbers come from the constructor's arguments.
 */
#include "klondike/score_rule.h"

#include <gtest/gtest.h>

namespace CardGame::Solitaire {
namespace {

TEST(ScoreRule, SumsThePointsOfEverySetBitOnce) {
    struct Case {
        int bits;
        int points;
    };
    // The plain numbers are sums of bits: 50 is 2 + 16 + 32, so it scores 5 + 5 - 10 = 0.
    const Case cases[] = {
        {0, 0},
        {ScoreRule::WasteToFoundation, 10},
        {ScoreRule::WasteToTableau, 5},
        {ScoreRule::WasteToHand, 0},
        {ScoreRule::TableauToFoundation, 10},
        {ScoreRule::TableauUncover, 5},
        {ScoreRule::FoundationToTableau, -10},
        {ScoreRule::UseMagic, 0},
        {ScoreRule::UseShuffle, 0},
        {48, -5},  // foundation to tableau with an uncover
        {34, -5},  // backflow without an uncover
        {50, 0},   // backflow with an uncover
        {80, 5},   // magic wand that uncovers a card
        {24, 15},  // tableau to foundation with an uncover
        {255, 20},
    };
    for (const ScoreRule* rule : {&ScoreRule::Standard1Card(), &ScoreRule::Standard3Cards()}) {
        for (const Case& c : cases) {
            EXPECT_EQ(rule->GetMultipleOperationsScore(c.bits), c.points) << c.bits;
        }
        EXPECT_EQ(rule->undoScore(), 0);
        EXPECT_EQ(rule->startedScore(), 0);
        EXPECT_FALSE(rule->allowNegative());
    }
}

TEST(ScoreRule, TimeBonusPaysAtMostTheTwentyFiveSecondRate) {
    const ScoreRule& rule = ScoreRule::Standard1Card();
    // The expected values fit 700000 / seconds with the fraction dropped, as 700000 / 26 gives
    // 26923. Times below 25, even zero or negative ones, count as 25.
    EXPECT_EQ(rule.GetTimeBonus(25), 28000);
    EXPECT_EQ(rule.GetTimeBonus(0), 28000);
    EXPECT_EQ(rule.GetTimeBonus(-3), 28000);
    EXPECT_EQ(rule.GetTimeBonus(26), 26923);
    EXPECT_EQ(rule.GetTimeBonus(100), 7000);
    EXPECT_EQ(rule.GetTimeBonus(3600), 194);
    EXPECT_EQ(ScoreRule::Standard3Cards().GetTimeBonus(3600), 194);
}

TEST(ScoreRule, UsesTheTableAndBonusItIsGiven) {
    const ScoreRule rule({{ScoreRule::UseMagic, -50}, {ScoreRule::WasteToHand, -100}}, 500, -2,
                         true, [](int seconds) { return seconds * 2; });
    EXPECT_EQ(rule.GetMultipleOperationsScore(ScoreRule::UseMagic | ScoreRule::WasteToHand), -150);
    // An operation with no entry in the table scores 0.
    EXPECT_EQ(rule.GetMultipleOperationsScore(ScoreRule::WasteToFoundation), 0);
    EXPECT_EQ(rule.GetTimeBonus(7), 14);
    EXPECT_EQ(rule.undoScore(), -2);
    EXPECT_EQ(rule.startedScore(), 500);
}

}  // namespace
}  // namespace CardGame::Solitaire
