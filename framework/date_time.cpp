#include "framework/date_time.h"

#include <ctime>

namespace Vorn {
namespace {

using Seconds = std::chrono::seconds;

// Local offset from UTC, in seconds, at the UTC moment of `utcSeconds`.
Seconds LocalOffsetAt(std::time_t utcSeconds) {
    std::tm local{};
    localtime_r(&utcSeconds, &local);
    return Seconds(timegm(&local) - utcSeconds);
}

// The UTC moment of a local wall-clock reading (whole seconds).
std::time_t UtcOfLocalWall(std::time_t wallSeconds) {
    std::tm wall{};
    gmtime_r(&wallSeconds, &wall);
    wall.tm_isdst = -1;
    return std::mktime(&wall);
}

}  // namespace

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::UtcNow() {
    return {std::chrono::time_point_cast<Duration>(Clock::now()), DateTimeKind::Utc};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) {
        return *this;
    }
    const auto whole = std::chrono::floor<Seconds>(wallClock);
    const auto fraction = wallClock - whole;
    const std::time_t utc =
        UtcOfLocalWall(static_cast<std::time_t>(whole.time_since_epoch().count()));
    return {std::chrono::sys_time<Duration>(Seconds(utc)) + fraction, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) {
        return *this;
    }
    const auto whole = std::chrono::floor<Seconds>(wallClock);
    const Seconds offset =
        LocalOffsetAt(static_cast<std::time_t>(whole.time_since_epoch().count()));
    return {wallClock + offset, DateTimeKind::Local};
}

DateTime::Clock::time_point DateTime::Instant() const {
    return ToUniversalTime().wallClock;
}

}  // namespace Vorn
