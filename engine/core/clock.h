#pragma once

#include <chrono>

namespace engine {

// Real (unscaled) time since the engine started, in seconds.
class RealClock {
public:
    virtual ~RealClock() = default;
    virtual double Seconds() const = 0;
};

// Wall-clock time: the current instant and the local time zone's offset from UTC at an instant.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
    virtual std::chrono::seconds UtcOffset(std::chrono::system_clock::time_point at) const = 0;
};

// The process's monotonic clock, counted from construction.
class SteadyRealClock final : public RealClock {
public:
    SteadyRealClock();
    double Seconds() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

// The system clock and the system's local time zone.
class SystemWallClock final : public WallClock {
public:
    std::chrono::system_clock::time_point Now() const override;
    std::chrono::seconds UtcOffset(std::chrono::system_clock::time_point at) const override;
};

}  // namespace engine
