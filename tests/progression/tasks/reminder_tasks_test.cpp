#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/time.h"
#include "native/desktop_native.h"
#include "native/event_log.h"
#include "progression/tasks/task_idle_push.h"
#include "progression/tasks/task_night_push.h"
#include "progression/tasks/task_noon_push.h"
#include "services/push/ry_push.h"
#include "tests/framework/engine_fixture.h"

namespace {

using namespace std::chrono;

// A notification call as the desktop stand-in logged it.
struct Call {
    std::string method;  // "set" or "cancel"
    int nid = 0;
    int seconds = 0;
    std::string body;
};

// Reminder tasks over the desktop stand-in, on a host whose local zone is UTC+2.
class ReminderTasksTest : public EngineTest {
protected:
    static constexpr hours kZone{2};

    void SetUp() override {
        EngineTest::SetUp();
        m_desktop = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder(), nullptr});
        host().SetUtcOffset(kZone);
        // The pause flag and the claimed-goals hook are static and outlive a test, so both start
        // from a known state.
        TorJni::sIsPausedByApp = false;
        TaskNightPush::finishedAndClaimedCount = nullptr;
    }

    void TearDown() override {
        // Tests put their own lambdas into this hook; it is emptied so that none stays behind for
        // the next test.
        TaskNightPush::finishedAndClaimedCount = nullptr;
        m_desktop.reset();
        EngineTest::TearDown();
    }

    // Moves the wall clock to a local reading.
    void SetLocal(year_month_day date, seconds timeOfDay) {
        // Local time less the offset gives UTC: 12:00 in this zone is set as 10:00 UTC.
        host().SetWallClock(sys_days(date) + timeOfDay - kZone);
    }

    // The notification calls logged since the last look.
    std::vector<Call> TakeCalls() {
        std::ifstream in(dataFolder() / native::EventLog::kFileName);
        std::vector<Call> calls;
        int line = 0;
        for (std::string text; std::getline(in, text); ++line) {
            if (line < m_seenLines) {
                continue;
            }
            const auto event = nlohmann::json::parse(text);
            const auto& args = event["args"];
            if (event["method"] == "setNotificationNew") {
                calls.push_back(
                    {"set", args[3].get<int>(), args[2].get<int>(), args[0].get<std::string>()});
            } else if (event["method"] == "cancelNotificationNew") {
                calls.push_back({"cancel", args[0].get<int>(), 0, {}});
            }
        }
        m_seenLines = line;
        return calls;
    }

    // Drops the cancels and keeps the logged order, so the first element is the first reminder
    // planned.
    static std::vector<Call> Scheduled(const std::vector<Call>& calls) {
        std::vector<Call> set;
        for (const Call& call : calls) {
            if (call.method == "set") {
                set.push_back(call);
            }
        }
        return set;
    }

    static constexpr year_month_day kSunday{year{2026}, December, day{27}};
    static constexpr year_month_day kFriday{year{2026}, December, day{25}};
    static constexpr year_month_day kSaturday{year{2026}, December, day{26}};

private:
    std::unique_ptr<native::DesktopNative> m_desktop;
    int m_seenLines = 0;
};

TEST_F(ReminderTasksTest, IdleReminderFallsInsideTheDayOnTheFirstPause) {
    struct Case {
        seconds at;
        int expectedSeconds;
    };
    // The reminder is meant for three minutes after the pause, if that lies between 08:05 and
    // 20:05 inclusive. From 22:00 it moves to 08:05 the next day, 10 h 5 min away. From 20:02 it
    // lands on 20:05 and stays, while from 20:03 it would be 20:06 and waits 12 h 2 min.
    const Case cases[] = {
        {hours(22), 10 * 3600 + 5 * 60},               // to 08:05 of the next morning
        {hours(7), 3600 + 5 * 60},                     // to 08:05 of the same morning
        {hours(12) + seconds(30), 180},                // 12:03:30
        {hours(20) + minutes(2), 180},                 // 20:05 itself stays
        {hours(20) + minutes(3), 12 * 3600 + 2 * 60},  // 20:06 moves to 08:05 next day
    };
    for (const Case& c : cases) {
        TaskIdlePush task;
        // A count of 1 makes the coming pause the one that plans, and a stamp of 0 means there was
        // no earlier pause to merge it with.
        task.SetSettingInt("PauseTimes", 1, false, false);
        task.SetSettingInt("PauseTimeStamp", 0, false, false);
        SetLocal(kSunday, c.at);
        // Throws away what was logged before the pause, including the calls of the previous case.
        TakeCalls();
        task.OnEnterBackground();
        const auto set = Scheduled(TakeCalls());
        ASSERT_EQ(set.size(), 1u) << c.at.count();
        EXPECT_EQ(set[0].nid, 11200);
        EXPECT_EQ(set[0].seconds, c.expectedSeconds) << c.at.count();
        EXPECT_EQ(task.GetSettingInt("PauseTimes", 0, false), 2);
        // The stored time is absolute, in seconds since the epoch: the pause plus the delay.
        EXPECT_EQ(task.GetSettingInt("PushAppearTime", 0, false),
                  static_cast<int>(
                      duration_cast<seconds>(engine::Time::Now().time_since_epoch()).count()) +
                      c.expectedSeconds);
    }
}

TEST_F(ReminderTasksTest, IdleReminderCyclesThroughPausesReturnsAndTexts) {
    TaskIdlePush task;
    SetLocal(kSunday, hours(12));
    task.OnEnterBackground();
    host().SetWallClock(engine::Time::Now() + seconds(1));
    // Backgrounding and quitting one second apart count as one pause, so the count stays at 2 and
    // a single reminder is planned.
    task.OnApplicationQuit();  // within 2 s: the same pause
    auto set = Scheduled(TakeCalls());
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].body, "IdlePush1");
    EXPECT_EQ(task.GetSettingInt("PauseTimes", 0, false), 2);

    // Back a minute after it fired: the count restarts and the next text is up.
    host().SetWallClock(engine::Time::Now() + seconds(180 + 60));
    task.OnEnterForeground();
    const auto back = TakeCalls();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].method, "cancel");
    EXPECT_EQ(task.GetSettingInt("PauseTimes", -1, false), 0);
    EXPECT_EQ(task.GetSettingInt("PushStrIndex", 0, false), 1);
    EXPECT_EQ(task.GetSettingInt("PushAppearTime", -1, false), 0);

    // The count restarted at 0, so this pause only raises it to 1. The reminder comes with the
    // second pause after the return.
    host().SetWallClock(engine::Time::Now() + seconds(10));
    task.OnEnterBackground();
    EXPECT_TRUE(Scheduled(TakeCalls()).empty()) << "one pause after a return plans nothing";
    host().SetWallClock(engine::Time::Now() + seconds(10));
    task.OnEnterForeground();
    host().SetWallClock(engine::Time::Now() + seconds(10));
    task.OnEnterBackground();
    set = Scheduled(TakeCalls());
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].body, "IdlePush2");

    // Away for six hours: the next pause plans at once.
    host().SetWallClock(engine::Time::Now() + hours(7));
    task.OnEnterForeground();
    EXPECT_EQ(task.GetSettingInt("PauseTimes", 0, false), 1);
    EXPECT_EQ(task.GetSettingInt("PushStrIndex", 0, false), 2);

    // The texts wrap after the fifth.
    task.SetSettingInt("PushStrIndex", 5, false, false);
    host().SetWallClock(engine::Time::Now() + seconds(10));
    TakeCalls();
    task.OnEnterBackground();
    set = Scheduled(TakeCalls());
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].body, "IdlePush1");
}

TEST_F(ReminderTasksTest, IdleReminderStampsOutOfRangeCountAsUnset) {
    SetLocal(kSunday, hours(12));
    const int now =
        static_cast<int>(duration_cast<seconds>(engine::Time::Now().time_since_epoch()).count());
    // These stamps would break a plain difference in int. With the clock at 1798365600 s,
    // subtracting -400000000 gives 2198365600, above the int limit of 2147483647. The last stamp
    // lies an hour in the future. Each must be treated like a missing stamp and replaced by the
    // current time.
    for (const int stamp : {-400000000, std::numeric_limits<int>::min(), now + 3600}) {
        TaskIdlePush task;
        task.SetSettingInt("PauseTimes", 1, false, false);
        task.SetSettingInt("PauseTimeStamp", stamp, false, false);
        task.SetSettingInt("PushAppearTime", std::numeric_limits<int>::min(), false, false);
        task.OnStart();
        task.OnEnterBackground();
        EXPECT_EQ(task.GetSettingInt("PauseTimeStamp", 0, false), now) << stamp;
        EXPECT_EQ(task.GetSettingInt("PauseTimes", 0, false), 2) << stamp;
        EXPECT_EQ(Scheduled(TakeCalls()).size(), 1u) << stamp;
        // The clock has not moved since the pause, so quitting adds no second reminder.
        task.OnApplicationQuit();
        EXPECT_TRUE(Scheduled(TakeCalls()).empty()) << "the same pause";
    }
}

TEST_F(ReminderTasksTest, IdleReminderHonoursTheAppsOwnPauseAndTheSwitches) {
    TaskIdlePush task;
    SetLocal(kSunday, hours(12));
    // With the app's own pause flag set, the task logs nothing at all, neither a reminder nor a
    // cancel.
    TorJni::sIsPausedByApp = true;
    task.OnEnterBackground();
    EXPECT_TRUE(TakeCalls().empty());
    TorJni::sIsPausedByApp = false;

    // With the common switch off a pause does nothing. It takes OnRefreshPush to withdraw a
    // reminder that may already be planned.
    RyPush::S().commonPushIsOpen(false);
    task.OnEnterBackground();
    EXPECT_TRUE(TakeCalls().empty());
    task.OnRefreshPush();
    const auto cancelled = TakeCalls();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].method, "cancel");
    EXPECT_EQ(cancelled[0].nid, 11200);
}

TEST_F(ReminderTasksTest, EveningPlanFollowsTheClockAndTheClaimedGoals) {
    struct Case {
        seconds at;
        int claimed;
        int goalsSeconds;  // 0: no goals reminder
        int firstNightSeconds;
    };
    // Evening reminders fire at 19:50 and the goals reminder at 19:35. At 20:00 both have passed,
    // so the next evening one is 23 h 50 min away; at 19:40 it is still 600 s away. At 18:00 with
    // one goal claimed, the goals reminder takes today's place and the evening ones start
    // tomorrow, after 25 h 50 min. With three claimed there is no goals reminder, and today's
    // comes in 1 h 50 min.
    const Case cases[] = {
        {hours(20), 1, 0, 23 * 3600 + 50 * 60},
        {hours(19) + minutes(40), 0, 0, 600},
        {hours(18), 1, 3600 + 35 * 60, 25 * 3600 + 50 * 60},
        {hours(18), 3, 0, 3600 + 50 * 60},
    };
    for (const Case& c : cases) {
        // The count is copied into the lambda because the static hook outlives the loop's case.
        TaskNightPush::finishedAndClaimedCount = [claimed = c.claimed] { return claimed; };
        SetLocal(kSunday, c.at);
        TakeCalls();
        TaskNightPush().OnEnterBackground();
        const auto calls = TakeCalls();
        const auto set = Scheduled(calls);
        // The cancels cover the one goals id and the thirty evening ids.
        EXPECT_EQ(calls.size() - set.size(), 31u) << "every earlier reminder is cancelled";
        const bool goals = !set.empty() && set[0].nid == 11400;
        ASSERT_EQ(goals, c.goalsSeconds != 0) << c.at.count();
        if (goals) {
            EXPECT_EQ(set[0].seconds, c.goalsSeconds);
            EXPECT_EQ(set[0].body, "DailyTaskPush");
        }
        // A goals reminder, if there is one, is planned first and shifts the evening ones by one
        // place.
        const std::size_t first = goals ? 1 : 0;
        ASSERT_EQ(set.size(), first + 30);
        EXPECT_EQ(set[first].nid, 11600);
        EXPECT_EQ(set[first].seconds, c.firstNightSeconds) << c.at.count();
        // Thirty evenings are planned ahead with consecutive ids, a day apart, so the last comes
        // 29 days after the first.
        EXPECT_EQ(set[first + 29].nid, 11629);
        EXPECT_EQ(set[first + 29].seconds, c.firstNightSeconds + 29 * 86400);
    }
}

TEST_F(ReminderTasksTest, NightTextsRotateByTheRemindersThatFired) {
    TaskNightPush task;
    // Index 29 is the last of thirty texts: the first reminder uses text 30 and the second wraps
    // to text 1.
    task.SetSettingInt("NightPushStrIndex", 29, false, false);
    SetLocal(kSunday, hours(19) + minutes(40));
    task.OnEnterBackground();
    const auto set = Scheduled(TakeCalls());
    ASSERT_EQ(set.size(), 30u);
    EXPECT_EQ(set[0].body, "DailyNightPush30");
    EXPECT_EQ(set[1].body, "DailyNightPush1");

    // Back after the third evening reminder fired.
    SetLocal({year{2026}, December, day{29}}, hours(21));
    task.OnEnterForeground();
    // Reminders fired at 19:50 on the 27th, 28th and 29th. Three steps on from index 29 of thirty
    // gives 32, which wraps to 2.
    EXPECT_EQ(task.GetSettingInt("NightPushStrIndex", 0, false), 2);
    task.OnEnterForeground();
    EXPECT_EQ(task.GetSettingInt("NightPushStrIndex", 0, false), 2) << "each counts once";
}

TEST_F(ReminderTasksTest, NoonPlanOnSaturdayAndOnFridayWithAWin) {
    SetLocal(kSaturday, hours(9));
    TaskNoonPush().OnEnterBackground();
    auto set = Scheduled(TakeCalls());
    ASSERT_EQ(set.size(), 4u) << "no win today: no next-day reminder";
    EXPECT_EQ(set[0].nid, 11700);
    // Saturday reminders fire at 12:35. On a Saturday morning today's is passed over although it
    // lies ahead, so the first comes in 7 days, 3 h 35 min, and the fourth three weeks after that.
    EXPECT_EQ(set[0].seconds, 7 * 86400 + 3 * 3600 + 35 * 60);
    EXPECT_EQ(set[3].nid, 11703);
    EXPECT_EQ(set[3].seconds, 28 * 86400 + 3 * 3600 + 35 * 60);
    EXPECT_EQ(set[0].body, "SatNoonPush1");

    // A win today is what brings in the next-day reminder, so this second plan holds five entries
    // and not four.
    DataMgr::S().player().dailyWinCount(2);
    SetLocal(kFriday, hours(18));
    TaskNoonPush().OnEnterBackground();
    set = Scheduled(TakeCalls());
    ASSERT_EQ(set.size(), 5u);
    EXPECT_EQ(set[0].nid, 11500);
    // From Friday 18:00 to Saturday 12:35 is 18 h 35 min. The next-day reminder takes that
    // Saturday, so the first weekly one falls a week later, 8 days less 5 h 25 min from now.
    EXPECT_EQ(set[0].seconds, 18 * 3600 + 35 * 60);
    EXPECT_EQ(set[1].nid, 11700);
    EXPECT_EQ(set[1].seconds, 8 * 86400 - 5 * 3600 - 25 * 60);
}

TEST_F(ReminderTasksTest, NextDayNoonFiresOncePerInstallAndSaturdayTextsRotate) {
    DataMgr::S().player().dailyWinCount(1);
    SetLocal(kSunday, hours(18));
    TaskNoonPush task;
    task.OnEnterBackground();
    TakeCalls();
    // Two Saturdays later: the next-day reminder and two Saturday ones have fired.
    SetLocal({year{2027}, January, day{9}}, hours(13));
    task.OnEnterForeground();
    EXPECT_EQ(task.GetSettingInt("NextNoonIsPushed", 0, false), 1);
    EXPECT_EQ(task.GetSettingInt("SatNoonPushStrIndex", 0, false), 2);
    task.OnEnterBackground();
    const auto set = Scheduled(TakeCalls());
    // The stored flag keeps the next-day reminder from being planned again, which leaves the four
    // Saturday ones.
    ASSERT_EQ(set.size(), 4u);
    EXPECT_EQ(set[0].nid, 11700);
    EXPECT_EQ(set[0].body, "SatNoonPush3");
    // Starting at index 2, the third reminder reaches index 4 and wraps to the first of four
    // texts.
    EXPECT_EQ(set[2].body, "SatNoonPush1");
}

}  // namespace
