#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "cards/pile.h"
#include "klondike/random_range.h"

namespace CardGame::Solitaire {

class SolitaireRegion : public Region {
public:
    // Hint names only the hint pile view of the table screen; no model region has it.
    enum class Type : int {
        Tableau = 0,
        Foundation = 1,
        Hand = 2,
        Waste = 3,
        Shuffle = 4,
        Animation = 5,
        Hint = 6
    };

    SolitaireRegion(Type type, int index) : Region(index), m_type(type) {}
    SolitaireRegion(const SolitaireRegion&) = delete;
    SolitaireRegion& operator=(const SolitaireRegion&) = delete;

    Type type() const { return m_type; }

    // The region holding the pile, or null when the pile is not part of a Klondike table.
    static const SolitaireRegion* Of(const Pile& pile) {
        return dynamic_cast<const SolitaireRegion*>(pile.parent());
    }
    static bool Is(const Pile& pile, Type type) {
        const SolitaireRegion* region = Of(pile);
        return region != nullptr && region->type() == type;
    }

private:
    Type m_type;
};

// A region of several piles, numbered from 0.
class MultiPileRegion : public SolitaireRegion {
public:
    MultiPileRegion(Type type, int index, int pileCount);

    std::vector<Pile> piles;
};

// The seven play piles.
class Tableau : public MultiPileRegion {
public:
    static constexpr int kPileCount = 7;
    static constexpr int kDealtCards = 28;
    explicit Tableau(int index) : MultiPileRegion(Type::Tableau, index, kPileCount) {}
};

class Foundation : public MultiPileRegion {
public:
    static constexpr int kPileCount = 4;
    explicit Foundation(int index) : MultiPileRegion(Type::Foundation, index, kPileCount) {}
};

// A region of a single pile.
class SinglePileRegion : public SolitaireRegion {
public:
    SinglePileRegion(Type type, int index) : SolitaireRegion(type, index), pile(this, 0) {}

    Pile pile;
};

// The stock.
class Hand : public SinglePileRegion {
public:
    static constexpr int kDealtCards = 24;
    explicit Hand(int index) : SinglePileRegion(Type::Hand, index) {}
};

class Waste : public SinglePileRegion {
public:
    explicit Waste(int index) : SinglePileRegion(Type::Waste, index) {}
};

// Holds the shuffled cards between the two snapshots of a shuffle.
class ShuffleArea : public SinglePileRegion {
public:
    explicit ShuffleArea(int index) : SinglePileRegion(Type::Shuffle, index) {}
};

// Receives all cards for the win animation.
class AnimationArea : public SinglePileRegion {
public:
    explicit AnimationArea(int index) : SinglePileRegion(Type::Animation, index) {}
};

// One game of Klondike: the 52 cards (position = index) and the piles that hold them. Every card
// placed in a pile has its pile link set to that pile. Not copyable or movable: cards and piles
// point at each other.
class Table {
public:
    static constexpr int kCardCount = Card::kFaceCount;
    // Fourteen pile texts: foundations 0..3, waste, hand, tableau 0..6, shuffle area.
    static constexpr int kTextFieldCount = 14;

    // A scratch table: every pile empty, no card in a pile.
    Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Deals a permutation of the card indexes: bytes 0..27 to the tableau (pile i takes the
    // next i + 1, only its top face up), bytes 28..51 face down to the hand, bottom first.
    // Null (logged) when the deal is not a permutation of 0..51.
    static std::unique_ptr<Table> Deal(std::span<const std::uint8_t> deal);
    static bool IsValidDeal(std::span<const std::uint8_t> deal);
    // A uniformly shuffled deal.
    static std::vector<std::uint8_t> RandomDeal(const RandomRange& random);

    // index in 0..51.
    Card& GetCard(int index) { return cards[static_cast<size_t>(index)]; }
    Card& GetCard(Card::Suit suit, Card::Value value) {
        return GetCard(suit * Card::kValueCount + value);
    }

    // The table text: pile texts joined by "/", each card "<index>-<1 face up | 0 face down>",
    // bottom to top, joined by ",". The animation pile is not part of it.
    std::string Serialize() const;
    // Reads a table text into this table. A text that is not exactly fourteen fields naming each
    // card once is refused (logged) and the table is left as it was. A read empties the
    // animation pile, since the text places every card.
    bool Deserialize(std::string_view serializedString);

    std::vector<Card> cards;
    Tableau tableau{0};
    Hand hand{1};
    Foundation foundation{2};
    Waste waste{3};
    ShuffleArea shuffleArea{4};
    AnimationArea animationArea{5};
};

}  // namespace CardGame::Solitaire
