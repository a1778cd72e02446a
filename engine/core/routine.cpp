/*
 * The coroutine side of routines: how they wait, nest and are owned. Awaiting a wait request goes
 * through await_transform, which records in the promise what to wait for, and then suspends. A
 * nested routine starts at once and is linked with its parent in both directions, so Leaf can find
 * the one that is actually waiting. Its exception is rethrown in the parent together with the
 * original trace.
 */
#include "engine/core/routine.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine_state.h"

namespace engine {
namespace detail {
namespace {

Wait Begin(WaitKind kind) {
    Engine& engine = Engine::Current();
    Wait wait;
    wait.kind = kind;
    wait.frame = engine.time().frameCount;
    wait.fromEndOfFrame = engine.inEndOfFrameStage();
    return wait;
}

}  // namespace

Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

void RoutinePromise::unhandled_exception() {
    exception = std::current_exception();
    // A trace handed up by a nested routine wins, because one captured here would show the rethrow
    // instead of the origin.
    exceptionTrace = pendingTrace.empty() ? Log::CaptureStackTrace() : pendingTrace;
}

WaitAwaiter RoutinePromise::await_transform(NextFrame) {
    wait = Begin(WaitKind::NextFrame);
    return {*this};
}

WaitAwaiter RoutinePromise::await_transform(EndOfFrame) {
    wait = Begin(WaitKind::EndOfFrame);
    return {*this};
}

WaitAwaiter RoutinePromise::await_transform(WaitForSeconds request) {
    wait = Begin(WaitKind::GameTime);
    wait.until = Engine::Current().time().time + request.seconds;
    return {*this};
}

WaitAwaiter RoutinePromise::await_transform(WaitForSecondsRealtime request) {
    wait = Begin(WaitKind::RealTime);
    wait.until = Engine::Current().realClock().Seconds() + request.seconds;
    return {*this};
}

WaitAwaiter RoutinePromise::await_transform(WaitUntil request) {
    wait = Begin(WaitKind::Until);
    wait.condition = std::move(request.condition);
    return {*this};
}

WaitAwaiter RoutinePromise::await_transform(WaitWhile request) {
    wait = Begin(WaitKind::While);
    wait.condition = std::move(request.condition);
    return {*this};
}

WaitAwaiter RoutinePromise::await_transform(const RoutineHandle& other) {
    wait = Begin(WaitKind::Until);
    // The copied handle holds a weak_ptr, so waiting does not keep the other routine alive; an
    // empty handle counts as ended.
    wait.condition = [other] { return !other.isRunning(); };
    return {*this};
}

ChildAwaiter RoutinePromise::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child), {}};
}

bool ChildAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> parentHandle) {
    parent = parentHandle;
    const auto nested = child.handle();
    nested.promise().parent = parent;
    parent.promise().child = nested;
    parent.promise().wait = Wait{};
    parent.promise().wait.kind = WaitKind::Child;
    // initial_suspend holds the nested routine at its start, so it needs this resume to run to its
    // first wait.
    nested.resume();
    if (nested.done()) {
        parent.promise().child = {};
        // False resumes the parent at once, so a nested routine that finishes without waiting
        // costs no frame.
        return false;
    }
    return true;
}

void ChildAwaiter::await_resume() {
    if (!child.handle()) {
        return;
    }
    RoutinePromise& nested = child.handle().promise();
    if (nested.exception) {
        if (parent) {
            parent.promise().pendingTrace = nested.exceptionTrace;
        }
        std::rethrow_exception(nested.exception);
    }
}

std::coroutine_handle<RoutinePromise> Leaf(std::coroutine_handle<RoutinePromise> root) {
    auto current = root;
    // If A awaits B and B awaits C, Leaf(A) is C; a null root comes back as null.
    while (current && current.promise().child) {
        current = current.promise().child;
    }
    return current;
}

}  // namespace detail

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Emptying the source leaves one owner, so the frame is destroyed once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

std::coroutine_handle<Routine::promise_type> Routine::release() {
    // After this the destructor does nothing, and the caller has to destroy the frame.
    return std::exchange(handle_, {});
}

bool RoutineHandle::isRunning() const {
    const auto routine = routine_.lock();
    return routine && !routine->stopped && !routine->finished;
}

}  // namespace engine
