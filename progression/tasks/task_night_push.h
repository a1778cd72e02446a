#pragma once

#include <functional>
#include <optional>

#include "progression/tasks/base_task.h"

// The evening reminders: the daily-goals reminder at 19:35 (id 11400) while one or two goals are
// claimed, and thirty rotating night reminders at 19:50 (ids 11600 to 11629).
class TaskNightPush : public BasicTaskCreator<TaskNightPush> {
public:
    static constexpr int kDailyTaskPushId = 11400;
    static constexpr int kNightPushId = 11600;
    static constexpr int kNightPushCount = 30;

    // The daily goals finished and claimed today (0 to 3); empty while the daily-goals task is
    // not in this program, and then no goals reminder is planned.
    static inline std::function<std::optional<int>()> finishedAndClaimedCount;

    TaskNightPush();

    void OnStart() override { CheckRetain(); }
    void OnEnterBackground() override { UpdatePush(); }
    void OnEnterForeground() override { CheckRetain(); }
    void OnApplicationQuit() override { UpdatePush(); }
    void OnRefreshPush() override { UpdatePush(); }

    void UpdatePush();
    void CheckRetain();
};
