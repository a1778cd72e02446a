/*
 * Builds the two standard score tables and looks points up in them: the event bits of a step
 * select table rows, and the time bonus comes from a function kept in the rule.
 */
#include "cards/spider/score_rule.h"

#include <algorithm>

namespace CardGame::Spider {

namespace {

ScoreRule MakeStandardRule() {
    // The time bonus shrinks as play gets longer: 10 seconds count as 25 and give 80000, 100
    // seconds give 20000. The floor of 25 also prevents a division by zero.
    return ScoreRule({{ScoreRule::TableauToFoundation, 120},
                      {ScoreRule::TableauUncover, 10},
                      {ScoreRule::Hint, 0},
                      {ScoreRule::UseMagic, 0},
                      {ScoreRule::TableauUncover_OnCollect, 10}},
                     0, 0, false, [](int seconds) { return 2000000 / std::max(seconds, 25); });
}

}  // namespace

ScoreRule::ScoreRule(OperationScores operationScores, int startedScore, int undoScore,
                     bool allowNegative, ActionTemplate<int, int> timeBonus)
    : m_startedScore(startedScore),
      m_operationScores(std::move(operationScores)),
      m_undoScore(undoScore),
      m_timeBonus(std::move(timeBonus)),
      m_allowNegative(allowNegative) {}

const ScoreRule& ScoreRule::StandardSingleSuit() {
    static const ScoreRule rule = MakeStandardRule();
    return rule;
}

const ScoreRule& ScoreRule::StandardComplexSuit() {
    static const ScoreRule rule = MakeStandardRule();
    return rule;
}

// Compares the whole value, so two flags combined match no row and score 0.
int ScoreRule::GetOperationScore(OperationType flag) const {
    for (const auto& [type, points] : m_operationScores) {
        if (type == flag) {
            return points;
        }
    }
    return 0;
}

int ScoreRule::GetMultipleOperationsScore(uint32_t flags) const {
    int total = 0;
    for (const auto& [type, points] : m_operationScores) {
        // Flags 1 | 2 give 10 + 120 = 130; a bit without a row adds nothing.
        if ((flags & type) != 0) {
            total += points;
        }
    }
    return total;
}

}  // namespace CardGame::Spider
