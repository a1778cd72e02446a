/*
 * Builds the step that sends one needed card straight to its foundation, even from beneath other
 * cards. NextCards::Magic supplies the foundation for each wanted card, FindTarget picks the card,
 * and Find turns it into a transfer with at most one flip. The table is only read; the returned
 * step holds the operations.
 */
#include "klondike/magic_solution.h"

#include <algorithm>
#include <vector>

#include "klondike/next_cards.h"
#include "klondike/operations.h"
#include "klondike/score_rule.h"

namespace CardGame::Solitaire {

namespace {

// Value is the outer loop, so a wanted 3 of the last suit comes before a wanted 5 of the first.
// Cards that are in no pile are passed over.
Card* FindTarget(Table& table, const NextCards::FoundationSlots& slots) {
    for (int value = Card::VA; value <= Card::VK; ++value) {
        for (int suit = 0; suit < Card::kSuitCount; ++suit) {
            Card& card = table.GetCard(suit * Card::kValueCount + value);
            if (slots[static_cast<size_t>(card.index())] != nullptr && card.pile != nullptr) {
                return &card;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<MagicStep> MagicSolution::Find(Table& table) {
    const NextCards::FoundationSlots slots = NextCards::Magic(table);
    Card* target = FindTarget(table, slots);
    if (target == nullptr) {
        return nullptr;
    }
    Pile& from = *target->pile;
    Pile& home = *slots[static_cast<size_t>(target->index())];
    const int position = static_cast<int>(std::find(from.cards.begin(), from.cards.end(), target) -
                                          from.cards.begin());

    auto step = std::make_unique<MagicStep>(*target);
    step->scoreHints = ScoreRule::UseMagic;
    // The card may lie anywhere in its pile, so its own index is given, and it lands after the
    // last card of the foundation.
    auto move = std::make_unique<OperationPileTrans>(from, home, 1, position, home.Count());
    Card* flipped = nullptr;
    // Only taking the top card of a tableau pile can expose a face-down one: in a pile of four,
    // that is a target at position 3 above a face-down card at 2. A face-down target taken from
    // position 1 is itself turned over instead, without the uncover score.
    if (SolitaireRegion::Is(from, SolitaireRegion::Type::Tableau) && position > 0 &&
        position == from.Count() - 1 && !from.GetCardAtIndex(position - 1)->faceUp) {
        flipped = from.GetCardAtIndex(position - 1);
        step->scoreHints |= ScoreRule::TableauUncover;
    } else if (!target->faceUp) {
        flipped = target;
    }
    if (flipped == nullptr) {
        step->operations.push_back(std::move(move));
    } else {
        std::vector<std::unique_ptr<Operation>> operations;
        operations.push_back(std::move(move));
        operations.push_back(std::make_unique<OperationFlip>(*flipped));
        step->operations.push_back(std::make_unique<OperationGroup>(std::move(operations)));
    }
    return step;
}

}  // namespace CardGame::Solitaire
