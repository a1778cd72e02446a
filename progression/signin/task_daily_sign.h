#pragma once

#include <string>

#include "framework/date_time.h"
#include "progression/tasks/base_task.h"

// The seven-day sign-in: which cycle day today is, the multiplier booked for each day, whether
// the sign-in dialog is due in the launch and back-to-home flows, and the sign-in reminder
// (id 11300) 24 hours after the last sign-in, inside 09:05-21:05.
class TaskDailySign : public BasicTaskCreator<TaskDailySign> {
public:
    static constexpr int kPushId = 11300;
    static constexpr int kVideoPlacement = 29;
    static constexpr const char* kEmptyMultipleList = "0,0,0,0,0,0,0";

    TaskDailySign();

    // 1...7: the day signed today or the day signing today would sign; 0 when the clock lies
    // before the last sign-in.
    int GetCurrentSignedDay();
    bool GetTodayIsSigned() const;
    int GetDailyAwardDay() const;
    // 0 also clears the multiplier list.
    void SetDailyAwardDay(int day);
    // 1 for an earlier day of the running cycle left at 0; 2 (logged) for a day outside 1...7.
    int GetDailyAwardMultiple(int day);
    // -1 clears the list.
    void SetDailyAwardMultiple(int multiple, int day);
    void ClearDailySignMultipleList();
    // Books today as the cycle day and re-plans the reminder.
    void SetTodayIsSigned(int day);
    bool HasVideoFunction() const;
    bool firstVideo() const;
    void firstVideo(bool value);
    std::string pushDateTime();
    void pushDateTime(const std::string& value);
    static Vorn::DateTime ConvertToSafeDateTime(const Vorn::DateTime& local);
    void SetDailyBonusPush(bool history);
    void CheckRetain();
    static int GetPushIdOfDay(int day) { return kPushId + day; }

    void OnStart() override;
    void OnEnterBackground() override { SetDailyBonusPush(true); }
    void OnApplicationQuit() override { SetDailyBonusPush(true); }
    void OnRefreshPush() override { SetDailyBonusPush(true); }
    void OnEnterForeground() override { CheckRetain(); }
    void OnNewDay() override;
    bool hasAppLaunchNotificationUI() const override;
    bool hasBackToHomeNotificationUI() const override;
    void ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) override;
    void ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) override;

private:
    bool DueToday() const;
    bool VideoReady() const;
    void ShowDialog(TaskProcessFinishedCallback& field, TaskProcessFinishedCallback callback);
    std::string MultipleList();

    // The moment the last new day reached this object; the earliest reading until then.
    Vorn::DateTime m_startDateTime{};
};

// Puts the sign-in task in the task manager's list (once per process).
void RegisterSignInTasks();
