#pragma once

#include <chrono>

namespace Vorn {

// Whether a date-time is a UTC reading, a local reading or carries no zone mark.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date-time: a wall-clock reading with its zone mark. Conversions follow the usual
// rules: to universal time, an unmarked reading counts as local; to local time, as UTC.
struct DateTime {
    using Clock = std::chrono::system_clock;
    using Duration = std::chrono::microseconds;

    // The wall-clock reading, counted from 1970-01-01 00:00:00 of the same wall clock.
    std::chrono::sys_time<Duration> wallClock{};
    DateTimeKind kind = DateTimeKind::Unspecified;

    static DateTime Now();
    static DateTime UtcNow();

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The moment this reading names.
    Clock::time_point Instant() const;

    bool operator==(const DateTime&) const = default;
};

}  // namespace Vorn
