/*
 * Turns a step's hint bits into points and play time into a win bonus. Both draw modes get their
 * rule from one builder, so an edit to it changes both.
 */
#include "klondike/score_rule.h"

#include <algorithm>
#include <utility>

namespace CardGame::Solitaire {

namespace {

// Times under 25 seconds count as 25, which caps the bonus at 28000 and rules out division by
// zero. Division drops the remainder: 100 seconds give 7000, 300 give 2333.
ScoreRule MakeStandardRule() {
    return ScoreRule(
        {
            {ScoreRule::WasteToFoundation, 10},
            {ScoreRule::WasteToTableau, 5},
            {ScoreRule::WasteToHand, 0},
            {ScoreRule::TableauToFoundation, 10},
            {ScoreRule::TableauUncover, 5},
            {ScoreRule::FoundationToTableau, -10},
            {ScoreRule::UseMagic, 0},
            {ScoreRule::UseShuffle, 0},
        },
        0, 0, false, [](int usedTime) { return 700000 / std::max(usedTime, 25); });
}

}  // namespace

ScoreRule::ScoreRule(std::map<OperationType, int> operationScores, int startedScore, int undoScore,
                     bool allowNegative, TimeBonus timeBonus)
    : m_startedScore(startedScore),
      m_operationScores(std::move(operationScores)),
      m_undoScore(undoScore),
      m_timeBonus(std::move(timeBonus)),
      m_allowNegative(allowNegative) {}

const ScoreRule& ScoreRule::Standard1Card() {
    static const ScoreRule rule = MakeStandardRule();
    return rule;
}

const ScoreRule& ScoreRule::Standard3Cards() {
    static const ScoreRule rule = MakeStandardRule();
    return rule;
}

// Hints 8 + 16 = 24 give 10 + 5 = 15 points. A bit without a map entry adds nothing.
int ScoreRule::GetMultipleOperationsScore(int operations) const {
    int score = 0;
    for (const auto& [type, points] : m_operationScores) {
        if ((operations & type) > 0) {
            score += points;
        }
    }
    return score;
}

}  // namespace CardGame::Solitaire
