/*
 * Plans a comeback reminder when the app is left and settles it when the player returns.
 * UpdatePush counts the pause, stores the due time and sets the notification; CancelPush compares
 * that due time with the present and decides the next pause count and text. The two share four
 * stored settings, so the cycle survives a restart. Pauses and returns flagged as caused by the
 * app itself are passed over.
 */
#include "progression/tasks/task_idle_push.h"

#include <limits>
#include <string>

#include "bridge/tor_jni.h"
#include "engine/core/log.h"
#include "progression/tasks/push_clock.h"
#include "services/push/ry_push.h"

namespace {

constexpr const char* kPauseTimes = "PauseTimes";
constexpr const char* kPauseTimeStamp = "PauseTimeStamp";
constexpr const char* kPushAppearTime = "PushAppearTime";
constexpr const char* kPushStrIndex = "PushStrIndex";
constexpr int kSixHours = 21600;

int NowUnix() {
    return static_cast<int>(PushClock::UnixSeconds(Vorn::DateTime::UtcNow()));
}

// Before 08:05 moves to 08:05 of the day, after 20:05 to 08:05 of the next day.
Vorn::DateTime SafeTime(const Vorn::DateTime& local) {
    // 485 is 08:05 and 1205 is 20:05 in minutes. Leaving at 20:04 gives 20:07 after the 180 s,
    // minute 1207, so the reminder moves to 08:05 the next day.
    const int minute = PushClock::MinuteOfDay(local);
    if (minute < 485) {
        return PushClock::At(local, 0, 8, 5);
    }
    if (minute > 1205) {
        return PushClock::At(local, 1, 8, 5);
    }
    return local;
}

}  // namespace

TaskIdlePush::TaskIdlePush() {
    taskId = TaskID::IdlePush;
    taskName = TaskIDName(TaskID::IdlePush);
    taskMinLevel = 1;
}

int TaskIdlePush::Get(const char* setting, int defaultValue) const {
    return GetSettingInt(setting, defaultValue, false);
}

void TaskIdlePush::Set(const char* setting, int value) const {
    SetSettingInt(setting, value, false, false);
}

// A negative or too late stamp is logged and read as 0, which the callers take as "none". With
// `latest` set to now, a clock that was turned back can't produce a negative pause length.
int TaskIdlePush::Stamp(const char* setting, int latest) const {
    const int stamp = Get(setting, 0);
    if (stamp < 0 || stamp > latest) {
        engine::Log::Error(std::string("TaskIdlePush: stored ") + setting + " " +
                           std::to_string(stamp) + " is out of range");
        return 0;
    }
    return stamp;
}

void TaskIdlePush::OnStart() {
    // The retain check goes first, because CancelPush marks the reminder's due time done.
    CheckRetain();
    CancelPush();
}

void TaskIdlePush::OnEnterBackground() {
    if (!TorJni::sIsPausedByApp) {
        UpdatePush();
    }
}

void TaskIdlePush::OnEnterForeground() {
    if (!TorJni::sIsPausedByApp) {
        CheckRetain();
        CancelPush();
    }
}

void TaskIdlePush::OnApplicationQuit() {
    UpdatePush();
}

void TaskIdlePush::OnRefreshPush() {
    const RyPush& push = RyPush::S();
    if (!push.commonPushIsOpen() || !push.basePushIsOpen()) {
        PushClock::Cancel(kPushId);
    }
}

void TaskIdlePush::UpdatePush() {
    const RyPush& push = RyPush::S();
    if (!RyPush::GetSystemPushIsOpen() || !push.basePushIsOpen() || !push.commonPushIsOpen()) {
        return;
    }
    const int now = NowUnix();
    // A second call within 2 s, such as a quit right after going to the background, is not counted
    // as another pause.
    if (now - Stamp(kPauseTimeStamp, now) < 2) {
        return;
    }
    Set(kPauseTimeStamp, now);
    // A missing count reads as 1, so the very first pause makes 2 and plans a reminder. After a
    // reset to 0 the next pause makes 1 and plans nothing; the one after it plans again.
    const int pauseTimes = Get(kPauseTimes, 1) + 1;
    Set(kPauseTimes, pauseTimes);
    if (pauseTimes < 2) {
        return;
    }
    const Vorn::DateTime local = Vorn::DateTime::Now();
    Vorn::DateTime later = local;
    later.wallClock += std::chrono::seconds(180);
    const int appear = static_cast<int>(PushClock::UnixSeconds(SafeTime(later)));
    Set(kPushAppearTime, appear);
    RyPush::S().SetAwakenPushTime(kPushId, appear);
    int index = Get(kPushStrIndex, 0);
    // CancelPush moves the index on without a limit; the wrap to the first text happens here.
    if (index >= static_cast<int>(kPushStrs.size()) || index < 0) {
        Set(kPushStrIndex, 0);
        index = 0;
    }
    TorJni::SetNotification(PushClock::PushText(kPushStrs[static_cast<std::size_t>(index)]), "",
                            appear - now, kPushId);
}

void TaskIdlePush::CancelPush() {
    PushClock::Cancel(kPushId);
    const int now = NowUnix();
    const int pauseTimeStamp = Stamp(kPauseTimeStamp, now);
    // After an absence of under 2 s the notification is cancelled but the cycle stays as it is.
    if (now - pauseTimeStamp < 2) {
        return;
    }
    // The due time may lie in the future, so its upper bound is the largest int and not `now`.
    const int appear = Stamp(kPushAppearTime, std::numeric_limits<int>::max());
    if (appear != 0) {
        const int late = now - appear;
        // Back from 1 s before the due time up to six hours after it: the count restarts at 0, so
        // one pause passes without a reminder, and the next text is chosen. An earlier return
        // changes nothing, and the next counted pause plans the same text again.
        if (late < kSixHours && Get(kPauseTimes, 1) >= 2 && late >= -1) {
            Set(kPushAppearTime, 0);
            Set(kPauseTimes, 0);
            Set(kPushStrIndex, Get(kPushStrIndex, 0) + 1);
        } else if (late >= kSixHours) {
            // Six hours or more late: the count restarts at 1, so the very next pause plans a
            // reminder.
            Set(kPushAppearTime, 0);
            Set(kPauseTimes, 1);
            Set(kPushStrIndex, Get(kPushStrIndex, 0) + 1);
        }
    } else if (pauseTimeStamp != 0 && now - pauseTimeStamp >= kSixHours) {
        // No due time was stored, but the player was away for six hours: the next pause makes 2
        // and plans a reminder.
        Set(kPauseTimes, 1);
        Set(kPushStrIndex, Get(kPushStrIndex, 0) + 1);
    }
}

void TaskIdlePush::CheckRetain() {
    RyPush::S().CheckRetain(kPushId, VelSta::NoticeType::Wakeup, NowUnix());
}
