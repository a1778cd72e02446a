/*
 * Reads the standard clocks: the steady one for elapsed time, which setting the system time does
 * not disturb, and the system one for the date.
 */
#include "engine/core/clock.h"

#include <ctime>

namespace engine {

SteadyRealClock::SteadyRealClock() : start_(std::chrono::steady_clock::now()) {}

double SteadyRealClock::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::chrono::system_clock::time_point SystemWallClock::Now() const {
    return std::chrono::system_clock::now();
}

std::chrono::seconds SystemWallClock::UtcOffset(std::chrono::system_clock::time_point at) const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    // The offset is that of the given instant, so daylight saving time counts.
    localtime_r(&seconds, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace engine
