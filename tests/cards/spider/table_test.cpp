/*
 * Pins down the rules of the 104-card table: which suits a game mode holds, where a deal puts each
 * card, which pile lookups answer null, and how the table is written to text and read back. Tables
 * are built with a deal, or with a null deal that leaves the cards in no pile, and are then
 * inspected through their public regions. The snapshot tests use the serialized text as the full
 * description of a table, so equal texts stand for equal layouts. The builder header adds
 * hand-made layouts and a check that each card and its pile agree about where the card lies.
 */
#include "cards/spider/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/cards/spider/table_builder.h"

namespace CardGame::Spider {
namespace {

using testing::EveryCardInOnePile;
using testing::IdentityDeal;

// Position i holds card 103 - i, so no card's id equals its position. A layout test on this deal
// fails if the code under test confuses the two, which the identity deal would hide.
Table::Deal ReversedDeal() {
    Table::Deal deal = IdentityDeal();
    std::reverse(deal.begin(), deal.end());
    return deal;
}

TEST(SpiderTable, SuitsPerGameMode) {
    struct Case {
        GameMode mode;
        std::map<Card::Suit, int> perSuit;
    };
    const std::vector<Case> cases = {
        {GameMode::OneSuit, {{Card::Spade, 104}}},
        {GameMode::TwoSuit, {{Card::Spade, 52}, {Card::Heart, 52}}},
        {GameMode::ThreeSuit, {{Card::Spade, 52}, {Card::Heart, 26}, {Card::Club, 26}}},
        {GameMode::FourSuit,
         {{Card::Spade, 26}, {Card::Heart, 26}, {Card::Club, 26}, {Card::Diamond, 26}}},
    };
    for (const auto& c : cases) {
        // The null deal still creates all 104 cards but places none, which is why the pile
        // pointers below are expected to be null.
        const Table table(nullptr, c.mode);
        std::map<Card::Suit, int> perSuit;
        std::map<std::pair<int, int>, int> perFace;
        for (int id = 0; id < Table::kCardCount; ++id) {
            const Card* card = table.GetCard(id);
            EXPECT_EQ(card->cardID, id);
            EXPECT_EQ(card->value, id % 13);
            EXPECT_EQ(card->pile, nullptr);
            ++perSuit[card->suit];
            ++perFace[{card->suit, card->value}];
        }
        // The maps are compared whole, so a suit that does not belong to the mode fails the test
        // as surely as a wrong count.
        EXPECT_EQ(perSuit, c.perSuit) << static_cast<int>(c.mode);
        for (const auto& [face, count] : perFace) {
            // A suit's cards spread evenly over its 13 values. In the three-suit mode that means
            // 52 / 13 = 4 copies of each spade and 26 / 13 = 2 of each heart and club.
            EXPECT_EQ(count, c.perSuit.at(static_cast<Card::Suit>(face.first)) / 13);
        }
    }
}

// The first 50 entries of the deal fill the stock, ten to a pile, and the other 54 go to the
// tableau. Four piles of 6 and six piles of 5 make those 54.
TEST(SpiderTable, DealLayout) {
    const Table::Deal deal = ReversedDeal();
    const Table table(&deal, GameMode::FourSuit);
    EXPECT_TRUE(EveryCardInOnePile(table));
    for (int i = 0; i < Hand::kPileCount; ++i) {
        const Pile& pile = table.hand[i];
        ASSERT_EQ(pile.Count(), 10);
        for (int k = 0; k < 10; ++k) {
            const Card* card = pile.GetCardAtIndex(k);
            // Stock piles take consecutive stretches of the deal: card 3 of pile 2 is deal entry
            // 23.
            EXPECT_EQ(card->cardID, deal[static_cast<size_t>(i * 10 + k)]);
            EXPECT_FALSE(card->faceUp);
            EXPECT_FALSE(card->beCanTouch);
            EXPECT_EQ(card->pile, &pile);
        }
    }
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        const Pile& pile = table.tableau[i];
        ASSERT_EQ(pile.Count(), i < 4 ? 6 : 5) << i;
        for (int k = 0; k < pile.Count(); ++k) {
            const Card* card = pile.GetCardAtIndex(k);
            const bool top = k == pile.Count() - 1;
            EXPECT_EQ(card->faceUp, top);
            EXPECT_EQ(card->beCanTouch, top);
            EXPECT_EQ(card->pile, &pile);
        }
        // The last ten entries, 94 to 103, are the face-up tops, one for each column from left to
        // right.
        EXPECT_EQ(pile.Top()->cardID, deal[static_cast<size_t>(94 + i)]);
    }
    // Neighbouring entries go to neighbouring columns, so the face-down cards are dealt in rows
    // across the tableau and not column by column.
    EXPECT_EQ(table.tableau[0].GetCardAtIndex(0)->cardID, deal[50]);
    EXPECT_EQ(table.tableau[1].GetCardAtIndex(0)->cardID, deal[51]);
    for (int i = 0; i < Collection::kPileCount; ++i) {
        EXPECT_TRUE(table.collection[i].Empty());
    }
    EXPECT_TRUE(table.animationArea.pile.Empty());
    EXPECT_TRUE(table.dealCardsArea.pile.Empty());
    EXPECT_EQ(table.CardsInMainRegions(), Table::kCardCount);
}

TEST(SpiderTable, GetPileByRegion) {
    const Table table(nullptr, GameMode::OneSuit);
    EXPECT_EQ(table.GetPile(SpiderRegion::Type::Tableau, 9), &table.tableau[9]);
    EXPECT_EQ(table.GetPile(SpiderRegion::Type::Hand, 4), &table.hand[4]);
    EXPECT_EQ(table.GetPile(SpiderRegion::Type::Collection, 7), &table.collection[7]);
    // The animation region has a single pile and ignores the index, so even 7 finds it. DealCards
    // and Hint give null even for index 0.
    EXPECT_EQ(table.GetPile(SpiderRegion::Type::Animation, 7), &table.animationArea.pile);
    EXPECT_EQ(table.GetPile(SpiderRegion::Type::DealCards, 0), nullptr);
    EXPECT_EQ(table.GetPile(SpiderRegion::Type::Hint, 0), nullptr);
    // An index one past the end or below zero gives null instead of reading outside the region,
    // and GetCard treats ids the same way.
    EXPECT_EQ(table.GetPile(SpiderRegion::Type::Tableau, 10), nullptr);
    EXPECT_EQ(table.GetPile(SpiderRegion::Type::Hand, -1), nullptr);
    EXPECT_EQ(table.GetCard(104), nullptr);
    EXPECT_EQ(table.GetCard(-1), nullptr);
    EXPECT_EQ(table.animationArea.index(), 3);
    EXPECT_EQ(SpiderRegion::TypeOf(table.animationArea.pile), SpiderRegion::Type::Animation);
}

TEST(SpiderSnapshot, FreshDealShape) {
    const Table::Deal deal = IdentityDeal();
    const Table table(&deal, GameMode::OneSuit);
    const std::string text = table.Serialize();
    EXPECT_EQ(text.rfind("////////", 0), 0u);
    // Each pile ends with a slash, empty or not: 8 collection, 5 stock and 10 tableau piles make
    // 23. The collection comes first, hence the eight leading slashes on a fresh deal.
    EXPECT_EQ(std::count(text.begin(), text.end(), '/'), 23);
    EXPECT_EQ(text.back(), '/');
    // Stock pile 0 holds deal bytes 0 to 9 face down; tableau pile 9 ends with the face-up 103.
    EXPECT_EQ(text.substr(8, 10), "0-0-0,0-0-");
    // An entry is two flags and the card id. Column 9 takes every tenth card from 59 to 89, then
    // entry 94 + 9 = 103 as its top.
    EXPECT_NE(text.find("0-0-59,0-0-69,0-0-79,0-0-89,1-1-103/"), std::string::npos);
}

TEST(SpiderSnapshot, RoundTripRestoresEveryPile) {
    const Table::Deal deal = ReversedDeal();
    Table dealt(&deal, GameMode::TwoSuit);
    // Move some cards around so that the collection and odd states are covered.
    testing::TableBuilder(dealt)
        .Tableau(0, "dKH dQS 5S 4S")
        .Tableau(3, "9H 8H 7S")
        .Stock(0, "AH 2H")
        .Collected(Card::Spade)
        .RestUnder(5);
    const std::string text = dealt.Serialize();

    // Starting without a deal means that every card position found below must have come from the
    // text.
    Table restored(nullptr, GameMode::TwoSuit);
    ASSERT_TRUE(restored.Deserialize(text));
    EXPECT_EQ(restored.Serialize(), text);
    EXPECT_TRUE(EveryCardInOnePile(restored));
    EXPECT_EQ(testing::Describe(restored.tableau[0]), "dKH dQS 5S 4S");
    EXPECT_EQ(testing::Describe(restored.tableau[3]), "!9H !8H 7S");

    // Reading into a table that already holds cards must replace them; adding to them would put
    // each card in two piles.
    ASSERT_TRUE(dealt.Deserialize(dealt.Serialize()));
    EXPECT_EQ(dealt.Serialize(), text);
}

TEST(SpiderSnapshot, BadTextsAreRefusedAndLeaveTheTableAlone) {
    const Table::Deal deal = IdentityDeal();
    const std::string good = Table(&deal, GameMode::OneSuit).Serialize();
    // Changes the first match in the good text. The searched part must occur there, since
    // string::replace throws when given npos as its position.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each text breaks one rule. Dropping the first slash leaves 22 piles, and turning card 0 into
    // card 1 makes one card appear twice and another not at all.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"one pile too many", good + "/"},
        {"one pile missing", good.substr(1)},
        {"missing card", replace("0-0-0,", "")},
        {"repeated card", replace("0-0-0,", "0-0-1,")},
        {"card id out of range", replace("0-0-0,", "0-0-104,")},
        {"negative card id", replace("0-0-0,", "0-0--1,")},
        {"two fields", replace("0-0-0,", "0-0,")},
        {"not a number", replace("0-0-0,", "0-x-0,")},
        {"trailing junk", replace("0-0-0,", "0-0-0z,")},
        {"empty entry", replace("0-0-0,", ",0-0-0,")},
    };
    for (const auto& [name, text] : cases) {
        Table table(&deal, GameMode::OneSuit);
        EXPECT_FALSE(table.Deserialize(text)) << name;
        EXPECT_EQ(table.Serialize(), good) << name;
        // Goes beyond the text comparison by checking that each card's own pile pointer still
        // matches the pile that holds it.
        EXPECT_TRUE(EveryCardInOnePile(table)) << name;
    }
}

TEST(SpiderTable, DealValidation) {
    Table::Deal deal = IdentityDeal();
    EXPECT_TRUE(Table::IsValidDeal(deal));
    // Card 6 now appears twice and card 5 is gone, although the length and the range are still
    // right.
    deal[5] = 6;
    EXPECT_FALSE(Table::IsValidDeal(deal));
    // 104 is one past the highest card id.
    deal[5] = 104;
    EXPECT_FALSE(Table::IsValidDeal(deal));
    // A span of 103 entries is too short, whatever they contain.
    EXPECT_FALSE(Table::IsValidDeal(std::span<const uint8_t>(deal.data(), 103)));
}

}  // namespace
}  // namespace CardGame::Spider
