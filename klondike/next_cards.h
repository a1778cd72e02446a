#pragma once

#include <array>

#include "cards/pile.h"
#include "klondike/table.h"

namespace CardGame::Solitaire {

// The order in which tableau (and, in the backflow search, foundation) piles are scanned.
enum class FindOrder : int { L2R = 0, R2L = 1 };

// A short list of piles, in the order they were added.
class PileList {
public:
    void Add(Pile* pile) { m_piles[static_cast<size_t>(m_count++)] = pile; }
    bool empty() const { return m_count == 0; }
    int size() const { return m_count; }
    Pile* front() const { return m_piles[0]; }
    Pile* const* begin() const { return m_piles.data(); }
    Pile* const* end() const { return m_piles.data() + m_count; }

private:
    std::array<Pile*, Tableau::kPileCount> m_piles{};
    int m_count = 0;
};

// For every card index, the piles that would take that card next.
class NextCards {
public:
    using FoundationSlots = std::array<Pile*, Table::kCardCount>;
    using PileSlots = std::array<PileList, Table::kCardCount>;

    // The foundation taking each card: the next same-suit card of a foundation top, and every
    // ace to the leftmost empty foundation.
    static FoundationSlots Foundation(Table& table);
    // The tableau piles taking each card, in scan order: the two cards that fit on a pile's top,
    // and every king to the first empty pile only.
    static PileSlots Tableau(Table& table, FindOrder order);
    // As Foundation, listing every candidate: each ace lists every empty foundation, highest
    // index first.
    static PileSlots FoundationLists(Table& table);
    // As Tableau left to right, with every empty pile listed for each king.
    static PileSlots TableauLists(Table& table);
    // As Foundation, without a slot for an ace already on a foundation.
    static FoundationSlots Magic(Table& table);
};

}  // namespace CardGame::Solitaire
