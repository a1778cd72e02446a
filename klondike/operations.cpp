/*
 * Carries out the changes a step makes to the table, and their undoing. Single moves go through
 * MoveCard, which keeps each card's pile link in line with the pile that holds it. Groups run
 * their parts in sequence, snapshots swap the whole table, and the two win operations regather the
 * deck by emptying and refilling piles.
 */
#include "klondike/operations.h"

#include "engine/core/log.h"
#include "klondike/table.h"

namespace CardGame::Solitaire {

OperationPileTrans::OperationPileTrans(Pile& from, Pile& to, int moveLength, int fromPosition,
                                       int toPosition)
    : m_pileFrom(&from),
      m_pileTo(&to),
      m_moveLength(moveLength),
      m_fromPosition(fromPosition),
      m_toPosition(toPosition) {}

void OperationPileTrans::Apply() {
    MoveCard(*m_pileFrom, *m_pileTo, m_moveLength, m_fromPosition, m_toPosition);
}

// Swapping piles and positions gives the inverse: 3 cards moved from position 4 to position 2 are
// taken back from 2 and inserted before 4.
void OperationPileTrans::Revert() {
    MoveCard(*m_pileTo, *m_pileFrom, m_moveLength, m_toPosition, m_fromPosition);
}

void OperationPileTrans::MoveCard(Pile& from, Pile& to, int length, int fromPosition,
                                  int toPosition) {
    // The sign of fromPosition alone selects the mode, and toPosition is then ignored. Revert
    // passes the positions swapped, so both must be negative or neither.
    const bool topMode = fromPosition < 0;
    // Taking 3 of 7 cards from the top starts at 4, so cards 4, 5 and 6 keep their order.
    const int start = topMode ? from.Count() - length : fromPosition;
    const int insertAt = topMode ? to.Count() : toPosition;
    // A pile cannot move into itself, since the insertion would invalidate the iterators first and
    // last.
    if (&from == &to || length < 0 || start < 0 || start + length > from.Count() || insertAt < 0 ||
        insertAt > to.Count()) {
        engine::Log::Error("OperationPileTrans: refused a move that does not fit its piles");
        return;
    }
    const auto first = from.cards.begin() + start;
    const auto last = first + length;
    for (auto it = first; it != last; ++it) {
        (*it)->pile = &to;
    }
    // The pointers are copied before they are erased, while the source range still exists.
    to.cards.insert(to.cards.begin() + insertAt, first, last);
    from.cards.erase(first, last);
}

void OperationGroup::Apply() {
    for (auto& operation : m_operations) {
        operation->Apply();
    }
}

void OperationGroup::Revert() {
    // A later operation may build on an earlier one's result, so the last is undone first.
    for (auto it = m_operations.rbegin(); it != m_operations.rend(); ++it) {
        (*it)->Revert();
    }
}

void OperationSnapshot::Apply() {
    m_table->Deserialize(m_newSnapshot);
}

void OperationSnapshot::Revert() {
    m_table->Deserialize(m_oldSnapshot);
}

void OperationShowWinAnimation::Apply() {
    Table& table = *m_table;
    // All foundations are checked before anything changes, so a refusal leaves the table as it
    // was.
    for (const Pile& pile : table.foundation.piles) {
        if (pile.Count() != Card::kValueCount) {
            engine::Log::Warning("OperationShowWinAnimation: the foundations are not complete");
            return;
        }
    }
    for (Pile& pile : table.tableau.piles) {
        pile.ClearCards();
    }
    Pile& animation = table.animationArea.pile;
    // Round 0 takes the bottom card of each foundation. The foundations stay filled until the loop
    // ends because it reads them by index.
    for (int round = 0; round < Card::kValueCount; ++round) {
        for (Pile& pile : table.foundation.piles) {
            Card* card = pile.cards[static_cast<size_t>(round)];
            card->pile = &animation;
            animation.AddCard(card);
        }
    }
    for (Pile& pile : table.foundation.piles) {
        pile.ClearCards();
    }
    table.hand.pile.ClearCards();
    table.waste.pile.ClearCards();
    table.shuffleArea.pile.ClearCards();
}

void OperationEndWinAnimation::Apply() {
    Table& table = *m_table;
    for (Pile& pile : table.tableau.piles) {
        pile.ClearCards();
    }
    for (Pile& pile : table.foundation.piles) {
        pile.ClearCards();
    }
    table.waste.pile.ClearCards();
    table.shuffleArea.pile.ClearCards();
    table.animationArea.pile.ClearCards();
    Pile& hand = table.hand.pile;
    hand.ClearCards();
    // Walking the table's own cards, not the piles, puts each card in the hand exactly once,
    // wherever it was.
    for (Card& card : table.cards) {
        card.pile = &hand;
        hand.AddCard(&card);
    }
}

}  // namespace CardGame::Solitaire
