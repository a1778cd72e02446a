#include <gtest/gtest.h>

#include <random>

#include "cards/spider/round.h"
#include "tests/cards/spider/table_builder.h"

namespace CardGame::Spider {
namespace {

using testing::EveryCardInOnePile;

// In every tableau pile the touchable cards are exactly the face-up same-suit run on top.
::testing::AssertionResult TouchableCardsAreTheTopRuns(const Table& table) {
    for (const auto& pile : table.tableau.piles) {
        bool inRun = true;
        for (int i = pile->Count() - 1; i >= 0; --i) {
            const Card* card = pile->GetCardAtIndex(i);
            const Card* above = i + 1 < pile->Count() ? pile->GetCardAtIndex(i + 1) : nullptr;
            inRun = inRun && card->faceUp &&
                    (above == nullptr ||
                     (card->suit == above->suit && card->value == above->value + 1));
            if (card->beCanTouch != inRun) {
                return ::testing::AssertionFailure()
                       << "tableau pile " << pile->index() << " position " << i << ": "
                       << testing::Describe(*pile);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed) : m_random(seed) {}

    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    Table::Deal Deal() {
        Table::Deal deal = testing::IdentityDeal();
        std::shuffle(deal.begin(), deal.end(), m_random);
        return deal;
    }

    // A random face-up touchable tableau card, or null.
    Card* TouchableCard(const Table& table) {
        std::vector<Card*> cards;
        for (const auto& pile : table.tableau.piles) {
            for (Card* card : pile->cards) {
                if (card->beCanTouch) {
                    cards.push_back(card);
                }
            }
        }
        return cards.empty() ? nullptr
                             : cards[static_cast<size_t>(Below(static_cast<int>(cards.size())))];
    }

private:
    std::mt19937 m_random;
};

// Plays one action the way the table canvas drives the round.
void PlayOneAction(RandomPlayer& player, std::unique_ptr<Round>& round) {
    Table& table = *round->table();
    // Weights out of 30: taps 9, drags 6, deals 4, undos 4, magic wand 1, save and resume 1,
    // auto-completion 5 (it only starts when the round allows it).
    const int roll = player.Below(30);
    const int kind = roll < 9    ? 0
                     : roll < 15 ? 1
                     : roll < 19 ? 2
                     : roll < 23 ? 3
                     : roll < 24 ? 4
                     : roll < 25 ? 5
                                 : 6;
    switch (kind) {
        case 0:
            if (Card* card = player.TouchableCard(table)) {
                if (const auto step = round->OnCardClick(*card);
                    step && step->solutionType != UserSolutionType::NoSolution) {
                    round->CheckCollect();
                }
            }
            break;
        case 1:
            if (Card* card = player.TouchableCard(table)) {
                const auto drops = round->OnDrag(*card);
                if (!drops.empty() && round->status() != Round::Status::Autocompleting &&
                    round->status() != Round::Status::Win) {
                    round->OnDragEnd(
                        drops[static_cast<size_t>(player.Below(static_cast<int>(drops.size())))]);
                    round->CheckCollect();
                }
            }
            break;
        case 2:
            if (round->OnPileClick()) {
                round->CheckCollect();
            }
            break;
        case 6:
            round->Undo();
            break;
        case 7:
            if (player.Below(4) == 0 &&
                round->CanMagic(static_cast<EMagicPosition>(player.Below(4)))) {
                round->AddMagicNum();
                ASSERT_TRUE(round->UseMagicTest());
                round->SetUserExtraInfo("DoMagic", "false");
                round->CheckCollect();
            }
            break;
        case 5: {
            const std::string text = round->jsonString();
            const auto saved = SavedRound::Parse(text);
            ASSERT_TRUE(saved);
            auto resumed = std::make_unique<Round>();
            ASSERT_TRUE(resumed->InitDataBySavedObj(*saved)) << text;
            // The resume refreshes the status, which may count a dead end once more.
            const auto again = SavedRound::Parse(resumed->jsonString());
            ASSERT_EQ(again->m_tableSnapshot, saved->m_tableSnapshot);
            ASSERT_EQ(again->m_userStepsSnapshot, saved->m_userStepsSnapshot);
            ASSERT_EQ(again->m_scores, saved->m_scores);
            round = std::move(resumed);
            break;
        }
        default:
            if (round->AutoComplete()) {
                int guard = 0;
                while (round->status() != Round::Status::Win && round->DoAutoCompleteStep()) {
                    round->CheckCollect();
                    ASSERT_LT(++guard, 200);
                }
                ASSERT_EQ(round->status(), Round::Status::Win);
            }
            break;
    }
}

TEST(SpiderRoundProperty, RandomPlayKeepsEveryCardOnceAndUndoesBackToTheDeal) {
    constexpr int kRounds = 1000;
    constexpr int kActionsPerRound = 40;
    RandomPlayer player(20261227);
    for (int game = 0; game < kRounds; ++game) {
        const Table::Deal deal = player.Deal();
        const auto mode = static_cast<GameMode>(player.Below(4));
        auto round = std::make_unique<Round>();
        ASSERT_TRUE(round->InitByDatas(deal, mode));
        for (int action = 0; action < kActionsPerRound && round->status() != Round::Status::Win;
             ++action) {
            PlayOneAction(player, round);
            if (HasFatalFailure()) {
                FAIL() << "game " << game << " action " << action;
            }
            ASSERT_TRUE(EveryCardInOnePile(*round->table())) << "game " << game;
            ASSERT_TRUE(TouchableCardsAreTheTopRuns(*round->table())) << "game " << game;
        }
        if (round->status() == Round::Status::Win) {
            continue;
        }
        while (round->Undo()) {
        }
        ASSERT_TRUE(round->userSteps().empty()) << "game " << game;
        EXPECT_EQ(round->table()->Serialize(), Table(&deal, mode).Serialize()) << "game " << game;
        EXPECT_EQ(round->score(), 0) << "game " << game;
    }
}

}  // namespace
}  // namespace CardGame::Spider
