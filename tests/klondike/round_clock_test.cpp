/*
 * Checks when a round's clock runs, which time the win bonus is paid for, and what becomes of the
 * timer when the round or the timer service goes away. Step advances game time by a frame length
 * and a frame count, so Step(0.25, 8) is two seconds. The nearly won layout lets three taps, jack
 * then queen then king, reach the win.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "framework/timer.h"
#include "klondike/round.h"
#include "tests/framework/engine_fixture.h"
#include "tests/klondike/position.h"

namespace CardGame::Solitaire {
namespace {

using Status = Round::Status;
using Testing::CardIndex;
using Testing::MakeTable;

class RoundClockTest : public EngineTest {
protected:
    // Every card home but the jack, queen and king of hearts.
    static std::unique_ptr<Table> NearlyWon() {
        Testing::Layout layout{.tableau = {"KH", "QH", "JH"}};
        const std::string ranks = "A23456789XJQK";
        for (size_t suit = 0; suit < 4; ++suit) {
            // Suit 1 is hearts in the SHCD order; ten ranks stop at X, leaving J, Q and K for the
            // tableau.
            const size_t count = suit == 1 ? 10 : 13;
            for (size_t rank = 0; rank < count; ++rank) {
                layout.foundation[suit] += std::string(1, ranks[rank]) + "SHCD"[suit] + " ";
            }
        }
        return MakeTable(layout);
    }

    static void Tap(Round& round, std::string_view card) {
        ASSERT_NE(round.CardClicked(round.table().GetCard(CardIndex(card))), nullptr) << card;
    }
};

TEST_F(RoundClockTest, RunsOnGameTimeFromStartUntilStop) {
    Round round(GameMode::Draw1Card, NearlyWon());
    Step(0.25, 4);
    EXPECT_FLOAT_EQ(round.timePassed(), 0);
    ASSERT_TRUE(round.Start());
    Step(0.25, 8);
    EXPECT_FLOAT_EQ(round.timePassed(), 2);
    round.Stop();
    Step(0.25, 4);
    EXPECT_FLOAT_EQ(round.timePassed(), 2);
    // A restart goes on from the 2 seconds already counted, so half a second more gives 2.5.
    ASSERT_TRUE(round.Start());
    Step(0.25, 2);
    EXPECT_FLOAT_EQ(round.timePassed(), 2.5);
}

TEST_F(RoundClockTest, TheWinPaysTheBonusOfTheTimePlayedAndStopsTheClock) {
    Round round(GameMode::Draw1Card, NearlyWon());
    ASSERT_TRUE(round.Start());
    Step(0.25, 402);
    Tap(round, "JH");
    Tap(round, "QH");
    Tap(round, "KH");
    ASSERT_EQ(round.status(), Status::Win);
    // 402 frames of 0.25 make 100.5 seconds, and the bonus divides by the whole seconds, 100. The
    // 30 is 10 for each card sent home.
    EXPECT_EQ(round.scores(), 30 + 700000 / 100);
    Step(0.25, 10);
    EXPECT_FLOAT_EQ(round.timePassed(), 100.5);
    EXPECT_EQ(round.scores(), 30 + 7000);
}

TEST_F(RoundClockTest, TheDeveloperWinStopsTheClock) {
    Round round(GameMode::Draw3Cards, NearlyWon(), [](int min, int) { return min + 7; });
    ASSERT_TRUE(round.Start());
    Step(0.5, 4);
    round.TestWinDirectly();
    Step(0.5, 4);
    // The win overwrites the 2 seconds played with the drawn 120 + 7, and the 2 seconds stepped
    // after it add nothing.
    EXPECT_FLOAT_EQ(round.timePassed(), 127);
}

TEST_F(RoundClockTest, DestroyingARunningRoundCancelsItsClock) {
    auto round = std::make_unique<Round>(GameMode::Draw1Card, NearlyWon());
    // Ids are given out in order: the round's clock takes the next one.
    const int clock = Vorn::Timer::S()->Post2Scale([](int) {}, 100) + 1;
    ASSERT_TRUE(round->Start());
    // Shows that an item with the computed id exists; otherwise the check after the reset would
    // pass without testing anything.
    ASSERT_NE(Vorn::Timer::TimeItem::GetTimeItemByID(clock), nullptr);
    Step(0.5, 2);
    round.reset();
    const Vorn::Timer::TimeItem* item = Vorn::Timer::TimeItem::GetTimeItemByID(clock);
    EXPECT_TRUE(item == nullptr || !item->isEnable());
    Step(0.5, 2);  // the callback would write into the destroyed round
}

TEST_F(RoundClockTest, ARoundOutlivingTheTimerServiceMakesNoNewOne) {
    auto round = std::make_unique<Round>(GameMode::Draw1Card, NearlyWon());
    ASSERT_TRUE(round->Start());
    Step(0.5, 2);
    engine::Object::DestroyImmediate(Vorn::Timer::S()->gameObject());
    // The service must be gone first, so that finding it later could only mean the round's
    // destructor brought it back.
    ASSERT_EQ(engine::GameObject::Find("[Tools]/Timer"), nullptr);
    round.reset();
    EXPECT_EQ(engine::GameObject::Find("[Tools]/Timer"), nullptr);
}

TEST_F(RoundClockTest, TheDefaultRandomSourceIsTheEngines) {
    const auto developerWin = [] {
        Round round(GameMode::Draw1Card, NearlyWon());
        // The round is not started, so the time is the drawn value alone.
        round.TestWinDirectly();
        return std::tuple(round.timePassed(), round.moves(), round.scores());
    };
    engine::Random::InitState(5);
    const auto first = developerWin();
    engine::Random::InitState(5);
    EXPECT_EQ(developerWin(), first);
    const auto [time, moves, scores] = first;
    EXPECT_GE(time, 120);
    EXPECT_LT(time, 220);
    EXPECT_GE(moves, 200);
    EXPECT_LT(moves, 300);
    EXPECT_GE(scores, 4000);
    EXPECT_LT(scores, 4100);
}

}  // namespace
}  // namespace CardGame::Solitaire
