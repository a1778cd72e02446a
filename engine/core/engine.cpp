/*
 * Drives the game loop and owns the work queues behind it: live components, pending starts,
 * routines, delayed calls, scheduled destructions, stage handlers and scene loads. Public calls
 * mostly add to or mark entries in these queues, and RunFrame drains them in a fixed order. User
 * code run from a queue can call back in and change that same queue, so loops go by index or over
 * a snapshot, entries are marked and swept later, and values are copied out before a call. Due
 * times are compared with the game clock, which RunFrame advances before anything else runs.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_state.h"

namespace engine {
namespace {

// Set as the constructor's last step and cleared as the destructor's last step, so Current() still
// works in hooks that run while the objects are torn down.
Engine* gCurrent = nullptr;

// Delays are given as floats: a call due at 0.2f is due at a frame time of 0.2.
constexpr double kTimeTolerance = 1e-6;

// Handed as the int kind to Component::RunApplicationEvent; reordering these changes the numbers
// that method receives.
enum ApplicationEvent { kPause, kFocus, kQuit };

void LogCaught(std::string_view where, const char* message) {
    Log::Exception(message, "in " + std::string(where) + "\n" + Log::CaptureStackTrace());
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : realClock_(settings.realClock ? std::move(settings.realClock)
                                    : std::make_unique<SteadyRealClock>()),
      wallClock_(settings.wallClock ? std::move(settings.wallClock)
                                    : std::make_unique<SystemWallClock>()),
      random_(std::random_device{}()),
      activeScene_(std::make_unique<Scene>("Untitled")),
      keptScene_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // Throwing here leaves the running engine installed: the destructor of a half-constructed
    // object does not run, so gCurrent is not cleared.
    if (gCurrent != nullptr) {
        throw std::logic_error("another engine is running");
    }
    application_.persistentDataPath = std::move(settings.persistentDataPath);
    application_.streamingAssetsPath = std::move(settings.streamingAssetsPath);
    application_.version = std::move(settings.version);
    screen_.width = settings.screenWidth;
    screen_.height = settings.screenHeight;
    screen_.dpi = settings.screenDpi;
    gCurrent = this;
}

Engine::~Engine() {
    // Objects go first, while the queues, both scenes and gCurrent still exist, because their
    // hooks may start routines, cancel calls or ask for the current engine.
    DestroyAllObjects();
    routines_.clear();
    invokes_.clear();
    destroys_.clear();
    activeScene_.reset();
    keptScene_.reset();
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (gCurrent == nullptr) {
        throw std::logic_error("no engine is running");
    }
    return *gCurrent;
}

bool Engine::HasCurrent() {
    return gCurrent != nullptr;
}

void Engine::Guarded(const std::function<void()>& fn, std::string_view where) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogCaught(where, e.what());
    } catch (...) {
        LogCaught(where, "unknown exception");
    }
}

void Engine::RunFrame(double unscaledDelta) {
    inFrame_ = true;
    frameUnchanged_ = false;
    // Wake requests last for one frame: a component with its own schedule has to ask again during
    // this frame, or SecondsUntilDue no longer counts it.
    wakeRequest_ = std::numeric_limits<double>::infinity();
    // A clock that steps backwards gives a delta of 0, so neither time runs back.
    const double delta = std::max(0.0, unscaledDelta);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = delta;
    time_.unscaledTime += delta;
    // The cap comes before the scale, and unscaled time is not capped. With the default cap of 1/3
    // and a timeScale of 0.5, a frame of 1.0 s adds 1.0 to unscaledTime but about 0.167 to time.
    time_.deltaTime =
        std::min(delta, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
    time_.time += time_.deltaTime;

    RunSceneLoads(false);
    RunStages(FrameStage::Input);
    RunStarts();
    RunUpdates(false);
    RunInvokes();
    RunRoutines(false);
    RunUpdates(true);
    RunStages(FrameStage::AfterLateUpdate);
    // The flag covers just this pass. Ready tells waits begun in the end-of-frame stage from those
    // begun earlier in the frame, and handles them differently.
    endOfFrameStage_ = true;
    RunRoutines(true);
    endOfFrameStage_ = false;
    // Destruction comes before scene activation, so objects due this frame are gone before a new
    // scene is built, and the Render handlers see the result of both.
    RunDestroys();
    RunSceneLoads(true);
    RunStages(FrameStage::Render);
    // Closes holes left by components that stopped being live outside a pass over live_, for
    // example in a routine or during RunDestroys.
    CompactLive();
    inFrame_ = false;
}

// ---- frame stages ----

int Engine::AddFrameStage(FrameStage stage, int order, std::string name,
                          std::function<void()> run) {
    const int handle = nextStageHandle_++;
    stages_.push_back({handle, stage, order, std::move(name), std::move(run)});
    // The new entry is appended before a stable sort, so handlers with the same stage and order
    // run in the order they were added.
    std::stable_sort(stages_.begin(), stages_.end(), [](const Stage& a, const Stage& b) {
        return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
    });
    return handle;
}

void Engine::RemoveFrameStage(int handle) {
    std::erase_if(stages_, [handle](const Stage& s) { return s.handle == handle; });
}

void Engine::RunStages(FrameStage stage) {
    // Handles are collected first because a handler may add or remove stages. One added now waits
    // for the next run of this stage, and one removed before its turn is not found below and is
    // skipped.
    std::vector<int> handles;
    for (const Stage& s : stages_) {
        if (s.stage == stage) {
            handles.push_back(s.handle);
        }
    }
    for (int handle : handles) {
        const auto found = std::find_if(stages_.begin(), stages_.end(),
                                        [handle](const Stage& s) { return s.handle == handle; });
        if (found != stages_.end()) {
            // A copy, so the function outlives its entry if the handler removes itself or adds a
            // stage that makes the vector reallocate.
            const std::function<void()> run = found->run;
            Guarded(run, "frame stage " + found->name);
        }
    }
}

// ---- live components ----

void Engine::AddLive(Component& component) {
    component.liveSlot_ = static_cast<int>(live_.size());
    live_.push_back(&component);
    // A component that goes live again before it has started is queued a second time, so
    // pendingStart_ can hold duplicates.
    if (!component.started_) {
        pendingStart_.emplace_back(&component);
    }
}

// Leaves a null in the slot instead of erasing, so a pass in progress keeps its indices. Does
// nothing for a component that is not in the list.
void Engine::RemoveLive(Component& component) {
    if (component.liveSlot_ >= 0) {
        live_[static_cast<size_t>(component.liveSlot_)] = nullptr;
        component.liveSlot_ = -1;
        ++liveHoles_;
    }
}

void Engine::CompactLive() {
    // iterating_ is a count, not a flag, because passes can nest, as when an Update sends an
    // application event. Moving entries under an outer pass would make it skip components, so the
    // outermost pass compacts.
    if (liveHoles_ == 0 || iterating_ > 0) {
        return;
    }
    std::erase(live_, nullptr);
    // Slots must match positions again, or RemoveLive would clear another component's entry. In
    // {A, null, C}, C moves from slot 2 to slot 1.
    for (size_t i = 0; i < live_.size(); ++i) {
        live_[i]->liveSlot_ = static_cast<int>(i);
    }
    liveHoles_ = 0;
}

template <class Fn>
void Engine::ForEachLive(Fn&& fn) {
    ++iterating_;
    // The count is fixed up front: components that go live during the pass are appended beyond it
    // and left out. Access is by index because appending may reallocate the vector.
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* component = live_[i]) {
            fn(*component);
        }
    }
    --iterating_;
    CompactLive();
}

void Engine::RunStarts() {
    // The queue is swapped out before it is walked, so components enabled by a Start land in a
    // fresh queue and are started by the next turn of the loop, still ahead of this frame's
    // Update.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (const Ref<Component>& component : batch) {
            if (component) {
                component->RunStart();
            }
        }
    }
}

void Engine::RunUpdates(bool late) {
    ++iterating_;
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = live_[i];
        // Components enabled after RunStarts are live but not started, so both Update and
        // LateUpdate pass them by until the next frame.
        if (component != nullptr && component->started_) {
            if (late) {
                component->RunLateUpdate();
            } else {
                component->RunUpdate();
            }
        }
    }
    --iterating_;
    CompactLive();
}

void Engine::SendApplicationPause(bool paused) {
    // Stored before the hooks run, so a hook that reads the application state sees the new value.
    application_.paused = paused;
    ForEachLive([paused](Component& c) { c.RunApplicationEvent(kPause, paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    application_.focused = focused;
    ForEachLive([focused](Component& c) { c.RunApplicationEvent(kFocus, focused); });
}

void Engine::SendApplicationQuit() {
    ForEachLive([](Component& c) { c.RunApplicationEvent(kQuit, false); });
}

// ---- destruction ----

void Engine::ScheduleDestroy(Object& object, float delay) {
    // An immediate request marks the object as pending at once, though it lives until RunDestroys.
    // A timed one is not marked here.
    if (delay <= 0) {
        object.destroyPending_ = true;
    }
    // Minus infinity makes the entry due at any game time, even with timeScale 0. With a delay of
    // 2.5 at time 10, it is due at 12.5.
    const double due = delay <= 0 ? -std::numeric_limits<double>::infinity() : time_.time + delay;
    destroys_.push_back({due, Ref<Object>(&object)});
}

void Engine::RunDestroys() {
    // The size is read again on each turn, so an immediate Destroy made by a hook in this loop is
    // carried out in the same pass.
    for (size_t i = 0; i < destroys_.size(); ++i) {
        if (destroys_[i].due > time_.time + kTimeTolerance) {
            continue;
        }
        // Taken out and cleared before the destruction, which may grow destroys_ and move its
        // entries. The cleared reference also marks the entry for the sweep below.
        const Ref<Object> object = destroys_[i].object;
        destroys_[i].object = nullptr;
        if (object) {
            Object::DestroyImmediate(object);
        }
    }
    std::erase_if(destroys_, [](const PendingDestroy& d) { return !d.object; });
}

void Engine::DestroyAllObjects() {
    // Hooks of kept objects may create objects in the active scene after it was emptied; the
    // further passes pick those up. The inner loop ends only because DestroyNow takes the root out
    // of roots_.
    for (int pass = 0; pass < 3; ++pass) {
        for (Scene* scene : {activeScene_.get(), keptScene_.get()}) {
            while (!scene->roots_.empty()) {
                scene->roots_.back()->DestroyNow();
            }
        }
    }
}

// ---- routines ----

namespace {

bool Ready(const detail::Wait& wait, bool endOfFrame, long long frame, double gameTime,
           double realTime) {
    using detail::WaitKind;
    if (wait.kind == WaitKind::EndOfFrame) {
        // A wait begun in Update of frame 7 ends in frame 7's end-of-frame pass. One begun inside
        // that pass waits for frame 8, or a routine looping on it would be resumed again in the
        // same frame.
        return endOfFrame && (frame > wait.frame || !wait.fromEndOfFrame);
    }
    // Other waits need a later frame, so waiting zero seconds still takes one frame. Leaving here
    // also keeps wait conditions from being evaluated in the end-of-frame pass.
    if (endOfFrame || frame <= wait.frame) {
        return false;
    }
    switch (wait.kind) {
        case WaitKind::GameTime:
            return gameTime + kTimeTolerance >= wait.until;
        case WaitKind::RealTime:
            return realTime + kTimeTolerance >= wait.until;
        case WaitKind::Until:
            return wait.condition();
        case WaitKind::While:
            return !wait.condition();
        case WaitKind::Child:
            // A routine waiting on a nested one is continued by Resume when the nested one
            // finishes, not by polling.
            return false;
        default:
            return true;
    }
}

void LogRoutineException(const detail::RoutinePromise& promise, const detail::RunningRoutine& r) {
    std::string message = "unknown exception";
    try {
        std::rethrow_exception(promise.exception);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    const std::string owner = r.owner ? r.owner->gameObject()->path() : std::string("?");
    Log::Exception(message, "in a routine on '" + owner + "'\n" + promise.exceptionTrace);
}

// Resumes `from` and walks up the chain of finished nested routines.
void Resume(detail::RunningRoutine& r, std::coroutine_handle<detail::RoutinePromise> from) {
    // While this is set, stopping the routine just marks it. Destroying a coroutine that is not
    // suspended is undefined behaviour, so the frame is destroyed below, once control is back
    // here.
    r.executing = true;
    auto current = from;
    current.resume();
    while (current.done()) {
        detail::RoutinePromise& promise = current.promise();
        if (!promise.parent) {
            r.finished = true;
            if (promise.exception) {
                LogRoutineException(promise, r);
            }
            break;
        }
        const auto parent = promise.parent;
        // The link is dropped before the parent runs, so Leaf does not lead to the finished
        // routine. The parent goes on in this same call, without waiting a frame.
        parent.promise().child = {};
        current = parent;
        current.resume();
    }
    r.executing = false;
    if (r.stopped || r.finished) {
        r.DestroyFrame();
    }
}

}  // namespace

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    const auto handle = routine.release();
    if (!handle) {
        return {};
    }
    auto running = std::make_shared<detail::RunningRoutine>();
    running->root = handle;
    running->owner = &owner;
    running->ownerKey = &owner;
    // Listed before its first run, so that StopRoutines can find it if the routine's own code
    // stops its owner's routines before the first wait.
    routines_.push_back(running);
    Resume(*running, handle);
    return RoutineHandle(running);
}

void Engine::StopRoutine(const RoutineHandle& handle) {
    if (const auto running = handle.routine().lock()) {
        running->stopped = true;
        if (!running->executing) {
            running->DestroyFrame();
        }
    }
}

void Engine::StopRoutines(const Component& owner) {
    // By index: a routine's locals, destroyed here, may start other routines.
    for (size_t i = 0; i < routines_.size(); ++i) {
        const std::shared_ptr<detail::RunningRoutine> running = routines_[i];
        // ownerKey is compared as an address and not followed, so the match does not depend on the
        // owner reference still being set.
        if (running->ownerKey == &owner && !running->stopped && !running->finished) {
            running->stopped = true;
            if (!running->executing) {
                running->DestroyFrame();
            }
        }
    }
}

void Engine::RunRoutines(bool endOfFrame) {
    const long long frame = time_.frameCount;
    for (size_t i = 0; i < routines_.size(); ++i) {
        // The shared pointer keeps the routine alive while its code appends to routines_. Routines
        // added in this pass are visited too, but Ready holds back their waits.
        const std::shared_ptr<detail::RunningRoutine> running = routines_[i];
        if (running->stopped || running->finished || !running->root) {
            continue;
        }
        if (!running->owner) {  // its component went away without being destroyed
            running->stopped = true;
            running->DestroyFrame();
            continue;
        }
        // Only the innermost routine of a chain has a wait to test; the outer ones wait on their
        // child.
        const auto leaf = detail::Leaf(running->root);
        bool ready = false;
        try {
            ready =
                Ready(leaf.promise().wait, endOfFrame, frame, time_.time, realClock_->Seconds());
        } catch (const std::exception& e) {
            LogCaught("a routine's wait condition", e.what());
            // A condition that throws ends its routine; otherwise it would be tested and logged
            // again in each frame.
            running->stopped = true;
            running->DestroyFrame();
            continue;
        }
        if (ready) {
            Resume(*running, leaf);
        }
    }
    std::erase_if(routines_, [](const std::shared_ptr<detail::RunningRoutine>& r) {
        return (r->stopped || r->finished) && !r->executing;
    });
}

double Engine::SecondsUntilDue() const {
    if (!pendingLoad_.empty() || !asyncLoads_.empty() || !pendingStart_.empty()) {
        return 0;
    }
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const double scale = time_.timeScale;
    // Turns game time into real time: 2 game seconds left at timeScale 0.5 are 4 real seconds.
    // With timeScale 0 the answer is infinity, unless the entry is already due.
    const auto inGameTime = [&](double due) {
        const double left = std::max(0.0, due - time_.time);
        return left == 0 ? 0 : scale > 0 ? left / scale : kNever;
    };
    double soonest = std::max(0.0, wakeRequest_);
    for (const auto& running : routines_) {
        if (running->stopped || running->finished || !running->root) {
            continue;
        }
        const detail::Wait& wait = detail::Leaf(running->root).promise().wait;
        switch (wait.kind) {
            case detail::WaitKind::GameTime:
                soonest = std::min(soonest, inGameTime(wait.until));
                break;
            case detail::WaitKind::RealTime:
                soonest = std::min(soonest, std::max(0.0, wait.until - realClock_->Seconds()));
                break;
            case detail::WaitKind::Until:
            case detail::WaitKind::While:
            case detail::WaitKind::Child:
                break;
            default:
                // The remaining kinds, the next frame and the end of a frame, need a frame at
                // once.
                return 0;
        }
    }
    for (const PendingInvoke& invoke : invokes_) {
        if (!invoke.cancelled) {
            soonest = std::min(soonest, inGameTime(invoke.due));
        }
    }
    for (const PendingDestroy& destroy : destroys_) {
        soonest = std::min(soonest, inGameTime(destroy.due));
    }
    return soonest;
}

// ---- delayed calls ----

void Engine::AddInvoke(Component& owner, std::string_view method, double delay, double repeatRate) {
    if (owner.typeInfo().FindMethod(method) == nullptr) {
        Log::Error("Trying to Invoke method: " + owner.typeInfo().name + "." + std::string(method) +
                   " couldn't be called.");
        return;
    }
    invokes_.push_back(
        {Ref<Component>(&owner), std::string(method), time_.time + delay, repeatRate, false});
}

void Engine::CancelInvokes(const Component& owner, std::string_view method, bool allMethods) {
    for (PendingInvoke& pending : invokes_) {
        if (pending.owner.get() == &owner && (allMethods || pending.method == method)) {
            // Marked, not erased, because a delayed call may cancel others while RunInvokes walks
            // the vector by index.
            pending.cancelled = true;
        }
    }
}

bool Engine::HasInvoke(const Component& owner, std::string_view method, bool anyMethod) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& pending) {
        return !pending.cancelled && pending.owner.get() == &owner &&
               (anyMethod || pending.method == method);
    });
}

void Engine::RunInvokes() {
    // Calls added by a call in this loop lie beyond the count and wait for the next frame, even
    // with a delay of 0.
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled || invokes_[i].due > time_.time + kTimeTolerance) {
            continue;
        }
        Component* owner = invokes_[i].owner.get();
        if (owner == nullptr) {
            invokes_[i].cancelled = true;
            continue;
        }
        const MethodInfo* method = owner->typeInfo().FindMethod(invokes_[i].method);
        // The entry is updated before the call, which may grow invokes_ and move it. A one-time
        // call is thus no longer reported by HasInvoke while it runs, and a repeating call can
        // cancel itself.
        if (invokes_[i].repeatRate > 0) {
            // Counts on from the due time, not the current time, so repeats do not drift. With a
            // rate of 0.1 and a due time of 1.0, a frame at 1.35 makes one call and sets 1.1;
            // later frames catch up, one call each.
            invokes_[i].due += invokes_[i].repeatRate;
        } else {
            invokes_[i].cancelled = true;
        }
        if (method != nullptr) {
            owner->Call(*method, {});
        }
    }
    std::erase_if(invokes_, [](const PendingInvoke& p) { return p.cancelled || !p.owner; });
}

// ---- scenes ----

void Engine::RegisterScene(std::string name, std::function<void()> builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return sceneBuilders_.find(name) != sceneBuilders_.end();
}

void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered");
        return;
    }
    if (inFrame_) {
        // Replacing the scene now would destroy objects whose code may be running. A later request
        // in the same frame overwrites this one.
        pendingLoad_ = std::string(name);
    } else {
        BuildScene(std::string(name));
    }
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName_ = std::string(name);
    operation->requestFrame_ = time_.frameCount;
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered");
        // An unknown name gives an operation that is already complete, with no scene change.
        operation->Complete();
        return operation;
    }
    asyncLoads_.push_back(operation);
    return operation;
}

void Engine::RunSceneLoads(bool activationPoint) {
    if (!activationPoint) {
        // Just the front operation advances, and not in the frame of its request. Requested in
        // frame 5, it reaches 0.9 at the start of frame 6 and can activate at that frame's end.
        // One held back by allowSceneActivation_ holds up those behind it.
        if (!asyncLoads_.empty() && time_.frameCount > asyncLoads_.front()->requestFrame_) {
            asyncLoads_.front()->progress_ = std::max(asyncLoads_.front()->progress_, 0.9f);
        }
        return;
    }
    if (!pendingLoad_.empty()) {
        std::string name;
        // Emptied before building, so a LoadScene made by the builder or by a destroy hook is kept
        // for the next frame.
        name.swap(pendingLoad_);
        BuildScene(name);
    }
    if (!asyncLoads_.empty()) {
        const std::shared_ptr<AsyncOperation> operation = asyncLoads_.front();
        if (operation->progress_ >= 0.9f && operation->allowSceneActivation_) {
            // Removed before the build, which may queue further loads. It completes after the
            // build, so whoever sees it complete finds the new scene in place.
            asyncLoads_.erase(asyncLoads_.begin());
            BuildScene(operation->sceneName_);
            operation->Complete();
        }
    }
}

void Engine::BuildScene(const std::string& name) {
    std::unique_ptr<Scene> previous = std::move(activeScene_);
    // The new scene is installed before the old objects are destroyed, so activeScene() is valid
    // in their hooks and already gives the new scene.
    activeScene_ = std::make_unique<Scene>(name);
    while (!previous->roots_.empty()) {
        previous->roots_.back()->DestroyNow();
    }
    previous.reset();
    const auto builder = sceneBuilders_.find(name);
    if (builder != sceneBuilders_.end()) {
        // A copy, so the builder can register its own scene name again while it runs. If it
        // throws, the error is logged and what it built so far stays.
        const std::function<void()> build = builder->second;
        Guarded(build, "the builder of scene " + name);
    }
}

void Engine::KeepAcrossLoads(GameObject& root) {
    // Does nothing for an object already kept or destroyed. Moving the root to the kept scene is
    // what saves it, since BuildScene empties just the previous active scene.
    if (root.scene_ != keptScene_.get() && !root.destroyed_) {
        root.Reparent(nullptr, keptScene_.get());
    }
}

}  // namespace engine
