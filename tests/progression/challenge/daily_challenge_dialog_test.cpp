/*
 * Runs the challenge calendar and its medal room on a booted game with a chosen local date, and
 * checks texts, active parts and pixels of the drawn screen. Tests set stored preferences first if
 * they need a history, then boot, open the calendar and tap through it. One test plays a challenge
 * from the calendar to its win and follows the medal into the preferences and back into the
 * calendar. Cells are numbered from 0, row by row from Sunday, so a day's cell is the weekday of
 * the 1st plus the day minus 1.
 */
#include "progression/challenge/ui_daily_challenge_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_system.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/tasks/tasks_mgr.h"
#include "tests/app/win_flow_steps.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {
namespace {

using ChallengeRecords::DayCodes;

// The calendar over the real start-up, on a dealt table, on a chosen local day.
class CalendarTest : public OneDialogTest<UIDialogName::DailyChallenge> {
protected:
    static std::string Cell(int index) { return "Panel/Grid/Cell" + std::to_string(index); }
    void Open() {
        UIDailyChallengeDialog::Show(-1, nullptr);
        Step(kFrame, 2);
        ASSERT_NE(Dialog(), nullptr);
    }
    static TaskDailyChallenge& task() { return *TaskDailyChallenge::S(); }
    static constexpr UIDialogName kRoom = UIDialogName::MedalRoomDailog;
    // The colours of the drawn cells (the screen is 540 x 960).
    template <class P>
    static bool IsSelectedOrange(const P& p) {
        // The three colour tests exclude one another: orange needs blue below 90 and cream needs
        // it above 200, while grey needs channels within 20 of their neighbours and red below 225.
        // A cell drawn in a wrong state therefore cannot pass as the right one.
        return p.r > 200 && p.g > 100 && p.g < 190 && p.b < 90;
    }
    template <class P>
    static bool IsCream(const P& p) {
        return p.r > 230 && p.g > 225 && p.b > 200;
    }
    template <class P>
    static bool IsLockedGrey(const P& p) {
        // For example (200, 195, 190) passes, while (235, 230, 225), a cream, fails on its red
        // value.
        return std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 20 && p.r > 140 && p.r < 225;
    }
};

TEST_F(CalendarTest, ShowsPastTodayAndLockedDaysAndSwitchesToThePreviousMonth) {
    // March 2026 starts on a Sunday: day d is cell d - 1.
    BootOn(std::chrono::year{2026} / 3 / 7);
    Open();
    EXPECT_EQ(TextOf("Panel/Month"), "2026 - 03");
    EXPECT_TRUE(Active(Cell(5) + "/Opened"));
    EXPECT_TRUE(Active(Cell(6) + "/Selected")) << "today";
    EXPECT_TRUE(Active(Cell(7) + "/Locked"));
    EXPECT_EQ(TextOf(Cell(7) + "/Day"), "8");
    // Day 31 is in cell 30, so the month needs five rows, cells 0 to 34; cell 35 would open a
    // sixth.
    EXPECT_FALSE(Active(Cell(35))) << "five rows";
    EXPECT_TRUE(Active("Panel/Play"));
    EXPECT_FALSE(Active("Panel/Replay"));
    EXPECT_TRUE(Active("Panel/Today"));
    EXPECT_EQ(TextOf("Panel/Date"), "March 7");
    EXPECT_TRUE(Active("Panel/Left"));
    EXPECT_FALSE(Active("Panel/Right"));

    const auto march = Shot("calendar_2026_03");
    // The columns are about 63 pixels apart, starting near x = 65, so column 6 is near 65 + 6 * 63
    // = 443. That is cell 6, the 7th, at the end of the first row.
    EXPECT_TRUE(IsSelectedOrange(march.Pixel(445, 258))) << "today, selected";
    EXPECT_TRUE(IsCream(march.Pixel(65, 258))) << "an open day";
    EXPECT_TRUE(IsLockedGrey(march.Pixel(70, 350))) << "a locked day";

    // A locked day does nothing; an open one is selected.
    Tap(Part(Cell(9)));
    EXPECT_EQ(task().currentMonthlyRecord()->selectedDay(), 7);
    const auto locked = Shot("calendar_2026_03_locked_tap");
    EXPECT_TRUE(IsSelectedOrange(locked.Pixel(445, 258))) << "today stays selected";
    EXPECT_TRUE(IsLockedGrey(locked.Pixel(197, 350))) << "the tapped day stays locked";
    Press(Cell(2));
    EXPECT_TRUE(Active(Cell(2) + "/Selected"));
    EXPECT_FALSE(Active(Cell(6) + "/Selected"));
    EXPECT_FALSE(Active("Panel/Today"));
    EXPECT_EQ(TextOf("Panel/Date"), "March 3");

    // The previous month opens with its last day selected, 28 February in cell 27, and is as far
    // back as the calendar goes: the left arrow disappears and the right one takes its place.
    Press("Panel/Left");
    EXPECT_EQ(TextOf("Panel/Month"), "2026 - 02");
    EXPECT_FALSE(Active("Panel/Left"));
    EXPECT_TRUE(Active("Panel/Right"));
    EXPECT_TRUE(Active(Cell(27) + "/Selected")) << "the previous month's last day";
    EXPECT_FALSE(Active(Cell(28) + "/Opened")) << "February 2026 fills four rows";
    EXPECT_FALSE(Active(Cell(28) + "/Day"));
    const auto february = Shot("calendar_2026_02");
    EXPECT_TRUE(IsSelectedOrange(february.Pixel(445, 476))) << "28 February, selected";
    EXPECT_TRUE(IsCream(february.Pixel(65, 258))) << "1 February, open";
    // The month's own colours: March green, February rose.
    const auto marchBg = march.Pixel(60, 600);
    // The channels are cast to int for the message because a byte-sized value would be printed as
    // a character.
    EXPECT_GT(marchBg.g, marchBg.r + 40) << int(marchBg.r) << " " << int(marchBg.g);
    const auto februaryBg = february.Pixel(60, 600);
    EXPECT_GT(februaryBg.r, februaryBg.g + 60) << int(februaryBg.r) << " " << int(februaryBg.g);
}

// The pixel box of a part on the drawn screen (top-down pixels), inset by `inset`.
struct PixelBox {
    int left, top, right, bottom;
};

// World corners count y upwards and image rows count downwards, so both y values are taken from
// the screen height. On a 960-pixel screen a part from y = 100 to y = 300 gets top 660 and bottom
// 860, and an inset of 4 makes that 664 and 856. The height is that of the current screen, so the
// box has to be taken while the screen still has the size of the shot.
PixelBox BoxOf(const engine::GameObject* part, int inset = 0) {
    const auto corners = part->GetComponent<engine::RectTransform>()->GetWorldCorners();
    const int height = engine::Screen::height();
    return {static_cast<int>(corners[0].x) + inset, height - static_cast<int>(corners[2].y) + inset,
            static_cast<int>(corners[2].x) - inset,
            height - static_cast<int>(corners[0].y) - inset};
}

// Rounds to the nearest step instead of cutting off: a channel of 0.5 is 127.5 and becomes 128.
int Byte(float channel) {
    return static_cast<int>(std::lround(channel * 255));
}

// Pixels of the box within `tolerance` of the colour on every channel.
int CountNear(const engine::render::Image& shot, PixelBox box, engine::Color colour,
              int tolerance) {
    // The box is clipped to the image, so parts outside it count nothing, and an empty or inverted
    // box gives 0. The right and bottom edges are not included. Each comparison adds 0 or 1.
    int count = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, shot.height()); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, shot.width()); ++x) {
            const auto p = shot.Pixel(x, y);
            count += std::abs(p.r - Byte(colour.r)) <= tolerance &&
                     std::abs(p.g - Byte(colour.g)) <= tolerance &&
                     std::abs(p.b - Byte(colour.b)) <= tolerance;
        }
    }
    return count;
}

TEST_F(CalendarTest, TheMonthThemeShowsItsGradientTitleRimAndPicture) {
    BootOn(std::chrono::year{2026} / 3 / 7);
    Open();
    engine::UiSystem ui(engine(), &m_renderer);
    Step(kFrame, 1);
    // Top, middle and bottom of the background's left margin, clear of the cells.
    const auto gradientAt = [](const engine::render::Image& shot, const PixelBox& box) {
        // Samples along the box's left edge. The bottom sample lies on the box's edge itself, so
        // the caller insets the box by 4 to keep it within the background.
        const int x = box.left;
        return std::array{shot.Pixel(x, box.top), shot.Pixel(x, (box.top + box.bottom) / 2),
                          shot.Pixel(x, box.bottom)};
    };
    const auto near = [](engine::render::Rgba8 p, engine::Color c, int tolerance) {
        return std::abs(p.r - Byte(c.r)) <= tolerance && std::abs(p.g - Byte(c.g)) <= tolerance &&
               std::abs(p.b - Byte(c.b)) <= tolerance;
    };
    struct Month {
        const char* shot;
        int month;
    };
    // March has to come first: the calendar opens on it, and the tap at the end of its round
    // brings February for the second one.
    for (const Month& shown :
         {Month{"calendar_theme_2026_03", 3}, Month{"calendar_theme_2026_02", 2}}) {
        SCOPED_TRACE(shown.shot);
        const ChallengeThemeData& theme = *task().GetMonthThemesByMonth(shown.month);
        for (const auto& [suffix, width, height] :
             {std::tuple{"", 540, 960}, std::tuple{"_landscape", 960, 540}}) {
            // Rendering at a size lays the dialog out for that size, so the boxes below are taken
            // after it, not before. The landscape shot comes last and leaves the screen in
            // landscape for the tap.
            const auto& shot = RenderShot(ui, std::string(shown.shot) + suffix, width, height);
            const PixelBox background = BoxOf(Part("Panel/MonthBg"), 4);
            const auto [top, middle, bottom] = gradientAt(shot, background);
            // The three keys from top to bottom, the middle one kept (not the mean of the ends).
            EXPECT_TRUE(near(top, theme.backgroundColor1, 40))
                << suffix << " " << int(top.r) << "," << int(top.g) << "," << int(top.b);
            EXPECT_TRUE(near(middle, theme.backgroundColor2, 24))
                << suffix << " " << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
            EXPECT_TRUE(near(bottom, theme.backgroundColor3, 40))
                << suffix << " " << int(bottom.r) << "," << int(bottom.g) << "," << int(bottom.b);
            // The month title in white with a rim and shadow in the month's outline colour.
            const PixelBox title = BoxOf(Part("Panel/Month"));
            // Counting pixels over the title's box avoids tying the test to the shape or place of
            // single letters; both the rim colour and the white fill must cover more than 150
            // pixels.
            EXPECT_GT(CountNear(shot, title, theme.titleOutlineColor, 24), 150) << suffix;
            EXPECT_GT(CountNear(shot, title, engine::Color::white(), 16), 150) << suffix;
        }
        // One month picture, the shown month's, behind the cells.
        ASSERT_EQ(Part("Panel/MonthBg")->transform()->childCount(), 1U);
        if (shown.month == 3) {
            // Switched by a tap in landscape, as the screen is now.
            Tap(Part("Panel/Left"));
            EXPECT_EQ(TextOf("Panel/Month"), "2026 - 02");
        }
    }
}

TEST_F(CalendarTest, AChallengeStartedFromTheCalendarIsWonAndBooked) {
    BootOn(std::chrono::year{2026} / 3 / 7);
    Open();
    // The challenge starts a tenth of a second after the tap.
    TapAndSee(Part("Panel/Play"), 6);
    // The calendar closes before the challenge page is up, so the test waits in stages: for the
    // dialog to go, for the round to be playing, and for whatever blocks input to clear.
    ASSERT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 2));
    ASSERT_NE(PlayingRound(), nullptr);
    EXPECT_TRUE(PlayingRound()->IsChallenge());
    // The new page deals the challenge.
    ASSERT_TRUE(RunUntil(
        [] { return PlayingRound()->status() == CardGame::Spider::Round::Status::Playing; }, 8));
    Step(kFrame, 90);
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 8));
    // The seed is the date joined without leading zeros: 2026, 3 and 7 give "202637".
    EXPECT_EQ(PlayingRound()->GetUserExtraInfo("game_seed"), "202637");
    EXPECT_TRUE(task().isChallengeGame());

    GameMgr::S()->playingTableUI->TestWinDirectly();
    // The condition also does work: each time it is asked, it taps through the open win dialogs,
    // and it holds once a round that is no challenge has replaced the won one. The values after it
    // are printed on failure: the stored medals of the month, the round's status or -1 without a
    // round, and the number of open dialogs.
    ASSERT_TRUE(RunUntil(
        [this] {
            TapThroughWinDialogs(host());
            return PlayingRound() != nullptr && !PlayingRound()->IsChallenge();
        },
        30))
        << PlayerPrefsMgr::GetInt("Task_6_Medals_2026_3") << " "
        << (PlayingRound() ? static_cast<int>(PlayingRound()->status()) : -1) << " "
        << UIMgr::S().GetOpenedUIDialogCount();
    EXPECT_FALSE(task().playingChallenge()) << "the win flow cleared it";
    // The next deal is dealt before the table goes.
    Step(kFrame, 90);
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 8));
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Task_6_Medals_2026_3"), 1);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Task_6_allTimeMedal"), 1);

    // The task engine starts again, as after a restart: the day, the month and the year keep it.
    TasksMgr::S().OnStart();
    const auto march = task().FindMonthlyRecord(2026, 3);
    ASSERT_TRUE(march);
    // Days are counted from 0 here, so index 6 is the 7th, the day just won.
    EXPECT_TRUE(march->dailyRecords[6]->challenges->isNowDone);
    EXPECT_EQ(march->monthlyMedal->medals, 1);
    ASSERT_FALSE(task().yearlyMedals().empty());
    EXPECT_EQ(task().yearlyMedals().back().year, 2026);
    EXPECT_EQ(task().yearlyMedals().back().monthlyMedals.back()->medals, 1);

    Open();
    EXPECT_EQ(TextOf("Panel/MedalBar/Count"), "1/31");
    EXPECT_TRUE(Active(Cell(6) + "/CrownToday"));
    // With the 7th won, the selection falls back to the 6th, which is cell 5, although today is
    // still the 7th.
    EXPECT_TRUE(Active(Cell(5) + "/Selected")) << "the latest unwon day";
    EXPECT_EQ(TextOf("Panel/AllMedal"), ": 1");
    const auto won = Shot("calendar_2026_03_won");
    const auto crown = won.Pixel(457, 280);
    EXPECT_GT(crown.r, crown.b + 80) << "the gold crown of a day won on its day";
    EXPECT_TRUE(IsSelectedOrange(won.Pixel(383, 258))) << "the 6th is selected next";
}

TEST_F(CalendarTest, DecemberAndJanuaryOfTwoYearsAreShownByYear) {
    BootOn(std::chrono::year{2027} / 1 / 2);
    Open();
    EXPECT_EQ(TextOf("Panel/Month"), "2027 - 01");
    Press("Panel/Left");
    EXPECT_EQ(TextOf("Panel/Month"), "2026 - 12");
    // December 2026 starts on a Tuesday: day 1 is cell 2, day 31 cell 32.
    EXPECT_FALSE(Active(Cell(1) + "/Opened"));
    EXPECT_TRUE(Active(Cell(32) + "/Selected"));
    const auto december = Shot("calendar_2026_12");
    // Cell 32 is in row 32 / 7 = 4 and column 32 % 7 = 4, both counted from 0, so the fifth row is
    // in use here.
    EXPECT_TRUE(IsSelectedOrange(december.Pixel(320, 520))) << "31 December, selected";
    EXPECT_FALSE(IsCream(december.Pixel(83, 274))) << "a blank before 1 December";
    EXPECT_TRUE(IsCream(december.Pixel(190, 258))) << "1 December, open";
}

TEST_F(CalendarTest, TheMedalRoomShowsEveryMonthSinceTheFirstWinYearByYear) {
    // First win in November of last year; November 19 medals, December all, March 10.
    PlayerPrefsMgr::SetInt("Task_6_FirstDay", 1762732800, false);  // 2025-11-10
    PlayerPrefsMgr::SetInt("Task_6_Medals_2025_11", 19, false);
    PlayerPrefsMgr::SetInt("Task_6_Medals_2025_12", 31, false);
    DayCodes codes{};
    // Code 2 marks a day won later than its date; days 1 to 10 give March its ten medals through
    // the day record, whereas November and December have just a count.
    std::fill(codes.begin(), codes.begin() + 10, 2);
    PlayerPrefsMgr::SetString("Task_6_MonthlyRecord_2026_3",
                              ChallengeRecords::PackMonthCodes(codes, 31), false);
    PlayerPrefsMgr::SetInt("Task_6_isNewTrophy", 1, false);
    BootOn(std::chrono::year{2026} / 3 / 20);
    Open();
    EXPECT_TRUE(Active("Panel/MedalRoom/NewTag"));
    Press("Panel/MedalRoom");
    // Opening the room uses up the new-trophy flag that lit the tag on the button.
    EXPECT_FALSE(task().isNewTrophy());
    ASSERT_NE(Dialog(kRoom), nullptr);
    Step(kFrame, 2);

    EXPECT_EQ(TextOf(kRoom, "Panel/Year"), "2026");
    for (int month = 1; month <= 12; ++month) {
        // The current year shows its months up to the present one, January to March, including the
        // two without a medal.
        EXPECT_EQ(Active(kRoom, "Panel/Months/Month" + std::to_string(month)), month <= 3) << month;
    }
    EXPECT_TRUE(Active(kRoom, "Panel/LastYear"));
    EXPECT_FALSE(Active(kRoom, "Panel/NextYear"));
    // Silver needs 20 medals, so 10 leave 10 to go; November's 19 further below leave 1.
    EXPECT_EQ(TextOf(kRoom, "Panel/Content"), "10/31 medals: 10 more for Silver");
    EXPECT_EQ(TextOf(kRoom, "Panel/Months/Month3/Info"), "10/31");

    Press(kRoom, "Panel/LastYear");
    EXPECT_EQ(TextOf(kRoom, "Panel/Year"), "2025");
    for (int month = 1; month <= 12; ++month) {
        // The year of the first win starts with the month of that win, so November and December
        // are shown, and there is no earlier year to turn to.
        EXPECT_EQ(Active(kRoom, "Panel/Months/Month" + std::to_string(month)), month >= 11)
            << month;
    }
    EXPECT_FALSE(Active(kRoom, "Panel/LastYear"));
    EXPECT_TRUE(Active(kRoom, "Panel/NextYear"));
    EXPECT_EQ(TextOf(kRoom, "Panel/Date"), "December 2025") << "the latest shown month is selected";
    EXPECT_EQ(TextOf(kRoom, "Panel/Content"), "Every day won: all trophies are yours!");
    Press(kRoom, "Panel/Months/Month11");
    EXPECT_EQ(TextOf(kRoom, "Panel/Content"), "19/30 medals: 1 more for Silver");

    const auto room = Shot("medal_room_2025");
    // The month trophies: December's gold finish, November's bronze.
    const auto december = room.Pixel(190, 440);
    const auto november = room.Pixel(335, 440);
    EXPECT_GT(december.r, december.b + 100) << int(december.r) << " " << int(december.b);
    EXPECT_GT(november.r, november.b + 40) << int(november.r) << " " << int(november.b);
    // Both trophies are sampled at the same height in neighbouring columns, so the comparison is
    // between finishes and not between parts of a cup.
    EXPECT_GT(december.g, november.g) << "gold is brighter than bronze";
}

}  // namespace
}  // namespace spider_app
