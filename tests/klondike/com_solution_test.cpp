/*
 * Checks the next-card lookups and the move searches of Klondike on tables written as card text. A
 * lookup is indexed by card and names the pile or piles that would take it. A search returns a
 * list of steps, empty when nothing fits, and the tests fix the order of that list as well as its
 * contents. The steps are alternatives found for one state of the table, so a test reverts one
 * before applying another that depends on the same cards. Piles are written bottom to top, and
 * those left out of a layout are empty.
 */
#include "klondike/com_solution.h"

#include <gtest/gtest.h>

#include "klondike/operations.h"
#include "klondike/score_rule.h"
#include "tests/klondike/position.h"

namespace CardGame::Solitaire {
namespace {

using Testing::CardIndex;
using Testing::Describe;
using Testing::MakeTable;

// The lookups are indexed by card number, so this turns a name such as 8S into its place in them.
size_t Slot(std::string_view name) {
    return static_cast<size_t>(CardIndex(name));
}

// Keeps the list's order, because the scan direction is part of what the tests compare.
std::vector<int> PileIndexes(const PileList& list) {
    std::vector<int> indexes;
    for (const Pile* pile : list) {
        indexes.push_back(pile->index());
    }
    return indexes;
}

std::vector<ComSolutionType> Types(const ComSteps& steps) {
    std::vector<ComSolutionType> types;
    for (const auto& step : steps) {
        types.push_back(step->solutionType);
    }
    return types;
}

TEST(NextCards, EmptyFoundationsTakeEveryAceLeftmostFirst) {
    auto empty = MakeTable({});
    const auto slots = NextCards::Foundation(*empty);
    for (const char* ace : {"AS", "AH", "AC", "AD"}) {
        // All four aces get pile 0: a slot tells where that card could go now, independently of
        // the others.
        EXPECT_EQ(slots[Slot(ace)], &empty->foundation.piles[0]) << ace;
    }

    // Pile 0 waits for 2H, piles 1 and 2 are empty and pile 3 is complete. AS and AD therefore
    // share pile 1, and 3H has no place until 2H is home.
    auto table =
        MakeTable({.foundation = {"AH", "", "", "AC 2C 3C 4C 5C 6C 7C 8C 9C XC JC QC KC"}});
    const auto next = NextCards::Foundation(*table);
    EXPECT_EQ(next[Slot("2H")], &table->foundation.piles[0]);
    EXPECT_EQ(next[Slot("AS")], &table->foundation.piles[1]);
    EXPECT_EQ(next[Slot("AD")], &table->foundation.piles[1]);
    EXPECT_EQ(next[Slot("3H")], nullptr);

    const auto lists = NextCards::FoundationLists(*table);
    // The list names both empty piles, the right one first, whereas the single slot above gives
    // the leftmost.
    EXPECT_EQ(PileIndexes(lists[Slot("AS")]), (std::vector<int>{2, 1}));
    EXPECT_EQ(PileIndexes(lists[Slot("2H")]), (std::vector<int>{0}));

    const auto magic = NextCards::Magic(*table);
    // AH and AC are already home, so they get no slot although two piles stand empty.
    EXPECT_EQ(magic[Slot("AH")], nullptr);
    EXPECT_EQ(magic[Slot("AC")], nullptr);
    EXPECT_EQ(magic[Slot("AS")], &table->foundation.piles[1]);
    EXPECT_EQ(magic[Slot("2H")], &table->foundation.piles[0]);
}

TEST(NextCards, TableauSlotsFollowTheScanOrderAndKingsTakeOnlyTheFirstEmptyPile) {
    // Piles 2 and 5 are empty, which lets the scan direction show: a king gets 2 from the left and
    // 5 from the right.
    auto table = MakeTable({.tableau = {"9H", "_3C 9D", "", "5S", "QS", "", "KD"}});
    const auto l2r = NextCards::Tableau(*table, FindOrder::L2R);
    const auto r2l = NextCards::Tableau(*table, FindOrder::R2L);
    for (const char* king : {"KS", "KH", "KC"}) {
        EXPECT_EQ(PileIndexes(l2r[Slot(king)]), (std::vector<int>{2})) << king;
        EXPECT_EQ(PileIndexes(r2l[Slot(king)]), (std::vector<int>{5})) << king;
    }
    // A black eight fits 9H in pile 0 and 9D in pile 1, and the right-to-left scan names the same
    // piles in reverse.
    EXPECT_EQ(PileIndexes(l2r[Slot("8S")]), (std::vector<int>{0, 1}));
    EXPECT_EQ(PileIndexes(r2l[Slot("8C")]), (std::vector<int>{1, 0}));
    EXPECT_EQ(PileIndexes(l2r[Slot("4H")]), (std::vector<int>{3}));
    EXPECT_EQ(PileIndexes(l2r[Slot("JH")]), (std::vector<int>{4}));
    EXPECT_EQ(PileIndexes(l2r[Slot("QC")]), (std::vector<int>{6}));
    // Both nines are red, so a red eight has nowhere to go.
    EXPECT_TRUE(l2r[Slot("8H")].empty());

    const auto lists = NextCards::TableauLists(*table);
    // Unlike the scans above, this lookup gives a king both empty piles.
    EXPECT_EQ(PileIndexes(lists[Slot("KH")]), (std::vector<int>{2, 5}));
    EXPECT_EQ(PileIndexes(lists[Slot("8S")]), (std::vector<int>{0, 1}));
}

TEST(ComSolutionTableauToFoundation, MovesTopCardsHomeAndFlipsWhatTheyUncover) {
    // 2D is on top of its pile but gets no step, since AD is not yet home in the table being
    // searched. That leaves 2S and AD.
    auto table = MakeTable({.foundation = {"AS"}, .tableau = {"_KH 2S", "AD", "5C", "QH 2D"}});
    // The steps still come from the left pile first, although a right-to-left scan is asked for.
    const ComSteps steps = ComSolutionTableauToFoundation().Find(*table, FindOrder::R2L);
    ASSERT_EQ(steps.size(), 2u);
    // Moving 2S turns up KH and earns the uncover hint; AD leaves its pile empty and does not.
    EXPECT_EQ(steps[0]->scoreHints, ScoreRule::TableauToFoundation | ScoreRule::TableauUncover);
    EXPECT_EQ(steps[1]->scoreHints, ScoreRule::TableauToFoundation);
    steps[0]->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[0]), "KH");
    EXPECT_EQ(Describe(table->foundation.piles[0]), "AS 2S");
    steps[1]->Apply();
    EXPECT_EQ(Describe(table->foundation.piles[1]), "AD");
    // Undone in reverse order, last step first, to get back to the starting table.
    steps[1]->Revert();
    steps[0]->Revert();
    EXPECT_EQ(Describe(table->tableau.piles[0]), "_KH 2S");
}

TEST(ComSolutionWasteToFoundation, MovesTheWasteTopOnly) {
    auto table = MakeTable({.foundation = {"AS"}, .waste = "AH 2S"});
    ComSteps steps = ComSolutionWasteToFoundation().Find(*table, FindOrder::L2R);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]->scoreHints, ScoreRule::WasteToFoundation);
    steps[0]->Apply();
    EXPECT_EQ(Describe(table->foundation.piles[0]), "AS 2S");

    // The top is 3S, which does not fit yet. AH and 2S would fit in turn but lie below it, so
    // nothing is offered.
    auto none = MakeTable({.foundation = {"AS"}, .waste = "2S AH 3S"});
    EXPECT_TRUE(ComSolutionWasteToFoundation().Find(*none, FindOrder::L2R).empty());
}

TEST(ComSolutionTableauSwapSingle, MovesWholeFaceUpRunsAndLeavesBottomKingsAlone) {
    // Three moves are possible: KC QD to an empty pile, and 8S to either red nine. The nines
    // themselves would need a black ten.
    auto table = MakeTable({.tableau = {"KS QH", "", "_4D KC QD", "", "_2C 8S", "9D", "9H"}});
    const ComSteps steps = ComSolutionTableauSwapSingle().Find(*table, FindOrder::L2R);
    // KS at the bottom stays; KC with a hidden card beneath goes to the first empty pile.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0]->scoreHints, ScoreRule::TableauUncover);
    steps[0]->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[1]), "KC QD");
    EXPECT_EQ(Describe(table->tableau.piles[2]), "4D");
    // The remaining steps were found on the starting table, so each is tried from there.
    steps[0]->Revert();
    // 8S fits both red nines, in scan order.
    steps[1]->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[5]), "9D 8S");
    EXPECT_EQ(Describe(table->tableau.piles[4]), "2C");
    steps[1]->Revert();
    steps[2]->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[6]), "9H 8S");
    steps[2]->Revert();

    // Scanning from the right reverses both the piles moved from and the piles moved to: 8S to 9H
    // comes first, and the king's run comes last and goes to pile 3, the rightmost empty one.
    const ComSteps reversed = ComSolutionTableauSwapSingle().Find(*table, FindOrder::R2L);
    ASSERT_EQ(reversed.size(), 3u);
    reversed[0]->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[6]), "9H 8S");
    reversed[0]->Revert();
    reversed[2]->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[3]), "KC QD");
}

TEST(ComSolutionWasteToTableau, OffersEveryAcceptingPileInScanOrder) {
    // The two empty piles are not offered, since 8S is not a king.
    auto table = MakeTable({.waste = "8S", .tableau = {"", "9D", "", "9H"}});
    const ComSteps steps = ComSolutionWasteToTableau().Find(*table, FindOrder::L2R);
    ASSERT_EQ(steps.size(), 2u);
    for (const auto& step : steps) {
        EXPECT_EQ(step->scoreHints, ScoreRule::WasteToTableau);
    }
    steps[1]->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[3]), "9H 8S");
    EXPECT_TRUE(table->waste.pile.Empty());
}

TEST(ComSolutionTableauSwapComplex, MovesPartOfARunAwaySoTheCardBeneathGoesHome) {
    // Hearts wait for 5H, which is covered by 4S. Moving 4S onto 5D frees it, and one step does
    // both moves.
    auto table =
        MakeTable({.foundation = {"AH 2H 3H 4H"}, .tableau = {"_KC 6S 5H 4S", "5D", "", "7D"}});
    const ComSteps steps = ComSolutionTableauSwapComplex().Find(*table, FindOrder::L2R);
    ASSERT_EQ(steps.size(), 1u);
    // The step is scored as the move home alone. The 6S left on top was already face up, so there
    // is no uncover hint.
    EXPECT_EQ(steps[0]->scoreHints, ScoreRule::TableauToFoundation);
    steps[0]->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[1]), "5D 4S");
    EXPECT_EQ(Describe(table->tableau.piles[0]), "_KC 6S");
    EXPECT_EQ(Describe(table->foundation.piles[0]), "AH 2H 3H 4H 5H");
    steps[0]->Revert();

    // Here a hidden KC lies directly under 5H, so the same manoeuvre also turns a card and gains
    // the uncover hint.
    auto uncovering = MakeTable({.foundation = {"AH 2H 3H 4H"}, .tableau = {"_KC 5H 4S", "5D"}});
    const ComSteps flips = ComSolutionTableauSwapComplex().Find(*uncovering, FindOrder::L2R);
    ASSERT_EQ(flips.size(), 1u);
    EXPECT_EQ(flips[0]->scoreHints, ScoreRule::TableauToFoundation | ScoreRule::TableauUncover);
    flips[0]->Apply();
    EXPECT_EQ(Describe(uncovering->tableau.piles[0]), "KC");
    flips[0]->Revert();
    EXPECT_EQ(Describe(uncovering->tableau.piles[0]), "_KC 5H 4S");
}

TEST(ComSolutionFoundationBackflow, BringsTheFoundationAndWasteTopsDownForARun) {
    // Either black seven must work. 8H comes down from the foundation onto 9C, the seven follows
    // from the waste, and then 6D 5S moves over and turns up XD.
    for (const char* seven : {"7S", "7C"}) {
        auto table = MakeTable({.foundation = {"", "AH 2H 3H 4H 5H 6H 7H 8H"},
                                .waste = seven,
                                .tableau = {"9C", "", "_XD 6D 5S", "_JS 6C"}});
        const ComSteps steps = ComSolutionFoundationBackflow().Find(*table, FindOrder::L2R);
        ASSERT_EQ(steps.size(), 1u) << seven;
        EXPECT_EQ(steps[0]->scoreHints, ScoreRule::FoundationToTableau | ScoreRule::WasteToTableau |
                                            ScoreRule::TableauUncover);
        // Under the one-card scoring rule the three hints together come to zero.
        EXPECT_EQ(ScoreRule::Standard1Card().GetMultipleOperationsScore(steps[0]->scoreHints), 0);
        // One operation for each of the three moves, with the turning of XD included among them.
        ASSERT_EQ(steps[0]->operations.size(), 3u);
        steps[0]->Apply();
        EXPECT_EQ(Describe(table->tableau.piles[0]), std::string("9C 8H ") + seven + " 6D 5S");
        EXPECT_EQ(Describe(table->tableau.piles[2]), "XD");
        EXPECT_EQ(Describe(table->foundation.piles[1]), "AH 2H 3H 4H 5H 6H 7H");
        steps[0]->Revert();
        EXPECT_EQ(Describe(table->tableau.piles[2]), "_XD 6D 5S");
    }

    // 7D is red like 8H, so it cannot follow it down and the chain breaks at its second move.
    auto sameColour = MakeTable(
        {.foundation = {"", "AH 2H 3H 4H 5H 6H 7H 8H"}, .waste = "7D", .tableau = {"9C", "6S"}});
    EXPECT_TRUE(ComSolutionFoundationBackflow().Find(*sameColour, FindOrder::L2R).empty());
}

TEST(ComSolutionDraw, TurnsUpToTheDrawCountOrRecyclesTheWaste) {
    auto table = MakeTable({.hand = "_4C _KS"});
    // Three cards are allowed but the stock has two, so the step turns just those two.
    const ComSteps three = ComSolutionDraw(GameMode::Draw3Cards).Find(*table, FindOrder::L2R);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0]->solutionType, ComSolutionType::Draw);
    EXPECT_EQ(three[0]->scoreHints, 0);
    // The draw is wrapped in a single group, with two operations for each card turned. A different
    // type here would make the cast throw and fail the test.
    const auto& group = dynamic_cast<const OperationGroup&>(*three[0]->operations.front());
    EXPECT_EQ(group.operations().size(), 4u);
    three[0]->Apply();
    // KS was on top of the stock and is turned first, so it ends up below 4C.
    EXPECT_EQ(Describe(table->waste.pile), "KS 4C");
    EXPECT_TRUE(table->hand.pile.Empty());

    // The stock is now empty, so the same search offers to turn the waste back over.
    const ComSteps recycle = ComSolutionDraw(GameMode::Draw1Card).Find(*table, FindOrder::L2R);
    ASSERT_EQ(recycle.size(), 1u);
    EXPECT_EQ(recycle[0]->solutionType, ComSolutionType::WasteToHand);
    EXPECT_EQ(recycle[0]->scoreHints, ScoreRule::WasteToHand);
    recycle[0]->Apply();
    // Recycling restores the original order and turns the cards face down, so the next pass draws
    // them in the same sequence.
    EXPECT_EQ(Describe(table->hand.pile), "_4C _KS");

    auto one = MakeTable({.hand = "_4C _KS _2D"});
    const ComSteps single = ComSolutionDraw(GameMode::Draw1Card).Find(*one, FindOrder::L2R);
    single[0]->Apply();
    EXPECT_EQ(Describe(one->waste.pile), "2D");

    auto empty = MakeTable({});
    // With neither stock nor waste there is nothing to draw or recycle.
    EXPECT_TRUE(ComSolutionDraw(GameMode::Draw1Card).Find(*empty, FindOrder::L2R).empty());
}

TEST(HintSolution, ConcatenatesTheSearchesInPriorityOrderWithTheDrawLast) {
    // Gives a move to each expected search: AD home, 2S home, 3D onto 4C, 2S onto 3D, and a
    // backflow where 3H comes down to 4C and 2S and AD follow. The stock card supplies the draw.
    auto table = MakeTable({.foundation = {"AH 2H 3H", "AS"},
                            .waste = "2S",
                            .hand = "_7D",
                            .tableau = {"4C", "_9C AD", "3D"}});
    const std::string before = table->Serialize();
    const ComSteps steps = HintSolution::Find(*table, GameMode::Draw1Card);
    EXPECT_EQ(Types(steps), (std::vector<ComSolutionType>{
                                ComSolutionType::TableauToFoundation,
                                ComSolutionType::WasteToFoundation,
                                ComSolutionType::TableauSwapSingle,
                                ComSolutionType::WasteToTableau,
                                ComSolutionType::FoundationBackflow,
                                ComSolutionType::Draw,
                            }));
    // Searching must leave the table untouched; only applying a step changes it.
    EXPECT_EQ(table->Serialize(), before);

    // Two fives fit neither each other nor an empty foundation, and without stock or waste not
    // even a draw remains.
    auto stuck = MakeTable({.tableau = {"5S", "5H"}});
    EXPECT_TRUE(HintSolution::Find(*stuck, GameMode::Draw3Cards).empty());
}

}  // namespace
}  // namespace CardGame::Solitaire
