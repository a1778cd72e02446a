#pragma once

#include <optional>
#include <string>

#include "progression/tasks/base_task.h"

// The one-time coin bonus after an app update: detects the update at every start by the native
// version code, runs the data upgrades and shows the bonus in the launch flow. Also keeps whether
// this install was ever updated (the game scene asks it before the experience question).
class TaskUpdateBonus : public BasicTaskCreator<TaskUpdateBonus> {
public:
    TaskUpdateBonus();

    int LastVersionCode() const;
    bool hasUpdateBonus() const;
    void hasUpdateBonus(bool value);
    bool isCurrentVersionCode() const;
    void isCurrentVersionCode(bool value);
    // The native version name when an update is detected, else none.
    std::optional<std::string> GetIsUpgradeFromAppVersion();

    void OnStart() override;
    bool hasAppLaunchNotificationUI() const override { return hasUpdateBonus(); }
    void ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) override;
};

// Puts the update-bonus task in the task manager's list (once per process).
void RegisterUpdateBonusTask();
