#pragma once

#include <memory>
#include <vector>

#include "cards/card.h"
#include "cards/pile.h"
#include "klondike/steps.h"
#include "klondike/table.h"

namespace CardGame::Solitaire {

// Turns one tap into a step. The steps are not applied.
class UserAutomaticSolution {
public:
    explicit UserAutomaticSolution(GameMode gameMode) : m_gameMode(gameMode) {}

    // Null when the tap means nothing (a card under the top of the waste, hand or a foundation,
    // a face-down tableau card); a NoSolution step holding an OperationError when the card
    // cannot go anywhere.
    std::unique_ptr<UserStep> Find(Card& card, Table& table) const;
    // The recycle of the waste, for a tap on the empty hand pile; null for anything else.
    std::unique_ptr<UserStep> Find(Pile& pile, Table& table) const;

private:
    GameMode m_gameMode;
};

// Which cards may be dragged and where they may be dropped.
class UserManualSolution {
public:
    // A face-up tableau card (dragged with the cards above it), or the top card of a foundation
    // or of the waste.
    static bool CanBeOperatedManually(const Card& card);
    // Every legal drop of the dragged card: foundations first, then tableau piles.
    static std::vector<std::unique_ptr<UserStep>> Find(Card& card, Table& table);
};

}  // namespace CardGame::Solitaire
