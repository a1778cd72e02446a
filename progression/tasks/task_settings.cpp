/*
 * Maps a task's setting to a key in the player preferences and reads or writes it there, with
 * bools going through the int form.
 */
#include "progression/tasks/task_settings.h"

#include <utility>

#include "data/prefs/player_prefs_mgr.h"

// For id 7 and key "Count" this gives "Task_7_Count". The number is part of the stored key, so
// changing a TaskID value loses that task's saved settings.
std::string TaskSettings::RealKey(TaskID taskId, std::string_view key, bool bRawKey) {
    if (bRawKey) {
        return std::string(key);
    }
    return "Task_" + std::to_string(static_cast<int>(taskId)) + "_" + std::string(key);
}

void TaskSettings::SetBool(TaskID taskId, std::string_view key, bool value, bool bRawKey,
                           bool backup) {
    SetInt(taskId, key, value ? 1 : 0, bRawKey, backup);
}

// The default passes through as 1 or 0, so it applies when the key is absent; a stored 2 reads as
// false.
bool TaskSettings::GetBool(TaskID taskId, std::string_view key, bool defaultValue, bool bRawKey) {
    return GetInt(taskId, key, defaultValue ? 1 : 0, bRawKey) == 1;
}

void TaskSettings::SetInt(TaskID taskId, std::string_view key, int value, bool bRawKey,
                          bool backup) {
    PlayerPrefsMgr::SetInt(RealKey(taskId, key, bRawKey), value, backup);
    PlayerPrefsMgr::Save(false);
}

int TaskSettings::GetInt(TaskID taskId, std::string_view key, int defaultValue, bool bRawKey) {
    return PlayerPrefsMgr::GetInt(RealKey(taskId, key, bRawKey), defaultValue);
}

void TaskSettings::SetString(TaskID taskId, std::string_view key, std::string_view value,
                             bool bRawKey, bool backup) {
    PlayerPrefsMgr::SetString(RealKey(taskId, key, bRawKey), value, backup);
    PlayerPrefsMgr::Save(false);
}

std::string TaskSettings::GetString(TaskID taskId, std::string_view key, std::string defaultValue,
                                    bool bRawKey) {
    return PlayerPrefsMgr::GetString(RealKey(taskId, key, bRawKey), std::move(defaultValue));
}
