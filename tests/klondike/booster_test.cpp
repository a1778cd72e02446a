/*
 * Checks the magic, shuffle and win-animation searches of Klondike on tables written as card text.
 * The tests lay out a table, ask a search for a step, apply it and compare the piles as text, and
 * where undo matters they revert it and compare again. A pile's text runs from bottom to top, an
 * underscore marks a face-down card and X is the ten. The magic and shuffle searches return null
 * when they have nothing to offer. Random draws are passed in as a function, so a test can supply
 * a seeded engine or a plain counter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "klondike/magic_solution.h"
#include "klondike/operations.h"
#include "klondike/score_rule.h"
#include "klondike/shuffle_solution.h"
#include "klondike/win_animation_solution.h"
#include "tests/klondike/position.h"

namespace CardGame::Solitaire {
namespace {

using Testing::CardIndex;
using Testing::Describe;
using Testing::EveryCardOnce;
using Testing::MakeTable;

TEST(MagicSolution, TakesTheLowestNeededValueThenSuitOrderFromAnywhere) {
    // The started suits wait for 6S and 3H, which are not laid out, while AC is wanted by an empty
    // foundation and lies face down under 9D.
    auto table = MakeTable({.foundation = {"AS 2S 3S 4S 5S", "AH 2H"}, .hand = "_AC _9D"});
    auto step = MagicSolution::Find(*table);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->targetCard->index(), CardIndex("AC"));
    EXPECT_EQ(step->scoreHints, ScoreRule::UseMagic);
    step->Apply();
    // Piles 0 and 1 are taken, so the ace opens the third.
    EXPECT_EQ(Describe(table->foundation.piles[2]), "AC");
    EXPECT_EQ(Describe(table->hand.pile), "_9D");
    step->Revert();
    // Undo must slip the ace back under 9D and face down again, not lay it on top.
    EXPECT_EQ(Describe(table->hand.pile), "_AC _9D");
    EXPECT_TRUE(table->foundation.piles[2].Empty());

    // 2H and 2D are both wanted and equal in value, so suit order decides for hearts, even though
    // 2H is buried under 9C in the waste.
    auto four = MakeTable(
        {.foundation = {"AS 2S 3S", "AH", "AC 2C", "AD"}, .waste = "2H 9C", .tableau = {"2D"}});
    auto lowest = MagicSolution::Find(*four);
    EXPECT_EQ(lowest->targetCard->index(), CardIndex("2H"));
    lowest->Apply();
    EXPECT_EQ(Describe(four->waste.pile), "9C");
    EXPECT_EQ(Describe(four->foundation.piles[1]), "AH 2H");
    lowest->Revert();
    EXPECT_EQ(Describe(four->waste.pile), "2H 9C");
}

TEST(MagicSolution, AFaceDownCardInsideAPileIsFlippedAndPutBackAtItsDepthOnUndo) {
    auto table = MakeTable({.foundation = {"AS", "AH", "AC", "AD"}, .tableau = {"_KH _2S _4D 9C"}});
    auto step = MagicSolution::Find(*table);
    ASSERT_NE(step, nullptr);
    // The card leaves from the middle of the pile and turns up nothing beneath it, so no uncover
    // hint is added.
    EXPECT_EQ(step->scoreHints, ScoreRule::UseMagic);
    step->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[0]), "_KH _4D 9C");
    EXPECT_EQ(Describe(table->foundation.piles[0]), "AS 2S");
    EXPECT_TRUE(EveryCardOnce(*table));
    step->Revert();
    EXPECT_EQ(Describe(table->tableau.piles[0]), "_KH _2S _4D 9C");
    EXPECT_EQ(Describe(table->foundation.piles[0]), "AS");
}

TEST(MagicSolution, ATopCardUncoversTheCardBeneath) {
    // Both 2S and 2H are wanted, and spades come first. Taking 2S from the top turns KH face up,
    // which adds the uncover hint.
    auto table =
        MakeTable({.foundation = {"AS", "AH", "AC", "AD"}, .tableau = {"_KH 2S", "QC 2H"}});
    auto step = MagicSolution::Find(*table);
    EXPECT_EQ(step->scoreHints, ScoreRule::UseMagic | ScoreRule::TableauUncover);
    step->Apply();
    EXPECT_EQ(Describe(table->tableau.piles[0]), "KH");
    step->Revert();
    EXPECT_EQ(Describe(table->tableau.piles[0]), "_KH 2S");
}

TEST(MagicSolution, NothingWhenEveryFoundationIsComplete) {
    Testing::Layout layout;
    for (size_t suit = 0; suit < 4; ++suit) {
        for (char rank : std::string("A23456789XJQK")) {
            // Builds one full suit per foundation, such as AS 2S up to KS. Indexing the literal
            // picks the suit letter.
            layout.foundation[suit] += std::string(1, rank) + "SHCD"[suit] + " ";
        }
    }
    auto table = MakeTable(layout);
    EXPECT_EQ(MagicSolution::Find(*table), nullptr);
}

// Makes a repeatable draw whose upper bound is excluded. The library's distribution includes both
// ends, hence max - 1: a draw from 0 to 8 gives 0 to 7. Copies of the function share one engine,
// so they continue one sequence instead of repeating it. The range must not be empty.
RandomRange Seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int min, int max) {
        return std::uniform_int_distribution<int>(min, max - 1)(*engine);
    };
}

// Each table meets one condition and lacks the other: the first has a hidden tableau card but no
// stock, the second a stock card but no hidden tableau card.
TEST(ShuffleSolution, NothingWithoutHiddenStockOrHiddenTableauCards) {
    const ShuffleSolution shuffle(Seeded(1));
    auto noStock = MakeTable({.tableau = {"_KH 2S"}});
    EXPECT_EQ(shuffle.Find(*noStock), nullptr);
    auto noHidden = MakeTable({.waste = "3D", .hand = "_4D", .tableau = {"KH QS"}});
    EXPECT_EQ(shuffle.Find(*noHidden), nullptr);
}

TEST(ShuffleSolution, WithAnIdentityDrawRefillsInOrderAndTableauCardsFromTheBottomUp) {
    int calls = 0;
    // Ignores the range and answers 0, 1, 2 and so on, which also counts the draws.
    const ShuffleSolution shuffle([&calls](int, int) { return calls++; });
    auto table = MakeTable(
        {.waste = "3D 9H", .hand = "_4C _KS", .tableau = {"_5H _6H 7S", "QD", "_2D _8C XH JS"}});
    auto step = shuffle.Find(*table);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->scoreHints, ScoreRule::UseShuffle);
    ASSERT_EQ(step->operations.size(), 2u);
    const std::string before = table->Serialize();
    // The area may already hold cards on a partly laid table, so later counts are relative to this
    // one.
    const int parked = table->shuffleArea.pile.Count();

    step->operations[0]->Apply();
    // Two waste cards, two stock cards and four hidden tableau cards make the 8. The face-up
    // tableau cards stay where they are.
    EXPECT_EQ(table->shuffleArea.pile.Count(), parked + 8);
    EXPECT_TRUE(table->waste.pile.Empty());
    EXPECT_TRUE(table->hand.pile.Empty());
    EXPECT_EQ(Describe(table->tableau.piles[0]), "7S");
    EXPECT_EQ(Describe(table->tableau.piles[2]), "XH JS");
    step->operations[1]->Apply();
    EXPECT_EQ(Describe(table->waste.pile), "3D 9H");
    EXPECT_EQ(Describe(table->hand.pile), "_4C _KS");
    // The hidden pair comes back swapped, 5H now next to the face-up card, while the waste and the
    // stock keep their order.
    EXPECT_EQ(Describe(table->tableau.piles[0]), "_6H _5H 7S");
    EXPECT_EQ(Describe(table->tableau.piles[2]), "_8C _2D XH JS");
    // One draw for each gathered card.
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(table->shuffleArea.pile.Count(), parked);

    step->Revert();
    EXPECT_EQ(table->Serialize(), before);
}

TEST(ShuffleSolution, KeepsEveryPileCountAndTheFaceUpTableauCards) {
    auto table = Table::Deal(Table::RandomDeal(Seeded(3)));
    for (int i = 0; i < 5; ++i) {
        Card& card = *table->hand.pile.Top();
        // The card is turned before the transfer, so the waste ends up as five face-up cards and
        // the stock keeps 19 of its 24.
        card.faceUp = true;
        OperationPileTrans(table->hand.pile, table->waste.pile, 1).Apply();
    }
    const std::string before = table->Serialize();
    std::vector<Card*> tops;
    for (const Pile& pile : table->tableau.piles) {
        // Pointers are kept, so the later check asks for the very same card on top and not just an
        // equal one.
        tops.push_back(pile.Top());
    }

    auto step = ShuffleSolution(Seeded(5)).Find(*table);
    ASSERT_NE(step, nullptr);
    step->Apply();
    EXPECT_TRUE(EveryCardOnce(*table));
    // A full deal leaves no cards aside, so here the area must end truly empty.
    EXPECT_TRUE(table->shuffleArea.pile.Empty());
    EXPECT_EQ(table->waste.pile.Count(), 5);
    EXPECT_TRUE(std::all_of(table->waste.pile.cards.begin(), table->waste.pile.cards.end(),
                            [](const Card* card) { return card->faceUp; }));
    EXPECT_EQ(table->hand.pile.Count(), 19);
    EXPECT_TRUE(std::none_of(table->hand.pile.cards.begin(), table->hand.pile.cards.end(),
                             [](const Card* card) { return card->faceUp; }));
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = table->tableau.piles[static_cast<size_t>(i)];
        EXPECT_EQ(pile.Count(), i + 1);
        EXPECT_EQ(pile.Top(), tops[static_cast<size_t>(i)]);
        // Pile i holds i hidden cards below its top, and the shuffle must leave all of them face
        // down.
        for (int position = 0; position < i; ++position) {
            EXPECT_FALSE(pile.GetCardAtIndex(position)->faceUp);
        }
    }
    // Without this, a shuffle that moved nothing would pass the other checks.
    EXPECT_NE(table->Serialize(), before);
    step->Revert();
    EXPECT_EQ(table->Serialize(), before);
}

TEST(WinAnimationSolution, BuildsOneOperationStepsThatScoreNothing) {
    auto table = MakeTable({});
    auto show = WinAnimationSolution::ShowAnimation(*table);
    auto end = WinAnimationSolution::EndAnimation(*table);
    ASSERT_EQ(show->operations.size(), 1u);
    ASSERT_EQ(end->operations.size(), 1u);
    // The casts check the kind of the operation, which the count of one does not show.
    EXPECT_NE(dynamic_cast<const OperationShowWinAnimation*>(show->operations[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const OperationEndWinAnimation*>(end->operations[0].get()), nullptr);
    // Joining the two with a bitwise or gives zero only if both are zero.
    EXPECT_EQ(show->scoreHints | end->scoreHints, 0);
}

}  // namespace
}  // namespace CardGame::Solitaire
