/*
 * Pins down how a playing card maps between suit and value, face index and text, and how the rule
 * helpers step from one face index to another. The expected numbers rest on thirteen cards a suit,
 * in the order spade, heart, club, diamond, so changing that order shifts the indices used here.
 */
#include "cards/card.h"

#include <gtest/gtest.h>

#include <vector>

namespace CardGame {
namespace {

TEST(Card, FaceIndexConstructorsAgree) {
    const Card aceOfSpades(0);
    EXPECT_EQ(aceOfSpades.suit, Card::Spade);
    EXPECT_EQ(aceOfSpades.value, Card::VA);
    EXPECT_EQ(aceOfSpades.cardID, -1);

    // Diamonds fill 39 to 51, so the last index is 3 * 13 + 12, the king.
    const Card kingOfDiamonds(51);
    EXPECT_EQ(kingOfDiamonds.suit, Card::Diamond);
    EXPECT_EQ(kingOfDiamonds.value, Card::VK);
    EXPECT_EQ(kingOfDiamonds.index(), 51);

    // Hearts start at 13 and a five sits 4 above its ace, giving 17. The cardID is independent of
    // the face: 70 lies beyond the last face index.
    const Card fiveOfHearts(Card::Heart, Card::V5, 70);
    EXPECT_EQ(fiveOfHearts.index(), 17);
    EXPECT_EQ(fiveOfHearts.cardID, 70);
    EXPECT_TRUE(fiveOfHearts.IsRed());
    EXPECT_FALSE(Card(Card::Club, Card::V5).IsRed());
}

TEST(Card, NewCardIsFaceDownUntouchableAndInNoPile) {
    const Card card(Card::Club, Card::VQ);
    EXPECT_FALSE(card.faceUp);
    EXPECT_FALSE(card.CanTouch());
    EXPECT_EQ(card.pile, nullptr);
}

TEST(Card, Descriptions) {
    struct Case {
        Card::Suit suit;
        Card::Value value;
        const char* description2;
        const char* description3;
    };
    // description2 joins a suit number from 1 to 4 with a one-character value, so ten becomes X;
    // description3 leaves the suit out and writes 10.
    const std::vector<Case> cases = {
        {Card::Spade, Card::VA, "C_1_A", "A"},    {Card::Heart, Card::V10, "C_2_X", "10"},
        {Card::Club, Card::VQ, "C_3_Q", "Queen"}, {Card::Diamond, Card::VK, "C_4_K", "King"},
        {Card::Diamond, Card::V9, "C_4_9", "9"},  {Card::Spade, Card::VJ, "C_1_J", "Jack"},
    };
    for (const auto& c : cases) {
        const Card card(c.suit, c.value);
        EXPECT_EQ(card.description2(), c.description2);
        EXPECT_EQ(card.description3(), c.description3);
    }
}

TEST(Card, GetDesc3TranslatesOnlyFaceCards) {
    std::vector<std::string> asked;
    // Records the keys it is asked for and wraps them in angle brackets, so a translated result
    // can't pass for the plain name.
    const Card::Translate translate = [&](const std::string& key) {
        asked.push_back(key);
        return "<" + key + ">";
    };
    EXPECT_EQ(Card(Card::Heart, Card::V10).GetDesc3(translate), "10");
    EXPECT_EQ(Card(Card::Heart, Card::VA).GetDesc3(translate), "A");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Card(Card::Heart, Card::VK).GetDesc3(translate), "<King>");
    EXPECT_EQ(asked, std::vector<std::string>{"King"});
}

TEST(CardRules, SameSuitNeighbours) {
    // Plain index arithmetic would step from 12 to 13, out of spades into hearts; the ends of a
    // suit must give kNone instead.
    EXPECT_EQ(Card::Rules::GetNextSameSuitCardIndex(12), Card::Rules::kNone);  // king of spades
    EXPECT_EQ(Card::Rules::GetPreSameSuitCardIndex(13), Card::Rules::kNone);   // ace of hearts
    EXPECT_EQ(Card::Rules::GetNextSameSuitCardIndex(13), 14);
    EXPECT_EQ(Card::Rules::GetPreSameSuitCardIndex(51), 50);
    EXPECT_EQ(Card::Rules::GetPreSameSuitCardIndex(52), Card::Rules::kNone);
}

TEST(CardRules, OtherColourCards) {
    const auto fiveOfHearts = Card::Rules::GetSameValueDifferentColorCardIndex(17);
    ASSERT_EQ(fiveOfHearts.size(), 2u);
    EXPECT_EQ(fiveOfHearts[0], 30);  // five of clubs
    EXPECT_EQ(fiveOfHearts[1], 4);   // five of spades

    EXPECT_TRUE(Card::Rules::GetSameValueDifferentColorCardIndex(52).empty());
    EXPECT_TRUE(Card::Rules::GetPreDifferentColorCardIndex(26).empty());  // ace of clubs

    // 44 is 39 + 5, so the next lower value has offset 4: card 4 in spades, 30 in clubs. Spades
    // come first here, the reverse of the same-value lookup above.
    const auto belowSixOfDiamonds = Card::Rules::GetPreDifferentColorCardIndex(44);
    ASSERT_EQ(belowSixOfDiamonds.size(), 2u);
    EXPECT_EQ(belowSixOfDiamonds[0], 4);   // five of spades
    EXPECT_EQ(belowSixOfDiamonds[1], 30);  // five of clubs
}

}  // namespace
}  // namespace CardGame
