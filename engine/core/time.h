#pragma once

#include <chrono>

namespace engine {

// The engine's clocks, read by game code. Game time is scaled by timeScale; unscaled time and
// realtimeSinceStartup are not. Each frame's delta is capped at maximumDeltaTime.
class Time {
public:
    // Game time at the start of this frame, in seconds.
    static float time();
    static float deltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    static float unscaledTime();
    static float unscaledDeltaTime();
    // Real time since the engine started, read now (not at the frame start).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // Frames begun so far; 1 during the first frame.
    static long long frameCount();
    // -1: as fast as the back end goes.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static float maximumDeltaTime();

    // Wall clock: now as UTC, and now in the local time zone (for calendar days).
    static std::chrono::system_clock::time_point Now();
    static std::chrono::local_time<std::chrono::system_clock::duration> LocalNow();
    static std::chrono::seconds UtcOffset();
};

}  // namespace engine
