#pragma once

#include <functional>
#include <map>

namespace CardGame::Solitaire {

// The points of a Klondike round: per kind of change, per undo, and the time bonus of a win.
class ScoreRule {
public:
    // Bits of a step's scoreHints.
    enum OperationType : int {
        WasteToFoundation = 1,
        WasteToTableau = 2,
        WasteToHand = 4,
        TableauToFoundation = 8,
        TableauUncover = 16,
        FoundationToTableau = 32,
        UseMagic = 64,
        UseShuffle = 128
    };

    // Whole seconds played to bonus points.
    using TimeBonus = std::function<int(int usedTime)>;

    ScoreRule(std::map<OperationType, int> operationScores, int startedScore, int undoScore,
              bool allowNegative, TimeBonus timeBonus);

    // The standard rules of the two draw modes (equal in every value).
    static const ScoreRule& Standard1Card();
    static const ScoreRule& Standard3Cards();

    // The sum of the points of every kind whose bit is set; each bit counts once.
    int GetMultipleOperationsScore(int operations) const;
    int GetTimeBonus(int usedTime) const { return m_timeBonus(usedTime); }

    int startedScore() const { return m_startedScore; }
    int undoScore() const { return m_undoScore; }
    bool allowNegative() const { return m_allowNegative; }

private:
    int m_startedScore;
    std::map<OperationType, int> m_operationScores;
    int m_undoScore;
    TimeBonus m_timeBonus;
    bool m_allowNegative;
};

}  // namespace CardGame::Solitaire
