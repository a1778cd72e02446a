#include "engine/host/host.h"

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
    for (long long frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame) {
        if (platform != nullptr) {
            platform->PumpEvents(engine_);
        }
        if (Application::quitRequested()) {
            break;
        }
        const Clock::time_point now = Clock::now();
        Step(std::chrono::duration<double>(now - last).count());
        last = now;
        if (Application::quitRequested()) {
            break;
        }
        const int rate = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate;
        nextFrame +=
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        const Clock::time_point after = Clock::now();
        if (nextFrame > after) {
            std::this_thread::sleep_until(nextFrame);
        } else {
            nextFrame = after;
        }
    }
    engine_.SendApplicationQuit();
}

}  // namespace engine
