/*
 * Paces an engine's frames in real time. Each pass of the loop pumps platform events, runs one
 * frame with the time measured since the previous one, then sleeps until the next frame's slot or,
 * once frames stop changing, waits on the platform for an event. Quit is checked after the events
 * and again after the frame, so a request from either ends the loop before any more waiting.
 */
#include "engine/host/host.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/time.h"

namespace engine {

Host::Host(EngineSettings settings) : engine_(std::move(settings)) {}

void Host::Run(Platform* platform, long long maxFrames) {
    using Clock = std::chrono::steady_clock;
    constexpr int kDefaultFrameRate = 60;
    Clock::time_point last = Clock::now();
    Clock::time_point nextFrame = last;
    // Frames in a row that showed nothing new.
    int unchangedFrames = 0;
    for (long long frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame) {
        if (platform != nullptr) {
            platform->PumpEvents(engine_);
        }
        if (Application::quitRequested()) {
            break;
        }
        const Clock::time_point now = Clock::now();
        // The delta spans the sleep or wait before this frame too, so engine time keeps up with
        // real time.
        Step(std::chrono::duration<double>(now - last).count());
        last = now;
        if (Application::quitRequested()) {
            break;
        }
        unchangedFrames = engine_.frameUnchanged() ? unchangedFrames + 1 : 0;
        // Two in a row: what started in a frame gets the next one at full rate.
        if (platform != nullptr && unchangedFrames >= 2) {
            const double wait = std::min(kIdleWakeSeconds, engine_.SecondsUntilDue());
            if (wait > 0) {
                platform->WaitForEvent(wait);
                nextFrame = Clock::now();
                continue;
            }
        }
        const int rate = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate;
        nextFrame +=
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        const Clock::time_point after = Clock::now();
        if (nextFrame > after) {
            std::this_thread::sleep_until(nextFrame);
        } else {
            // A late frame drops its missed slots: at 60 frames a second, one that took 50 ms is
            // followed at once by a single frame, not by a burst to catch up.
            nextFrame = after;
        }
    }
    engine_.SendApplicationQuit();
}

}  // namespace engine
