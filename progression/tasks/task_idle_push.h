#pragma once

#include <array>

#include "progression/tasks/base_task.h"

// The comeback reminder (id 11200): planned 180 s after the app goes to the background, from the
// second counted pause on, inside 08:05-20:05; a return before or after it moves the cycle on.
class TaskIdlePush : public BasicTaskCreator<TaskIdlePush> {
public:
    static constexpr int kPushId = 11200;
    static constexpr std::array<const char*, 5> kPushStrs = {"IdlePush1", "IdlePush2", "IdlePush3",
                                                             "IdlePush4", "IdlePush5"};

    TaskIdlePush();

    void OnStart() override;
    void OnEnterBackground() override;
    void OnEnterForeground() override;
    void OnApplicationQuit() override;
    void OnRefreshPush() override;

    // Plans the reminder (background and quit).
    void UpdatePush();
    // The player is back: cancels the reminder and moves the pause count on.
    void CancelPush();
    void CheckRetain();

private:
    int Get(const char* setting, int defaultValue) const;
    void Set(const char* setting, int value) const;
    // A stored time stamp, 0 when it lies outside [0, latest].
    int Stamp(const char* setting, int latest) const;
};
