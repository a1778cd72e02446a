#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "progression/challenge/challenge_records.h"
#include "progression/challenge/challenge_theme_data.h"
#include "progression/tasks/base_task.h"

// The daily challenge: one deal a calendar day, playable for the current and the previous
// month. Builds both months' calendars from their stored records, keeps the challenge in play
// across restarts, books a won challenge into its month record and the medal counters, queues
// the in-game date banner and shows the completion dialog after a win.
class TaskDailyChallenge : public BasicTaskCreator<TaskDailyChallenge> {
public:
    using Date = ChallengeRecords::Date;
    using Challenge = ChallengeRecords::Challenge;
    using DailyRecord = ChallengeRecords::DailyRecord;
    using WeeklyRecord = ChallengeRecords::WeeklyRecord;
    using MonthlyRecord = ChallengeRecords::MonthlyRecord;
    using MonthlyMedal = ChallengeRecords::MonthlyMedal;
    using YearlyMedal = ChallengeRecords::YearlyMedal;
    // (year, month)
    using MonthKey = std::pair<int, int>;
    // In insertion order: the previous month, the current month, and at most one older month
    // that holds the challenge in play.
    using MonthlyRecords = std::vector<std::pair<MonthKey, std::shared_ptr<MonthlyRecord>>>;

    static constexpr const char* kMonthlyRecordPrefix = "MonthlyRecord_";
    static constexpr const char* kMedalsPrefix = "Medals_";
    static constexpr const char* kAllTimeMedal = "allTimeMedal";
    static constexpr const char* kFirstDay = "FirstDay";
    static constexpr const char* kIsTodayChallenge = "isTodayChallenge";
    static constexpr const char* kIsNewTrophy = "isNewTrophy";
    static constexpr const char* kPlayingChallenge = "playingChallenge";

    TaskDailyChallenge();
    ~TaskDailyChallenge() override;

    // ---- task hooks ----
    void OnStart() override;
    void OnNewDay() override;
    // Restores the challenge in play after the saved round was resumed.
    void OnGameResume() override;
    // Books a won challenge.
    void OnGameWin() override;
    void OnVersionUpgrade(const std::string& oldVersion) override;
    bool hasGameWinNotificationUI() const override { return isChallengeGame(); }
    // The completion dialog; the callback runs when it closes, then the challenge is cleared.
    void ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback) override;
    // The calendar (no flow calls it: the task reports no back-to-home dialog).
    void ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) override;

    // ---- state ----
    // The challenge of the round being played or about to be played; stored as JSON.
    const std::shared_ptr<Challenge>& playingChallenge() const { return m_playingChallenge; }
    // Null also drops an older month and cancels the date banner.
    void playingChallenge(std::shared_ptr<Challenge> challenge);
    // A challenge is in play and the recorded round is a challenge round.
    bool isChallengeGame() const;
    // A loaded day dated today is not won yet.
    bool hasNew() const;
    int allTimeMedal() const;
    void allTimeMedal(int value);
    bool isNewTrophy() const;
    void isNewTrophy(bool value);
    void isTodayChallenge(bool value);
    bool isAvailable() const { return true; }

    const MonthlyRecords& monthlyRecords() const { return m_monthlyRecords; }
    // The loaded record of that month, or null.
    std::shared_ptr<MonthlyRecord> FindMonthlyRecord(int year, int month) const;
    const std::shared_ptr<MonthlyRecord>& currentMonthlyRecord() const {
        return m_currentMonthlyRecord;
    }
    void currentMonthlyRecord(std::shared_ptr<MonthlyRecord> record) {
        m_currentMonthlyRecord = std::move(record);
    }
    const std::vector<YearlyMedal>& yearlyMedals() const { return m_yearlyMedals; }

    // ---- building the records ----
    // Both maps anew: medals, the previous and the current month, the challenge's month.
    void RefreshRecord();
    // Medal counts from the month of "FirstDay" (or today) to the current month.
    void ReadYearlyMedals();
    // The current month (true) or the previous one, added to the loaded months.
    void ReadMonthlyRecord(bool isThisMonthly);
    // Builds the month of `reference` as the current record unless that month is loaded;
    // days after `reference` are locked. The caller adds it.
    void LoadMonthlyRecord(Date reference);
    // Loads the month of the stored challenge in play when it is not loaded.
    void LoadCurGameMonthlyRecord();

    // The trophy the current month's medals just reached: 0 bronze (10), 1 silver (20), 2 gold
    // (every day); false and -1 otherwise.
    bool GetTrophyIndex(int& index) const;
    // After a win: selects the next day to play in the current record.
    void ResetSelectedDay();
    // No dialog is open and a round is being played.
    bool hasShowNotification() const;
    // Queues the date banner when an unwon challenge is played.
    void ShowNotification();

    // ---- month themes ----
    void InitChallengeThemeData();
    // The theme of month 1-12, or null.
    const ChallengeThemeData* GetMonthThemesByMonth(int month) const;
    const std::map<int, ChallengeThemeData>& challengeThemeDatas() const {
        return m_challengeThemeDatas;
    }
    // By year * 100 + month.
    const std::map<int, SpecialMonthData>& specialMonthDatas() const { return m_specialMonthDatas; }

    // Today's local date.
    static Date Today();

private:
    void AddMonthlyRecord(const std::shared_ptr<MonthlyRecord>& record);
    // The task setting key of a month: prefix + year + "_" + month.
    static std::string MonthKeyText(const char* prefix, int year, int month);
    static int DrawInfo4(int year, int month, int day);

    std::shared_ptr<Challenge> m_playingChallenge;
    std::shared_ptr<MonthlyRecord> m_currentMonthlyRecord;
    MonthlyRecords m_monthlyRecords;
    std::vector<YearlyMedal> m_yearlyMedals;
    std::map<int, ChallengeThemeData> m_challengeThemeDatas;
    std::map<int, SpecialMonthData> m_specialMonthDatas;
};
