#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The calendar data of the daily challenge: one challenge a day, the cells, rows and months of
// the calendar, and the medal counts of months and years.
namespace ChallengeRecords {

// A local calendar date.
using Date = std::chrono::year_month_day;

int DaysInMonth(int year, int month);
// Day 1 of the date's month.
Date FirstOfMonth(Date date);
// The last day of the month before the date's.
Date LastOfPreviousMonth(Date date);

// One day's challenge.
class Challenge {
public:
    int type = 2;
    int info1 = 0;
    int info2 = 0;
    int info3 = 0;
    // 0-99, drawn when the day is built; nothing reads it.
    int info4 = 0;
    bool isDone = false;
    // Won on its own calendar day.
    bool isNowDone = false;
    // The day as seconds from 1970-01-01 00:00 local time.
    int m_dayTimestamp = 0;

    // Rebuilt from the timestamp when only that is known (after reading the JSON back).
    Date day() const;
    void day(Date date);

    // {"type":..,"info1":..,"info2":..,"info3":..,"info4":..,"isDone":..,"isNowDone":..,
    //  "m_dayTimestamp":..}
    std::string ToJson() const;
    // Absent members keep their defaults; a text that is not a JSON object is logged and gives
    // nothing.
    static std::optional<Challenge> FromJson(std::string_view text);

private:
    mutable std::optional<Date> m_day;
};

// One calendar cell.
class DailyRecord {
public:
    enum class DayType : int { None = 0, Opened = 1, Selected = 2, Locked = 3 };

    Date day{};
    DayType dayType = DayType::None;
    // The 1-based row.
    int week = 0;
    std::string dateDescription;
    // Null for blank cells outside the month.
    std::shared_ptr<Challenge> challenges;

    bool isDone() const { return challenges && challenges->isDone; }
};

// One calendar row, Sunday to Saturday.
struct WeeklyRecord {
    int weekOfMonth = 0;
    std::vector<DailyRecord*> dailyRecords;
};

struct MonthlyMedal {
    int year = 0;
    int month = 0;
    // Won days.
    int medals = 0;
    // Days in the month.
    int days = 0;
};

struct YearlyMedal {
    int year = 0;
    // Months ascending.
    std::vector<std::shared_ptr<MonthlyMedal>> monthlyMedals;
};

// One month of the calendar, blank cells included.
class MonthlyRecord {
public:
    // Blank cells before day 1 (the weekday of day 1, Sunday 0).
    int firstWeekNoneDay = 0;
    Date monthDay{};
    std::shared_ptr<MonthlyMedal> monthlyMedal;
    std::vector<WeeklyRecord> weeklyRecords;
    // All cells row by row: 4, 5 or 6 rows of 7.
    std::vector<std::unique_ptr<DailyRecord>> alldailyRecords;
    // Days 1..n only.
    std::vector<DailyRecord*> dailyRecords;
    // 1-based; 0 before the first selection.
    int _selectedDay = 0;

    int year() const { return static_cast<int>(monthDay.year()); }
    int month() const { return static_cast<int>(static_cast<unsigned>(monthDay.month())); }

    int selectedDay() const { return _selectedDay; }
    // The selection rule: blank and locked days are refused; the old selection becomes Opened.
    void selectedDay(int day);
    // Null before the first selection.
    DailyRecord* selectedDailyRecord() const;
};

// Day codes of the stored month text: 0 not won, 2 won on a later day, 4 won on its own day.
using DayCodes = std::array<int, 31>;

// Three 5-character number codes of ten days each (3 bits a day), and for a 31-day month day
// 31's code as one more digit. A text that is not of that form is logged and reads as empty.
DayCodes UnpackMonthCodes(std::string_view text);
std::string PackMonthCodes(const DayCodes& codes, int daysInMonth);
// The code a day's challenge stores.
int DayCode(const Challenge& challenge);

}  // namespace ChallengeRecords
