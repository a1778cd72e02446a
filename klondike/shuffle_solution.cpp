/*
 * Builds a step that redeals the waste, the hand and the face-down tableau cards among themselves,
 * leaving the face-up tableau cards where they are. All work happens on a scratch copy made
 * through the table's text form, so the real table changes only when the step is applied. Each
 * pile gets back as many cards as it gave.
 */
#include "klondike/shuffle_solution.h"

#include <array>
#include <utility>
#include <vector>

#include "klondike/moves.h"
#include "klondike/operations.h"
#include "klondike/score_rule.h"

namespace CardGame::Solitaire {

namespace {

// Takes the bottom `count` cards of the pile.
void TakeBottom(Pile& pile, int count, std::vector<Card*>& into) {
    // The count must not exceed the pile. The cards keep their old pile link until they are put
    // down again.
    into.insert(into.end(), pile.cards.begin(), pile.cards.begin() + count);
    pile.cards.erase(pile.cards.begin(), pile.cards.begin() + count);
}

void PutOnTop(Card& card, Pile& pile) {
    card.pile = &pile;
    pile.AddCard(&card);
}

}  // namespace

std::unique_ptr<ShuffleStep> ShuffleSolution::Find(Table& table) const {
    const int wasteCount = table.waste.pile.Count();
    const int handCount = table.hand.pile.Count();
    // Both stock cards and face-down tableau cards are required; with either group missing there
    // is no step.
    if (wasteCount + handCount == 0) {
        return nullptr;
    }
    std::array<int, Tableau::kPileCount> faceDown{};
    int hidden = 0;
    for (size_t i = 0; i < faceDown.size(); ++i) {
        faceDown[i] = Moves::FaceDownCount(table.tableau.piles[i]);
        hidden += faceDown[i];
    }
    if (hidden == 0) {
        return nullptr;
    }

    const std::string before = table.Serialize();
    Table scratch;
    if (!scratch.Deserialize(before)) {
        return nullptr;
    }

    std::vector<Card*> cards;
    cards.reserve(static_cast<size_t>(wasteCount + handCount + hidden));
    TakeBottom(scratch.waste.pile, wasteCount, cards);
    // The list holds only the waste cards at this point, so this loop must stay ahead of the next
    // two takes.
    for (Card* card : cards) {
        card->faceUp = false;
    }
    TakeBottom(scratch.hand.pile, handCount, cards);
    for (size_t i = 0; i < faceDown.size(); ++i) {
        TakeBottom(scratch.tableau.piles[i], faceDown[i], cards);
    }

    const int count = static_cast<int>(cards.size());
    for (int index = 0; index < count; ++index) {
        // The upper bound is excluded, so each draw is a valid index.
        std::swap(cards[static_cast<size_t>(m_random(0, count))],
                  cards[static_cast<size_t>(index)]);
    }
    for (Card* card : cards) {
        PutOnTop(*card, scratch.shuffleArea.pile);
    }
    const std::string gathered = scratch.Serialize();

    // One running index deals the whole list: with 3 waste and 10 hand cards, 0 to 2 go to the
    // waste, 3 to 12 to the hand and the rest to the tableau.
    size_t next = 0;
    for (int i = 0; i < wasteCount; ++i) {
        Card& card = *cards[next++];
        card.faceUp = true;
        PutOnTop(card, scratch.waste.pile);
    }
    for (int i = 0; i < handCount; ++i) {
        PutOnTop(*cards[next++], scratch.hand.pile);
    }
    for (size_t pile = 0; pile < faceDown.size(); ++pile) {
        Pile& target = scratch.tableau.piles[pile];
        for (int i = 0; i < faceDown[pile]; ++i) {
            Card& card = *cards[next++];
            card.pile = &target;
            // Inserting at the bottom keeps the face-up cards on top. Each card goes beneath the
            // one before, so a, b, c lie as c, b, a from the bottom.
            target.cards.insert(target.cards.begin(), &card);
        }
    }
    // Only the shuffled cards leave the area (it is empty in play).
    scratch.shuffleArea.pile.cards.resize(scratch.shuffleArea.pile.cards.size() - cards.size());
    const std::string dealt = scratch.Serialize();

    auto step = std::make_unique<ShuffleStep>();
    step->scoreHints = ScoreRule::UseShuffle;
    // The gathered text ends the first snapshot and begins the second, so undoing them in reverse
    // leads back to the starting table.
    step->operations.push_back(std::make_unique<OperationSnapshot>(table, before, gathered));
    step->operations.push_back(std::make_unique<OperationSnapshot>(table, gathered, dealt));
    return step;
}

}  // namespace CardGame::Solitaire
