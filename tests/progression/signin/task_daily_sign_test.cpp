#include "progression/signin/task_daily_sign.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/time.h"
#include "native/desktop_native.h"
#include "native/event_log.h"
#include "tests/framework/engine_fixture.h"

namespace {

using namespace std::chrono;

class TaskDailySignTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_desktop = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder(), nullptr});
        host().SetUtcOffset(m_zone);
        // Five wins is the least that makes the sign-in due; a test below drops to four to see it
        // withheld.
        DataMgr::S().player().totalWinCount(5);
    }
    void TearDown() override {
        m_desktop.reset();
        EngineTest::TearDown();
    }

    // Turns a local reading into the UTC time the host expects: noon in the starting zone of UTC+1
    // is set as 11:00 UTC.
    void SetLocal(sys_days date, seconds timeOfDay) {
        host().SetWallClock(date + timeOfDay - m_zone);
    }
    // Changes the offset but not the wall clock. A later SetLocal uses the new zone, so the zone
    // has to be set first.
    void SetZone(seconds zone) {
        m_zone = zone;
        host().SetUtcOffset(zone);
    }
    // Signs `day` at local noon of `date` (the dialog's booking of a plain sign).
    void SignOn(sys_days date, int day) {
        SetLocal(date, hours(12));
        task.SetDailyAwardMultiple(1, day);
        task.SetTodayIsSigned(day);
    }
    // The last scheduled notification of the stand-in's event log: seconds and text.
    std::pair<int, std::string> LastScheduled() {
        std::ifstream in(dataFolder() / native::EventLog::kFileName);
        std::pair<int, std::string> last{-1, {}};
        for (std::string text; std::getline(in, text);) {
            const auto event = nlohmann::json::parse(text);
            if (event["method"] == "setNotificationNew" && event["args"][3] == 11300) {
                last = {event["args"][2].get<int>(), event["args"][0].get<std::string>()};
            }
        }
        return last;
    }

    static constexpr sys_days kDay = sys_days{year{2026} / December / 20};
    TaskDailySign task;

private:
    seconds m_zone = hours(1);
    std::unique_ptr<native::DesktopNative> m_desktop;
};

TEST_F(TaskDailySignTest, CycleDayFollowsTheLastSignIn) {
    struct Case {
        const char* what;
        int signedDay;  // 0: never signed
        int daysSinceSigning;
        int expectedDay;
        bool signedToday;
    };
    const Case cases[] = {
        {"never signed", 0, 0, 1, false},
        {"day 3 yesterday", 3, 1, 4, false},
        {"day 7 yesterday restarts", 7, 1, 1, false},
        {"day 3 two days ago restarts", 3, 2, 1, false},
        {"day 3 today", 3, 0, 3, true},
        {"day 7 today", 7, 0, 7, true},
        {"clock set back", 3, -1, 0, false},
    };
    for (const Case& c : cases) {
        // The same task object serves all cases, so the date and day left by the previous one are
        // cleared first.
        task.SetSettingString("DailyAwardTime", "", false, true);
        task.SetDailyAwardDay(0);
        if (c.signedDay != 0) {
            SignOn(kDay, c.signedDay);
        }
        // A negative offset puts the clock a day before the sign-in. That case expects day 0,
        // which is no day of the cycle, and not a restart at day 1.
        SetLocal(kDay + days(c.daysSinceSigning), hours(9));
        EXPECT_EQ(task.GetCurrentSignedDay(), c.expectedDay) << c.what;
        EXPECT_EQ(task.GetTodayIsSigned(), c.signedToday) << c.what;
    }
}

TEST_F(TaskDailySignTest, AMissedDayClearsTheMultipliersAndEarlierDaysCountOnce) {
    SignOn(kDay, 1);
    task.SetDailyAwardMultiple(5, 1);
    SignOn(kDay + days(1), 2);
    SetLocal(kDay + days(2), hours(8));
    EXPECT_EQ(task.GetCurrentSignedDay(), 3);
    EXPECT_EQ(task.GetDailyAwardMultiple(1), 5);
    EXPECT_EQ(task.GetDailyAwardMultiple(2), 1);
    EXPECT_EQ(task.GetDailyAwardMultiple(3), 0);
    // Even a stored 0 reads back as 1 for day 2, because the current day is already 3.
    task.SetDailyAwardMultiple(0, 2);
    EXPECT_EQ(task.GetDailyAwardMultiple(2), 1) << "an earlier day of the cycle counts as signed";

    // The last sign-in was on the second date, so three days have passed. Nothing but getters run
    // after the clock moves, so reading the task is enough to reset the day and the multiplier
    // list, without OnNewDay.
    SetLocal(kDay + days(4), hours(8));
    EXPECT_EQ(task.GetCurrentSignedDay(), 1);
    EXPECT_EQ(task.GetDailyAwardDay(), 0);
    EXPECT_EQ(task.GetSettingString("DailyAwardMultipleList", "", false), "0,0,0,0,0,0,0");
    // Days 0 and 8 lie just outside the range 1 to 7 and give the fallback multiplier 2.
    EXPECT_EQ(task.GetDailyAwardMultiple(0), 2);
    EXPECT_EQ(task.GetDailyAwardMultiple(8), 2);
}

TEST_F(TaskDailySignTest, ANewDayNoticedWhileTodayIsSignedKeepsItsMultiplier) {
    SignOn(kDay, 4);
    task.SetDailyAwardMultiple(5, 4);
    // Flying west: the zone change is noticed as a new day, but the local date is still the
    // date of the sign-in.
    SetZone(hours(-5));
    // 07:00 at UTC-5 is 12:00 UTC, one hour after the sign-in at 11:00 UTC, so real time still
    // moves forward while the local date stays the same.
    SetLocal(kDay, hours(7));
    ASSERT_TRUE(task.GetTodayIsSigned());
    task.OnNewDay();
    EXPECT_EQ(task.GetDailyAwardMultiple(4), 5);
    EXPECT_EQ(task.GetCurrentSignedDay(), 4);

    // The real next day zeroes the day then current, which is not yet signed.
    SetLocal(kDay + days(1), hours(7));
    task.OnNewDay();
    EXPECT_EQ(task.GetCurrentSignedDay(), 5);
    EXPECT_EQ(task.GetDailyAwardMultiple(5), 0);
    EXPECT_EQ(task.GetDailyAwardMultiple(4), 5);
}

TEST_F(TaskDailySignTest, DueInTheFlowsOnlyWithFiveWinsAndTodayUnsigned) {
    SetLocal(kDay, hours(10));
    EXPECT_TRUE(task.hasAppLaunchNotificationUI());
    EXPECT_TRUE(task.hasBackToHomeNotificationUI());
    DataMgr::S().player().totalWinCount(4);
    EXPECT_FALSE(task.hasAppLaunchNotificationUI());
    DataMgr::S().player().totalWinCount(5);
    SignOn(kDay, 1);
    EXPECT_FALSE(task.hasAppLaunchNotificationUI());
    EXPECT_FALSE(task.hasBackToHomeNotificationUI());

    // The free multiplication used, no video: back to home waits 120 s after a new day.
    task.firstVideo(false);
    SetLocal(kDay + days(1), hours(10));
    EXPECT_FALSE(task.hasAppLaunchNotificationUI());
    EXPECT_TRUE(task.hasBackToHomeNotificationUI()) << "no day change seen by this object";
    task.OnNewDay();
    EXPECT_FALSE(task.hasBackToHomeNotificationUI());
    // Exactly 120 s after OnNewDay is already enough; the limit is inclusive.
    host().SetWallClock(engine::Time::Now() + seconds(120));
    EXPECT_TRUE(task.hasBackToHomeNotificationUI());

    bool finished = false;
    // The callback has to run inside this call, as no frame is stepped before the check.
    task.ShowBackToHomeNotificationUI([&] { finished = true; });
    EXPECT_TRUE(finished) << "without the dialog the flow goes on";
}

TEST_F(TaskDailySignTest, ReminderComesADayAfterTheSignInInsideTheDay) {
    struct Case {
        seconds signAt;
        int day;
        int expectedSeconds;
        const char* text;
    };
    // The target is 24 hours after the sign-in, moved when it falls too late or too early. From
    // 23:30 it is pulled back to 21:05, which is 21 h 35 min away; from 07:00 it is pushed on to
    // 09:05, 26 h 5 min away; from 15:00 it stays at 86400 s. Day 7 has its own text.
    const Case cases[] = {
        {hours(23) + minutes(30), 3, 21 * 3600 + 35 * 60, "DailySignPush1"},  // 21:05 next day
        {hours(7), 7, 26 * 3600 + 5 * 60, "DailySignPush2"},                  // 09:05 next day
        {hours(15), 2, 86400, "DailySignPush1"},
    };
    for (const Case& c : cases) {
        SetLocal(kDay, c.signAt);
        // Booking the sign-in plans the reminder by itself. The last case leaves 15:00 as the base
        // time for the steps after the loop.
        task.SetTodayIsSigned(c.day);
        EXPECT_EQ(LastScheduled(), std::make_pair(c.expectedSeconds, std::string(c.text)))
            << c.signAt.count();
    }

    // A background later re-plans from the stored base time.
    SetLocal(kDay + days(1), hours(10));
    task.OnEnterBackground();
    // At 10:00 the next day, five hours are left until 15:00, a day after the sign-in.
    EXPECT_EQ(LastScheduled().first, 5 * 3600);
    // Past it: nothing new is planned.
    SetLocal(kDay + days(2), hours(10));
    const auto before = LastScheduled();
    task.OnEnterBackground();
    EXPECT_EQ(LastScheduled(), before);
}

}  // namespace
