#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "cards/pile.h"

namespace CardGame::Spider {

// Number of suits in play is the value plus one.
enum class GameMode : int { OneSuit = 0, TwoSuit = 1, ThreeSuit = 2, FourSuit = 3 };

class SpiderRegion : public Region {
public:
    // Hint has no region in the model; it names the hint pile views.
    enum class Type : int {
        Tableau = 0,
        Hand = 1,
        Collection = 2,
        Hint = 3,
        Animation = 4,
        DealCards = 5
    };

    SpiderRegion(Type type, int index) : Region(index), m_type(type) {}

    Type type() const { return m_type; }

    // The region of a pile of a Spider table.
    static Type TypeOf(const Pile& pile) {
        return static_cast<const SpiderRegion*>(pile.parent())->type();
    }

private:
    Type m_type;
};

// A region of several piles, numbered from 0.
class MultiPileRegion : public SpiderRegion {
public:
    MultiPileRegion(Type type, int index, int pileCount);

    std::vector<std::unique_ptr<Pile>> piles;

    Pile& operator[](int i) const { return *piles[static_cast<size_t>(i)]; }
    int PileCount() const { return static_cast<int>(piles.size()); }
};

// The ten play piles.
class Tableau : public MultiPileRegion {
public:
    static constexpr int kPileCount = 10;
    // All cards but the last ten go face down to pile k mod 10; the last ten go face up and
    // touchable, one to each pile in order.
    Tableau(std::span<Card* const> cards, int index);
};

// The stock: five piles of one deal (ten cards) each.
class Hand : public MultiPileRegion {
public:
    static constexpr int kPileCount = 5;
    static constexpr int kCardsPerPile = 10;
    // Pile i takes cards 10i to 10i + 9 face down; a list of fewer than ten cards leaves every
    // pile empty.
    Hand(std::span<Card* const> cards, int index);
};

// Completed king-to-ace runs, ace at the bottom.
class Collection : public MultiPileRegion {
public:
    static constexpr int kPileCount = 8;
    explicit Collection(int index);
};

// A region of a single pile.
class SinglePileRegion : public SpiderRegion {
public:
    SinglePileRegion(Type type, int index) : SpiderRegion(type, index), pile(this, 0) {}
    Pile pile;
};

// Cards gathered by the magic wand, and every card during the win animation.
class AnimationArea : public SinglePileRegion {
public:
    explicit AnimationArea(int index) : SinglePileRegion(Type::Animation, index) {}
};

// Every card after the win animation.
class DealCardsArea : public SinglePileRegion {
public:
    explicit DealCardsArea(int index) : SinglePileRegion(Type::DealCards, index) {}
};

// The 104 cards of two decks and the five regions of a Spider game. The table owns every card
// and region; cards[i] has cardID i.
class Table {
public:
    static constexpr int kCardCount = 104;
    static constexpr int kStockCardCount = 50;
    // Pile texts in a snapshot: collection, then stock, then tableau.
    static constexpr int kSnapshotPileCount =
        Collection::kPileCount + Hand::kPileCount + Tableau::kPileCount;

    using Deal = std::array<uint8_t, kCardCount>;

    // With a deal (a permutation of 0..103: bytes 0-49 the stock, 50-103 the tableau) the cards
    // are laid out; without one every region is empty until a snapshot is read.
    Table(const Deal* datas, GameMode gameMode);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    std::vector<std::unique_ptr<Card>> cards;
    Tableau tableau;
    Hand hand;
    Collection collection;
    AnimationArea animationArea;
    DealCardsArea dealCardsArea;

    // Null for an identity outside 0..103.
    Card* GetCard(int cardID) const;
    // Tableau, Hand and Collection: the pile at pileIndex (null outside the region); Animation:
    // the animation pile whatever the index; Hint and DealCards: null.
    Pile* GetPile(SpiderRegion::Type regionType, int pileIndex) const;

    // Pile texts of collection piles 0-7, stock piles 0-4 and tableau piles 0-9, each followed
    // by "/".
    std::string Serialize() const;
    // Lays the cards out as a snapshot says. The text must address all 23 piles and place each
    // of the 104 cards exactly once; otherwise it is refused, false is returned and the table is
    // left unchanged.
    bool Deserialize(std::string_view text);

    // Whether a byte array is a permutation of 0..103.
    static bool IsValidDeal(std::span<const uint8_t> datas);

    // Cards in the collection, stock and tableau piles together.
    int CardsInMainRegions() const;

private:
    static std::vector<std::unique_ptr<Card>> MakeCards(GameMode gameMode);
    static std::vector<Card*> Pick(const std::vector<std::unique_ptr<Card>>& cards,
                                   const Deal* datas, int begin, int end);
    Pile& SnapshotPile(int part) const;
};

}  // namespace CardGame::Spider
