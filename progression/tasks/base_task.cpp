/*
 * Gives tasks their settings access and the default behaviour of the dialog flows. The settings
 * methods forward to TaskSettings with the task's own taskId, so a derived task must set that id
 * before it reads or writes a setting. The default flow operations store the callback without
 * calling it and raise a flag instead. BasicTaskSource supplies the list that the task accessors
 * search.
 */
#include "progression/tasks/base_task.h"

#include <utility>

#include "progression/tasks/task_settings.h"
#include "progression/tasks/tasks_mgr.h"

void BaseTask::SetSettingBool(std::string_view setting, bool value, bool bRawKey,
                              bool backup) const {
    TaskSettings::SetBool(taskId, setting, value, bRawKey, backup);
}

bool BaseTask::GetSettingBool(std::string_view setting, bool defaultValue, bool bRawKey) const {
    return TaskSettings::GetBool(taskId, setting, defaultValue, bRawKey);
}

void BaseTask::SetSettingInt(std::string_view setting, int value, bool bRawKey, bool backup) const {
    TaskSettings::SetInt(taskId, setting, value, bRawKey, backup);
}

int BaseTask::GetSettingInt(std::string_view setting, int defaultValue, bool bRawKey) const {
    return TaskSettings::GetInt(taskId, setting, defaultValue, bRawKey);
}

void BaseTask::SetSettingString(std::string_view setting, std::string_view value, bool bRawKey,
                                bool backup) const {
    TaskSettings::SetString(taskId, setting, value, bRawKey, backup);
}

std::string BaseTask::GetSettingString(std::string_view setting, std::string defaultValue,
                                       bool bRawKey) const {
    return TaskSettings::GetString(taskId, setting, std::move(defaultValue), bRawKey);
}

// The callback is not run here; the flag reports the empty result. An override that doesn't call
// this base version must store the callback itself if it needs it later.
void BaseTask::ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showAppLaunchNotificationUICallback = std::move(finishedCallback);
    flowOperationShowedNothing = true;
}

void BaseTask::ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showBackToHomeNotificationUICallback = std::move(finishedCallback);
    flowOperationShowedNothing = true;
}

void BaseTask::ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showGameWinNotificationUICallback = std::move(finishedCallback);
    flowOperationShowedNothing = true;
}

void BasicTaskSource::OnSingletonInit() {
    // The manager is reached when the function is called, not while this singleton initialises.
    // The explicit reference return type matters: otherwise the lambda would return the list by
    // value, and a vector of unique_ptr can't be copied.
    getAllBasicTasks = []() -> const BasicTaskList& { return TasksMgr::S().GetAllBasicTasks(); };
}
