#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "cards/actions.h"

namespace CardGame::Spider {

// The score table of a round: points per scored event, the starting score and the time bonus.
class ScoreRule {
public:
    // Bit flags; a step records the events it caused in its scoreHints.
    enum OperationType : uint32_t {
        TableauUncover = 1,
        TableauToFoundation = 2,
        Hint = 4,
        UseMagic = 8,
        TableauUncover_OnCollect = 16,
    };

    using OperationScores = std::vector<std::pair<OperationType, int>>;

    ScoreRule(OperationScores operationScores, int startedScore, int undoScore, bool allowNegative,
              ActionTemplate<int, int> timeBonus);

    // Used for one-suit play and for two to four suits.
    static const ScoreRule& StandardSingleSuit();
    static const ScoreRule& StandardComplexSuit();

    int startedScore() const { return m_startedScore; }
    int undoScore() const { return m_undoScore; }
    bool allowNegative() const { return m_allowNegative; }
    int GetOperationScore(OperationType flag) const;
    // Each flag of the table whose bit is set counts once.
    int GetMultipleOperationsScore(uint32_t flags) const;
    int GetTimeBonus(int seconds) const { return m_timeBonus(seconds); }

private:
    int m_startedScore;
    OperationScores m_operationScores;
    int m_undoScore;
    ActionTemplate<int, int> m_timeBonus;
    bool m_allowNegative;
};

}  // namespace CardGame::Spider
