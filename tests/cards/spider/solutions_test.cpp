/*
 * Checks how SpiderSolutions turns taps, drags, hint requests, finished runs, stock deals and
 * magic into operations, and what these do to the table. A test lays out piles by short card
 * names, bottom card first, asks for a step, then reads its target, length and positions or
 * applies it and compares the piles. Steps refer to piles of the fixture's table, so they are read
 * while that layout stands. In the names a leading d marks a face-down card; in Describe() output
 * a leading ! marks a face-up card that cannot be touched.
 */
#include "cards/spider/solutions.h"

#include <gtest/gtest.h>

#include "tests/cards/spider/table_builder.h"

namespace CardGame::Spider {
namespace {

using testing::Describe;
using testing::TableBuilder;

// The cast is unchecked: the first operation must be a group, which does not hold for a NoSolution
// step, whose first operation is an OperationError.
const OperationGroup& Group(const UserStep& step) {
    return static_cast<const OperationGroup&>(step.OperationAt(0));
}

// Relies on the transfer coming first in a move's group, ahead of any Flip or Active.
const OperationPileTrans& Transfer(const UserStep& step) {
    return static_cast<const OperationPileTrans&>(*Group(step).operations().front());
}

int TargetOf(const UserStep& step) {
    return Transfer(step).to()->index();
}

std::vector<SpiderOperation::OperationType> Types(const OperationGroup& group) {
    std::vector<SpiderOperation::OperationType> types;
    for (const auto& operation : group.operations()) {
        types.push_back(operation->type());
    }
    return types;
}

using T = SpiderOperation::OperationType;

// GoogleTest builds a new fixture for each test, so layouts do not leak from one test to another.
// Within a test the table is shared and may be laid out several times.
class MoveFinder : public ::testing::Test {
protected:
    CardNode NodeOf(int pile, int position) { return {&table.tableau[pile], position}; }
    // Position 0 is the bottom card. An empty pile would give position -1, so this is for piles
    // that hold cards.
    CardNode TopOf(int pile) { return NodeOf(pile, table.tableau[pile].Count() - 1); }

    Table table{nullptr, GameMode::FourSuit};
    SpiderSolutions solutions;
};

TEST_F(MoveFinder, TapPrefersTheLongestSameSuitRunThenTheShortestOtherSuitRun) {
    TableBuilder(table)
        .Tableau(0, "5S")
        .Tableau(1, "6S")        // same suit, run of one
        .Tableau(2, "8S 7S 6S")  // same suit, run of three
        .Tableau(3, "7D 6H")     // other suit, run of one
        .Tableau(4, "7H 6H")     // other suit, run of two
        .Tableau(5, "6D");       // other suit, run of one
    EXPECT_EQ(TargetOf(*solutions.GetClickCardMatchPiles(table, TopOf(0))), 2);
    // Clearing both same-suit targets leaves piles 1 and 2 empty, yet pile 3 is chosen next: a six
    // of another suit goes before an empty pile. Pile 3 beats pile 4 by its shorter run, and pile
    // 5 by its lower index.
    table.tableau[1].ClearCards();
    table.tableau[2].ClearCards();
    EXPECT_EQ(TargetOf(*solutions.GetClickCardMatchPiles(table, TopOf(0))), 3);
}

TEST_F(MoveFinder, TapOfEqualTargetsTakesTheLowestPile) {
    TableBuilder(table).Tableau(0, "5S").Tableau(6, "6H").Tableau(8, "6D").Tableau(9, "6C");
    EXPECT_EQ(TargetOf(*solutions.GetClickCardMatchPiles(table, TopOf(0))), 6);
}

TEST_F(MoveFinder, TapFallsBackToTheRunBelowThenAnEmptyPileThenAnError) {
    // 4S sits on 5S; nothing takes a 4, a red six takes the 5S run.
    TableBuilder(table).Tableau(0, "dKC 5S 4S").Tableau(1, "6H").Tableau(2, "9D");
    // Position 0 is the face-down KC, so the 5S run starts at position 1 and has two cards. Piles
    // 3 to 9 are empty here, which shows that moving the longer run is preferred to putting the 4S
    // on an empty pile.
    auto step = solutions.GetClickCardMatchPiles(table, TopOf(0));
    EXPECT_EQ(TargetOf(*step), 1);
    EXPECT_EQ(Transfer(*step).moveLength(), 2);
    EXPECT_EQ(Transfer(*step).fromPosition(), 1);

    table.tableau[1].ClearCards();  // no six: the lowest empty pile takes the tapped card only
    step = solutions.GetClickCardMatchPiles(table, TopOf(0));
    EXPECT_EQ(TargetOf(*step), 1);
    EXPECT_EQ(Transfer(*step).moveLength(), 1);

    TableBuilder builder(table);
    builder.Tableau(0, "KS QS");
    // Nine low cards fill piles 1 to 9, so the tapped king finds neither a higher card nor an
    // empty pile.
    const std::vector<const char*> fillers = {"2H", "2D", "2C", "3H", "3D", "3C", "4H", "4D", "4C"};
    for (int i = 1; i < 10; ++i) {
        builder.Tableau(i, fillers[static_cast<size_t>(i - 1)]);
    }
    step = solutions.GetClickCardMatchPiles(table, NodeOf(0, 0));
    EXPECT_EQ(step->solutionType, UserSolutionType::NoSolution);
    ASSERT_EQ(step->operations.size(), 1u);
    EXPECT_EQ(step->OperationAt(0).type(), T::Error);
    // The error step names the tapped card, here the KS at the bottom of pile 0, and not the top
    // card of the pile.
    EXPECT_EQ(static_cast<const OperationError&>(step->OperationAt(0)).card(),
              table.tableau[0].GetCardAtIndex(0));
}

TEST_F(MoveFinder, MoveUncoversAndFreezesAsNeeded) {
    struct Case {
        const char* source;
        const char* target;
        std::vector<T> operations;
        uint32_t scoreHints;
        const char* sourceAfter;
        const char* targetAfter;
    };
    // Active serves both directions: it frees source cards that the moved card was blocking and
    // freezes target cards that it now blocks. 5S leaving "8H 7H 6H" frees three cards, and 5S
    // landing on "8D 7D 6D" freezes three. Between cards of one suit in sequence nothing changes,
    // so "6S 5S" onto 6S is a bare transfer. The score hint is 1 only in the case that flips a
    // face-down card.
    const std::vector<Case> cases = {
        {"dKD 5S", "6S", {T::PileTrans, T::Flip, T::Active}, 1, "KD", "6S 5S"},
        {"9C 7C 6H 5S", "6S", {T::PileTrans, T::Active}, 0, "!9C !7C 6H", "6S 5S"},
        {"8H 7H 6H 5S",
         "6S",
         {T::PileTrans, T::Active, T::Active, T::Active},
         0,
         "8H 7H 6H",
         "6S 5S"},
        {"6S 5S", "6S", {T::PileTrans}, 0, "6S", "6S 5S"},
        {"5S",
         "8D 7D 6D",
         {T::PileTrans, T::Active, T::Active, T::Active},
         0,
         "",
         "!8D !7D !6D 5S"},
        {"4S 5S", "8S 7S 6S", {T::PileTrans, T::Active}, 0, "4S", "8S 7S 6S 5S"},
    };
    for (const auto& c : cases) {
        TableBuilder(table).Tableau(0, c.source).Tableau(1, c.target);
        Card* card = table.tableau[0].Top();
        // The first candidate is the one under test; the source pile itself is not offered, even
        // where the card already lies on a fitting six.
        auto steps = solutions.GetDragMatchPiles(table, *CardNode::Of(*card));
        ASSERT_FALSE(steps.empty()) << c.source;
        const UserStep& step = *steps.front();
        EXPECT_EQ(Types(Group(step)), c.operations) << c.source;
        EXPECT_EQ(step.scoreHints, c.scoreHints) << c.source;
        const_cast<UserStep&>(step).Apply();
        EXPECT_EQ(Describe(table.tableau[0]), c.sourceAfter) << c.source;
        EXPECT_EQ(Describe(table.tableau[1]), c.targetAfter) << c.source;
    }
}

TEST_F(MoveFinder, DragCandidatesSameSuitThenOtherSuitThenEmptyPiles) {
    TableBuilder(table)
        .Tableau(0, "5S")
        .Tableau(1, "6H")
        .Tableau(2, "6S")
        .Tableau(3, "7S 6S")
        .Tableau(5, "6D")
        .Tableau(6, "KH")
        .Tableau(7, "QH")
        .Tableau(8, "JH")
        .Tableau(9, "TH");
    const auto steps = solutions.GetDragMatchPiles(table, TopOf(0));
    std::vector<int> targets;
    for (const auto& step : steps) {
        targets.push_back(TargetOf(*step));
    }
    // Pile 3 comes before pile 2 because its same-suit run is two cards long. The red sixes have
    // equal runs and follow in pile order, and pile 4, the one left empty, comes last.
    EXPECT_EQ(targets, (std::vector<int>{3, 2, 1, 5, 4}));
}

TEST_F(MoveFinder, HintOrderByPriority) {
    TableBuilder(table)
        .Tableau(0, "dAC 4H")  // 4H onto 5S: other suit, uncovers a face-down card (1010)
        .Tableau(1, "5S")      // 5S onto 6S: same suit moving a whole pile (10000)
        .Tableau(2, "6S")
        .Tableau(3, "dAD 7D")  // 7D onto 8D: same suit, uncovers a card (11000)
        .Tableau(4, "8D")
        .Tableau(5, "9C 3C")  // 3C onto 4H: other suit, uncovers a face-up card (110)
        .Tableau(6, "KS QS JS TS 9S 8S 7S")  // run completion from pile 7 (100000)
        .Tableau(7, "dAH 7S 6S 5S 4S 3S 2S AS")
        .Tableau(8, "KH")
        .Tableau(9, "KH");
    // Without autoOperate the list also holds moves that split a run in order to complete another.
    const auto hints = solutions.GetHintMatchPiles(table, false);
    std::vector<std::pair<int, int>> moves;  // source, target
    for (const auto& hint : hints) {
        moves.push_back({Transfer(*hint).from()->index(), TargetOf(*hint)});
    }
    // The run completion from inside pile 7's run; same suit uncovering a card; same suit whole
    // piles, the longer target run first; other suit uncovering a face-down card (equal
    // priorities in pile order), then a face-up one.
    const std::vector<std::pair<int, int>> expected = {{7, 6}, {3, 4}, {2, 6}, {1, 2},
                                                       {0, 1}, {7, 4}, {5, 0}};
    EXPECT_EQ(moves, expected);
    // Pile 7 is a face-down AH, then 7S to AS. Pile 6 already ends in its own 7S, so the move
    // starts at the 6S in position 2 and takes six cards: 7 + 6 make the full thirteen.
    EXPECT_EQ(Transfer(*hints.front()).fromPosition(), 2);
    EXPECT_EQ(Transfer(*hints.front()).moveLength(), 6);

    const auto automatic = solutions.GetHintMatchPiles(table, true);
    ASSERT_FALSE(automatic.empty());
    EXPECT_EQ(TargetOf(*automatic.front()), 4);  // no run completion with autoOperate
    // Just the run completion drops out; the move of pile 7's whole run from 7S onto the 8D stays
    // in the list.
    EXPECT_EQ(automatic.size(), hints.size() - 1);
}

TEST_F(MoveFinder, HintOfEqualPrioritiesFollowsTheSortSteps) {
    // Three other-suit moves of whole piles: equal, equal and then a higher priority.
    TableBuilder(table)
        .Tableau(0, "5S")
        .Tableau(1, "6H")
        .Tableau(2, "5C")
        .Tableau(3, "6D")
        .Tableau(4, "dKS 5C")
        .Tableau(5, "KH")
        .Tableau(6, "KH")
        .Tableau(7, "KD")
        .Tableau(8, "KD")
        .Tableau(9, "2D");
    const auto hints = solutions.GetHintMatchPiles(table, false);
    std::vector<int> sources;
    for (const auto& hint : hints) {
        sources.push_back(Transfer(*hint).from()->index());
    }
    // The moves are found in pile order 0, 2, 4 with priorities equal, equal, higher. Sorting
    // brings pile 4 to the front and leaves the equal two reversed, like the case {5, 5, 7} of the
    // next test.
    EXPECT_EQ(sources, (std::vector<int>{4, 2, 0}));
}

// Sorting is from high to low and not stable, and the exact order of equal items is fixed here
// because it decides which hint is shown first. A stable sort would turn {5, 5, 7} into 2, 0, 1
// instead of 2, 1, 0, so swapping in another algorithm changes the hints.
TEST(SortByPriority, OrderOfEqualPriorities) {
    struct Case {
        std::vector<int> priorities;
        std::vector<int> order;  // original positions after sorting
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{1}, {0}},
        {{5, 5}, {0, 1}},
        {{5, 7}, {1, 0}},
        {{5, 5, 7}, {2, 1, 0}},
        {{7, 5, 5}, {0, 1, 2}},
        {{5, 7, 5}, {1, 0, 2}},
        {{1, 2, 1, 2, 1}, {1, 3, 0, 2, 4}},
        // Longer than 16: median-of-three partitioning.
        {{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2},
         {14, 5, 12, 11, 13, 7, 8, 4, 10, 2, 0, 15, 9, 6, 16, 3, 1}},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {0, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 18, 19}},
    };
    for (const auto& c : cases) {
        std::vector<MatchPileInfo> items;
        for (int priority : c.priorities) {
            items.push_back({nullptr, nullptr, priority});
        }
        std::vector<MatchPileInfo> sorted = items;
        for (size_t i = 0; i < sorted.size(); ++i) {
            // The pointer is only a number here and must not be dereferenced, so the sort may not
            // look at the card. Adding 1 keeps the first item from being null; the loop below
            // takes it off again.
            sorted[i].card = reinterpret_cast<Card*>(i + 1);  // tag by original position
        }
        SortByPriority(sorted);
        std::vector<int> order;
        for (const auto& item : sorted) {
            order.push_back(static_cast<int>(reinterpret_cast<uintptr_t>(item.card)) - 1);
        }
        EXPECT_EQ(order, c.order) << c.priorities.size();
    }
}

TEST_F(MoveFinder, CompletedRunIsFoundAndCollectedAceFirst) {
    TableBuilder(table).Tableau(0, "dAH 4D 3D KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS");
    Pile& pile = table.tableau[0];
    const auto nodes = solutions.CheckCollectCards(pile);
    ASSERT_TRUE(nodes.has_value());
    // The nodes run from king to ace, while collecting takes them from the other end.
    ASSERT_EQ(nodes->size(), 13u);
    EXPECT_EQ(nodes->front().card()->value, Card::VK);
    EXPECT_EQ(nodes->back().card()->value, Card::VA);

    Pile& collection = table.collection[0];
    auto group = solutions.CollectCards(collection, *nodes);
    ASSERT_TRUE(group);
    const auto& first = static_cast<const OperationPileTrans&>(*group->operations().front());
    // The pile has 1 + 2 + 13 = 16 cards, so the ace on top is at position 15. It becomes the
    // bottom card of the collection pile.
    EXPECT_EQ(first.fromPosition(), 15);
    EXPECT_EQ(first.toPosition(), 0);
    const std::string before = table.Serialize();
    group->Apply();
    EXPECT_EQ(Describe(collection), "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS");
    EXPECT_EQ(Describe(pile), "dAH 4D 3D");  // the face-up sequence below is free again
    group->Revert();
    EXPECT_EQ(table.Serialize(), before);

    // Here the king lies directly on a face-down card, which collecting has to turn up.
    TableBuilder(table).Tableau(0, "dAH KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS");
    group = solutions.CollectCards(collection, *solutions.CheckCollectCards(pile));
    group->Apply();
    EXPECT_EQ(Describe(pile), "AH");
}

TEST_F(MoveFinder, IncompleteOrMixedRunsAreNotCollected) {
    // The last three entries have thirteen cards, so their number alone does not rule them out;
    // the suit or the order of the ranks has to.
    const std::vector<const char*> cases = {
        "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S",     // twelve cards
        "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AH",  // ace of another suit
        "KS QS JS TS 9S 8S 7H 6S 5S 4S 3S 2S AS",  // broken in the middle
        "QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS KS",  // king on top
    };
    for (const char* names : cases) {
        TableBuilder(table).Tableau(0, names);
        Pile& pile = table.tableau[0];
        // Make every face-up card touchable so that only the ranks and suits decide.
        for (Card* card : pile.cards) {
            card->beCanTouch = true;
        }
        EXPECT_FALSE(solutions.CheckCollectCards(pile).has_value()) << names;
    }
}

TEST_F(MoveFinder, StockDealGivesOneCardToEveryPileEmptyOnesToo) {
    TableBuilder builder(table);
    builder.Stock(0, "5S 5S 5H 5H 5C 5C 5D 5D 6H 6H");
    builder.Tableau(0, "6S").Tableau(1, "8C 7C 6C").Tableau(3, "9D");
    auto step = solutions.DrawCards(table.hand[0], table);
    EXPECT_EQ(step->solutionType, UserSolutionType::Draw);
    ASSERT_EQ(step->operations.size(), 10u);
    // Pile 0 takes 5S on 6S in suit, so nothing is frozen. Pile 1 needs three more Active
    // operations, one for each club that the 5S blocks.
    EXPECT_EQ(Types(static_cast<const OperationGroup&>(step->OperationAt(0))),
              (std::vector<T>{T::PileTrans, T::Flip, T::Active}));
    EXPECT_EQ(Types(static_cast<const OperationGroup&>(step->OperationAt(1))),
              (std::vector<T>{T::PileTrans, T::Flip, T::Active, T::Active, T::Active, T::Active}));
    const std::string before = table.Serialize();
    step->Apply();
    EXPECT_TRUE(table.hand[0].Empty());
    // The stock's names are dealt from left to right, one to a pile: the first 5S to pile 0, the
    // first 5H to the empty pile 2 and the last 6H to pile 9.
    EXPECT_EQ(Describe(table.tableau[0]), "6S 5S");
    EXPECT_EQ(Describe(table.tableau[1]), "!8C !7C !6C 5S");
    EXPECT_EQ(Describe(table.tableau[2]), "5H");
    EXPECT_EQ(Describe(table.tableau[3]), "!9D 5H");
    EXPECT_EQ(Describe(table.tableau[9]), "6H");
    step->Revert();
    EXPECT_EQ(table.Serialize(), before);
}

TEST_F(MoveFinder, MagicGathersTheFirstFaceUpKingsSuitPreferringFaceUpCards) {
    TableBuilder builder(table);
    builder.Tableau(0, "dQH dKH 9C")
        .Tableau(1, "dQH KH JH")
        .Tableau(2, "TH 9H 8H 7H 6H 5H")
        .Tableau(3, "dAH dQS 4H 3H 2H")
        .Stock(0, "KS AS");
    const std::string before = table.Serialize();
    auto step = solutions.OnUseMagic(table);
    ASSERT_TRUE(step);
    // Working out the step must leave the table as it was, although the positions in it already
    // count earlier cards as gone.
    EXPECT_EQ(table.Serialize(), before);
    EXPECT_EQ(step->solutionType, UserSolutionType::Magic);
    const auto& group = static_cast<const OperationGroup&>(step->OperationAt(0));
    std::vector<std::string> gathered;
    for (const auto& operation : group.operations()) {
        // The group can hold other operations too; only the card movements are listed, as
        // pile:position>place in the run.
        if (operation->type() == T::MagicAnimation) {
            const auto& magic = static_cast<const OperationMagicAnimation&>(*operation);
            gathered.push_back(std::to_string(magic.from()->index()) + ":" +
                               std::to_string(magic.fromPosition()) + ">" +
                               std::to_string(magic.toPosition()));
        }
    }
    // KH of pile 1 (face up), then a face-down QH (pile 0 first), JH ... 2H face up, then the
    // face-down AH.
    const std::vector<std::string> expected = {"1:1>0",  "0:0>1",  "1:1>2", "2:0>3", "2:0>4",
                                               "2:0>5",  "2:0>6",  "2:0>7", "2:0>8", "3:2>9",
                                               "3:2>10", "3:2>11", "3:0>12"};
    EXPECT_EQ(gathered, expected);

    step->Apply();
    EXPECT_EQ(Describe(table.animationArea.pile), "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH");
    EXPECT_EQ(Describe(table.tableau[1]), "dQH");
    step->Revert();
    EXPECT_EQ(table.Serialize(), before);
}

TEST_F(MoveFinder, MagicEndsWithoutAStepWhenNoRunCanBeGathered) {
    // The face-up KS finds its queen and jack but no ten, and the other king is face down. Giving
    // up partway must return null and leave no trace on the table.
    TableBuilder(table).Tableau(0, "KS QS JS").Tableau(1, "dKH 9H").Stock(0, "5S 4S");
    const std::string before = table.Serialize();
    EXPECT_EQ(solutions.OnUseMagic(table), nullptr);
    EXPECT_EQ(table.Serialize(), before);
    // The braces matter: TableBuilder(table); would declare a new variable named table instead of
    // making a temporary builder for the fixture's table.
    TableBuilder{table};
    EXPECT_EQ(solutions.OnUseMagic(table), nullptr);
}

}  // namespace
}  // namespace CardGame::Spider
