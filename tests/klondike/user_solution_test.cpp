/*
 * Checks what a tap or a drag on a card leads to. The automatic finder answers a tap with one
 * step, or with null when the tap means nothing; the manual one lists every pile a dragged card
 * may drop on. A step carries its operations, a solution type and score bits, and changes the
 * table only when applied. Several tests go on with the table an earlier step left behind, so the
 * order of their calls matters.
 */
#include "klondike/user_solution.h"

#include <gtest/gtest.h>

#include "klondike/operations.h"
#include "klondike/score_rule.h"
#include "tests/klondike/position.h"

namespace CardGame::Solitaire {
namespace {

using Testing::CardIndex;
using Testing::Describe;
using Testing::MakeTable;

// Returns the table's own card, not a copy, so the finders can tell from it where the card lies.
Card& CardNamed(Table& table, std::string_view name) {
    return table.GetCard(CardIndex(name));
}

// A drop as "<solution type> <target pile: f or t, index> <score bits>".
std::string Drop(UserSolutionType type, const std::string& targetPile, int scoreHints) {
    return std::to_string(static_cast<int>(type)) + " " + targetPile + " " +
           std::to_string(scoreHints);
}

// Reads the target of the first operation, looking into a group if there is one. That operation
// has to be a pile move: the reference cast throws on anything else, such as the error mark of a
// step without a solution. Any target that is not a foundation is written as "t".
std::string TargetOf(const UserStep& step) {
    const Operation* operation = step.operations.front().get();
    if (const auto* group = dynamic_cast<const OperationGroup*>(operation)) {
        operation = group->operations().front().get();
    }
    const Pile& to = dynamic_cast<const OperationPileTrans&>(*operation).to();
    const bool foundation = SolitaireRegion::Is(to, SolitaireRegion::Type::Foundation);
    return (foundation ? "f" : "t") + std::to_string(to.index());
}

// Keeps the order of the steps, so comparing the result also checks the order in which drops are
// offered.
std::vector<std::string> Drops(const std::vector<std::unique_ptr<UserStep>>& steps) {
    std::vector<std::string> drops;
    for (const auto& step : steps) {
        drops.push_back(Drop(step->solutionType, TargetOf(*step), step->scoreHints));
    }
    return drops;
}

TEST(UserAutomaticSolution, TapsThatMeanNothingAnswerNone) {
    auto table = MakeTable(
        {.foundation = {"AS 2S"}, .waste = "9H 4C", .hand = "_5D _6D", .tableau = {"_KH QC"}});
    const UserAutomaticSolution finder(GameMode::Draw1Card);
    // 9H is covered in the waste, 5D is not the top of the hand, KH is face down and AS lies under
    // 2S.
    for (const char* card : {"9H", "5D", "KH", "AS"}) {
        EXPECT_EQ(finder.Find(CardNamed(*table, card), *table), nullptr) << card;
    }
    // The hand still has cards, so a tap on the pile itself does not recycle the waste.
    EXPECT_EQ(finder.Find(table->hand.pile, *table), nullptr);
    EXPECT_EQ(finder.Find(table->tableau.piles[3], *table), nullptr);

    // With the waste empty too, there is nothing to turn back into the hand.
    auto emptyStock = MakeTable({});
    EXPECT_EQ(finder.Find(emptyStock->hand.pile, *emptyStock), nullptr);
}

TEST(UserAutomaticSolution, ACardThatCannotMoveGivesANoSolutionStepWithAnErrorMark) {
    auto table = MakeTable({.foundation = {"AS 2S"}, .waste = "4C", .tableau = {"_KH QC"}});
    const UserAutomaticSolution finder(GameMode::Draw1Card);
    // These cards are free to be picked up but no pile accepts them. That gives a step of its own
    // rather than null, so the player can be shown an error.
    for (const char* name : {"4C", "QC", "2S"}) {
        Card& card = CardNamed(*table, name);
        auto step = finder.Find(card, *table);
        ASSERT_NE(step, nullptr) << name;
        EXPECT_EQ(step->solutionType, UserSolutionType::NoSolution);
        EXPECT_EQ(step->scoreHints, 0);
        ASSERT_EQ(step->operations.size(), 1u);
        // Compares addresses: the mark has to name the tapped card of this very table.
        EXPECT_EQ(&dynamic_cast<const OperationError&>(*step->operations[0]).card(), &card);
    }
    // Cards the layout does not name lie in the shuffle area.
    Card& parked = *table->shuffleArea.pile.Top();
    EXPECT_EQ(finder.Find(parked, *table)->solutionType, UserSolutionType::NoSolution);
}

TEST(UserAutomaticSolution, ATableauTapPrefersTheFoundationThenTheLeftmostAcceptingPile) {
    auto table = MakeTable(
        {.foundation = {"AH 2H 3H 4H 5H 6H"}, .tableau = {"8C", "_KS 7H 6S", "8S", "_JD 7D"}});
    const UserAutomaticSolution finder(GameMode::Draw1Card);

    // 7H is not the top card, so it moves with 6S although its foundation would take it.
    auto run = finder.Find(CardNamed(*table, "7H"), *table);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->solutionType, UserSolutionType::TableauSwap);
    // Moving the run turns the king of spades face up, which earns the uncover bit. Both black
    // eights would accept 7H, and pile 0 wins as the leftmost.
    EXPECT_EQ(run->scoreHints, ScoreRule::TableauUncover);
    run->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[0]), "8C 7H 6S");
    EXPECT_EQ(Describe(table->tableau.piles[1]), "KS");
    // Frees 8C again for the next tap. Otherwise 6S would top pile 0, and 7D could only go to 8S
    // on pile 2.
    run->Revert();

    auto other = finder.Find(CardNamed(*table, "7D"), *table);
    EXPECT_EQ(other->solutionType, UserSolutionType::TableauSwap);
    other->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[0]), "8C 7D");

    // Now 7H is the top card, and both its foundation and 8C accept it. The foundation wins.
    auto onTop = MakeTable({.foundation = {"AH 2H 3H 4H 5H 6H"}, .tableau = {"8C", "_KS 7H"}});
    auto homeStep = finder.Find(CardNamed(*onTop, "7H"), *onTop);
    EXPECT_EQ(homeStep->solutionType, UserSolutionType::TableauToFoundation);
    EXPECT_EQ(homeStep->scoreHints, ScoreRule::TableauToFoundation | ScoreRule::TableauUncover);
    homeStep->Apply();
    EXPECT_EQ(Describe(onTop->tableau.piles[1]), "KS");
}

TEST(UserAutomaticSolution, WasteAndFoundationTaps) {
    const UserAutomaticSolution finder(GameMode::Draw1Card);
    // 2S would also fit on 3D, but the foundation comes first for waste cards too.
    auto home = MakeTable({.foundation = {"AS"}, .waste = "2S", .tableau = {"3D"}});
    auto toFoundation = finder.Find(CardNamed(*home, "2S"), *home);
    EXPECT_EQ(toFoundation->solutionType, UserSolutionType::WasteToFoundation);
    EXPECT_EQ(toFoundation->scoreHints, ScoreRule::WasteToFoundation);
    toFoundation->Apply();
    EXPECT_EQ(Describe(home->foundation.piles[0]), "AS 2S");

    // Pile 0 is empty yet passed over, since only a king may start an empty pile.
    auto table = MakeTable(
        {.foundation = {"AH 2H 3H 4H 5H 6H"}, .waste = "7D", .tableau = {"", "8C", "7S"}});
    auto onPile = finder.Find(CardNamed(*table, "7D"), *table);
    EXPECT_EQ(onPile->solutionType, UserSolutionType::WasteToTableau);
    EXPECT_EQ(onPile->scoreHints, ScoreRule::WasteToTableau);
    onPile->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[1]), "8C 7D");

    // Uses the table as the last step left it. The only black seven is 7S, so the foundation card
    // goes to pile 2.
    auto back = finder.Find(CardNamed(*table, "6H"), *table);
    EXPECT_EQ(back->solutionType, UserSolutionType::FoundationToTableau);
    EXPECT_EQ(back->scoreHints, ScoreRule::FoundationToTableau);
    back->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[2]), "7S 6H");
}

TEST(UserAutomaticSolution, HandTapsDrawAndTheEmptyHandRecycles) {
    auto table = MakeTable({.hand = "_4C _KS"});
    const UserAutomaticSolution three(GameMode::Draw3Cards);
    auto draw = three.Find(CardNamed(*table, "KS"), *table);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->solutionType, UserSolutionType::Draw);
    EXPECT_EQ(draw->scoreHints, 0);
    draw->Apply();
    // Only two cards are left, so a draw of three takes both. KS was on top of the hand and lands
    // first, leaving 4C on top of the waste.
    EXPECT_EQ(Describe(table->waste.pile), "KS 4C");

    auto recycle = three.Find(table->hand.pile, *table);
    ASSERT_NE(recycle, nullptr);
    EXPECT_EQ(recycle->solutionType, UserSolutionType::WasteToHand);
    EXPECT_EQ(recycle->scoreHints, ScoreRule::WasteToHand);
    recycle->Apply();
    // Recycling turns the cards face down and reverses them, which gives back the hand as it was
    // before the draw.
    EXPECT_EQ(Describe(table->hand.pile), "_4C _KS");
    EXPECT_EQ(three.Find(table->waste.pile, *table), nullptr);
}

TEST(UserManualSolution, WhatMayBeDragged) {
    auto table = MakeTable(
        {.foundation = {"AS 2S"}, .waste = "9H 4C", .hand = "_5D", .tableau = {"_KH QC JD"}});
    struct Case {
        const char* card;
        bool draggable;
    };
    // A face-up tableau card may be dragged even with cards on it, as QC takes JD along; the waste
    // and the foundation give only their top card. 7S lies in the shuffle area, which gives none.
    // Being draggable does not promise a drop.
    for (const Case& c : {Case{"QC", true}, Case{"JD", true}, Case{"KH", false}, Case{"2S", true},
                          Case{"AS", false}, Case{"4C", true}, Case{"9H", false}, Case{"5D", false},
                          Case{"7S", false}}) {
        EXPECT_EQ(UserManualSolution::CanBeOperatedManually(CardNamed(*table, c.card)), c.draggable)
            << c.card;
    }
}

TEST(UserManualSolution, ListsEveryDropFoundationsFirst) {
    using T = UserSolutionType;
    // All four empty foundations accept an ace, and they are listed from the last to the first,
    // while tableau piles are listed from left to right.
    auto aces = MakeTable({.waste = "AD"});
    EXPECT_EQ(
        Drops(UserManualSolution::Find(CardNamed(*aces, "AD"), *aces)),
        (std::vector<std::string>{Drop(T::WasteToFoundation, "f3", ScoreRule::WasteToFoundation),
                                  Drop(T::WasteToFoundation, "f2", ScoreRule::WasteToFoundation),
                                  Drop(T::WasteToFoundation, "f1", ScoreRule::WasteToFoundation),
                                  Drop(T::WasteToFoundation, "f0", ScoreRule::WasteToFoundation)}));

    // Neither 5S nor any other top card takes a king, so just the empty piles 1 and 4 remain.
    auto king = MakeTable({.waste = "KH", .tableau = {"5S", "", "4D", "3C", "", "2H", "9S"}});
    EXPECT_EQ(Drops(UserManualSolution::Find(CardNamed(*king, "KH"), *king)),
              (std::vector<std::string>{Drop(T::WasteToTableau, "t1", ScoreRule::WasteToTableau),
                                        Drop(T::WasteToTableau, "t4", ScoreRule::WasteToTableau)}));

    auto tableau = MakeTable({.foundation = {"AH 2H 3H 4H 5H 6H"},
                              .tableau = {"8C", "_KS 7H", "8S", "_2C XD 9S", "7C", "JC"}});
    const int uncover = ScoreRule::TableauUncover;
    EXPECT_EQ(Drops(UserManualSolution::Find(CardNamed(*tableau, "7H"), *tableau)),
              (std::vector<std::string>{
                  Drop(T::TableauToFoundation, "f0", ScoreRule::TableauToFoundation | uncover),
                  Drop(T::TableauSwap, "t0", uncover), Drop(T::TableauSwap, "t2", uncover)}));
    // 7C on pile 4 is the only black seven. A card leaving a foundation uncovers nothing, so the
    // uncover bit is not set.
    EXPECT_EQ(Drops(UserManualSolution::Find(CardNamed(*tableau, "6H"), *tableau)),
              (std::vector<std::string>{
                  Drop(T::FoundationToTableau, "t4", ScoreRule::FoundationToTableau)}));
    // KS is face down and 5H is covered by 6H. A card that may not be dragged gives an empty list,
    // not a step with an error mark.
    EXPECT_TRUE(UserManualSolution::Find(CardNamed(*tableau, "KS"), *tableau).empty());
    EXPECT_TRUE(UserManualSolution::Find(CardNamed(*tableau, "5H"), *tableau).empty());
    // XD takes 9S along to JC on pile 5 and uncovers 2C.
    EXPECT_EQ(Drops(UserManualSolution::Find(CardNamed(*tableau, "XD"), *tableau)),
              (std::vector<std::string>{Drop(T::TableauSwap, "t5", uncover)}));

    // Hand cards are drawn by taps and have no drops.
    auto hand = MakeTable({.hand = "_5D"});
    EXPECT_TRUE(UserManualSolution::Find(CardNamed(*hand, "5D"), *hand).empty());
}

}  // namespace
}  // namespace CardGame::Solitaire
