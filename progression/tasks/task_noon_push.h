#pragma once

#include "progression/tasks/base_task.h"

// The noon reminders: once per install the next day's noon reminder with today's wins
// (id 11500), and four rotating Saturday noon reminders (ids 11700 to 11703).
class TaskNoonPush : public BasicTaskCreator<TaskNoonPush> {
public:
    static constexpr int kNextNoonPushId = 11500;
    static constexpr int kSaturdayPushId = 11700;
    static constexpr int kSaturdayPushCount = 4;

    TaskNoonPush();

    void OnStart() override { CheckRetain(); }
    void OnEnterBackground() override { UpdatePush(); }
    void OnEnterForeground() override { CheckRetain(); }
    void OnApplicationQuit() override { UpdatePush(); }
    void OnRefreshPush() override { UpdatePush(); }

    void UpdatePush();
    void CheckRetain();
};
