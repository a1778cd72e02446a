#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cards/spider/steps.h"
#include "cards/spider/table.h"

namespace CardGame::Spider {

// A card together with its place in its pile.
struct CardNode {
    Pile* pile = nullptr;
    int position = 0;

    Card* card() const { return pile->GetCardAtIndex(position); }
    // The card directly beneath, or null at the bottom.
    Card* Below() const { return position > 0 ? pile->GetCardAtIndex(position - 1) : nullptr; }
    // Cards from this one to the top, inclusive.
    int RunLength() const { return pile->Count() - position; }

    // The node of a card in the pile its reference names; nullopt when the card is not there.
    static std::optional<CardNode> Of(Card& card);
};

// One candidate move: the first card of the run to move (or the card to gather), the target
// pile (null in the magic card lists) and its priority, larger is better (in the magic card
// lists the card's position in its pile).
struct MatchPileInfo {
    Card* card = nullptr;
    Pile* pile = nullptr;
    int priority = 0;
};

using UserStepList = std::vector<std::shared_ptr<UserStep>>;

// Sorts candidates by priority, largest first, with the partitioning and insertion steps that
// fix the order of equal priorities.
void SortByPriority(std::vector<MatchPileInfo>& candidates);

// Turns the Spider rules into steps. Holds no state; every step it returns is unapplied.
class SpiderSolutions {
public:
    // The step for a tap on a face-up, touchable tableau card: the best move, or a NoSolution
    // step holding one OperationError of the card. Never null.
    std::shared_ptr<UserStep> GetClickCardMatchPiles(const Table& table, CardNode node) const;
    // One step per legal drop: same-suit targets, other-suit targets, then empty piles.
    UserStepList GetDragMatchPiles(const Table& table, CardNode node) const;
    // Hint steps, best first; with autoOperate no run completions are proposed.
    UserStepList GetHintMatchPiles(const Table& table, bool autoOperate) const;
    // The 13 nodes, king first, of a completed king-to-ace run on the pile, or nullopt.
    std::optional<std::vector<CardNode>> CheckCollectCards(Pile& pile) const;
    // Moves the run of the nodes' pile into an empty collection pile, ace first, and turns up
    // or frees what it uncovers.
    std::shared_ptr<OperationGroup> CollectCards(Pile& collectionPile,
                                                 const std::vector<CardNode>& cardNodes) const;
    // Deals the stock pile's cards, bottom first, one to each tableau pile.
    std::shared_ptr<UserStep> DrawCards(Pile& drawPile, const Table& table) const;
    // Gathers one king-to-ace run of one suit into the animation pile, or null when none can be
    // gathered. The table is unchanged afterwards.
    std::shared_ptr<UserStep> OnUseMagic(Table& table) const;

private:
    std::shared_ptr<UserStep> GetUserStep(const MatchPileInfo& matchPile, CardNode node) const;
    std::vector<MatchPileInfo> GetClickCardSameSuitPiles(const Table& table, CardNode node) const;
    std::vector<MatchPileInfo> GetClickCardDifferentSuitPiles(const Table& table,
                                                              CardNode node) const;
    std::vector<MatchPileInfo> GetSameSuitPiles(const Table& table, CardNode node) const;
    std::vector<MatchPileInfo> GetDifferentSuiPiles(const Table& table, CardNode node) const;
    std::vector<MatchPileInfo> GetCollectPiles(const Table& table, const Pile& pile) const;
    std::vector<MatchPileInfo> GetCards(const Table& table, bool faceUp) const;
    int GetCardIndex(const Table& table, const Card& card) const;
};

}  // namespace CardGame::Spider
