#pragma once

#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/unit.h"

namespace CardGame {

// One area of a table; the index is the region's position in its table. Game-specific
// subclasses add the piles and a region kind.
class Region : public Unit {
public:
    explicit Region(int index) : Unit(index) {}
};

// An ordered stack of cards: cards.front() is the bottom, cards.back() the exposed top card.
// The pile references its cards and owns none of them; its index is its position within its
// region.
class Pile : public Unit {
public:
    Pile(Region* parent, int index) : Unit(index), m_parent(parent) {}

    std::vector<Card*> cards;

    Region* parent() const { return m_parent; }

    int Count() const { return static_cast<int>(cards.size()); }
    bool Empty() const { return cards.empty(); }
    // The exposed card, or null for an empty pile.
    Card* Top() const { return cards.empty() ? nullptr : cards.back(); }

    // Empties the list; the removed cards keep their pile reference.
    void ClearCards() { cards.clear(); }
    // Appends at the top without setting card->pile: the caller moving the card sets it.
    void AddCard(Card* card) { cards.push_back(card); }
    // The card at a position counted from the bottom (0 = bottom); position < Count().
    Card* GetCardAtIndex(int position) const { return cards[static_cast<size_t>(position)]; }

    // "<faceUp>-<canTouch>-<cardID>" per card, bottom to top, joined by ",": e.g. "0-0-17,1-1-5".
    std::string Serialize() const;

private:
    Region* m_parent;
};

}  // namespace CardGame
