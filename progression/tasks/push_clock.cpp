/*
 * Turns local wall-clock readings into due times and delays, and keeps the system notification and
 * RyPush's record of a reminder in step. Calendar arithmetic works on the wall clock, while
 * elapsed time is taken between instants.
 */
#include "progression/tasks/push_clock.h"

#include <chrono>

#include "bridge/tor_jni.h"
#include "data/res/localization_mgr.h"
#include "framework/utils.h"
#include "services/push/ry_push.h"

namespace PushClock {

Vorn::DateTime LocalNow() {
    return Vorn::DateTime::Now();
}

double UnixSeconds(const Vorn::DateTime& date) {
    return Utils::ConvertToUnixTimestamp(date);
}

// Flooring drops the time of day before the offsets are added: Tuesday 22:10 with days 1, hour 8,
// minute 5 gives Wednesday 08:05.
Vorn::DateTime At(const Vorn::DateTime& local, int days, int hour, int minute) {
    const auto day =
        std::chrono::floor<std::chrono::days>(local.wallClock) + std::chrono::days(days);
    return {std::chrono::time_point_cast<Vorn::DateTime::Duration>(day + std::chrono::hours(hour) +
                                                                   std::chrono::minutes(minute)),
            Vorn::DateTimeKind::Local};
}

// Seconds are dropped, so 20:05:59 still counts as minute 1205.
int MinuteOfDay(const Vorn::DateTime& local) {
    const auto sinceMidnight =
        local.wallClock - std::chrono::floor<std::chrono::days>(local.wallClock);
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count());
}

int DayOfWeek(const Vorn::DateTime& local) {
    const std::chrono::weekday weekday{std::chrono::floor<std::chrono::days>(local.wallClock)};
    return static_cast<int>(weekday.c_encoding());
}

// Truncation is towards zero: a time half a second ahead gives 0, which a "> 0" test treats as
// already reached.
int SecondsBetween(const Vorn::DateTime& from, const Vorn::DateTime& to) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(to.Instant() - from.Instant()).count());
}

// RyPush gets the absolute due time and the notification a delay from `now`, so `now` should be
// the reading `due` was worked out from. Callers check that `due` is still ahead.
void Schedule(int nid, const Vorn::DateTime& due, const Vorn::DateTime& now,
              const std::string& text) {
    RyPush::S().SetAwakenPushTime(nid, UnixSeconds(due));
    TorJni::SetNotification(text, "", SecondsBetween(now, due), nid);
}

// Both sides are cleared under the same id, matching the two records Schedule makes.
void Cancel(int nid) {
    TorJni::CancelNotification(nid);
    RyPush::S().CancelAwakenPush(nid);
}

std::string PushText(const std::string& key) {
    return RyPush::FormatPushStr(Loc::Get(key));
}

}  // namespace PushClock
