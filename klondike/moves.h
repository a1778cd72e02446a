#pragma once

#include <memory>

#include "cards/pile.h"
#include "cards/step.h"
#include "klondike/operations.h"
#include "klondike/steps.h"

namespace CardGame::Solitaire {

// Building blocks of the steps made by the searches and finders.
class Moves {
public:
    // Cards turned by one draw.
    static int DrawCount(GameMode gameMode) { return gameMode == GameMode::Draw1Card ? 1 : 3; }

    // The face-down cards at the bottom of a pile, up to its first face-up card.
    static int FaceDownCount(const Pile& pile);

    // Whether `higher` is one value above `lower` and of the other colour.
    static bool FitsOn(const Card& lower, const Card& higher);

    // The top `length` cards of `from` onto `to`.
    static std::unique_ptr<Operation> MoveTop(Pile& from, Pile& to, int length);

    // The move, grouped with a flip of the card left on top of the tableau pile `from` (which
    // keeps `cardsLeft` cards) when that card is face down; then TableauUncover is added to
    // scoreHints.
    static std::unique_ptr<Operation> WithUncover(std::unique_ptr<Operation> move, Pile& from,
                                                  int cardsLeft, int& scoreHints);
    static std::unique_ptr<Operation> MoveTopWithUncover(Pile& from, Pile& to, int length,
                                                         int& scoreHints);

    // Turns the top `count` cards of the hand (fewer when it holds fewer) onto the waste, one at
    // a time from the top down.
    static std::unique_ptr<OperationGroup> Draw(Pile& hand, Pile& waste, int count);
    // Turns every waste card back into the hand, from the top down.
    static std::unique_ptr<OperationGroup> Recycle(Pile& waste, Pile& hand);
};

}  // namespace CardGame::Solitaire
