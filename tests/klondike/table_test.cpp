/*
 * Checks how the 52 cards get into their piles and how operations change them afterwards. A deal
 * or a serialized text fills the piles; operations then move or turn cards through Apply, and
 * Revert brings back the earlier state. Results are compared as serialized text or as the
 * written-out cards of one pile, and many tests also check that every card still lies in exactly
 * one place. A refused deal, text or move has to log one error, and refused texts and moves must
 * leave the table unchanged.
 */
#include "klondike/table.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "klondike/operations.h"
#include "tests/klondike/position.h"

namespace CardGame::Solitaire {
namespace {

using Testing::Describe;
using Testing::EveryCardOnce;
using Testing::Layout;
using Testing::LogErrors;
using Testing::MakeTable;

// Filling through the reverse iterators gives 51 at position 0 down to 0 at position 51. Positions
// and card indices therefore differ, and a deal that ignored its input and used sorted order would
// be noticed.
std::vector<std::uint8_t> ReversedDeal() {
    std::vector<std::uint8_t> deal(52);
    std::iota(deal.rbegin(), deal.rend(), 0);
    return deal;
}

TEST(TableDeal, TableauTakesOneToSevenCardsWithOnlyTheTopFaceUpAndTheRestGoToTheHand) {
    const auto deal = ReversedDeal();
    auto table = Table::Deal(deal);
    ASSERT_NE(table, nullptr);

    // Runs on through both loops: the tableau takes the first 1 + 2 + ... + 7 = 28 entries, column
    // by column, and the hand takes the other 24.
    size_t next = 0;
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = table->tableau.piles[static_cast<size_t>(i)];
        ASSERT_EQ(pile.Count(), i + 1);
        for (int position = 0; position <= i; ++position) {
            const Card& card = *pile.GetCardAtIndex(position);
            EXPECT_EQ(card.index(), deal[next++]);
            EXPECT_EQ(card.faceUp, position == i);
        }
    }
    const Pile& hand = table->hand.pile;
    ASSERT_EQ(hand.Count(), 24);
    for (const Card* card : hand.cards) {
        EXPECT_EQ(card->index(), deal[next++]);
        EXPECT_FALSE(card->faceUp);
    }
    // The top of a pile is its last card, so the end of the deal is drawn first.
    EXPECT_EQ(hand.Top()->index(), deal[51]);
    for (const Pile& pile : table->foundation.piles) {
        EXPECT_TRUE(pile.Empty());
    }
    EXPECT_TRUE(table->waste.pile.Empty());
    EXPECT_TRUE(EveryCardOnce(*table));
}

TEST(TableDeal, RefusesADealThatIsNotAPermutation) {
    auto duplicate = ReversedDeal();
    // Entry 5 was 46 and becomes 45, like entry 6. The length and the range stay valid, so only a
    // check for duplicates can refuse this deal.
    duplicate[5] = duplicate[6];
    auto outOfRange = ReversedDeal();
    outOfRange[0] = 52;
    const std::vector<std::vector<std::uint8_t>> deals = {
        {}, std::vector<std::uint8_t>(51, 0), duplicate, outOfRange};
    for (const auto& deal : deals) {
        // Declared inside the loop so that the count below covers one deal alone.
        LogErrors errors;
        EXPECT_EQ(Table::Deal(deal), nullptr);
        EXPECT_EQ(errors.lines().size(), 1u);
    }
}

TEST(TableDeal, RandomDealIsAPermutationDrawnFromTheSource) {
    std::mt19937 engine(7);
    // The upper bound of RandomRange is exclusive while uniform_int_distribution includes both
    // ends, hence max - 1. The engine is captured by reference, so the second deal goes on from
    // where the first left the sequence and comes out different.
    const RandomRange random = [&engine](int min, int max) {
        return std::uniform_int_distribution<int>(min, max - 1)(engine);
    };
    const auto first = Table::RandomDeal(random);
    const auto second = Table::RandomDeal(random);
    EXPECT_TRUE(Table::IsValidDeal(first));
    EXPECT_TRUE(Table::IsValidDeal(second));
    EXPECT_NE(first, second);
}

TEST(TableText, WritesEachPileInItsField) {
    Table table;
    // Links both ways: the card has to know its pile, and the pile has to list the card.
    const auto place = [](Card& card, Pile& pile, bool faceUp) {
        card.faceUp = faceUp;
        card.pile = &pile;
        pile.AddCard(&card);
    };
    place(table.GetCard(Card::Spade, Card::VA), table.foundation.piles[0], true);
    place(table.GetCard(Card::Heart, Card::VK), table.tableau.piles[0], false);
    place(table.GetCard(Card::Club, Card::VQ), table.tableau.piles[0], true);
    // A card is written as index-face, with index = suit * 13 + value: the king of hearts is 13 +
    // 12 = 25, and 0 after the dash means face down. Empty piles keep their fields, so there are
    // 13 slashes however few cards are placed.
    EXPECT_EQ(table.Serialize(), "0-1//////25-0,37-1///////");

    place(table.GetCard(Card::Diamond, Card::V3), table.waste.pile, true);
    place(table.GetCard(Card::Diamond, Card::V4), table.hand.pile, false);
    place(table.GetCard(Card::Diamond, Card::V5), table.tableau.piles[6], true);
    place(table.GetCard(Card::Diamond, Card::V6), table.shuffleArea.pile, false);
    // The field order is four foundations, waste, hand, seven tableau piles, shuffle area.
    EXPECT_EQ(table.Serialize(), "0-1////41-1/42-0/25-0,37-1//////43-1/44-0");
}

TEST(TableText, ReadingBackRestoresEveryPileOrderAndFace) {
    auto table = MakeTable({.foundation = {"AS 2S", "", "AC"},
                            .waste = "3D 9H",
                            .hand = "_4C _KS",
                            .tableau = {"", "_5H _6H 7S", "QD JC", "", "", "", "_2D XH"}});
    const std::string text = table->Serialize();

    Table scratch;
    ASSERT_TRUE(scratch.Deserialize(text));
    EXPECT_EQ(scratch.Serialize(), text);
    EXPECT_EQ(Describe(scratch.tableau.piles[1]), "_5H _6H 7S");
    EXPECT_EQ(Describe(scratch.waste.pile), "3D 9H");
    EXPECT_TRUE(EveryCardOnce(scratch));

    // Reading into the same table after changes restores it too.
    OperationPileTrans(table->waste.pile, table->tableau.piles[0], 2).Apply();
    ASSERT_TRUE(table->Deserialize(text));
    EXPECT_EQ(table->Serialize(), text);
    EXPECT_TRUE(EveryCardOnce(*table));
}

TEST(TableText, RefusesMalformedTextAndLeavesTheTableAsItWas) {
    auto table = MakeTable({.waste = "3D", .tableau = {"_KH QC"}});
    const std::string good = table->Serialize();
    const std::string firstField = good.substr(0, good.find('/'));
    // The layout has no foundation cards, so the good text starts with a slash. Whatever is put in
    // front of it becomes the content of the first foundation field, and the other fields stay
    // well formed.
    const std::vector<std::string> bad = {
        "",
        "garbage",
        good + "/",                                              // 15 fields
        good.substr(0, good.rfind('/')),                         // 13 fields
        "0-1,0-1" + good.substr(good.find('/')),                 // a card twice
        "52-1" + good.substr(good.find('/')),                    // index out of range
        "-1-1" + good.substr(good.find('/')),                    // negative index
        "0-2" + good.substr(good.find('/')),                     // bad face flag
        "0-1," + good,                                           // empty entry after a comma
        "0" + good,                                              // entry without a face flag
        "99999999999999999999-1" + good.substr(good.find('/')),  // overflow
        "x-1" + good.substr(good.find('/')),
        " 0-1" + good.substr(good.find('/')),
    };
    for (const std::string& text : bad) {
        LogErrors errors;
        EXPECT_FALSE(table->Deserialize(text)) << text;
        EXPECT_EQ(errors.lines().size(), 1u) << text;
        // The same table serves all the texts, so a text has to be checked in full before any pile
        // is touched. A half-applied one would show here.
        EXPECT_EQ(table->Serialize(), good) << text;
    }
    // Fourteen well-formed fields that place only the ace of spades would leave 51 cards in no
    // pile.
    Table scratch;
    EXPECT_FALSE(scratch.Deserialize("0-1" + std::string(13, '/')));
    EXPECT_TRUE(EveryCardOnce(*table));
}

TEST(TableText, ReadingEmptiesTheAnimationPile) {
    auto table = MakeTable({.waste = "3D"});
    const std::string text = table->Serialize();
    // The animation pile has no field in the text. If the read did not empty it, the three of
    // diamonds would lie there and in the waste at once.
    OperationPileTrans(table->waste.pile, table->animationArea.pile, 1).Apply();
    ASSERT_TRUE(table->Deserialize(text));
    EXPECT_TRUE(table->animationArea.pile.Empty());
    EXPECT_TRUE(EveryCardOnce(*table));
}

TEST(OperationPileTrans, TopModeMovesTheTopCardsInOrderAndRevertsExactly) {
    auto table = MakeTable({.tableau = {"_KH QC JD XS", "8H"}});
    Pile& from = table->tableau.piles[0];
    Pile& to = table->tableau.piles[1];
    // With only a count, the move takes that many cards from the top and keeps their order: JD
    // stays below XS.
    OperationPileTrans move(from, to, 2);
    move.Apply();
    EXPECT_EQ(Describe(from), "_KH QC");
    EXPECT_EQ(Describe(to), "8H JD XS");
    // The card's own pile pointer has to follow the move, not just the lists of the two piles.
    EXPECT_EQ(to.Top()->pile, &to);
    move.Revert();
    EXPECT_EQ(Describe(from), "_KH QC JD XS");
    EXPECT_EQ(Describe(to), "8H");
    EXPECT_TRUE(EveryCardOnce(*table));
}

TEST(OperationPileTrans, PositionedModeTakesFromTheMiddleAndRevertsIntoTheSamePlace) {
    auto table = MakeTable({.foundation = {"AS 2S"}, .tableau = {"_KH _3S _4D 9C"}});
    Pile& from = table->tableau.piles[0];
    Pile& to = table->foundation.piles[0];
    // The last three arguments are the count, the first index in the source and the index in the
    // target where the cards go in. Here to.Count() is 2, which appends after 2S.
    OperationPileTrans move(from, to, 1, 1, to.Count());
    move.Apply();
    EXPECT_EQ(Describe(from), "_KH _4D 9C");
    EXPECT_EQ(Describe(to), "AS 2S _3S");
    EXPECT_EQ(to.Top()->pile, &to);
    move.Revert();
    EXPECT_EQ(Describe(from), "_KH _3S _4D 9C");
    EXPECT_EQ(Describe(to), "AS 2S");
    EXPECT_EQ(from.GetCardAtIndex(1)->pile, &from);

    // Takes AS from index 0 and puts it in at index 2, so the cards from _4D up shift by one and
    // shift back on Revert.
    OperationPileTrans insert(to, from, 1, 0, 2);
    insert.Apply();
    EXPECT_EQ(Describe(from), "_KH _3S AS _4D 9C");
    insert.Revert();
    EXPECT_EQ(Describe(to), "AS 2S");
}

TEST(OperationPileTrans, RefusesAMoveThatDoesNotFitItsPiles) {
    auto table = MakeTable({.tableau = {"QC", "8H"}});
    const std::string before = table->Serialize();
    Pile& a = table->tableau.piles[0];
    Pile& b = table->tableau.piles[1];
    LogErrors errors;
    // Four ways not to fit, each pile holding one card: a count of 2, a source index of 1, a
    // target index of 2 where 1 would still append, and a pile moved onto itself.
    OperationPileTrans(a, b, 2).Apply();
    OperationPileTrans(a, b, 1, 1, 0).Apply();
    OperationPileTrans(a, b, 1, 0, 2).Apply();
    OperationPileTrans(a, a, 1).Apply();
    EXPECT_EQ(errors.lines().size(), 4u);
    EXPECT_EQ(table->Serialize(), before);
}

TEST(OperationGroup, AppliesInOrderAndRevertsInReverse) {
    auto table = MakeTable({.hand = "_3D _9H"});
    Pile& hand = table->hand.pile;
    Pile& waste = table->waste.pile;
    std::vector<std::unique_ptr<Operation>> operations;
    operations.push_back(std::make_unique<OperationFlip>(*hand.Top()));
    operations.push_back(std::make_unique<OperationPileTrans>(hand, waste, 1));
    // The whole list is built before anything is applied, so hand.Top() would still be 9H here.
    // Index 0 names 3D, which becomes the top only once the first move has run.
    operations.push_back(std::make_unique<OperationFlip>(*hand.GetCardAtIndex(0)));
    operations.push_back(std::make_unique<OperationPileTrans>(hand, waste, 1));
    OperationGroup group(std::move(operations));
    group.Apply();
    EXPECT_EQ(Describe(waste), "9H 3D");
    // Undoing from the last operation to the first returns 3D before 9H, which restores the hand's
    // order.
    group.Revert();
    EXPECT_EQ(Describe(hand), "_3D _9H");
    EXPECT_TRUE(waste.Empty());
}

TEST(OperationSnapshot, ReadsTheNewTextForwardAndTheOldBackward) {
    auto table = MakeTable({.waste = "3D"});
    const std::string before = table->Serialize();
    OperationPileTrans(table->waste.pile, table->hand.pile, 1).Apply();
    const std::string after = table->Serialize();
    // The move has already been made when the snapshot is built, so the table holds the new text
    // and Revert comes first.
    OperationSnapshot snapshot(*table, before, after);
    snapshot.Revert();
    EXPECT_EQ(table->Serialize(), before);
    snapshot.Apply();
    EXPECT_EQ(table->Serialize(), after);
}

// Foundation i holds suit i from ace to king, with X for the ten. The suit letters stand in the
// order of the suit numbers, which the checks on the gathered pile rely on.
std::unique_ptr<Table> WonTable() {
    Layout layout;
    const std::string suits = "SHCD";
    const std::string ranks = "A23456789XJQK";
    for (size_t suit = 0; suit < 4; ++suit) {
        for (char rank : ranks) {
            layout.foundation[suit] += std::string(1, rank) + suits[suit] + " ";
        }
    }
    return MakeTable(layout);
}

TEST(WinAnimationOperations, ShowGathersAcesFirstInFoundationOrderThenEndGathersAllIntoTheHand) {
    auto table = WonTable();
    OperationShowWinAnimation(*table).Apply();
    const Pile& animation = table->animationArea.pile;
    ASSERT_EQ(animation.Count(), 52);
    for (int i = 0; i < 52; ++i) {
        const Card& card = *animation.GetCardAtIndex(i);
        // Gathered rank by rank: position 5 has value 5 / 4 = 1 and suit 5 % 4 = 1, the two of
        // hearts.
        EXPECT_EQ(card.value, i / 4);
        EXPECT_EQ(card.suit, i % 4);
    }
    for (const Pile& pile : table->foundation.piles) {
        EXPECT_TRUE(pile.Empty());
    }
    EXPECT_TRUE(EveryCardOnce(*table));

    OperationEndWinAnimation(*table).Apply();
    const Pile& hand = table->hand.pile;
    ASSERT_EQ(hand.Count(), 52);
    for (int i = 0; i < 52; ++i) {
        // The hand is ordered by card index instead, suit by suit, so the two of hearts goes from
        // position 5 to 13 + 1 = 14.
        EXPECT_EQ(hand.GetCardAtIndex(i)->index(), i);
        EXPECT_TRUE(hand.GetCardAtIndex(i)->faceUp);
    }
    EXPECT_TRUE(EveryCardOnce(*table));
}

TEST(WinAnimationOperations, ShowDoesNothingUnlessEveryFoundationIsFull) {
    auto table = WonTable();
    // Takes the cards off the foundations first, so that the show operation meets a table that is
    // not won.
    OperationEndWinAnimation(*table).Apply();
    const std::string before = table->Serialize();
    OperationShowWinAnimation(*table).Apply();
    EXPECT_EQ(table->Serialize(), before);
    EXPECT_TRUE(EveryCardOnce(*table));
}

}  // namespace
}  // namespace CardGame::Solitaire
