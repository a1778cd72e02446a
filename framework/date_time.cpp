#include "framework/date_time.h"

#include <ctime>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace Vorn {
namespace {

using Seconds = std::chrono::seconds;

// The engine's wall clock when an engine runs (tests drive it), else the system's.
DateTime::Clock::time_point UtcInstantNow() {
    if (engine::Engine::HasCurrent()) {
        return engine::Time::Now();
    }
    return DateTime::Clock::now();
}

Seconds LocalOffsetAt(DateTime::Clock::time_point at) {
    if (engine::Engine::HasCurrent()) {
        return engine::Engine::Current().wallClock().UtcOffset(at);
    }
    const std::time_t seconds = DateTime::Clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    return Seconds(timegm(&local) - seconds);
}

}  // namespace

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::UtcNow() {
    return {std::chrono::time_point_cast<Duration>(UtcInstantNow()), DateTimeKind::Utc};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) {
        return *this;
    }
    // The offset at the guessed moment, refined once so a reading near a zone change lands on
    // the offset in force at the result.
    const Clock::time_point asUtc = wallClock;
    const Clock::time_point guess = asUtc - LocalOffsetAt(asUtc);
    const Clock::time_point utc = asUtc - LocalOffsetAt(guess);
    return {std::chrono::time_point_cast<Duration>(utc), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) {
        return *this;
    }
    return {wallClock + LocalOffsetAt(wallClock), DateTimeKind::Local};
}

DateTime::Clock::time_point DateTime::Instant() const {
    return ToUniversalTime().wallClock;
}

}  // namespace Vorn
