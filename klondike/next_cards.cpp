/*
 * Answers, for a card index, which piles would take that card next. A scan asks each pile what
 * fits on its top card and files the pile under those indexes, while an empty pile is filed under
 * the aces or kings. Scan order decides which pile wins a single slot or comes first in a list.
 * The tables hold plain pointers into the Table and go stale once a card moves.
 */
#include "klondike/next_cards.h"

namespace CardGame::Solitaire {

namespace {

// Indexes run thirteen to a suit, so suit number 2 has its ace at 2 * 13 = 26 and its king at 26 +
// 12 = 38.
constexpr std::array<int, Card::kSuitCount> kAces = {0, 13, 26, 39};
constexpr std::array<int, Card::kSuitCount> kKings = {12, 25, 38, 51};

size_t Slot(int cardIndex) {
    return static_cast<size_t>(cardIndex);
}

// Visits the foundation piles from the last to the first.
template <typename Visit>
void ForFoundationsBackward(Table& table, Visit visit) {
    for (auto it = table.foundation.piles.rbegin(); it != table.foundation.piles.rend(); ++it) {
        visit(*it);
    }
}

template <typename Visit>
void ForTableau(Table& table, FindOrder order, Visit visit) {
    auto& piles = table.tableau.piles;
    if (order == FindOrder::L2R) {
        for (Pile& pile : piles) {
            visit(pile);
        }
    } else {
        for (auto it = piles.rbegin(); it != piles.rend(); ++it) {
            visit(*it);
        }
    }
}

// The pile must not be empty, because its top card is read unchecked.
void AddFittingCards(NextCards::PileSlots& slots, Pile& pile) {
    for (int fitting : Card::Rules::GetPreDifferentColorCardIndex(pile.Top()->index())) {
        slots[Slot(fitting)].Add(&pile);
    }
}

}  // namespace

NextCards::FoundationSlots NextCards::Foundation(Table& table) {
    FoundationSlots slots{};
    ForFoundationsBackward(table, [&slots](Pile& pile) {
        if (pile.Empty()) {
            for (int ace : kAces) {
                // Later visits overwrite earlier ones. With piles 1 and 3 empty, the ace slot gets
                // pile 3 first and ends with pile 1.
                slots[Slot(ace)] = &pile;
            }
            return;
        }
        const int next = Card::Rules::GetNextSameSuitCardIndex(pile.Top()->index());
        // kNone is no card index and must not reach Slot, which casts without a check.
        if (next != Card::Rules::kNone) {
            slots[Slot(next)] = &pile;
        }
    });
    return slots;
}

NextCards::PileSlots NextCards::Tableau(Table& table, FindOrder order) {
    PileSlots slots{};
    ForTableau(table, order, [&slots](Pile& pile) {
        if (!pile.Empty()) {
            AddFittingCards(slots, pile);
            return;
        }
        for (int king : kKings) {
            // The first empty pile visited keeps the slot: with piles 2 and 5 empty, R2L gives
            // pile 5.
            if (slots[Slot(king)].empty()) {
                slots[Slot(king)].Add(&pile);
            }
        }
    });
    return slots;
}

NextCards::PileSlots NextCards::FoundationLists(Table& table) {
    PileSlots slots{};
    ForFoundationsBackward(table, [&slots](Pile& pile) {
        if (pile.Empty()) {
            for (int ace : kAces) {
                slots[Slot(ace)].Add(&pile);
            }
            return;
        }
        const int next = Card::Rules::GetNextSameSuitCardIndex(pile.Top()->index());
        if (next != Card::Rules::kNone) {
            slots[Slot(next)].Add(&pile);
        }
    });
    return slots;
}

NextCards::PileSlots NextCards::TableauLists(Table& table) {
    PileSlots slots{};
    ForTableau(table, FindOrder::L2R, [&slots](Pile& pile) {
        if (!pile.Empty()) {
            AddFittingCards(slots, pile);
            return;
        }
        for (int king : kKings) {
            slots[Slot(king)].Add(&pile);
        }
    });
    return slots;
}

NextCards::FoundationSlots NextCards::Magic(Table& table) {
    FoundationSlots slots = Foundation(table);
    for (int ace : kAces) {
        const Pile* pile = table.GetCard(ace).pile;
        // Foundation offers all four aces an empty pile wherever they lie, so those already placed
        // are taken out here.
        if (pile != nullptr && SolitaireRegion::Is(*pile, SolitaireRegion::Type::Foundation)) {
            slots[Slot(ace)] = nullptr;
        }
    }
    return slots;
}

}  // namespace CardGame::Solitaire
