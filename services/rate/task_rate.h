#pragma once

#include "progression/tasks/base_task.h"

// Shows the rate prompt after a win, once the player has won three games, while the prompt may
// show (see RateDialog::HasAutoShow). Last of the win dialogs.
class TaskRate : public BasicTaskCreator<TaskRate> {
public:
    TaskRate();

    bool isShow() const;
    bool hasGameWinNotificationUI() const override { return isShow(); }
    void ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback) override;
};

// A task with nothing to do yet: a later update check would read the flag.
class TaskUpdateChecker : public BasicTaskCreator<TaskUpdateChecker> {
public:
    TaskUpdateChecker();

    bool needCheckUpdate = true;
};

// Puts both tasks in the task manager's list (once per process).
void RegisterRateTasks();
