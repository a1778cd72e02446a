/*
 * Registers the engine component types behind the daily goals (dialogs, cell, chest, button and
 * toast) and then the goals task. The type registrations have no guard here, while
 * RegisterDailyGoalsTask brings its own once-only guard.
 */
#include "progression/goals/goals_types.h"

#include "engine/core/type_info.h"
#include "progression/goals/button_daily_goal.h"
#include "progression/goals/daily_goal_cell.h"
#include "progression/goals/daily_goal_dialog.h"
#include "progression/goals/daily_goal_reward_dialog.h"
#include "progression/goals/task_daily_goals.h"
#include "shell/notifications/daily_goal_notification.h"

void RegisterDailyGoalsTypes() {
    engine::RegisterType<DailyGoalDialog>();
    engine::RegisterType<DailyGoalCell>();
    engine::RegisterType<DailyGoalRewardDialog>();
    engine::RegisterType<DailyGoalsChestBehaviour>();
    engine::RegisterType<ButtonDailyGoal>();
    engine::RegisterType<DailyGoalNotification>();
    RegisterDailyGoalsTask();
}
