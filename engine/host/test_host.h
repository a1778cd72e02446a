#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/input_events.h"

namespace engine {

class GameObject;

// A real-time clock that moves only when told.
class ManualRealClock final : public RealClock {
public:
    double Seconds() const override { return seconds_; }
    void Advance(double seconds) { seconds_ += seconds; }

private:
    double seconds_ = 0;
};

// A wall clock that moves only when told, in a time zone with a fixed UTC offset, or with one
// change of offset at a given moment (daylight saving time).
class ManualWallClock final : public WallClock {
public:
    std::chrono::system_clock::time_point Now() const override { return now_; }
    std::chrono::seconds UtcOffset(std::chrono::system_clock::time_point at) const override {
        return at >= changeAt_ ? offsetAfter_ : offset_;
    }
    void Set(std::chrono::system_clock::time_point now) { now_ = now; }
    void SetUtcOffset(std::chrono::seconds offset) {
        offset_ = offset;
        changeAt_ = std::chrono::system_clock::time_point::max();
    }
    // The offset is `before` until the moment `at` (UTC) and `after` from then on.
    void SetZoneChange(std::chrono::seconds before, std::chrono::system_clock::time_point at,
                       std::chrono::seconds after) {
        offset_ = before;
        changeAt_ = at;
        offsetAfter_ = after;
    }
    void Advance(std::chrono::system_clock::duration by) { now_ += by; }

private:
    std::chrono::system_clock::time_point now_;
    std::chrono::seconds offset_{0};
    std::chrono::system_clock::time_point changeAt_ = std::chrono::system_clock::time_point::max();
    std::chrono::seconds offsetAfter_{0};
};

struct TestHostSettings {
    double frameDelta = 1.0 / 60;
    std::string persistentDataPath;
    std::string streamingAssetsPath;
    std::string version = "test";
    // Wall clock at start, UTC, and the local zone's offset.
    std::chrono::system_clock::time_point startTime =
        std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::hours{12};
    std::chrono::seconds utcOffset{0};
};

// A fresh engine for a test: frames with a fixed delta, clocks moved by hand, injected input and
// objects found by path. The engine and every object go away with the host.
class TestHost {
public:
    explicit TestHost(TestHostSettings settings = {});

    Engine& engine() { return engine_; }

    // Runs frames; each moves the real and wall clocks by the frame delta first.
    void Step(int frames = 1);
    // Runs frames until at least this much real time has passed.
    void StepSeconds(double seconds);
    void SetFrameDelta(double seconds) { frameDelta_ = seconds; }
    double frameDelta() const { return frameDelta_; }

    // Moves the clocks without a frame (the app in the background).
    void AdvanceRealTime(double seconds);
    void SetWallClock(std::chrono::system_clock::time_point utc) { wallClock_->Set(utc); }
    // Sets the wall clock so that local time reads `local`.
    void SetLocalTime(std::chrono::local_seconds local);
    void SetUtcOffset(std::chrono::seconds offset) { wallClock_->SetUtcOffset(offset); }
    void SetZoneChange(std::chrono::seconds before, std::chrono::system_clock::time_point at,
                       std::chrono::seconds after) {
        wallClock_->SetZoneChange(before, at, after);
    }

    // Input, delivered by the input stage of the next frame.
    void PushInput(InputEvent event) { engine_.input().Push(std::move(event)); }
    void PointerDown(Vector2 position, int pointerId = 0);
    void PointerMove(Vector2 position, int pointerId = 0);
    void PointerUp(Vector2 position, int pointerId = 0);
    // A quick tap: down, one frame run, then up at the same place (delivered, with its click, by
    // the next frame).
    void Tap(Vector2 position, int pointerId = 0);
    // A finger pressed at `from`, moved along the line to `to` in `moves` frames, and lifted at
    // `to`; the frames run here.
    void Drag(Vector2 from, Vector2 to, int moves = 8, int pointerId = 0);

    // An object's drawn rectangle on the screen: its lower left and upper right corners (pixels,
    // origin bottom left); an object without a rectangle is a point at its position.
    static std::pair<Vector2, Vector2> RectOnScreen(const GameObject& object);
    // The point of that rectangle at fractions of its width and height from the lower left.
    static Vector2 PointOnScreen(const GameObject& object, float fx, float fy);
    // The centre of an object's drawn rectangle on the screen.
    static Vector2 CentreOnScreen(const GameObject& object);
    // The top-most ray-cast hit at a screen point, null when nothing is there.
    static GameObject* TopHitAt(Vector2 position);
    // "Canvas/Dialog/Panel/Close".
    static std::string PathOf(const GameObject& object);
    // Taps the centre of `target`'s drawn rectangle when the top-most ray-cast hit there is
    // `target` or one of its children, and answers empty. Otherwise taps nothing and answers what
    // a finger would touch instead. Frames run first while the target moves (a second at most),
    // as a player waits for a sliding button; a centre off the screen is not tapped, and a target
    // that leaves the finger between down and up is answered as a miss.
    std::string TapObject(const GameObject& target, int pointerId = 0);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void PressKey(KeyCode key);
    void TypeText(std::string text);

    // An object by path from a root ("Canvas/Dialog/Ok"), inactive ones included; searches the
    // active scene, then the objects kept across loads.
    GameObject* Find(std::string_view path) const;

    void SetPaused(bool paused) { engine_.SendApplicationPause(paused); }
    void SetFocused(bool focused) { engine_.SendApplicationFocus(focused); }

private:
    static constexpr double kSettleSeconds = 1;

    static EngineSettings MakeSettings(TestHostSettings& settings, ManualRealClock*& realClock,
                                       ManualWallClock*& wallClock);

    ManualRealClock* realClock_ = nullptr;  // owned by the engine
    ManualWallClock* wallClock_ = nullptr;  // owned by the engine
    double frameDelta_;
    Engine engine_;
};

}  // namespace engine
