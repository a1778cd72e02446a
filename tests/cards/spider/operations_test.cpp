/*
 * Exercises the operations that change a Spider table, first one by one, then in groups, and last
 * as steps written to JSON and read back. A test lays out piles from short card texts, applies an
 * operation, compares the described piles, and usually reverts to check that the layout returns.
 * In the texts a leading d marks a face-down card and a leading exclamation mark a face-up card
 * that cannot be touched. The JSON tests depend on piles and cards being named by number, so a
 * step read back can revert what another object applied.
 */
#include "cards/spider/operations.h"

#include <gtest/gtest.h>

#include "cards/spider/steps.h"
#include "cards/spider/table.h"
#include "tests/cards/spider/table_builder.h"

namespace CardGame::Spider {
namespace {

using testing::Describe;
using testing::TableBuilder;

// The two references bind to piles inside table, so table has to be declared before them.
class SpiderOperations : public ::testing::Test {
protected:
    Table table{nullptr, GameMode::FourSuit};
    Pile& source = table.tableau[0];
    Pile& target = table.tableau[1];
};

TEST_F(SpiderOperations, PileTransByPositionMovesTheRunAndRevertsExactly) {
    TableBuilder(table).Tableau(0, "dKS dQH dJC dTD 9S 8S 7S").Tableau(1, "");
    // The numbers are the length, the start position in the source and the insert position in the
    // target, counted from 0 at the bottom. Here three cards leave from position 4, the nine, and
    // arrive at position 0 of an empty pile.
    OperationPileTrans move(&source, &target, 3, 4, 0);
    move.Apply();
    EXPECT_EQ(Describe(source), "dKS dQH dJC dTD");
    EXPECT_EQ(Describe(target), "9S 8S 7S");
    // A transfer also updates the card's link to its pile, which AddCard alone does not do.
    EXPECT_EQ(target.Top()->pile, &target);
    move.Revert();
    EXPECT_EQ(Describe(source), "dKS dQH dJC dTD 9S 8S 7S");
    EXPECT_TRUE(target.Empty());
    EXPECT_EQ(source.Top()->pile, &source);
}

TEST_F(SpiderOperations, PileTransFromTheBottomOfAStockPile) {
    TableBuilder(table).Stock(0, "AS 2S 3S").Tableau(1, "KH QH");
    Pile& stock = table.hand[0];
    // Takes one card from position 0, the ace, and inserts it at position 2, just above the two
    // cards already there. The ace arrives face down, because a transfer does not turn cards.
    OperationPileTrans deal(&stock, &target, 1, 0, 2);
    deal.Apply();
    EXPECT_EQ(Describe(target), "KH QH dAS");
    EXPECT_EQ(Describe(stock), "d2S d3S");
    deal.Revert();
    EXPECT_EQ(Describe(stock), "dAS d2S d3S");
    EXPECT_EQ(Describe(target), "KH QH");
}

TEST_F(SpiderOperations, PileTransOfTheTopRun) {
    TableBuilder(table).Tableau(0, "KS QS JS").Tableau(1, "AH");
    // A position of -1 counts from the top: the top two cards are taken and land on top of the
    // target.
    OperationPileTrans move(&source, &target, 2, -1, -1);
    move.Apply();
    EXPECT_EQ(Describe(source), "KS");
    EXPECT_EQ(Describe(target), "AH QS JS");  // touchability is left to other operations
}

TEST_F(SpiderOperations, BadPileTransMovesNothing) {
    TableBuilder(table).Tableau(0, "KS QS JS").Tableau(1, "AH");
    // Each case holds length, start and insert position. A transfer that does not fit has to leave
    // both piles whole, with no part of the run moved.
    const std::vector<std::tuple<int, int, int>> cases = {
        {1, 3, 0},    // no card at the start position
        {1, -2, 0},   // no such position
        {1, 0, -3},   // no such anchor
        {4, -1, -1},  // longer than the pile
        {-1, 0, 1},   // negative length
    };
    for (const auto& [length, from, to] : cases) {
        OperationPileTrans move(&source, &target, length, from, to);
        move.Apply();
        EXPECT_EQ(Describe(source), "KS QS JS") << length << " " << from << " " << to;
        EXPECT_EQ(Describe(target), "AH");
    }
    // Source and target must differ, even where the numbers would fit.
    OperationPileTrans ontoItself(&source, &source, 1, 0, 3);
    ontoItself.Apply();
    EXPECT_EQ(Describe(source), "KS QS JS");
}

TEST_F(SpiderOperations, FlipActiveErrorAndGroupOrder) {
    TableBuilder(table).Tableau(0, "dKS QS");
    Card* king = source.GetCardAtIndex(0);
    OperationGroup group;
    // The king starts face down and untouchable. The flip changes the first flag and the active
    // operation the second, while the error operation changes neither.
    group.Add(std::make_shared<OperationFlip>(king));
    group.Add(std::make_shared<OperationActive>(king));
    group.Add(std::make_shared<OperationError>(king));
    group.Apply();
    EXPECT_TRUE(king->faceUp);
    EXPECT_TRUE(king->beCanTouch);
    group.Revert();
    EXPECT_FALSE(king->faceUp);
    EXPECT_FALSE(king->beCanTouch);

    // The transfer must be reverted before the flip that followed it.
    TableBuilder(table).Tableau(0, "dKS QS").Tableau(1, "");
    // Both pointers are taken again because they must name the cards of the new layout.
    Card* queen = source.Top();
    king = source.GetCardAtIndex(0);
    OperationGroup move;
    move.Add(std::make_shared<OperationPileTrans>(&source, &target, 1, 1, 0));
    move.Add(std::make_shared<OperationFlip>(king));
    move.Apply();
    EXPECT_EQ(target.Top(), queen);
    move.Revert();
    EXPECT_EQ(Describe(source), "dKS QS");

    OperationError error(queen);
    EXPECT_EQ(error.Serialize(), queen->cardID);
}

TEST_F(SpiderOperations, WinAnimationGathersAcesFirstThenDealsInIdentityOrder) {
    TableBuilder builder(table);
    for (Card::Suit suit : {Card::Spade, Card::Heart, Card::Club, Card::Diamond}) {
        // Two runs in each of four suits make 8 x 13 = 104 cards, a complete table.
        builder.Collected(suit).Collected(suit);
    }
    OperationShowWinAnimation show(&table);
    show.Apply();
    const Pile& animation = table.animationArea.pile;
    ASSERT_EQ(animation.Count(), 104);
    for (int i = 0; i < 104; ++i) {
        // Aces have value 0 and eight cards share each value, so positions 0 to 7 hold aces,
        // position 17 a three (17 / 8 = 2) and positions 96 to 103 kings.
        EXPECT_EQ(animation.GetCardAtIndex(i)->value, i / 8);
    }
    for (auto& pile : table.collection.piles) {
        EXPECT_TRUE(pile->Empty());
    }
    OperationEndWinAnimation end(&table);
    end.Apply();
    EXPECT_TRUE(animation.Empty());
    ASSERT_EQ(table.dealCardsArea.pile.Count(), 104);
    for (int i = 0; i < 104; ++i) {
        EXPECT_EQ(table.dealCardsArea.pile.GetCardAtIndex(i)->cardID, i);
    }
    // The gathered cards now lie in the deal-cards area, which does not count as a main region.
    EXPECT_EQ(table.CardsInMainRegions(), 0);
}

TEST_F(SpiderOperations, MagicAnimationWritesTheTransferAndRevertsByPosition) {
    TableBuilder(table).Tableau(0, "KS 9H");
    Card* king = source.GetCardAtIndex(0);
    Pile& animation = table.animationArea.pile;
    // Moves the king from position 0, underneath the nine, to position 0 of the animation pile.
    OperationMagicAnimation gather(&source, &animation, king, 0, 0);
    gather.Apply();
    EXPECT_EQ(Describe(source), "9H");
    EXPECT_EQ(Describe(animation), "!KS");
    EXPECT_EQ(animation.Top(), king);
    EXPECT_EQ(king->pile, &source);  // kept for the completion
    // The seven integers are source region and pile, target region and pile, length, start
    // position and insert position. Region 4 is the animation area.
    EXPECT_EQ(gather.Serialize(), Json::parse("[0,0,4,0,1,0,0]"));

    OperationMagicAnimation readBack;
    // A new object filled from the JSON finds its piles through the table, so the revert needs
    // nothing from the object that was applied.
    readBack.Deserialize(table, gather.Serialize());
    readBack.Revert();
    EXPECT_EQ(Describe(source), "!KS 9H");
    EXPECT_TRUE(animation.Empty());
}

TEST_F(SpiderOperations, StepJsonShapeAndRoundTrip) {
    TableBuilder(table).Tableau(0, "dKS 5H").Tableau(1, "6S");
    Card* five = source.Top();
    Card* king = source.GetCardAtIndex(0);
    UserStep step(UserSolutionType::MoveCards);
    auto group = std::make_shared<OperationGroup>();
    group->Add(std::make_shared<OperationPileTrans>(&source, &target, 1, 1, 1));
    group->Add(std::make_shared<OperationFlip>(king));
    group->Add(std::make_shared<OperationActive>(king));
    // This names the six that is on top of the target now. Once the five of another suit covers
    // it, it may no longer be touched.
    group->Add(std::make_shared<OperationActive>(target.Top()));
    step.Add(group);
    step.scoreHints = 1;
    const std::string before = table.Serialize();

    // Has to be built before Apply, because afterwards target.Top() is the five and no longer the
    // six. The inner keys give the operation kind: 0 a group, 1 a flip, 2 an active change, 3 a
    // transfer. Flips and active changes carry just the card id.
    const std::string expected =
        "{\"o\":[{\"0\":[{\"3\":[0,0,0,1,1,1,1]},{\"1\":" + std::to_string(king->cardID) +
        "},{\"2\":" + std::to_string(king->cardID) +
        "},{\"2\":" + std::to_string(target.Top()->cardID) + "}]}],\"s\":1,\"t\":0}";
    EXPECT_EQ(step.Serialize().dump(), expected);

    step.Apply();
    EXPECT_EQ(target.Top(), five);
    UserStep readBack;
    readBack.Deserialize(table, Json::parse(expected));
    EXPECT_EQ(readBack.scoreHints, 1u);
    EXPECT_EQ(readBack.solutionType, UserSolutionType::MoveCards);
    EXPECT_EQ(readBack.Serialize(), step.Serialize());
    // Reverts through the copy what the original applied, which proves that the JSON holds enough
    // to undo a step.
    readBack.Revert();
    EXPECT_EQ(table.Serialize(), before);
}

TEST_F(SpiderOperations, StepListKeysByStepType) {
    StepList steps;
    steps.push_back(std::make_shared<UserStep>(UserSolutionType::Draw));
    steps.push_back(std::make_shared<UserStep>(UserSolutionType::Collect));
    // Both entries have the key 1 because the key gives the class of the step. The solution type
    // is kept apart under t, with 1 for Draw and 2 for Collect.
    EXPECT_EQ(SerializeStepList(steps).dump(),
              "[{\"1\":{\"o\":[],\"s\":0,\"t\":1}},{\"1\":{\"o\":[],\"s\":0,\"t\":2}}]");

    // Just the entry with key 1 carries a solution type here; the other three step classes are
    // read without one.
    const StepList read = DeserializeStepList(
        table, Json::parse("[{\"1\":{\"o\":[],\"s\":2,\"t\":5}},{\"2\":{\"o\":[],\"s\":0}},"
                           "{\"3\":{\"o\":[],\"s\":0}},{\"4\":{\"o\":[],\"s\":0}}]"));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0]->type(), SpiderStep::StepType::UserStep);
    // The cast relies on key 1 having produced a UserStep, as checked just above.
    EXPECT_EQ(static_cast<UserStep&>(*read[0]).solutionType, UserSolutionType::Magic);
    EXPECT_EQ(read[0]->scoreHints, 2u);
    EXPECT_EQ(read[1]->type(), SpiderStep::StepType::MagicStep);
    EXPECT_EQ(read[2]->type(), SpiderStep::StepType::ShuffleStep);
    EXPECT_EQ(read[3]->type(), SpiderStep::StepType::WinAnimationStep);
}

TEST_F(SpiderOperations, MalformedStepListsAreRefused) {
    // Each text is valid JSON, so the FormatError has to come from reading the steps and not from
    // the parser. Card ids run from 0 to 103, tableau piles from 0 to 9 and stock piles from 0 to
    // 4.
    const std::vector<const char*> cases = {
        "{}",                                               // not an array
        "[{\"5\":{\"o\":[],\"s\":0,\"t\":0}}]",             // unknown step type
        "[{\"x\":{\"o\":[],\"s\":0,\"t\":0}}]",             // key not a number
        "[{\"1\":{\"o\":[],\"t\":0}}]",                     // no score hints
        "[{\"1\":{\"o\":[],\"s\":0}}]",                     // no solution type
        "[{\"1\":{\"o\":[],\"s\":\"1\",\"t\":0}}]",         // score hints not an integer
        "[{\"1\":{\"o\":[],\"s\":0,\"t\":9}}]",             // unknown solution type
        "[{\"1\":{\"o\":[{\"1\":104}],\"s\":0,\"t\":0}}]",  // card out of range
        "[{\"1\":{\"o\":[{\"1\":-1}],\"s\":0,\"t\":0}}]",   // negative card
        "[{\"1\":{\"o\":[{\"1\":1.5}],\"s\":0,\"t\":0}}]",  // card not an integer
        "[{\"1\":{\"o\":[{\"2\":1}],\"s\":0,\"t\":0}}]",    // Active not allowed at top level
        "[{\"1\":{\"o\":[{\"0\":[{\"0\":[]}]}],\"s\":0,\"t\":0}}]",      // group inside a group
        "[{\"1\":{\"o\":[{\"0\":[{\"6\":0}]}],\"s\":0,\"t\":0}}]",       // win animation in a group
        "[{\"1\":{\"o\":[{\"3\":[0,10,0,1,1,0,0]}],\"s\":0,\"t\":0}}]",  // no tableau pile 10
        "[{\"1\":{\"o\":[{\"3\":[1,5,0,1,1,0,0]}],\"s\":0,\"t\":0}}]",   // no stock pile 5
        "[{\"1\":{\"o\":[{\"3\":[5,0,0,1,1,0,0]}],\"s\":0,\"t\":0}}]",   // deal-cards pile
        "[{\"1\":{\"o\":[{\"3\":[3,0,0,1,1,0,0]}],\"s\":0,\"t\":0}}]",   // hint region
        "[{\"1\":{\"o\":[{\"3\":[9,0,0,1,1,0,0]}],\"s\":0,\"t\":0}}]",   // no such region
        "[{\"1\":{\"o\":[{\"3\":[0,0,0,1,1,0]}],\"s\":0,\"t\":0}}]",     // six integers
        "[{\"1\":{\"o\":[{\"3\":[0,0,0,0,1,0,0]}],\"s\":0,\"t\":0}}]",   // onto itself
        "[{\"1\":{\"o\":[{\"3\":[0,0,0,1,999,0,0]}],\"s\":0,\"t\":0}}]",  // length beyond a pile
        "[{\"1\":{\"o\":[{\"3\":[0,0,0,1,1,-2,0]}],\"s\":0,\"t\":0}}]",   // position out of range
        "[{\"1\":{\"o\":[{\"4\":[\"a\"]}],\"s\":0,\"t\":0}}]",            // one snapshot text
    };
    for (const char* text : cases) {
        EXPECT_THROW(DeserializeStepList(table, Json::parse(text)), FormatError) << text;
    }
}

}  // namespace
}  // namespace CardGame::Spider
