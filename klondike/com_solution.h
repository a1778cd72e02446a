#pragma once

#include <memory>
#include <vector>

#include "klondike/next_cards.h"
#include "klondike/steps.h"
#include "klondike/table.h"

namespace CardGame::Solitaire {

using ComSteps = std::vector<std::unique_ptr<ComStep>>;

// One of the computer's move searches: every step of one kind that the table allows. The steps
// are not applied.
class ComSolution {
public:
    using FindOrder = Solitaire::FindOrder;

    virtual ~ComSolution() = default;
    // Empty when nothing is found.
    virtual ComSteps Find(Table& table, FindOrder order) const = 0;

protected:
    static NextCards::FoundationSlots GetFoundationNextCardsConditions(Table& table) {
        return NextCards::Foundation(table);
    }
    static NextCards::PileSlots GetTableauNextCardsConditions(Table& table, FindOrder order) {
        return NextCards::Tableau(table, order);
    }
};

// A tableau top card to its foundation (tableau piles always left to right).
class ComSolutionTableauToFoundation final : public ComSolution {
public:
    ComSteps Find(Table& table, FindOrder order) const override;
};

class ComSolutionWasteToFoundation final : public ComSolution {
public:
    ComSteps Find(Table& table, FindOrder order) const override;
};

// A whole face-up run onto another tableau pile.
class ComSolutionTableauSwapSingle final : public ComSolution {
public:
    ComSteps Find(Table& table, FindOrder order) const override;
};

class ComSolutionWasteToTableau final : public ComSolution {
public:
    ComSteps Find(Table& table, FindOrder order) const override;
};

// Part of a run moved away so that the card beneath it goes to its foundation.
class ComSolutionTableauSwapComplex final : public ComSolution {
public:
    ComSteps Find(Table& table, FindOrder order) const override;
};

// A foundation top and the waste top brought down so that a tableau run can follow them.
class ComSolutionFoundationBackflow final : public ComSolution {
public:
    ComSteps Find(Table& table, FindOrder order) const override;
};

// A draw from the hand, or the waste recycled into the empty hand.
class ComSolutionDraw final : public ComSolution {
public:
    explicit ComSolutionDraw(GameMode gameMode) : m_gameMode(gameMode) {}
    ComSteps Find(Table& table, FindOrder order) const override;

private:
    GameMode m_gameMode;
};

// Runs the seven searches left to right in priority order and concatenates their steps; a draw
// or recycle can only be the last entry.
class HintSolution {
public:
    static ComSteps Find(Table& table, GameMode gameMode);
};

}  // namespace CardGame::Solitaire
