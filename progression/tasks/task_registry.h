#pragma once

#include <functional>
#include <memory>

#include "progression/tasks/base_task.h"

// The place of each built-in task in the task manager's list; every build and every fan-out of
// the manager follows this order.
enum class TaskBuildPosition : int {
    DailySign = 1,
    Rate = 2,
    UpdateChecker = 3,
    UpdateBonus = 4,
    IdlePush = 5,
    LanguageSetting = 6,
    NightPush = 7,
    NoonPush = 8,
    StarChest = 9,
    DailyGoals = 10,
    Guide = 11,
    DailyChallenge = 12,
    GuideSuit = 13,
    Backup = 14,
};

// The built-in task classes that exist in this program. Each class registers itself from its own
// source file with a TaskRegistration; the task manager builds one object of each at every start.
class TaskRegistry {
public:
    using Factory = std::function<std::unique_ptr<BasicTask>()>;

    // Refused (logged) when the position is taken already.
    static bool Register(TaskBuildPosition position, Factory factory);
    // New objects of every registered class, in position order.
    static BasicTaskList BuildAll();
};

// A static object of this type in a task's source file puts the task class in the manager's list:
//   const TaskRegistration<TaskDailySign> kRegistration(TaskBuildPosition::DailySign);
// The file must be linked in, which it is as soon as any code reaches the class (its accessor S,
// its dialog).
template <class T>
class TaskRegistration {
public:
    explicit TaskRegistration(TaskBuildPosition position) {
        TaskRegistry::Register(position, [] { return std::make_unique<T>(); });
    }
};
