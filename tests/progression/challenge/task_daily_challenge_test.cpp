/*
 * Exercises the daily challenge calendar through its public calls and through the settings it
 * writes. The fixture fixes the host's clock first and then builds and starts a task, since the
 * calendar depends on today's date. Settings a test wants restored must be stored before that
 * start. A win goes through the month record, its selected day and the challenge in play before it
 * is reported, after which tests read both the live records and the stored keys. Theme lookup and
 * theme parsing are checked separately at the end.
 */
#include "progression/challenge/task_daily_challenge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/random.h"
#include "framework/utils.h"
#include "tests/framework/engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::Pair;
using Task = TaskDailyChallenge;
using DayType = Task::DailyRecord::DayType;
using ChallengeRecords::Date;
using ChallengeRecords::DayCodes;

// Builds a year_month_day without checking that the date exists, so the caller must pass a real
// day.
Date D(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / m / d;
}

// Codes of days 1..n won on a later day.
std::string WonDays(int n, int daysInMonth) {
    // Codes are indexed by day minus one. A 2 marks a day won later than its date and a 4 a day
    // won on its date; days left at zero are not won.
    DayCodes codes{};
    for (int d = 0; d < n; ++d) {
        codes[static_cast<std::size_t>(d)] = 2;
    }
    return ChallengeRecords::PackMonthCodes(codes, daysInMonth);
}

// Holds one task at a time and replaces it to play a restart, while the stored settings live on
// between the two.
class DailyChallengeTest : public EngineTest {
protected:
    // Local noon of that day; the task is built and started as the task engine would.
    void StartOn(Date today) {
        // With a zero offset local midnight equals UTC midnight, so the stored timestamps can be
        // compared with plain numbers.
        host().SetUtcOffset(0s);
        host().SetLocalTime(std::chrono::local_days{today} + 12h);
        Restart();
    }

    // A new task object over the stored settings, as after a restart.
    void Restart() {
        // The new task is constructed before the assignment destroys the old one, so the two
        // overlap for a moment.
        m_task = std::make_unique<Task>();
        m_task->OnStart();
    }

    // Plays and wins the selected day of the month.
    void WinSelected(int year, int month) {
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        const auto record = task().FindMonthlyRecord(year, month);
        ASSERT_TRUE(record);
        // The month is made current and its challenge put in play before the win is reported,
        // because OnGameWin takes no argument telling which day was won.
        task().currentMonthlyRecord(record);
        task().playingChallenge(record->selectedDailyRecord()->challenges);
        task().OnGameWin();
    }

    // Selects a day of any month the task holds, then wins it. The check after the selection stops
    // a test from booking a win on some other day than the one it named.
    void WinDay(Date day) {
        const auto record = task().FindMonthlyRecord(static_cast<int>(day.year()),
                                                     static_cast<int>(unsigned(day.month())));
        ASSERT_TRUE(record);
        record->selectedDay(static_cast<int>(unsigned(day.day())));
        ASSERT_EQ(record->selectedDailyRecord()->day, day);
        WinSelected(record->year(), record->month());
    }

    // The fallback text shows that a key was never written, which a test can tell apart from a
    // stored value.
    static std::string Stored(const std::string& setting) {
        return PlayerPrefsMgr::GetString("Task_6_" + setting, "<none>");
    }
    // Returns -1 for a key that was never written; the tests rely on this to see that a flag was
    // left alone.
    static int StoredInt(const std::string& setting) {
        return PlayerPrefsMgr::GetInt("Task_6_" + setting, -1);
    }

    Task& task() { return *m_task; }

private:
    std::unique_ptr<Task> m_task;
};

// One month to lay out: rows counts the calendar weeks, and blanksBefore the empty cells ahead of
// day 1 in a week that begins on Sunday.
struct LayoutCase {
    const char* name;
    Date today;
    std::size_t rows;
    int blanksBefore;
};

class CalendarLayoutTest : public DailyChallengeTest,
                           public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CalendarLayoutTest, RowsRunSundayToSaturdayAndDaysAfterTodayAreLocked) {
    const LayoutCase& c = GetParam();
    StartOn(c.today);
    const auto& record = *task().currentMonthlyRecord();
    const int today = static_cast<int>(unsigned(c.today.day()));

    EXPECT_EQ(record.weeklyRecords.size(), c.rows);
    // The flat list is padded to whole weeks. August 2026 has 6 blanks and 31 days, 37 cells in
    // all, so it takes 6 rows and 42 entries.
    EXPECT_EQ(record.alldailyRecords.size(), c.rows * 7);
    EXPECT_EQ(record.firstWeekNoneDay, c.blanksBefore);
    for (int i = 0; i < c.blanksBefore; ++i) {
        EXPECT_EQ(record.alldailyRecords[static_cast<std::size_t>(i)]->dayType, DayType::None);
        EXPECT_FALSE(record.alldailyRecords[static_cast<std::size_t>(i)]->challenges);
    }
    // dailyRecords holds the real days alone, whereas alldailyRecords also holds the blanks, so
    // the two must not share an index.
    for (const auto* day : record.dailyRecords) {
        const int number = static_cast<int>(unsigned(day->day.day()));
        const DayType expected = number > today    ? DayType::Locked
                                 : number == today ? DayType::Selected
                                                   : DayType::Opened;
        EXPECT_EQ(day->dayType, expected) << number;
        // Weeks count from 1. With 6 blanks, August 1 gives 1 + 6 / 7 = 1 and August 2 gives 1 + 7
        // / 7 = 2.
        EXPECT_EQ(day->week, 1 + (number - 1 + c.blanksBefore) / 7) << number;
    }
    EXPECT_EQ(record.selectedDay(), today);
}

// The cases cover a month that fills its 4 rows exactly, one that spills into a sixth row, and a
// first day with nothing before it to open.
INSTANTIATE_TEST_SUITE_P(Months, CalendarLayoutTest,
                         ::testing::Values(LayoutCase{"FebruaryFromASunday", D(2026, 2, 15), 4, 0},
                                           LayoutCase{"ThirtyOneDaysFromASaturday", D(2026, 8, 10),
                                                      6, 6},
                                           LayoutCase{"FirstOfTheMonth", D(2026, 3, 1), 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The previous month stays playable after the month changes, and its last day is preselected,
// being the latest open one.
TEST_F(DailyChallengeTest, OnTheFirstOfAMonthEveryDayOfThePreviousMonthIsOpen) {
    StartOn(D(2026, 3, 1));
    const auto february = task().FindMonthlyRecord(2026, 2);
    ASSERT_TRUE(february);
    for (const auto* day : february->dailyRecords) {
        EXPECT_NE(day->dayType, DayType::Locked);
    }
    EXPECT_EQ(february->selectedDay(), 28);
    EXPECT_TRUE(task().hasNew());
}

TEST_F(DailyChallengeTest, MonthsOfDifferentYearsAreTellApartByYearAndMonth) {
    // A challenge of December two years back was in play across the month changes.
    Task::Challenge older;
    // December 2025 shares its month number with December 2026, which the calendar also holds, so
    // a lookup by month alone would find the wrong record.
    older.day(D(2025, 12, 10));
    PlayerPrefsMgr::SetString("Task_6_playingChallenge", older.ToJson(), false);
    StartOn(D(2027, 1, 5));

    std::vector<Task::MonthKey> keys;
    for (const auto& [key, record] : task().monthlyRecords()) {
        keys.push_back(key);
    }
    // The previous and the current month come first and the month of the stored challenge is
    // appended, so the list is not sorted by key.
    EXPECT_THAT(keys, ElementsAre(Pair(2026, 12), Pair(2027, 1), Pair(2025, 12)));

    task().OnGameResume();
    ASSERT_TRUE(task().playingChallenge());
    EXPECT_EQ(task().playingChallenge()->day(), D(2025, 12, 10));
    EXPECT_EQ(task().currentMonthlyRecord()->year(), 2025);
    // Compares the pointers: the restored challenge has to be the calendar's own object for
    // December 10, index 9, and not a copy whose changes the record would miss.
    EXPECT_EQ(task().playingChallenge(),
              task().FindMonthlyRecord(2025, 12)->dailyRecords[9]->challenges);

    // Once nothing is in play, the extra month has no reason to stay and only the two regular
    // months remain.
    task().playingChallenge(nullptr);
    EXPECT_EQ(task().monthlyRecords().size(), 2u);
    EXPECT_EQ(Stored("playingChallenge"), "");
}

TEST_F(DailyChallengeTest, AWinOnItsDayIsBookedAndSurvivesARestart) {
    StartOn(D(2026, 3, 7));
    WinSelected(2026, 3);

    DayCodes codes{};
    // March 7 sits at index 6, and 4 is the code for a win on the day itself.
    codes[6] = 4;
    EXPECT_EQ(Stored("MonthlyRecord_2026_3"), ChallengeRecords::PackMonthCodes(codes, 31));
    EXPECT_EQ(StoredInt("Medals_2026_3"), 1);
    EXPECT_EQ(StoredInt("allTimeMedal"), 1);
    EXPECT_EQ(StoredInt("FirstDay"), 1772841600);  // 2026-03-07 00:00 local
    EXPECT_EQ(StoredInt("isTodayChallenge"), 1);
    // The stored challenge is cleared at the win while the object stays in play in memory, so the
    // restart below finds none.
    EXPECT_EQ(Stored("playingChallenge"), "");
    ASSERT_TRUE(task().playingChallenge());
    EXPECT_TRUE(task().playingChallenge()->isNowDone);
    EXPECT_FALSE(task().hasNew());

    Restart();
    const auto march = task().FindMonthlyRecord(2026, 3);
    EXPECT_TRUE(march->dailyRecords[6]->challenges->isNowDone);
    EXPECT_EQ(march->monthlyMedal->medals, 1);
    EXPECT_FALSE(task().playingChallenge());
    ASSERT_EQ(task().yearlyMedals().size(), 1u);
    ASSERT_EQ(task().yearlyMedals()[0].monthlyMedals.size(), 1u);
    EXPECT_EQ(task().yearlyMedals()[0].monthlyMedals[0]->medals, 1);
    // With today won, the latest open day before it is selected.
    EXPECT_EQ(march->selectedDay(), 6);
}

// isNowDone stands for a win on the challenge's own date. It stays false for this late win, and
// today's flag is not written either.
TEST_F(DailyChallengeTest, AWinOfThePreviousMonthBooksThatMonthOnly) {
    StartOn(D(2026, 3, 7));
    WinDay(D(2026, 2, 20));

    // Each group of five characters packs ten days at three bits each. February 20 has index 19,
    // so it is the tenth day of the second group: characters 5 to 9, shifted by 9 * 3 = 27 bits,
    // with code 2 for a late win.
    EXPECT_EQ(Stored("MonthlyRecord_2026_2").substr(5, 5), Utils::Int30Encode(2 << 27));
    EXPECT_EQ(StoredInt("Medals_2026_2"), 1);
    EXPECT_EQ(Stored("MonthlyRecord_2026_3"), "<none>");
    EXPECT_FALSE(task().playingChallenge()->isNowDone);
    EXPECT_EQ(StoredInt("isTodayChallenge"), -1);
}

// A win on the 6th leaves the stored 5th alone, and a win on the 3rd moves it back by two days of
// 86400 seconds. All three wins still count as medals.
TEST_F(DailyChallengeTest, FirstDayOnlyMovesEarlier) {
    StartOn(D(2026, 3, 7));
    WinDay(D(2026, 3, 5));
    const int fifth = StoredInt("FirstDay");
    WinDay(D(2026, 3, 6));
    EXPECT_EQ(StoredInt("FirstDay"), fifth);
    WinDay(D(2026, 3, 3));
    EXPECT_EQ(StoredInt("FirstDay"), fifth - 2 * 86400);
    EXPECT_EQ(StoredInt("allTimeMedal"), 3);
}

// The second win of the same day must add no medal, neither to the month nor to the total, and
// leaves no challenge in play.
TEST_F(DailyChallengeTest, AReplayedDayChangesNoRecord) {
    StartOn(D(2026, 3, 7));
    WinDay(D(2026, 3, 4));
    WinDay(D(2026, 3, 4));
    EXPECT_EQ(StoredInt("allTimeMedal"), 1);
    EXPECT_EQ(StoredInt("Medals_2026_3"), 1);
    EXPECT_FALSE(task().playingChallenge());
}

// The medals held before the test's own win, and what that win must yield; index is -1 when no
// trophy is reached.
struct TrophyCase {
    int wonBefore;
    bool newTrophy;
    int index;
};

class TrophyTest : public DailyChallengeTest, public ::testing::WithParamInterface<TrophyCase> {};

TEST_P(TrophyTest, TheTenthTwentiethAndLastMedalReachATrophy) {
    const TrophyCase& c = GetParam();
    // Stored before the task starts, as the records are read then. At most 29 days are filled in,
    // so the 30th, today, is still open to win.
    PlayerPrefsMgr::SetString("Task_6_MonthlyRecord_2026_4", WonDays(c.wonBefore, 30), false);
    PlayerPrefsMgr::SetInt("Task_6_FirstDay", 1775001600, false);  // 2026-04-01
    StartOn(D(2026, 4, 30));
    WinSelected(2026, 4);

    EXPECT_EQ(task().currentMonthlyRecord()->monthlyMedal->medals, c.wonBefore + 1);
    // Comparing with 1 treats a flag that was never written, read as -1, the same as one stored as
    // 0.
    EXPECT_EQ(StoredInt("isNewTrophy") == 1, c.newTrophy);
    // Starts at a value no case expects, which proves that GetTrophyIndex also writes the index
    // when it returns false.
    int index = 99;
    EXPECT_EQ(task().GetTrophyIndex(index), c.newTrophy);
    EXPECT_EQ(index, c.index);
}

// The cases sit on and just beside the limits: the 10th, 20th and 30th medals give trophies 0, 1
// and 2, while the 9th, 11th and 21st give none.
INSTANTIATE_TEST_SUITE_P(Medals, TrophyTest,
                         ::testing::Values(TrophyCase{8, false, -1}, TrophyCase{9, true, 0},
                                           TrophyCase{10, false, -1}, TrophyCase{19, true, 1},
                                           TrophyCase{20, false, -1}, TrophyCase{29, true, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.wonBefore + 1) + "Medals";
                         });

// Days 1 to 9 are stored as won and the 10th is won here, so the reset finds no open day left and
// falls back to today.
TEST_F(DailyChallengeTest, WithEveryOpenDayWonTodayStaysSelected) {
    PlayerPrefsMgr::SetString("Task_6_MonthlyRecord_2026_4", WonDays(9, 30), false);
    StartOn(D(2026, 4, 10));
    WinSelected(2026, 4);
    task().ResetSelectedDay();
    EXPECT_EQ(task().currentMonthlyRecord()->selectedDay(), 10);
    EXPECT_EQ(task().currentMonthlyRecord()->selectedDailyRecord()->dayType, DayType::Selected);
}

TEST_F(DailyChallengeTest, AStoredChallengeThatCannotBeRestoredIsDropped) {
    // Not JSON; a day after today (locked).
    for (const char* stored : {"{not json", "{\"m_dayTimestamp\":1776643200}"}) {
        // Written before StartOn, since a task that is already running would not pick it up. The
        // second text is the midnight of April 20, ten days past today.
        PlayerPrefsMgr::SetString("Task_6_playingChallenge", stored, false);
        StartOn(D(2026, 4, 10));
        task().OnGameResume();
        EXPECT_FALSE(task().playingChallenge()) << stored;
        EXPECT_EQ(Stored("playingChallenge"), "") << stored;
    }
}

// The clock is set by hand so that the only build falls between the seeding and the draws. If
// building took numbers from the shared generator without restoring it, the second series would
// differ from the first.
TEST_F(DailyChallengeTest, BuildingTheCalendarLeavesTheGamesRandomDrawsAsTheyWere) {
    host().SetUtcOffset(0s);
    host().SetLocalTime(std::chrono::local_days{D(2026, 4, 10)} + 12h);
    auto draws = [] {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) {
            values.push_back(engine::Random::Range(0, 1000));
        }
        return values;
    };
    engine::Random::InitState(42);
    const std::vector<int> plain = draws();
    engine::Random::InitState(42);
    Restart();
    EXPECT_EQ(draws(), plain);

    // Each day's own draw is the same at every build.
    const int info4 = task().FindMonthlyRecord(2026, 4)->dailyRecords[3]->challenges->info4;
    Restart();
    EXPECT_EQ(task().FindMonthlyRecord(2026, 4)->dailyRecords[3]->challenges->info4, info4);
    EXPECT_GE(info4, 0);
    EXPECT_LT(info4, 100);
}

// This fixture loads no packed assets, so a caller has to be ready for a null theme.
TEST_F(DailyChallengeTest, WithoutTheThemeBundleNoMonthHasATheme) {
    StartOn(D(2026, 4, 10));
    EXPECT_EQ(task().GetMonthThemesByMonth(4), nullptr);
}

using PackedThemeTest = PackedAssetsTest;

TEST_F(PackedThemeTest, EveryMonthHasItsThemeByMonthMinusOne) {
    // The task is never started; loading the theme data alone is enough for the lookup.
    TaskDailyChallenge task;
    task.InitChallengeThemeData();
    for (int month = 1; month <= 12; ++month) {
        const ChallengeThemeData* theme = task.GetMonthThemesByMonth(month);
        ASSERT_NE(theme, nullptr) << month;
        EXPECT_EQ(theme->id, month - 1);
        EXPECT_EQ(theme->month, month);
    }
    // Months outside 1 to 12 give null instead of reading past the list.
    EXPECT_EQ(task.GetMonthThemesByMonth(13), nullptr);
    EXPECT_EQ(task.GetMonthThemesByMonth(0), nullptr);
}

// An entry is judged on its own: the one with just an id and a month and the bare number are
// dropped, while the entry in the other list is kept. An array at the top level makes the whole
// parse fail.
TEST(ThemeDataParse, BadEntriesAreSkippedAndNonObjectsGiveNothing) {
    const auto data = DailyChallengeThemeData::Parse(
        R"({"challengeThemeDatas": [{"id": 1, "month": 2}, 7], "specialMonths":
            [{"id": 0, "year": 2025, "month": 3, "medalRes": "m"}]})");
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->challengeThemeDatas.empty());
    ASSERT_EQ(data->specialMonths.size(), 1u);
    EXPECT_EQ(data->specialMonths[0].year, 2025);
    EXPECT_FALSE(DailyChallengeThemeData::Parse("[]"));
}

}  // namespace
