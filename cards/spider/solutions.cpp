/*
 * Works out which Spider moves are possible and describes each as a step of operations, without
 * playing it. Candidates are target piles with a priority; they are sorted, highest first, and
 * GetUserStep turns a chosen one into a transfer plus the flips and touchability changes it
 * causes. Positions in a step are computed from the table as it stands, so a step has to be
 * applied before the table changes in other ways. The wand search is the exception that touches
 * the table: it applies its operations while searching and reverts them before returning. In a
 * pile, index 0 is the bottom and the last card is the top.
 */
#include "cards/spider/solutions.h"

#include <algorithm>

#include "cards/spider/score_rule.h"

namespace CardGame::Spider {

namespace {

constexpr int kRunLength = Card::kValueCount;

// Touchable cards directly beneath the top card, the top card not counted.
int TouchableBelowTop(const Pile& pile) {
    int count = 0;
    // Starting at Count() - 2 makes an empty pile and a single card both give 0, as the loop never
    // runs. For a touchable 7-6-5 with 5 on top the result is 2.
    for (int i = pile.Count() - 2; i >= 0 && pile.GetCardAtIndex(i)->beCanTouch; --i) {
        ++count;
    }
    return count;
}

// Every touchable card of the pile, walking from the top down, loses its touchability.
void FreezeTouchable(const Pile& pile, OperationGroup& group) {
    for (int i = pile.Count() - 1; i >= 0; --i) {
        Card* card = pile.GetCardAtIndex(i);
        // The same operation serves to free cards and to freeze them, so cards that are already
        // frozen must be left out here.
        if (card->beCanTouch) {
            group.Add(std::make_unique<OperationActive>(card));
        }
    }
}

// Frees the face-up same-suit sequence that continues downwards from position `from`,
// visiting at most `limit` cards below it.
void FreeSequenceBelow(const Pile& pile, int from, int limit, OperationGroup& group) {
    for (int i = from - 1, visited = 0; i >= 0 && visited < limit; --i, ++visited) {
        const Card* above = pile.GetCardAtIndex(i + 1);
        Card* card = pile.GetCardAtIndex(i);
        // Values rise by one towards the bottom: below a 5 of hearts only a face-up 6 of hearts
        // continues the sequence. The first card that breaks it ends the walk, so nothing deeper
        // is freed.
        if (!card->faceUp || card->suit != above->suit || card->value != above->value + 1) {
            return;
        }
        group.Add(std::make_unique<OperationActive>(card));
    }
}

// Position of the first card of the pile's movable run, or -1.
int RunStart(const Pile& pile) {
    // Stays -1 when the pile is empty or its top card is not touchable.
    int start = -1;
    for (int i = pile.Count() - 1; i >= 0 && pile.GetCardAtIndex(i)->beCanTouch; --i) {
        start = i;
    }
    return start;
}

// A strict comparison: equal priorities do not precede each other, which the sort's swaps and
// scans rely on to leave ties alone and to stop.
bool Precedes(const MatchPileInfo& a, const MatchPileInfo& b) {
    return a.priority > b.priority;
}

void SwapIfOutOfOrder(std::vector<MatchPileInfo>& items, int i, int j) {
    if (i != j && Precedes(items[static_cast<size_t>(j)], items[static_cast<size_t>(i)])) {
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
}

void InsertionSort(std::vector<MatchPileInfo>& items, int lo, int hi) {
    for (int i = lo; i < hi; ++i) {
        int j = i;
        // Copied, because shifting the earlier items up by one overwrites this slot. Ties stop the
        // shift, so equal items keep their order in this routine.
        const MatchPileInfo moving = items[static_cast<size_t>(i + 1)];
        while (j >= lo && Precedes(moving, items[static_cast<size_t>(j)])) {
            items[static_cast<size_t>(j + 1)] = items[static_cast<size_t>(j)];
            --j;
        }
        items[static_cast<size_t>(j + 1)] = moving;
    }
}

int PartitionAroundMedian(std::vector<MatchPileInfo>& items, int lo, int hi) {
    const int middle = lo + (hi - lo) / 2;
    // These three comparisons put the median in the middle and leave ends that bound the scans
    // below: the item at `lo` does not come after the pivot and the item at `hi` does not come
    // before it.
    SwapIfOutOfOrder(items, lo, middle);
    SwapIfOutOfOrder(items, lo, hi);
    SwapIfOutOfOrder(items, middle, hi);
    const MatchPileInfo pivot = items[static_cast<size_t>(middle)];
    // The pivot is parked next to the end, out of the way of the swaps. It also stops the left
    // scan at `hi - 1`, while the item at `lo` stops the right scan, so neither needs a bounds
    // test.
    std::swap(items[static_cast<size_t>(middle)], items[static_cast<size_t>(hi - 1)]);
    int left = lo;
    int right = hi - 1;
    while (left < right) {
        while (Precedes(items[static_cast<size_t>(++left)], pivot)) {
        }
        while (Precedes(pivot, items[static_cast<size_t>(--right)])) {
        }
        if (left >= right) {
            break;
        }
        std::swap(items[static_cast<size_t>(left)], items[static_cast<size_t>(right)]);
    }
    // `left` is where the two halves meet, so the parked pivot goes there, its final position.
    if (left != hi - 1) {
        std::swap(items[static_cast<size_t>(left)], items[static_cast<size_t>(hi - 1)]);
    }
    return left;
}

// Sorts by descending priority, with ties not kept in order in general. Three items A, B, C with
// priorities 1, 1, 2 become C, B, A, because C changes places with A. Using another sort here
// could therefore change the order in which equal moves are offered.
void IntroSort(std::vector<MatchPileInfo>& items, int lo, int hi) {
    while (hi > lo) {
        const int size = hi - lo + 1;
        if (size == 2) {
            SwapIfOutOfOrder(items, lo, hi);
            return;
        }
        if (size == 3) {
            SwapIfOutOfOrder(items, lo, hi - 1);
            SwapIfOutOfOrder(items, lo, hi);
            SwapIfOutOfOrder(items, hi - 1, hi);
            return;
        }
        if (size <= 16) {
            InsertionSort(items, lo, hi);
            return;
        }
        const int pivot = PartitionAroundMedian(items, lo, hi);
        // Recursion takes the part after the pivot and the loop goes on with the part before it;
        // the pivot itself is already in place.
        IntroSort(items, pivot + 1, hi);
        hi = pivot - 1;
    }
}

}  // namespace

std::optional<CardNode> CardNode::Of(Card& card) {
    if (card.pile == nullptr) {
        return std::nullopt;
    }
    const auto& cards = card.pile->cards;
    const auto it = std::find(cards.begin(), cards.end(), &card);
    // A pile pointer alone is not enough: a card that its pile does not list gets no node.
    if (it == cards.end()) {
        return std::nullopt;
    }
    return CardNode{card.pile, static_cast<int>(it - cards.begin())};
}

void SortByPriority(std::vector<MatchPileInfo>& candidates) {
    // For an empty list `hi` is -1 and the sort does nothing.
    IntroSort(candidates, 0, static_cast<int>(candidates.size()) - 1);
}

// Describes moving the node's card and those above it onto the target. Callers have already
// checked that the move fits; here only the consequences are worked out, and the table stays
// unchanged.
std::shared_ptr<UserStep> SpiderSolutions::GetUserStep(const MatchPileInfo& matchPile,
                                                       CardNode node) const {
    Pile& source = *node.pile;
    Pile& target = *matchPile.pile;
    const Card* moving = node.card();
    auto step = std::make_shared<UserStep>(UserSolutionType::MoveCards);
    auto group = std::make_shared<OperationGroup>();
    group->Add(std::make_unique<OperationPileTrans>(&source, &target, node.RunLength(),
                                                    node.position, target.Count()));
    // The card that becomes the source's new top. One that is still touchable belongs to the run
    // being split and needs no change; null means the pile is emptied.
    Card* below = node.Below();
    if (below != nullptr && !below->beCanTouch) {
        if (below->faceUp) {
            group->Add(std::make_unique<OperationActive>(below));
            // The limit equals the number of cards under `below`, so only a break in the sequence
            // or the bottom ends the walk. With the moved card at position 5, `below` is at 4 and
            // up to four more cards are visited.
            FreeSequenceBelow(source, node.position - 1, node.position - 1, *group);
        } else {
            // Turning a hidden card up is what earns the uncover points; freeing one that was
            // already face up earns none.
            group->Add(std::make_unique<OperationFlip>(below));
            group->Add(std::make_unique<OperationActive>(below));
            step->scoreHints = ScoreRule::TableauUncover;
        }
    }
    // A run of another suit on top means the target's old cards can no longer move with it. They
    // are collected before the transfer is applied, so the arriving cards are not among them.
    if (!target.Empty() && target.Top()->suit != moving->suit) {
        FreezeTouchable(target, *group);
    }
    step->Add(std::move(group));
    return step;
}

std::vector<MatchPileInfo> SpiderSolutions::GetClickCardSameSuitPiles(const Table& table,
                                                                      CardNode node) const {
    const Card* card = node.card();
    std::vector<MatchPileInfo> found;
    for (const auto& pile : table.tableau.piles) {
        if (pile.get() == node.pile || pile->Empty()) {
            continue;
        }
        const Card* top = pile->Top();
        if (top->suit == card->suit && top->value == card->value + 1) {
            // The longer the touchable run being extended, the better: landing on the 5 of a
            // touchable 7-6-5 gives 10000 + 2 = 10002, on a lone 5 only 10000.
            found.push_back({node.card(), pile.get(), 10000 + TouchableBelowTop(*pile)});
        }
    }
    SortByPriority(found);
    return found;
}

std::vector<MatchPileInfo> SpiderSolutions::GetClickCardDifferentSuitPiles(const Table& table,
                                                                           CardNode node) const {
    const Card* card = node.card();
    std::vector<MatchPileInfo> found;
    for (const auto& pile : table.tableau.piles) {
        if (pile.get() == node.pile || pile->Empty()) {
            continue;
        }
        const Card* top = pile->Top();
        if (top->suit != card->suit && top->value == card->value + 1) {
            // The reverse of the same-suit rule, since this move freezes the target's run:
            // covering the 5 of a touchable 7-6-5 gives 10 - 2 = 8, covering a lone 5 gives 10.
            // The pile that loses least wins.
            found.push_back({node.card(), pile.get(), 10 - TouchableBelowTop(*pile)});
        }
    }
    SortByPriority(found);
    return found;
}

// Picks one move for a tap, trying in turn a same-suit target, a target of another suit, the run
// extended by one card, and an empty pile. The result is not null even when nothing fits, so
// callers have to look at the step's type.
std::shared_ptr<UserStep> SpiderSolutions::GetClickCardMatchPiles(const Table& table,
                                                                  CardNode node) const {
    if (auto found = GetClickCardSameSuitPiles(table, node); !found.empty()) {
        return GetUserStep(found.front(), node);
    }
    if (auto found = GetClickCardDifferentSuitPiles(table, node); !found.empty()) {
        return GetUserStep(found.front(), node);
    }
    const Card* below = node.Below();
    // Only a card that is itself touchable may join, otherwise the longer run could not be moved.
    // Tapping a 5 that lies on its 6 can thus send both onto a 7 elsewhere. The search goes one
    // card down and no further.
    if (below != nullptr && below->beCanTouch && below->faceUp) {
        const CardNode belowNode{node.pile, node.position - 1};
        if (auto found = GetClickCardSameSuitPiles(table, belowNode); !found.empty()) {
            return GetUserStep(found.front(), belowNode);
        }
        if (auto found = GetClickCardDifferentSuitPiles(table, belowNode); !found.empty()) {
            return GetUserStep(found.front(), belowNode);
        }
    }
    // Empty piles take any card, so they come last, when no ordered target was found; the first
    // one in table order is used.
    for (const auto& pile : table.tableau.piles) {
        if (pile->Empty()) {
            return GetUserStep({node.card(), pile.get(), 0}, node);
        }
    }
    auto error = std::make_shared<UserStep>(UserSolutionType::NoSolution);
    error->Add(std::make_unique<OperationError>(node.card()));
    return error;
}

// Lists the drops for exactly the dragged card, without trying the card below as a tap does.
// Same-suit targets come first, then other suits, each best first, then the empty piles in table
// order. No target gives an empty list.
UserStepList SpiderSolutions::GetDragMatchPiles(const Table& table, CardNode node) const {
    UserStepList steps;
    for (const auto& match : GetClickCardSameSuitPiles(table, node)) {
        steps.push_back(GetUserStep(match, node));
    }
    for (const auto& match : GetClickCardDifferentSuitPiles(table, node)) {
        steps.push_back(GetUserStep(match, node));
    }
    for (const auto& pile : table.tableau.piles) {
        if (pile->Empty()) {
            steps.push_back(GetUserStep({node.card(), pile.get(), 0}, node));
        }
    }
    return steps;
}

std::vector<MatchPileInfo> SpiderSolutions::GetSameSuitPiles(const Table& table,
                                                             CardNode node) const {
    const Card* card = node.card();
    const Card* below = node.Below();
    std::vector<MatchPileInfo> found;
    // The card already lies on its same-suit successor, so moving it to an equal one gains
    // nothing. A successor of another suit does not stop the search, as the move would then
    // improve the run.
    if (below != nullptr && below->faceUp && below->suit == card->suit &&
        below->value == card->value + 1) {
        return found;
    }
    // The base ranks what the move opens up: 11000 turns over a hidden card, 10100 frees a face-up
    // one, 10000 does neither. The steps between them exceed what a run length can add, so run
    // length only decides within a class.
    int base = 10000;
    if (below != nullptr && !below->faceUp) {
        base = 11000;
    } else if (below != nullptr && !below->beCanTouch) {
        base = 10100;
    }
    for (const auto& pile : table.tableau.piles) {
        if (pile.get() == node.pile || pile->Empty()) {
            continue;
        }
        const Card* top = pile->Top();
        if (top->suit == card->suit && top->value == card->value + 1) {
            found.push_back({node.card(), pile.get(), base + TouchableBelowTop(*pile)});
        }
    }
    SortByPriority(found);
    return found;
}

std::vector<MatchPileInfo> SpiderSolutions::GetDifferentSuiPiles(const Table& table,
                                                                 CardNode node) const {
    const Card* card = node.card();
    const Card* below = node.Below();
    std::vector<MatchPileInfo> found;
    // Stricter than the same-suit test: a successor of any suit ends the search, because going
    // from it to one of another suit brings no better order.
    if (below != nullptr && below->faceUp && below->value == card->value + 1) {
        return found;
    }
    // The same three classes as for equal suits, at 1010, 110 and 10. Even the highest stays below
    // 10000, so a same-suit hint outranks these.
    int base = 10;
    if (below != nullptr && !below->faceUp) {
        base = 1010;
    } else if (below != nullptr && !below->beCanTouch) {
        base = 110;
    }
    for (const auto& pile : table.tableau.piles) {
        if (pile.get() == node.pile || pile->Empty()) {
            continue;
        }
        const Card* top = pile->Top();
        if (top->suit != card->suit && top->value == card->value + 1) {
            found.push_back({node.card(), pile.get(), base - TouchableBelowTop(*pile)});
        }
    }
    SortByPriority(found);
    return found;
}

// Looks for piles whose touchable cards from the king down can be completed by cards of `pile`. A
// target holding K to 8 needs a 7 next; if `pile` has a touchable 9 to A of that suit, its 9 and 8
// are passed over and `first` is the 7.
std::vector<MatchPileInfo> SpiderSolutions::GetCollectPiles(const Table& table,
                                                            const Pile& pile) const {
    std::vector<MatchPileInfo> found;
    for (const auto& other : table.tableau.piles) {
        if (other.get() == &pile || other->Empty()) {
            continue;
        }
        int counted = 0;
        int expected = Card::VK;
        Card::Suit runSuit = Card::Spade;
        for (const Card* card : other->cards) {
            if (card->beCanTouch && card->value == expected) {
                if (expected == Card::VK) {
                    runSuit = card->suit;
                }
                ++counted;
                --expected;
            }
        }
        // Stays null when the other pile already holds the whole run and nothing has to be moved.
        Card* first = nullptr;
        for (int i = 0; i < pile.Count() && counted < kRunLength; ++i) {
            Card* card = pile.GetCardAtIndex(i);
            if (card->beCanTouch && card->suit == runSuit && card->value == expected) {
                if (first == nullptr) {
                    first = card;
                }
                ++counted;
                --expected;
            }
        }
        if (counted == kRunLength) {
            found.push_back({first, other.get(), 100000});
        }
    }
    return found;
}

UserStepList SpiderSolutions::GetHintMatchPiles(const Table& table, bool autoOperate) const {
    std::vector<MatchPileInfo> candidates;
    if (!autoOperate) {
        for (const auto& pile : table.tableau.piles) {
            // Completing a run scores 100000, above the other kinds of hint, and is offered only
            // when the caller does not operate automatically.
            const auto found = GetCollectPiles(table, *pile);
            candidates.insert(candidates.end(), found.begin(), found.end());
        }
    }
    std::vector<CardNode> runStarts;
    for (const auto& pile : table.tableau.piles) {
        if (const int start = RunStart(*pile); start >= 0) {
            runStarts.push_back({pile.get(), start});
        }
    }
    const auto appendBest = [&candidates](const std::vector<MatchPileInfo>& found) {
        if (found.empty()) {
            return;
        }
        // Each search is sorted, so its front is the best target, and a run adds at most one hint
        // per search.
        const MatchPileInfo& best = found.front();
        const bool beaten = std::any_of(candidates.begin(), candidates.end(), [&](const auto& c) {
            // Compared by card, so a run that has a same-suit hint gets no weaker one for another
            // suit. This needs the same-suit pass to come first; an equal priority does not
            // exclude the new hint.
            return c.card == best.card && c.priority > best.priority;
        });
        if (!beaten) {
            candidates.push_back(best);
        }
    };
    for (const CardNode& start : runStarts) {
        appendBest(GetSameSuitPiles(table, start));
    }
    for (const CardNode& start : runStarts) {
        appendBest(GetDifferentSuiPiles(table, start));
    }
    SortByPriority(candidates);
    UserStepList steps;
    for (const MatchPileInfo& candidate : candidates) {
        // A collect candidate can come without a card when its target pile is already complete;
        // there is no move to build from it.
        if (candidate.card == nullptr) {
            continue;
        }
        if (const auto node = CardNode::Of(*candidate.card)) {
            steps.push_back(GetUserStep(candidate, *node));
        }
    }
    return steps;
}

// Walks from the bottom up and answers the nodes from king to ace for the first full same-suit
// run. It does not check whether other cards lie on top; CollectCards does.
std::optional<std::vector<CardNode>> SpiderSolutions::CheckCollectCards(Pile& pile) const {
    if (pile.Count() < kRunLength) {
        return std::nullopt;
    }
    std::vector<CardNode> run;
    Card::Suit runSuit = Card::Spade;
    for (int i = 0; i < pile.Count(); ++i) {
        const Card* card = pile.GetCardAtIndex(i);
        if (!card->beCanTouch) {
            continue;
        }
        if (card->value == Card::VK) {
            // A king starts the count again, whatever had been gathered before it.
            run.assign(1, CardNode{&pile, i});
            // The run's size tells the next value: after K, Q and J it is 3, so the card must be a
            // 10. A non-empty run means a king lies lower in the pile, so index i - 1 exists.
            runSuit = card->suit;
        } else if (!run.empty() && card->value == Card::VK - static_cast<int>(run.size()) &&
                   card->suit == runSuit && pile.GetCardAtIndex(i - 1)->suit == runSuit) {
            run.push_back({&pile, i});
            if (run.size() == kRunLength) {
                return run;
            }
        } else {
            run.clear();
        }
    }
    return std::nullopt;
}

std::shared_ptr<OperationGroup> SpiderSolutions::CollectCards(
    Pile& collectionPile, const std::vector<CardNode>& cardNodes) const {
    // Tested before front() and back(), which need a non-empty list.
    if (cardNodes.size() != kRunLength) {
        return nullptr;
    }
    Pile& source = *cardNodes.front().pile;
    const int count = source.Count();
    if (cardNodes.back().pile != &source || cardNodes.back().position != count - 1) {
        return nullptr;  // the run must lie on top of its pile
    }
    auto group = std::make_shared<OperationGroup>();
    for (int k = 0; k < kRunLength; ++k) {
        // Cards leave one by one from the top, so each recorded position is the top at the time
        // its transfer runs. In a pile of 20 they are taken from 19 down to 7 and placed at 0 to
        // 12, ace first; the order of the transfers must not change.
        group->Add(
            std::make_unique<OperationPileTrans>(&source, &collectionPile, 1, count - 1 - k, k));
    }
    // For a pile of 20 this is 20 - 13 - 1 = 6, the new top once the run has gone; -1 means the
    // run was the whole pile.
    const int belowPosition = count - kRunLength - 1;
    if (belowPosition >= 0) {
        Card* below = source.GetCardAtIndex(belowPosition);
        if (below->faceUp) {
            group->Add(std::make_unique<OperationActive>(below));
            FreeSequenceBelow(source, belowPosition, belowPosition, *group);
        } else {
            group->Add(std::make_unique<OperationFlip>(below));
            group->Add(std::make_unique<OperationActive>(below));
        }
    }
    return group;
}

std::shared_ptr<UserStep> SpiderSolutions::DrawCards(Pile& drawPile, const Table& table) const {
    auto step = std::make_shared<UserStep>(UserSolutionType::Draw);
    // With fewer cards than piles only the first piles get one; an empty stock gives a step
    // without groups rather than null.
    const int dealt = std::min(drawPile.Count(), static_cast<int>(Tableau::kPileCount));
    for (int i = 0; i < dealt; ++i) {
        Card* card = drawPile.GetCardAtIndex(i);
        Pile& target = table.tableau[i];
        auto group = std::make_shared<OperationGroup>();
        // The card is read at index i from the untouched stock but leaves from position 0, because
        // the earlier groups have removed the cards before it: the third card is at 2 now and at 0
        // when its turn comes. The groups must run in order.
        group->Add(std::make_unique<OperationPileTrans>(&drawPile, &target, 1, 0, target.Count()));
        group->Add(std::make_unique<OperationFlip>(card));
        group->Add(std::make_unique<OperationActive>(card));
        const Card* top = target.Top();
        // The pile keeps its touchable run only when the dealt card continues it in suit and
        // value. An empty pile has no top and nothing to freeze.
        if (top != nullptr && !(top->suit == card->suit && top->value == card->value + 1)) {
            FreezeTouchable(target, *group);
        }
        step->Add(std::move(group));
    }
    return step;
}

std::vector<MatchPileInfo> SpiderSolutions::GetCards(const Table& table, bool faceUp) const {
    std::vector<MatchPileInfo> found;
    const auto collect = [&](const MultiPileRegion& region) {
        for (const auto& pile : region.piles) {
            for (int i = 0; i < pile->Count(); ++i) {
                Card* card = pile->GetCardAtIndex(i);
                if (card->faceUp == faceUp) {
                    // The pile is left null and the priority field carries the card's position, so
                    // these entries are not move candidates for GetUserStep.
                    found.push_back({card, nullptr, i});
                }
            }
        }
    };
    // Tableau cards come before stock cards, and the wand takes the first match, so this order
    // decides which of two equal cards it picks.
    collect(table.tableau);
    collect(table.hand);
    return found;
}

int SpiderSolutions::GetCardIndex(const Table& table, const Card& card) const {
    for (const MultiPileRegion* region : {static_cast<const MultiPileRegion*>(&table.tableau),
                                          static_cast<const MultiPileRegion*>(&table.hand)}) {
        for (const auto& pile : region->piles) {
            const auto& cards = pile->cards;
            const auto it = std::find(cards.begin(), cards.end(), &card);
            if (it != cards.end()) {
                return static_cast<int>(it - cards.begin());
            }
        }
    }
    // Reached for a card in neither the tableau nor the stock.
    return -1;
}

std::shared_ptr<UserStep> SpiderSolutions::OnUseMagic(Table& table) const {
    const std::vector<MatchPileInfo> faceUpCards = GetCards(table, true);
    const std::vector<MatchPileInfo> faceDownCards = GetCards(table, false);
    Pile& animationPile = table.animationArea.pile;
    auto group = std::make_shared<OperationGroup>();
    std::vector<OperationMagicAnimation*> gathered;
    int needed = Card::VK;
    Card::Suit runSuit = Card::Spade;

    const auto matches = [&](const Card& card) {
        // Any king may start the run; its suit then binds the cards that follow.
        return card.value == needed && (needed == Card::VK || card.suit == runSuit);
    };
    const auto gather = [&](Card& card) {
        auto operation = std::make_unique<OperationMagicAnimation>(
            card.pile, &animationPile, &card, GetCardIndex(table, card), Card::VK - needed);
        // Applied at once so that the next index lookup sees the pile without this card: with K at
        // 3 and Q at 5 of one pile, Q is recorded at 4, which is right when the step is played in
        // order.
        operation->Apply();
        // The raw pointer stays valid after the move below, since the group then owns the same
        // object.
        gathered.push_back(operation.get());
        group->Add(std::move(operation));
        runSuit = card.suit;
        --needed;
    };

    const auto gatherFaceUp = [&] {
        for (const MatchPileInfo& entry : faceUpCards) {
            if (matches(*entry.card)) {
                gather(*entry.card);
                // Checked so that an already touchable card does not get a change of state it does
                // not need.
                if (!entry.card->beCanTouch) {
                    group->Add(std::make_unique<OperationActive>(entry.card));
                }
                return true;
            }
        }
        return false;
    };
    const auto gatherFaceDown = [&] {
        for (const MatchPileInfo& entry : faceDownCards) {
            if (matches(*entry.card)) {
                gather(*entry.card);
                group->Add(std::make_unique<OperationFlip>(entry.card));
                group->Add(std::make_unique<OperationActive>(entry.card));
                return true;
            }
        }
        return false;
    };
    // Face-up cards first, each time from the start of the list; a face-down card only when no
    // face-up card fits. The search ends when no card of the needed value is left.
    while (gathered.size() < kRunLength) {
        if (!gatherFaceUp() && !gatherFaceDown()) {
            break;
        }
    }
    // Undone newest first, because each recorded index holds only with the later removals already
    // put back. This comes before the length test, so a failed search leaves the cards in place
    // too. Flips and activations were only recorded, not applied, and need no undoing.
    for (auto it = gathered.rbegin(); it != gathered.rend(); ++it) {
        (*it)->Revert();
    }
    if (gathered.size() < kRunLength) {
        return nullptr;
    }
    auto step = std::make_shared<UserStep>(UserSolutionType::Magic);
    step->Add(std::move(group));
    return step;
}

}  // namespace CardGame::Spider
