#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/json.h"
#include "progression/tasks/base_task.h"

// The three goals of a day: win rounds, win a daily challenge, win a round or watch a rewarded
// video. Counts their progress from game events and keeps it in one stored text; a finished goal
// is claimed in the goal dialog; a new day starts them again from 0 and queues the goals toast.
class TaskDailyGoals : public BasicTaskCreator<TaskDailyGoals> {
public:
    enum class DailyGoalType { None = 0, Play = 1, Challenge = 2, PlayOrWatchVideo = 3 };
    using DailyGoalFinishedCallback = std::function<void()>;

    static constexpr const char* kBundle = "datas/game";
    static constexpr const char* kTable = "DailyGoals";
    static constexpr const char* kProgress = "Progress";

    // One goal of the day: a row of the goal table with its progress and claim.
    class Goal {
    public:
        static constexpr int kFinishedConditionValue = 9999;

        Goal(TaskDailyGoals& owner, const engine::Json& row);

        int goalID = 0;
        DailyGoalType conditionType = DailyGoalType::None;
        int conditionValue = 0;
        int rewardValue = 0;
        std::string title;

        // The target once finished. A write is ignored on a finished goal unless it is 0; a
        // value that reaches the target finishes the goal.
        int progress() const;
        void progress(int value);
        bool isFinished() const { return m_progress == kFinishedConditionValue; }
        bool isClaimed() const { return m_isClaimed; }
        void isClaimed(bool value);
        bool isFinishedAndClaimed() const { return isClaimed() && isFinished(); }
        // "id-progress-claimed"; a text that is not three parts resets the goal.
        std::string record() const;
        void record(const std::string& text);

    private:
        TaskDailyGoals& m_owner;
        int m_progress = 0;
        bool m_isClaimed = false;
    };
    // In the order of the table rows.
    using GoalMap = std::vector<std::pair<DailyGoalType, std::unique_ptr<Goal>>>;

    TaskDailyGoals();
    ~TaskDailyGoals() override;

    bool isAvailable() const { return true; }
    // The goal of that type, or null.
    Goal* GetDailyGoalByType(DailyGoalType type) const;
    // Empty until loaded.
    const GoalMap& GetAllDailyGoals() const;
    int unclaimedCount() const;
    int finishedAndClaimedCount() const;
    std::vector<Goal*> unclaimedDailyGoals() const;
    // The coins of the k-th claim of a day: the base reward times k.
    static int ClaimReward(int k);
    // What each goal's claim pays, in map order: a finished goal by its place among the goals
    // claimed now, an open one as the next claim after those; 0 for a goal claimed already.
    std::vector<int> ClaimRewards() const;
    // Writes every goal's record to "Progress" and announces the change.
    void FlushData();
    // Opens the goal dialog to claim finished goals; with nothing to claim the callback runs at
    // once. While a dialog it opened is up, nothing happens; one that went away without its
    // close step no longer blocks the claims.
    void ProcessDailyGoals(float delayTime, DailyGoalFinishedCallback finishedCallback);
    // Queues the new day's goals toast for a returning player.
    void ShowNotification();
    // No dialog is open and a round is being played.
    bool hasShowNotification() const;
    bool bProcessing() const { return m_bProcessing; }

    void OnStart() override;
    void OnNewDay() override;
    void OnGameWin() override;
    void OnWatchVideo() override;
    // The daily-challenge task, for a challenge won the first time.
    void AddChallengeProgress();
    void ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) override;
    void ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) override;
    bool hasGameWinNotificationUI() const override { return true; }
    void ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback) override;

private:
    void LoadTable();
    void ReadProgress();
    void AddProgress(DailyGoalType type, int amount);

    std::optional<GoalMap> m_dailyGoals;
    bool m_bProcessing = false;
};

// Puts the daily goals task in the task manager's list (once per process).
void RegisterDailyGoalsTask();
