/*
 * Keeps the daily challenge's month calendars, medal counts and the challenge being played, all
 * backed by settings. RefreshRecord rebuilds the records from those settings: first the yearly
 * medal table, then last month, this month and, if needed, the month of the challenge in play. A
 * day's Challenge object is shared between its calendar cell and m_playingChallenge, so OnGameWin
 * marks the calendar by marking that object, then packs the month and stores the new counts.
 * Because a rebuild replaces the objects, OnGameResume must afterwards tie the stored challenge to
 * its new cell.
 */
#include "progression/challenge/task_daily_challenge.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "framework/date_time.h"
#include "framework/log.h"
#include "framework/utils.h"
#include "progression/challenge/daily_challenge_date_dialog.h"
#include "progression/challenge/in_game_daily_challenge_dialog.h"
#include "progression/challenge/ui_daily_challenge_dialog.h"
#include "progression/goals/task_daily_goals.h"
#include "progression/tasks/task_registry.h"
#include "shell/game/game_mgr.h"
#include "shell/notifications/notification_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Nothing reads this object; constructing it is what registers the task.
const TaskRegistration<TaskDailyChallenge> kRegistration(TaskBuildPosition::DailyChallenge);

constexpr int kSecondsPerDay = 86400;

using ChallengeRecords::DailyRecord;
using ChallengeRecords::Date;
using DayType = DailyRecord::DayType;

int YearOf(Date date) {
    return static_cast<int>(date.year());
}

int MonthOf(Date date) {
    return static_cast<int>(static_cast<unsigned>(date.month()));
}

int DayOf(Date date) {
    return static_cast<int>(static_cast<unsigned>(date.day()));
}

// Rounds down to a whole day: 86399 is still 1970-01-01 and 86400 is 1970-01-02. The timestamp
// already counts local time, so no time zone is applied.
Date DateOfLocalTimestamp(int timestamp) {
    return Date{std::chrono::sys_days{
        std::chrono::floor<std::chrono::days>(std::chrono::seconds{timestamp})}};
}

// Gives midnight of the date, so DateOfLocalTimestamp turns it back into the same date.
int LocalTimestampOf(Date date) {
    return static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count() *
                            kSecondsPerDay);
}

// Fills a calendar place outside the month. It is given no challenge, so code that walks all the
// cells must allow for a null one.
std::unique_ptr<DailyRecord> BlankCell(Date date) {
    auto cell = std::make_unique<DailyRecord>();
    cell->day = date;
    cell->dayType = DayType::None;
    return cell;
}

}  // namespace

TaskDailyChallenge::TaskDailyChallenge() {
    taskId = TaskID::DailyChallenge;
    taskName = "DailyChallenge";
    taskMinLevel = 1;
    taskAppLaunchPriority = TaskAppLaunchPriority::DailyChallenge;
}

TaskDailyChallenge::~TaskDailyChallenge() = default;

// Cuts the time of day from the wall clock, so the date changes at the clock's midnight.
TaskDailyChallenge::Date TaskDailyChallenge::Today() {
    const Vorn::DateTime now = Vorn::DateTime::Now();
    return Date{std::chrono::floor<std::chrono::days>(now.wallClock)};
}

// ---- task hooks ----

void TaskDailyChallenge::OnStart() {
    RefreshRecord();
    InitChallengeThemeData();
}

// The rebuild replaces every Challenge object, so OnGameResume has to run after it to point
// m_playingChallenge at the new cell's object.
void TaskDailyChallenge::OnNewDay() {
    isTodayChallenge(false);
    RefreshRecord();
    OnGameResume();
}

// The stored JSON only names the day. The challenge taken up is the one held by that day's cell,
// so that a later win shows in the calendar. Text that cannot be parsed, a month without a record
// or a refused day all end in clearing the setting.
void TaskDailyChallenge::OnGameResume() {
    const std::string stored = GetSettingString(kPlayingChallenge, "", false);
    if (!stored.empty()) {
        m_playingChallenge = nullptr;
        if (const auto challenge = Challenge::FromJson(stored)) {
            const Date day = challenge->day();
            if (const auto record = FindMonthlyRecord(YearOf(day), MonthOf(day))) {
                m_currentMonthlyRecord = record;
                record->selectedDay(DayOf(day));
                const DailyRecord* selected = record->selectedDailyRecord();
                // A day the selection refuses (locked) leaves another day selected.
                if (selected != nullptr && selected->day == day) {
                    m_playingChallenge = selected->challenges;
                }
            }
        }
        if (m_playingChallenge) {
            return;
        }
    }
    SetSettingString(kPlayingChallenge, "", false, true);
}

void TaskDailyChallenge::OnGameWin() {
    if (!m_playingChallenge) {
        return;
    }
    Challenge& challenge = *m_playingChallenge;
    // Winning a day that is already won ends the challenge without raising medals, goals or the
    // all-time count again.
    if (challenge.isDone) {
        playingChallenge(nullptr);
        return;
    }
    // Must come before the month is counted and packed below, which reads the win back through the
    // cell sharing this object.
    challenge.isDone = true;
    const Date day = challenge.day();
    // Only a win on the challenge's own date counts as done on the day; catching up on an earlier
    // date sets isDone alone.
    if (day == Today()) {
        challenge.isNowDone = true;
        isTodayChallenge(true);
    }
    if (TaskDailyGoals* goals = TaskDailyGoals::S()) {
        goals->AddChallengeProgress();
    }

    const auto record = FindMonthlyRecord(YearOf(day), MonthOf(day));
    if (!record) {
        playingChallenge(nullptr);
        return;
    }
    // The whole month is packed again, not just the won day. Entry i belongs to day i + 1, and
    // days without a challenge keep code 0.
    ChallengeRecords::DayCodes codes{};
    int won = 0;
    for (std::size_t i = 0; i < record->dailyRecords.size() && i < codes.size(); ++i) {
        const DailyRecord& cell = *record->dailyRecords[i];
        if (cell.challenges) {
            codes[i] = ChallengeRecords::DayCode(*cell.challenges);
        }
        won += cell.isDone() ? 1 : 0;
    }
    const int days = static_cast<int>(record->dailyRecords.size());
    SetSettingString(MonthKeyText(kMonthlyRecordPrefix, record->year(), record->month()),
                     ChallengeRecords::PackMonthCodes(codes, days), false, true);
    // The medal object is shared with the yearly table, so the new count shows there too. It must
    // be set before GetTrophyIndex reads it below.
    if (record->monthlyMedal) {
        record->monthlyMedal->medals = won;
    }
    SetSettingInt(MonthKeyText(kMedalsPrefix, record->year(), record->month()), won, false, true);

    // Keeps the earliest won date, with 0 meaning none yet. A first win on the 10th followed by
    // one on the 4th moves it back to the 4th, and ReadYearlyMedals starts its table from there.
    const int firstDay = GetSettingInt(kFirstDay, 0, false);
    if (firstDay == 0 || day < DateOfLocalTimestamp(firstDay)) {
        SetSettingInt(kFirstDay, LocalTimestampOf(day), false, true);
    }
    allTimeMedal(allTimeMedal() + 1);
    int trophy = -1;
    if (GetTrophyIndex(trophy)) {
        isNewTrophy(true);
    }
    // The object stays for the completion dialog; its close clears it.
    SetSettingString(kPlayingChallenge, "", false, true);
}

// Upgrades from versions below 1.0.0 add the medals of all listed months to the all-time count.
// Later versions return early, or the same medals would be added again.
void TaskDailyChallenge::OnVersionUpgrade(const std::string& oldVersion) {
    if (Utils::ConvertVersionStringToNumber(oldVersion) >=
        Utils::ConvertVersionStringToNumber("1.0.0")) {
        return;
    }
    ReadYearlyMedals();
    int medals = 0;
    for (const YearlyMedal& year : m_yearlyMedals) {
        for (const auto& month : year.monthlyMedals) {
            medals += month->medals;
        }
    }
    allTimeMedal(allTimeMedal() + medals);
}

// The callback is moved out and the member emptied before the call, so it runs once and may itself
// set a new one. The challenge is dropped only after the callback returns.
void TaskDailyChallenge::ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showGameWinNotificationUICallback = std::move(finishedCallback);
    const auto finish = [this] {
        if (auto callback = std::move(showGameWinNotificationUICallback)) {
            showGameWinNotificationUICallback = nullptr;
            callback();
        }
        playingChallenge(nullptr);
    };
    InGameDailyChallengeDialog::Show(finish);
    if (UIMgr::S().GetOpenedUIDialogByName(UIDialogName::InGameDailyChallengeDialog) == nullptr) {
        // No dialog to wait for: the flow goes on.
        finish();
        // Picks a new day only when no dialog opened, after finish has dropped the challenge and
        // possibly rebuilt the records.
        ResetSelectedDay();
    }
}

void TaskDailyChallenge::ShowBackToHomeNotificationUI(
    TaskProcessFinishedCallback finishedCallback) {
    showBackToHomeNotificationUICallback = std::move(finishedCallback);
    // The lambda looks at the member when it runs, so an empty callback is passed over.
    UIDailyChallengeDialog::Show(-1, [this] {
        if (showBackToHomeNotificationUICallback) {
            showBackToHomeNotificationUICallback();
        }
    });
    playingChallenge(nullptr);
}

// ---- state ----

void TaskDailyChallenge::playingChallenge(std::shared_ptr<Challenge> challenge) {
    m_playingChallenge = std::move(challenge);
    if (m_playingChallenge) {
        SetSettingString(kPlayingChallenge, m_playingChallenge->ToJson(), false, true);
        return;
    }
    SetSettingString(kPlayingChallenge, "", false, true);
    // More than two records means that LoadCurGameMonthlyRecord added an older month. The setting
    // must already be empty here, or the rebuild would load that month again.
    if (m_monthlyRecords.size() > 2) {
        RefreshRecord();
    }
    NotificationMgr::S().CancelNotification(NotificationID::Challenge);
}

bool TaskDailyChallenge::isChallengeGame() const {
    if (!m_playingChallenge) {
        return false;
    }
    GameMgr* manager = GameMgr::S();
    CardGame::Spider::Round* round = manager != nullptr ? manager->recordRound() : nullptr;
    return round != nullptr && round->IsChallenge();
}

// Days are looked up in dailyRecords, which holds no blanks, so a blank cell with today's date in
// last month's calendar cannot match.
bool TaskDailyChallenge::hasNew() const {
    const Date today = Today();
    for (const auto& [key, record] : m_monthlyRecords) {
        for (const DailyRecord* cell : record->dailyRecords) {
            if (cell->day == today && !cell->isDone()) {
                return true;
            }
        }
    }
    return false;
}

int TaskDailyChallenge::allTimeMedal() const {
    return GetSettingInt(kAllTimeMedal, 0, false);
}

void TaskDailyChallenge::allTimeMedal(int value) {
    SetSettingInt(kAllTimeMedal, value, false, true);
}

bool TaskDailyChallenge::isNewTrophy() const {
    return GetSettingBool(kIsNewTrophy, false, false);
}

void TaskDailyChallenge::isNewTrophy(bool value) {
    SetSettingBool(kIsNewTrophy, value, false, true);
}

void TaskDailyChallenge::isTodayChallenge(bool value) {
    SetSettingBool(kIsTodayChallenge, value, false, true);
}

// A linear search does, as the list holds last month, this month and at most the month of the
// stored challenge.
std::shared_ptr<TaskDailyChallenge::MonthlyRecord> TaskDailyChallenge::FindMonthlyRecord(
    int year, int month) const {
    for (const auto& [key, record] : m_monthlyRecords) {
        if (key == MonthKey{year, month}) {
            return record;
        }
    }
    return nullptr;
}

// ---- building the records ----

void TaskDailyChallenge::RefreshRecord() {
    m_monthlyRecords.clear();
    m_yearlyMedals.clear();
    ReadYearlyMedals();
    ReadMonthlyRecord(false);
    AddMonthlyRecord(m_currentMonthlyRecord);
    ReadMonthlyRecord(true);
    AddMonthlyRecord(m_currentMonthlyRecord);
    LoadCurGameMonthlyRecord();
}

// Lists every month from the first won day to today, including months without a win, grouped by
// year in ascending order. With no first day, or one that is not before today, the list holds the
// current month only.
void TaskDailyChallenge::ReadYearlyMedals() {
    m_yearlyMedals.clear();
    const Date today = Today();
    Date start = today;
    const int firstDay = GetSettingInt(kFirstDay, 0, false);
    if (firstDay != 0 && DateOfLocalTimestamp(firstDay) < today) {
        start = DateOfLocalTimestamp(firstDay);
    }
    const std::chrono::year_month last = today.year() / today.month();
    for (std::chrono::year_month at = start.year() / start.month(); at <= last;
         at += std::chrono::months{1}) {
        const int year = static_cast<int>(at.year());
        const int month = static_cast<int>(static_cast<unsigned>(at.month()));
        if (m_yearlyMedals.empty() || m_yearlyMedals.back().year != year) {
            m_yearlyMedals.push_back(YearlyMedal{year, {}});
        }
        auto medal = std::make_shared<MonthlyMedal>();
        medal->year = year;
        medal->month = month;
        medal->medals = GetSettingInt(MonthKeyText(kMedalsPrefix, year, month), 0, false);
        medal->days = ChallengeRecords::DaysInMonth(year, month);
        m_yearlyMedals.back().monthlyMedals.push_back(std::move(medal));
    }
}

// Last month is loaded as of its last day, so all its days are open; this month is open up to
// today.
void TaskDailyChallenge::ReadMonthlyRecord(bool isThisMonthly) {
    const Date today = Today();
    LoadMonthlyRecord(isThisMonthly ? today : ChallengeRecords::LastOfPreviousMonth(today));
}

void TaskDailyChallenge::LoadMonthlyRecord(Date reference) {
    const int year = YearOf(reference);
    const int month = MonthOf(reference);
    const int referenceDay = DayOf(reference);
    const std::string text =
        GetSettingString(MonthKeyText(kMonthlyRecordPrefix, year, month), "", false);
    // An existing record is kept, and m_currentMonthlyRecord stays as it was. RefreshRecord clears
    // the list first, so its own loads are not stopped here.
    if (FindMonthlyRecord(year, month)) {
        return;
    }
    const ChallengeRecords::DayCodes codes = ChallengeRecords::UnpackMonthCodes(text);
    auto record = std::make_shared<MonthlyRecord>();
    const int days = ChallengeRecords::DaysInMonth(year, month);
    const Date first = ChallengeRecords::FirstOfMonth(reference);
    int selected = referenceDay;
    int won = 0;

    std::vector<std::unique_ptr<DailyRecord>> dayCells;
    for (int d = 1; d <= days; ++d) {
        const Date date = first.year() / first.month() / std::chrono::day{static_cast<unsigned>(d)};
        auto challenge = std::make_shared<Challenge>();
        challenge->info4 = DrawInfo4(year, month, d);
        challenge->day(date);
        const int code = codes[static_cast<std::size_t>(d - 1)];
        // Either bit, 2 or 4, means the day is won, and 4 also means it was won on its own date.
        // Code 2 therefore gives isDone without isNowDone.
        challenge->isDone = (code & 6) != 0;
        challenge->isNowDone = (code & 4) != 0;
        // Ends on the latest open day not yet won: with reference day 15 and wins on the 14th and
        // 15th it is 13. If all open days are won, the reference day stays selected.
        if (!challenge->isDone && d <= referenceDay) {
            selected = d;
        }
        won += challenge->isDone ? 1 : 0;
        auto cell = std::make_unique<DailyRecord>();
        cell->day = date;
        cell->dayType = d > referenceDay ? DayType::Locked : DayType::Opened;
        cell->challenges = std::move(challenge);
        dayCells.push_back(std::move(cell));
    }

    // Rows run Sunday to Saturday; blanks fill the first row's front and the last row's end.
    const std::chrono::sys_days firstDays{first};
    // Sunday counts as 0, so the number is also the count of blanks in front: a month starting on
    // Wednesday gets 3, dated the three days before the 1st in ascending order.
    record->firstWeekNoneDay = static_cast<int>(std::chrono::weekday{firstDays}.c_encoding());
    for (int blank = record->firstWeekNoneDay; blank > 0; --blank) {
        record->alldailyRecords.push_back(BlankCell(Date{firstDays - std::chrono::days{blank}}));
    }
    for (auto& cell : dayCells) {
        // The raw pointer has to be taken before the move empties the unique_ptr. alldailyRecords
        // owns the cells; dailyRecords and weeklyRecords only point into it and must not outlive
        // it.
        record->dailyRecords.push_back(cell.get());
        record->alldailyRecords.push_back(std::move(cell));
    }
    // Fills the last row to seven: 3 blanks and 30 days make 33 cells, so 2 more follow, dated the
    // 1st and 2nd of the next month.
    for (int after = 1; record->alldailyRecords.size() % 7 != 0; ++after) {
        record->alldailyRecords.push_back(
            BlankCell(Date{firstDays + std::chrono::days{days - 1 + after}}));
    }
    // Every seventh cell opens a new week, numbered from 1: cells 0 to 6 are week 1, cell 7 starts
    // week 2.
    for (std::size_t i = 0; i < record->alldailyRecords.size(); ++i) {
        if (i % 7 == 0) {
            record->weeklyRecords.push_back(
                WeeklyRecord{static_cast<int>(record->weeklyRecords.size()) + 1, {}});
        }
        DailyRecord* cell = record->alldailyRecords[i].get();
        cell->week = record->weeklyRecords.back().weekOfMonth;
        record->weeklyRecords.back().dailyRecords.push_back(cell);
    }
    record->monthDay = first;
    record->selectedDay(selected);

    std::shared_ptr<MonthlyMedal> medal;
    for (const YearlyMedal& yearly : m_yearlyMedals) {
        if (yearly.year != year) {
            continue;
        }
        for (const auto& monthly : yearly.monthlyMedals) {
            if (monthly->month == month) {
                medal = monthly;
            }
        }
    }
    if (medal) {
        // The day codes decide: a stored medal count that differs from the wins found in them is
        // overwritten, both in the shared object and in the settings.
        if (medal->medals != won) {
            medal->medals = won;
            SetSettingInt(MonthKeyText(kMedalsPrefix, year, month), won, false, true);
        }
    } else {
        medal = std::make_shared<MonthlyMedal>(MonthlyMedal{year, month, 0, days});
    }
    record->monthlyMedal = std::move(medal);
    m_currentMonthlyRecord = std::move(record);
}

// Only makes sure that the stored challenge's month has a record, and leaves m_playingChallenge
// null. OnGameResume does the binding, so the setting is kept unless its text cannot be parsed.
void TaskDailyChallenge::LoadCurGameMonthlyRecord() {
    const std::string stored = GetSettingString(kPlayingChallenge, "", false);
    if (stored.empty()) {
        return;
    }
    m_playingChallenge = nullptr;
    const auto challenge = Challenge::FromJson(stored);
    if (!challenge) {
        SetSettingString(kPlayingChallenge, "", false, true);
        return;
    }
    const Date day = challenge->day();
    if (!FindMonthlyRecord(YearOf(day), MonthOf(day))) {
        DebugUtil::Warning("### LoadCurGameMonthlyRecord tempDay.Month = " +
                           std::to_string(MonthOf(day)));
        LoadMonthlyRecord(day);
        AddMonthlyRecord(m_currentMonthlyRecord);
    }
}

// Tests for exact counts, so it reports a trophy only at the step that reaches it: 10 gives index
// 0, 20 gives 1, and 11 or 21 give false. The full month is checked first.
bool TaskDailyChallenge::GetTrophyIndex(int& index) const {
    index = -1;
    if (!m_currentMonthlyRecord || !m_currentMonthlyRecord->monthlyMedal) {
        return false;
    }
    const MonthlyMedal& medal = *m_currentMonthlyRecord->monthlyMedal;
    if (medal.medals == medal.days) {
        index = 2;
    } else if (medal.medals == 20) {
        index = 1;
    } else if (medal.medals == 10) {
        index = 0;
    }
    return index >= 0;
}

// Leaves a day that is not won selected. Otherwise it moves to the latest day up to the limit that
// is not won: with today the 10th, and the 9th and 10th won, it picks the 8th. If all are won it
// picks the limit itself.
void TaskDailyChallenge::ResetSelectedDay() {
    MonthlyRecord* record = m_currentMonthlyRecord.get();
    const DailyRecord* selected = record != nullptr ? record->selectedDailyRecord() : nullptr;
    if (selected == nullptr || !selected->isDone()) {
        return;
    }
    const Date today = Today();
    const bool thisMonth = record->year() == YearOf(today) && record->month() == MonthOf(today);
    const int limit = DayOf(thisMonth ? today : ChallengeRecords::LastOfPreviousMonth(today));
    int next = limit;
    for (const DailyRecord* cell : record->dailyRecords) {
        if (DayOf(cell->day) <= limit && !cell->isDone()) {
            next = DayOf(cell->day);
        }
    }
    record->selectedDay(next);
}

bool TaskDailyChallenge::hasShowNotification() const {
    if (UIMgr::S().GetOpenedUIDialogCount() != 0) {
        return false;
    }
    GameMgr* manager = GameMgr::S();
    const CardGame::Spider::Round* round = manager != nullptr ? manager->playingRound() : nullptr;
    return round != nullptr && round->status() == CardGame::Spider::Round::Status::Playing;
}

void TaskDailyChallenge::ShowNotification() {
    // isChallengeGame is false without a playing challenge, so the pointer is read only when it is
    // set.
    if (!isChallengeGame() || m_playingChallenge->isDone) {
        return;
    }
    // The condition is passed as a function, so it can test for open dialogs and a running round
    // when called, not now. It captures this task.
    NotificationMgr::S().SetNotification(
        NotificationID::Challenge, [this] { return hasShowNotification(); },
        [](std::function<void()> finished) {
            DailyChallengeDateDialog::Show(std::move(finished), 0);
        });
}

// ---- month themes ----

void TaskDailyChallenge::InitChallengeThemeData() {
    m_challengeThemeDatas.clear();
    m_specialMonthDatas.clear();
    const auto data = DailyChallengeThemeData::Load();
    if (!data) {
        DebugUtil::Log("dailyChallengeThemeData==null");
        return;
    }
    for (const ChallengeThemeData& theme : data->challengeThemeDatas) {
        // emplace keeps the first entry when an id appears twice in the data.
        m_challengeThemeDatas.emplace(theme.id, theme);
    }
    DebugUtil::Log("challengeThemeDatas count:" + std::to_string(m_challengeThemeDatas.size()));
    for (const SpecialMonthData& special : data->specialMonths) {
        // Year and month form one key: March 2025 becomes 202503.
        m_specialMonthDatas.emplace(special.year * 100 + special.month, special);
    }
    DebugUtil::Log("specialMonthDatas count:" + std::to_string(m_specialMonthDatas.size()));
}

// Theme ids count from 0, so January is id 0. The pointer leads into the map and is valid only
// until InitChallengeThemeData clears it.
const ChallengeThemeData* TaskDailyChallenge::GetMonthThemesByMonth(int month) const {
    const auto it = m_challengeThemeDatas.find(month - 1);
    return it != m_challengeThemeDatas.end() ? &it->second : nullptr;
}

// ---- helpers ----

void TaskDailyChallenge::AddMonthlyRecord(const std::shared_ptr<MonthlyRecord>& record) {
    if (record && !FindMonthlyRecord(record->year(), record->month())) {
        m_monthlyRecords.emplace_back(MonthKey{record->year(), record->month()}, record);
    }
}

// The month is not padded, so March 2025 ends in "2025_3". Stored medals and day codes are found
// by this exact text, so its form must not change.
std::string TaskDailyChallenge::MonthKeyText(const char* prefix, int year, int month) {
    return prefix + std::to_string(year) + "_" + std::to_string(month);
}

// The date is the seed, 2025-03-07 giving 20250307, so a day draws the same number each time its
// month is rebuilt. Without a running engine the result is 0.
int TaskDailyChallenge::DrawInfo4(int year, int month, int day) {
    if (!engine::Engine::HasCurrent()) {
        return 0;
    }
    // The day's own draw leaves the game's sequence as it was.
    const engine::Random::State saved = engine::Random::state();
    engine::Random::InitState(static_cast<unsigned>(year * 10000 + month * 100 + day));
    const int value = engine::Random::Range(0, 100);
    engine::Random::state(saved);
    return value;
}
