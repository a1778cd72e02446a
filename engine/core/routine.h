#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

// Routines: C++20 coroutines driven by the engine's frame loop.
//
//     engine::Routine Blink(engine::Ref<Image> image) {
//         for (int i = 0; i < 3; ++i) {
//             image->SetEnabled(!image->enabled());
//             co_await engine::WaitForSeconds{0.5f};      // game time (scaled)
//         }
//         co_await engine::WaitForSecondsRealtime{1};     // real time
//         co_await engine::NextFrame{};                   // the next frame's routine stage
//         co_await engine::EndOfFrame{};                  // this frame's end-of-frame stage
//         co_await engine::WaitUntil{[&] { return ready; }};
//         co_await FadeOut();                             // another routine, run to its end
//     }
//     RoutineHandle handle = StartCoroutine(Blink(image));
//
// A routine runs at once, inside StartCoroutine, up to its first co_await. Waits checked in the
// routine stage (NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile) resume
// no earlier than the next frame. A routine's frame holds its locals: take Ref<T> rather than
// raw pointers to objects that may be destroyed while it waits. An exception that leaves a
// routine is logged (type Exception, with the stack trace where it was caught) and ends it.
namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine;
class RoutineHandle;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until, While, Child };

struct RoutinePromise;

struct Wait {
    WaitKind kind = WaitKind::None;
    long long frame = 0;          // frame count when the wait began
    bool fromEndOfFrame = false;  // began inside the end-of-frame stage
    double until = 0;             // game or real time at which it ends
    std::function<bool()> condition;
};

// Stores the wait in the promise and suspends.
struct WaitAwaiter {
    RoutinePromise& promise;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    Wait wait;
    std::coroutine_handle<RoutinePromise> child;   // innermost nested routine we wait for
    std::coroutine_handle<RoutinePromise> parent;  // routine that awaits this one
    std::exception_ptr exception;
    std::string exceptionTrace;
    std::string pendingTrace;  // trace of a nested routine's exception being rethrown here

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception();

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(WaitForSeconds wait);
    WaitAwaiter await_transform(WaitForSecondsRealtime wait);
    WaitAwaiter await_transform(WaitUntil wait);
    WaitAwaiter await_transform(WaitWhile wait);
    WaitAwaiter await_transform(const RoutineHandle& other);
    struct ChildAwaiter await_transform(Routine&& child);
};

}  // namespace detail

// An owned coroutine; hand it to Component::StartCoroutine or co_await it from another routine.
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    std::coroutine_handle<promise_type> handle() const { return handle_; }
    // Gives up ownership of the coroutine frame.
    std::coroutine_handle<promise_type> release();

private:
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {

struct ChildAwaiter {
    Routine child;
    std::coroutine_handle<RoutinePromise> parent;
    bool await_ready() const noexcept { return !child.handle(); }
    // Runs the nested routine at once; suspends the parent while it waits.
    bool await_suspend(std::coroutine_handle<RoutinePromise> parent);
    void await_resume();
};

struct RunningRoutine;

}  // namespace detail

// Identifies a started routine; empty once it ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RunningRoutine> routine)
        : routine_(std::move(routine)) {}

    bool isRunning() const;
    const std::weak_ptr<detail::RunningRoutine>& routine() const { return routine_; }

private:
    std::weak_ptr<detail::RunningRoutine> routine_;
};

}  // namespace engine
