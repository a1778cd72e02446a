#pragma once

#include <string>
#include <string_view>

#include "progression/tasks/task_ids.h"

// The stored settings of tasks: "Task_" + the decimal task id + "_" + the key, or the key itself
// with the raw-key flag. Bools are stored as 1 or 0 and read true only for exactly 1. Every write
// passes its backup flag on and asks for a deferred save.
class TaskSettings {
public:
    static std::string RealKey(TaskID taskId, std::string_view key, bool bRawKey);

    static void SetBool(TaskID taskId, std::string_view key, bool value, bool bRawKey, bool backup);
    static bool GetBool(TaskID taskId, std::string_view key, bool defaultValue, bool bRawKey);
    static void SetInt(TaskID taskId, std::string_view key, int value, bool bRawKey, bool backup);
    static int GetInt(TaskID taskId, std::string_view key, int defaultValue, bool bRawKey);
    static void SetString(TaskID taskId, std::string_view key, std::string_view value, bool bRawKey,
                          bool backup);
    static std::string GetString(TaskID taskId, std::string_view key, std::string defaultValue,
                                 bool bRawKey);
};
