/*
 * Sets up a month with a given number of wins, wins one more challenge and follows the dialog that
 * celebrates it. The dialog stamps the day, moves the bar one medal on and then either closes or
 * presents a trophy, and its continuation must run once at the end. The tests step through this
 * sequence by seconds, so their waits add up and have to stay in line with the dialog's timing.
 */
#include "progression/challenge/in_game_daily_challenge_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"
#include "progression/challenge/task_daily_challenge.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {
namespace {

// The completion dialog over the real start-up on 31 March 2026, for wins that bring the month
// to a chosen medal count.
class CompletionDialogTest : public OneDialogTest<UIDialogName::InGameDailyChallengeDialog> {
protected:
    // The month's last day is today, so any day of March can be played, and a win on the 31st
    // counts as won on its own day.
    void SetUp() override {
        OneDialogTest::SetUp();
        BootOn(std::chrono::year{2026} / 3 / 31);
    }
    static TaskDailyChallenge& task() { return *TaskDailyChallenge::S(); }
    static bool MarkLit(const std::string& mark) {
        const engine::Color c =
            Part("Content/MedalBar/Marks/" + mark)->GetComponent<engine::Image>()->color();
        // A lit mark is tinted nearly white; one dimmed channel is enough for it to count as
        // unlit.
        return c.r > 0.9F && c.g > 0.9F && c.b > 0.9F;
    }
    // Days 1 to `won` of March were won on a later day; `day` is played and won, then the task
    // shows the dialog; true once its continuation ran.
    void WinWith(int won, int day) {
        // The order matters: the codes go into the preferences, RefreshRecord reads them, and only
        // then is the month's record fetched and the day chosen. `day` should be greater than
        // `won`, or it would be a day already won. WinWith(8, 31) thus takes March from 8 medals
        // to 9.
        ChallengeRecords::DayCodes codes{};
        for (int d = 0; d < won; ++d) {
            codes[static_cast<std::size_t>(d)] = 2;
        }
        PlayerPrefsMgr::SetString("Task_6_MonthlyRecord_2026_3",
                                  ChallengeRecords::PackMonthCodes(codes, 31), false);
        task().RefreshRecord();
        const auto& march = task().currentMonthlyRecord();
        march->selectedDay(day);
        task().playingChallenge(march->selectedDailyRecord()->challenges);
        task().OnGameWin();
        m_continued = 0;
        task().ShowGameWinNotificationUI([this] { ++m_continued; });
        Step(kFrame, 2);
    }
    // The 0.5 rounds to the nearest frame; without it a quotient such as 125.99 would be cut to
    // 125.
    void Seconds(double seconds) { Step(kFrame, static_cast<int>(seconds / kFrame + 0.5)); }

    int m_continued = 0;
};

TEST_F(CompletionDialogTest, StampsTheWonDayAndFillsTheBarOneFurtherThenCloses) {
    WinWith(8, 31);
    ASSERT_NE(Dialog(), nullptr);
    // Before the stamp: the day shows its number, the bar the count before the win.
    EXPECT_EQ(TextOf("Content/Date"), "2026-03-31");
    EXPECT_EQ(TextOf("Content/MedalBar/Count"), "8/31");
    EXPECT_TRUE(Active("Content/TodayCrown")) << "won on its own day";
    const std::string cell = "Content/Grid/Cell30";  // March 2026 starts on a Sunday
    EXPECT_TRUE(Active(cell + "/Day"));
    EXPECT_FALSE(Active(cell + "/CrownToday"));
    EXPECT_TRUE(Active("Content/Grid/Cell0/CrownLater")) << "an earlier won day";
    EXPECT_FALSE(Active("Content/Frame"));
    EXPECT_FALSE(MarkLit("Bronze"));

    // From here the waits add up to 2.1, 2.6, 3.6 and 4.2 seconds: frame shown, day stamped, count
    // raised to 9, dialog closed.
    Seconds(2.1);  // the fireworks and the frame
    EXPECT_TRUE(Active("Content/Firework1"));
    EXPECT_TRUE(Active("Content/Frame"));
    const auto shot = Shot("challenge_completion");
    const auto crown = shot.Pixel(270, 130);
    EXPECT_GT(crown.r, crown.b + 100) << "the gold crown above the calendar";
    const auto background = shot.Pixel(60, 560);
    EXPECT_GT(background.g, background.r + 30) << "March's green";
    EXPECT_EQ(m_continued, 0);

    Seconds(0.5);  // the crown has landed
    EXPECT_FALSE(Active(cell + "/Day"));
    EXPECT_TRUE(Active(cell + "/CrownToday")) << "stamped";
    Seconds(1);
    EXPECT_EQ(TextOf("Content/MedalBar/Count"), "9/31");
    Seconds(0.6);
    EXPECT_EQ(Dialog(), nullptr) << "no trophy: it closes after the bar";
    EXPECT_EQ(m_continued, 1);
    EXPECT_FALSE(task().playingChallenge());
    Seconds(1);
    EXPECT_EQ(m_continued, 1) << "once";
}

TEST_F(CompletionDialogTest, PresentsTheTrophyTheWinReached) {
    struct Case {
        int wonBefore;
        int litMarks;
        const char* trophy;  // null: none is presented
    };
    // The win brings the month to 10, 20, 21 or 31 medals. Ten reaches Bronze, twenty Silver and a
    // full month Gold; 21 passes no mark, so nothing is presented.
    const Case cases[] = {
        {9, 1, "Content/MedalBar/Marks/Bronze/Trophy"},
        {19, 2, "Content/MedalBar/Marks/Silver/Trophy"},
        {20, 2, nullptr},
        {30, 3, "Content/MedalBar/Gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wonBefore + 1);
        // With 30 days won, the 31st is the one left; in the other cases at most 20 are won, so
        // day 30 is still free.
        WinWith(c.wonBefore, c.wonBefore == 30 ? 31 : 30);
        ASSERT_NE(Dialog(), nullptr);
        // The marks count the new win from the start: with 9 won before, Bronze is lit as soon as
        // the dialog opens, while the bar's text still waits for the stamp.
        EXPECT_EQ(MarkLit("Bronze"), c.litMarks >= 1);
        EXPECT_EQ(MarkLit("Silver"), c.litMarks >= 2);
        EXPECT_EQ(Active("Content/TodayCrown"), c.wonBefore == 30) << "day 30 won a day late";
        // Fetched before the wait because the presentation moves the trophy from Content to
        // Presentation, after which this path would no longer lead to it.
        engine::GameObject* trophy = c.trophy != nullptr ? Part(c.trophy) : nullptr;
        Seconds(5.2);  // presented, or closed without a trophy
        if (trophy == nullptr) {
            EXPECT_EQ(Dialog(), nullptr);
            EXPECT_EQ(m_continued, 1);
            continue;
        }
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_TRUE(Active("Presentation/Light"));
        EXPECT_FALSE(Active("Content"));
        EXPECT_EQ(trophy->transform()->parent()->gameObject()->name(), "Presentation");
        EXPECT_TRUE(trophy->activeInHierarchy());
        if (c.wonBefore == 9) {
            const auto shot = Shot("challenge_trophy_bronze");
            const auto light = shot.Pixel(270, 330);
            EXPECT_GT(light.r, light.b + 60) << "the gold light behind the trophy";
            const auto cup = shot.Pixel(270, 400);
            EXPECT_GT(cup.r, cup.b + 40) << "the bronze finish";
        }
        EXPECT_EQ(m_continued, 0);
        Seconds(3.5);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(m_continued, 1);
    }
}

// A tenth medal gives the longer sequence, with a trophy still to come. The normal run is over
// after about 5.2 + 3.5 = 8.7 seconds; 3 seconds before the close and 8 after it go past that end,
// so a step left pending would have had its turn.
TEST_F(CompletionDialogTest, ClosedEarlyItsPendingStepsDoNothing) {
    WinWith(9, 30);
    ASSERT_NE(Dialog(), nullptr);
    Seconds(3);  // mid-sequence
    UIMgr::S().CloseUIDialog(UIDialogName::InGameDailyChallengeDialog);
    Seconds(8);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(m_continued, 0) << "no continuation from a dialog that went";
}

}  // namespace
}  // namespace spider_app
