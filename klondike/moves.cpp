/*
 * Makes the operations that the searches combine into steps: run moves, moves that turn over the
 * card they expose, and turning cards between hand and waste. The piles are not changed here, so
 * indexes and counts refer to the table before any of the operations runs.
 */
#include "klondike/moves.h"

#include <algorithm>
#include <vector>

#include "klondike/score_rule.h"

namespace CardGame::Solitaire {

namespace {

// Nothing moves while the list is built, so from.Count() stays fixed and the i-th flip must look i
// cards below the top. Each flip comes just before the transfer of that same card. Cards A, B, C
// with C on top leave as C, B, A, so A ends on top.
std::unique_ptr<OperationGroup> TurnOver(Pile& from, Pile& to, int count) {
    std::vector<std::unique_ptr<Operation>> operations;
    operations.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        operations.push_back(
            std::make_unique<OperationFlip>(*from.GetCardAtIndex(from.Count() - 1 - i)));
        operations.push_back(std::make_unique<OperationPileTrans>(from, to, 1));
    }
    return std::make_unique<OperationGroup>(std::move(operations));
}

}  // namespace

int Moves::FaceDownCount(const Pile& pile) {
    int count = 0;
    while (count < pile.Count() && !pile.cards[static_cast<size_t>(count)]->faceUp) {
        ++count;
    }
    return count;
}

bool Moves::FitsOn(const Card& lower, const Card& higher) {
    return higher.value == lower.value + 1 && higher.IsRed() != lower.IsRed();
}

std::unique_ptr<Operation> Moves::MoveTop(Pile& from, Pile& to, int length) {
    return std::make_unique<OperationPileTrans>(from, to, length);
}

std::unique_ptr<Operation> Moves::WithUncover(std::unique_ptr<Operation> move, Pile& from,
                                              int cardsLeft, int& scoreHints) {
    // With no cards left there is nothing beneath to turn, and the index below would be negative.
    if (cardsLeft <= 0) {
        return move;
    }
    Card& beneath = *from.GetCardAtIndex(cardsLeft - 1);
    if (beneath.faceUp) {
        return move;
    }
    std::vector<std::unique_ptr<Operation>> operations;
    // The transfer goes first, so the card beneath is already exposed when it is flipped.
    operations.push_back(std::move(move));
    operations.push_back(std::make_unique<OperationFlip>(beneath));
    scoreHints |= ScoreRule::TableauUncover;
    return std::make_unique<OperationGroup>(std::move(operations));
}

std::unique_ptr<Operation> Moves::MoveTopWithUncover(Pile& from, Pile& to, int length,
                                                     int& scoreHints) {
    // Taking 2 cards from a pile of 5 leaves 3, so the card at index 2 is the one that may need
    // turning.
    return WithUncover(MoveTop(from, to, length), from, from.Count() - length, scoreHints);
}

std::unique_ptr<OperationGroup> Moves::Draw(Pile& hand, Pile& waste, int count) {
    // With two cards left in the hand, a draw of three turns just those two.
    return TurnOver(hand, waste, std::min(count, hand.Count()));
}

std::unique_ptr<OperationGroup> Moves::Recycle(Pile& waste, Pile& hand) {
    return TurnOver(waste, hand, waste.Count());
}

}  // namespace CardGame::Solitaire
