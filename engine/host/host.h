#pragma once

#include "engine/core/engine.h"

namespace engine {

// The window system side of the real-time loop (SDL in the app, nothing when headless).
class Platform {
public:
    virtual ~Platform() = default;
    // Called before each frame: turns window and device events into input events
    // (engine.input()), screen changes (Screen::SetSize) and Application::Quit().
    virtual void PumpEvents(Engine& engine) = 0;
    // Waits until an event is ready or `seconds` have passed, without taking the event.
    virtual void WaitForEvent(double seconds) = 0;
};

// Owns the engine and runs its frames: Step for one frame, Run for the app's real-time loop.
class Host {
public:
    explicit Host(EngineSettings settings = {});

    Engine& engine() { return engine_; }

    // One frame with this much real time since the last.
    void Step(double unscaledDelta) { engine_.RunFrame(unscaledDelta); }

    // Runs frames in real time until Application::Quit() or `maxFrames` frames (0: no limit),
    // paced to Time::targetFrameRate (60 when unset). Sends OnApplicationQuit at the end.
    // `platform` may be null (headless). With a platform, once frames stop changing (the engine
    // reports them unchanged) the loop waits for an event, and runs a frame as soon as one comes,
    // when a routine or delayed call is due, or after kIdleWakeSeconds (for timers the engine does
    // not know of).
    static constexpr double kIdleWakeSeconds = 0.25;
    void Run(Platform* platform, long long maxFrames);

    void SetPaused(bool paused) { engine_.SendApplicationPause(paused); }
    void SetFocused(bool focused) { engine_.SendApplicationFocus(focused); }

private:
    Engine engine_;
};

}  // namespace engine
