/*
 * Plays many random games and checks after each action that no card is lost or doubled and that
 * the touch flags match the layout. One seeded player supplies the deals, the choice of actions
 * and their targets. Actions drive the round through its public calls, and a tally records which
 * kinds took effect. A game that is not won is undone to its beginning and compared with the
 * starting table, so moves, collections, wands and resumed saves must all be reversible.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>

#include "cards/spider/round.h"
#include "tests/cards/spider/table_builder.h"

namespace CardGame::Spider {
namespace {

using testing::EveryCardInOnePile;

// In every tableau pile the touchable cards are exactly the face-up same-suit run on top.
::testing::AssertionResult TouchableCardsAreTheTopRuns(const Table& table) {
    for (const auto& pile : table.tableau.piles) {
        // Walks from the top card down. Once inRun turns false it stays false, so a matching pair
        // deeper in the pile cannot start a new run. With 9H 8S 7S the seven and eight must be
        // touchable, and the nine must not be because its suit differs.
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

// Source of all random choices in a game. The fixed seed makes a failing game come back on the
// next run with the same standard library.
class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed) : m_random(seed) {}

    // Returns 0 to bound - 1. The bound must be at least 1, since an empty range is undefined for
    // the distribution; callers check for empty lists first.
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

// Count has to stay last because it gives the size of the tally. A new action also needs an entry
// in kWeights, or it is never drawn.
enum class Action { Tap, Drag, Deal, Undo, Wand, SaveAndResume, AutoComplete, Count };

// Weights out of 30: taps 9, drags 6, deals 4, undos 4, magic wand 1, save and resume 1,
// auto-completion 5 (it only starts when the round allows it).
Action DrawAction(RandomPlayer& player) {
    // The weights must add up to the 30 used for the roll below.
    static constexpr std::array<std::pair<Action, int>, 7> kWeights = {{
        {Action::Tap, 9},
        {Action::Drag, 6},
        {Action::Deal, 4},
        {Action::Undo, 4},
        {Action::Wand, 1},
        {Action::SaveAndResume, 1},
        {Action::AutoComplete, 5},
    }};
    int roll = player.Below(30);
    // Subtracts each weight until the roll falls inside one. A roll of 17 becomes 8 after taps and
    // 2 after drags, which is below 4 and so selects Deal.
    for (const auto& [action, weight] : kWeights) {
        if (roll < weight) {
            return action;
        }
        roll -= weight;
    }
    // Not reached while the weights add up to 30.
    return Action::AutoComplete;
}

// Plays one action the way the table canvas drives the round; counts the actions that took
// effect by kind. A round that was not dealt from its deal cannot be resumed.
void PlayOneAction(RandomPlayer& player, std::unique_ptr<Round>& round, bool dealt,
                   std::array<int, static_cast<size_t>(Action::Count)>& played) {
    // Belongs to the round as it is on entry. Saving and resuming swaps the round, so this
    // reference must not be used after that.
    Table& table = *round->table();
    const Action action = DrawAction(player);
    bool took = false;
    switch (action) {
        case Action::Tap:
            if (Card* card = player.TouchableCard(table)) {
                // A tap can return null or a step of type NoSolution for a card that cannot go
                // anywhere. Neither counts as an action that took effect.
                if (const auto step = round->OnCardClick(*card);
                    step && step->solutionType != UserSolutionType::NoSolution) {
                    round->CheckCollect();
                    took = true;
                }
            }
            break;
        case Action::Drag:
            if (Card* card = player.TouchableCard(table)) {
                const auto drops = round->OnDrag(*card);
                // OnDrag may still offer drops in these two states, so the state is tested here
                // before a drop is applied.
                if (!drops.empty() && round->status() != Round::Status::Autocompleting &&
                    round->status() != Round::Status::Win) {
                    round->OnDragEnd(
                        drops[static_cast<size_t>(player.Below(static_cast<int>(drops.size())))]);
                    round->CheckCollect();
                    took = true;
                }
            }
            break;
        case Action::Deal:
            if (round->OnPileClick()) {
                round->CheckCollect();
                took = true;
            }
            break;
        case Action::Undo:
            took = round->Undo();
            break;
        case Action::Wand:
            // A successful CanMagic is more than a query: it has already gathered the run on the
            // animation pile. UseMagicTest must follow to bring the run to the collection.
            if (round->CanMagic(static_cast<EMagicPosition>(player.Below(4)))) {
                // A second wand before the run is collected is refused.
                ASSERT_EQ(round->CanMagic(EMagicPosition::Big), nullptr);
                round->AddMagicNum();
                ASSERT_TRUE(round->UseMagicTest());
                round->SetUserExtraInfo("DoMagic", "false");
                round->RefreshStatus(false);
                round->CheckCollect();
                took = true;
            }
            break;
        case Action::SaveAndResume: {
            if (!dealt) {
                break;
            }
            // Saves to text, reads it into a new round and saves again. Table, steps and scores
            // have to match the first text before the game goes on with the resumed round, so
            // later undos work on steps that were read back.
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
            took = true;
            break;
        }
        case Action::AutoComplete:
        // Count is never drawn and stands here just to cover the enum.
        case Action::Count:
            if (round->AutoComplete()) {
                int guard = 0;
                // Each step may complete a run, so collection is checked in between. The guard
                // turns an endless loop into a failure at the 200th step.
                while (round->status() != Round::Status::Win && round->DoAutoCompleteStep()) {
                    round->CheckCollect();
                    ASSERT_LT(++guard, 200);
                }
                ASSERT_EQ(round->status(), Round::Status::Win);
                took = true;
            }
            break;
    }
    played[static_cast<size_t>(action)] += took ? 1 : 0;
}

// Six runs collected and the last two suits each one ace from complete, every card face up.
void LayOutEndGame(Table& table) {
    testing::TableBuilder(table)
        .Collected(Card::Suit::Spade)
        .Collected(Card::Suit::Spade)
        .Collected(Card::Suit::Spade)
        .Collected(Card::Suit::Heart)
        .Collected(Card::Suit::Heart)
        .Collected(Card::Suit::Heart)
        .Tableau(0, "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S")
        .Tableau(1, "AS")
        .Tableau(2, "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H")
        .Tableau(3, "AH");
}

TEST(SpiderRoundProperty, RandomPlayKeepsEveryCardOnceAndUndoesBackToTheDeal) {
    constexpr int kRounds = 1000;
    constexpr int kActionsPerRound = 40;
    RandomPlayer player(20261227);
    std::array<int, static_cast<size_t>(Action::Count)> played{};
    for (int game = 0; game < kRounds; ++game) {
        // Also drawn for end games, where the layout replaces it, because InitByDatas needs a
        // valid deal.
        const Table::Deal deal = player.Deal();
        // Every tenth game starts at the end, so that auto-completion gets its turns.
        const bool endGame = game % 10 == 9;
        const auto mode = endGame ? GameMode::TwoSuit : static_cast<GameMode>(player.Below(4));
        auto round = std::make_unique<Round>();
        ASSERT_TRUE(round->InitByDatas(deal, mode));
        if (endGame) {
            LayOutEndGame(*round->table());
            // The builder changes the table without telling the round, so the status has to be
            // computed again.
            round->RefreshStatus(false);
        }
        // A dealt game is compared with a table built directly from the deal, which also checks
        // the round's own dealing. An end game has no such deal, so its layout is recorded
        // instead.
        const std::string start =
            endGame ? round->table()->Serialize() : Table(&deal, mode).Serialize();
        for (int action = 0; action < kActionsPerRound && round->status() != Round::Status::Win;
             ++action) {
            PlayOneAction(player, round, !endGame, played);
            if (HasFatalFailure()) {
                FAIL() << "game " << game << " action " << action;
            }
            ASSERT_TRUE(EveryCardInOnePile(*round->table())) << "game " << game;
            ASSERT_TRUE(TouchableCardsAreTheTopRuns(*round->table())) << "game " << game;
        }
        // A won round refuses Undo, so there is no way back to compare.
        if (round->status() == Round::Status::Win) {
            continue;
        }
        // Undo returns false both when no step is left and when the status forbids it. The check
        // that follows makes sure that the steps really ran out.
        while (round->Undo()) {
        }
        ASSERT_TRUE(round->userSteps().empty()) << "game " << game;
        EXPECT_EQ(round->table()->Serialize(), start) << "game " << game;
        EXPECT_EQ(round->score(), 0) << "game " << game;
    }
    // Guards against a run that passes without having tested some kind of action. The index is the
    // numeric value of Action.
    for (size_t kind = 0; kind < played.size(); ++kind) {
        EXPECT_GT(played[kind], 0) << "action kind " << kind << " never took effect";
    }
}

}  // namespace
}  // namespace CardGame::Spider
