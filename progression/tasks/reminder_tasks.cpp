/*
 * Registers the idle, night and noon reminder tasks, each with its own build position.
 */
#include "progression/tasks/reminder_tasks.h"

#include "progression/tasks/task_idle_push.h"
#include "progression/tasks/task_night_push.h"
#include "progression/tasks/task_noon_push.h"
#include "progression/tasks/task_registry.h"

void RegisterReminderTasks() {
    // The initialiser of a local static runs once, so a repeated call registers nothing again.
    static const bool registered = [] {
        TaskRegistration<TaskIdlePush>{TaskBuildPosition::IdlePush};
        TaskRegistration<TaskNightPush>{TaskBuildPosition::NightPush};
        TaskRegistration<TaskNoonPush>{TaskBuildPosition::NoonPush};
        return true;
    }();
    (void)registered;
}
