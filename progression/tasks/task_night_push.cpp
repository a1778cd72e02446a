/*
 * Plans the evening reminders: one at 19:35 about claimed goals and a run of daily ones at 19:50.
 * UpdatePush drops the old plan and builds a new one from the current switches and time.
 * CheckRetain counts the daily reminders that RyPush reports and moves the stored text index by
 * that number, so the next plan goes on with the following text.
 */
#include "progression/tasks/task_night_push.h"

#include <string>

#include "framework/log.h"
#include "progression/tasks/push_clock.h"
#include "services/push/ry_push.h"

namespace {

constexpr const char* kNightPushStrIndex = "NightPushStrIndex";

// An unset counter gives nullopt, which UpdatePush treats like a count of 0: no goals reminder.
std::optional<int> ClaimedGoals() {
    if (!TaskNightPush::finishedAndClaimedCount) {
        Vorn::Log::i("TaskNightPush: TaskDailyGoals is not built yet; no goals reminder");
        return std::nullopt;
    }
    return TaskNightPush::finishedAndClaimedCount();
}

}  // namespace

TaskNightPush::TaskNightPush() {
    taskId = TaskID::NightPush;
    taskName = TaskIDName(TaskID::NightPush);
    taskMinLevel = 1;
}

void TaskNightPush::UpdatePush() {
    if (!RyPush::GetSystemPushIsOpen()) {
        return;
    }
    // The old plan goes before the switches are looked at, so turning reminders off also removes
    // those already scheduled.
    PushClock::Cancel(kDailyTaskPushId);
    for (int i = 0; i < kNightPushCount; ++i) {
        PushClock::Cancel(kNightPushId + i);
    }
    const RyPush& push = RyPush::S();
    const Vorn::DateTime now = PushClock::LocalNow();
    bool fromNextDay = false;
    if (push.basePushIsOpen() && push.rewardPushIsOpen()) {
        const std::optional<int> claimed = ClaimedGoals();
        const Vorn::DateTime due = PushClock::At(now, 0, 19, 35);
        // The goals reminder needs a claimed count other than 0 and 3, and 19:35 still ahead.
        if (claimed && *claimed != 0 && *claimed != 3 && PushClock::SecondsBetween(now, due) > 0) {
            PushClock::Schedule(kDailyTaskPushId, due, now, PushClock::PushText("DailyTaskPush"));
            fromNextDay = true;
        }
    }
    if (!push.basePushIsOpen() || !push.commonPushIsOpen()) {
        return;
    }
    // A goals reminder today pushes the daily run to tomorrow, so the two don't meet on one
    // evening. Without it, planning at 18:00 starts today and planning at 19:55 starts tomorrow.
    int startDay = fromNextDay ? 1 : 0;
    if (PushClock::SecondsBetween(now, PushClock::At(now, startDay, 19, 50)) <= 0) {
        startDay = 1;
    }
    // Index 0 stands for the key "DailyNightPush1". The stored index isn't moved here, so planning
    // again before a reminder has fired gives the same texts.
    int text = GetSettingInt(kNightPushStrIndex, 0, false);
    for (int i = 0; i < kNightPushCount; ++i) {
        const Vorn::DateTime due = PushClock::At(now, startDay + i, 19, 50);
        PushClock::Schedule(kNightPushId + i, due, now,
                            PushClock::PushText("DailyNightPush" + std::to_string(text + 1)));
        text = text + 1 >= kNightPushCount ? 0 : text + 1;
    }
}

void TaskNightPush::CheckRetain() {
    const double now = PushClock::UnixSeconds(Vorn::DateTime::UtcNow());
    RyPush& push = RyPush::S();
    push.CheckRetain(kDailyTaskPushId, VelSta::NoticeType::DailyTask, now);
    int fired = 0;
    for (int i = 0; i < kNightPushCount; ++i) {
        fired += push.CheckRetain(kNightPushId + i, VelSta::NoticeType::NormalNight, now) ? 1 : 0;
    }
    if (fired > 0) {
        int index = GetSettingInt(kNightPushStrIndex, 0, false) + fired;
        // One subtraction is enough: a stored index below the count plus at most that many fired
        // reminders stays under twice the count.
        if (index >= kNightPushCount) {
            index -= kNightPushCount;
        }
        SetSettingInt(kNightPushStrIndex, index, false, false);
    }
}
