/*
 * Drives a component through its life, from Attach through Awake, OnEnable, Start and the updates
 * to OnDisable and OnDestroy. RefreshLive is the centre: it compares the flags with the object's
 * active state, puts the component on or off the engine's live list and runs the matching hook.
 * Hooks and called methods run inside handlers that log exceptions, so one failing component does
 * not stop its caller. Coroutines and delayed calls are handed to the engine with the component as
 * their owner.
 */
#include "engine/core/component.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

enum ApplicationEvent { kPause, kFocus, kQuit };

void LogHookException(const Component& component, const char* hook, const char* message) {
    std::string trace = "in " + component.typeInfo().name + "." + hook + " on '" +
                        component.gameObject()->path() + "'\n" + Log::CaptureStackTrace();
    Log::Exception(message, std::move(trace));
}

// Runs one hook, logging what it throws.
template <class Fn>
void RunHook(const Component& component, const char* hook, Fn&& fn) {
    // What the hook throws ends here, so the steps that follow it in the caller, such as the rest
    // of a destruction, still run.
    try {
        fn();
    } catch (const std::exception& e) {
        LogHookException(component, hook, e.what());
    } catch (...) {
        LogHookException(component, hook, "unknown exception");
    }
}

}  // namespace

Component::~Component() {
    // A component still on the live list must leave it before its memory goes. At shutdown the
    // engine may already be gone, hence the second test.
    if (liveSlot_ >= 0 && Engine::HasCurrent()) {
        Engine::Current().RemoveLive(*this);
    }
}

Transform* Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    // A component goes by its object's name, and SetName renames that object. Before Attach there
    // is no object, so a new name is dropped.
    return gameObject_ ? gameObject_->name() : Object::name();
}

void Component::SetName(std::string name) {
    if (gameObject_) {
        gameObject_->SetName(std::move(name));
    }
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        // Noted here as well as in RefreshLive, which returns early when the live state stays the
        // same, for example on an inactive object.
        GameObject::NoteHierarchyChange();
        RefreshLive();
    }
}

void Component::Attach(GameObject& owner, const TypeInfo& type) {
    gameObject_ = &owner;
    typeInfo_ = &type;
}

void Component::RunAwake() {
    if (awake_ || destroyed_) {
        return;
    }
    // Set before the hook, so a nested call from Awake does not run it twice; it stays set if
    // Awake throws.
    awake_ = true;
    RunHook(*this, "Awake", [this] { Awake(); });
}

void Component::RefreshLive() {
    if (!receivesFrameCalls()) {
        return;
    }
    // Awake has to come first: until awake_ is set, an enabled component on an active object stays
    // off the list and gets no OnEnable.
    const bool shouldLive = enabled_ && awake_ && !destroyed_ && gameObject_->activeInHierarchy();
    if (shouldLive == live_) {
        return;
    }
    // The new state is stored before the hook, so a hook may change it again: SetEnabled(false)
    // inside OnEnable runs OnDisable at once, before OnEnable returns.
    live_ = shouldLive;
    GameObject::NoteHierarchyChange();
    Engine& engine = Engine::Current();
    if (shouldLive) {
        engine.AddLive(*this);
        RunHook(*this, "OnEnable", [this] { OnEnable(); });
    } else {
        engine.RemoveLive(*this);
        RunHook(*this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::RunStart() {
    // A component that is not live keeps started_ false, so a later call can still run Start.
    if (started_ || !live_) {
        return;
    }
    started_ = true;
    RunHook(*this, "Start", [this] { Start(); });
}

// An exception costs the component this one call; nothing here disables it or takes it off the
// live list.
void Component::RunUpdate() {
    try {
        Update();
    } catch (const std::exception& e) {
        LogHookException(*this, "Update", e.what());
    } catch (...) {
        LogHookException(*this, "Update", "unknown exception");
    }
}

void Component::RunLateUpdate() {
    try {
        LateUpdate();
    } catch (const std::exception& e) {
        LogHookException(*this, "LateUpdate", e.what());
    } catch (...) {
        LogHookException(*this, "LateUpdate", "unknown exception");
    }
}

void Component::RunApplicationEvent(int kind, bool value) {
    switch (kind) {
        case kPause:
            RunHook(*this, "OnApplicationPause", [&] { OnApplicationPause(value); });
            break;
        case kFocus:
            RunHook(*this, "OnApplicationFocus", [&] { OnApplicationFocus(value); });
            break;
        // Any kind other than pause and focus is taken as quit, and `value` is then ignored.
        default:
            RunHook(*this, "OnApplicationQuit", [&] { OnApplicationQuit(); });
            break;
    }
}

void Component::RunDestroyHooks() {
    if (destroyed_) {
        return;
    }
    // Set first, because RefreshLive then finds that the component should not live and runs
    // OnDisable, ahead of OnDestroy. It also makes StartCoroutine refuse new routines from those
    // hooks, and a nested destruction return at once.
    destroyed_ = true;
    RefreshLive();
    Engine::Current().StopRoutines(*this);
    RunOnDestroy();
}

void Component::RunOnDestroy() {
    // A component that never woke gets no OnDestroy. The hook has its own flag because this method
    // does not look at destroyed_ and may be called apart from RunDestroyHooks.
    if (awake_ && receivesFrameCalls() && !destroyHookRan_) {
        destroyHookRan_ = true;
        RunHook(*this, "OnDestroy", [this] { OnDestroy(); });
    }
}

void Component::DestroyNow() {
    if (destroyed_) {
        return;
    }
    if (this == static_cast<Component*>(gameObject_->transform())) {
        Log::Error("Can't destroy the Transform of '" + name() + "'; destroy the object instead");
        return;
    }
    // Taken before the hooks run: afterwards this component may no longer exist, so its own fields
    // could not be asked.
    const Ref<GameObject> owner(gameObject_);
    const Ref<Component> alive(this);
    RunDestroyHooks();
    if (owner && alive) {               // a hook may have destroyed the whole object
        owner->RemoveComponent(*this);  // deletes this
    }
}

void Component::Call(const MethodInfo& method, const std::any& argument) {
    try {
        method.call(*this, argument);
    } catch (const std::bad_any_cast&) {
        Log::Error("Method " + typeInfo_->name + "." + method.name + " on '" + gameObject_->path() +
                   "' got an argument of the wrong type");
    } catch (const std::exception& e) {
        LogHookException(*this, method.name.c_str(), e.what());
    } catch (...) {
        LogHookException(*this, method.name.c_str(), "unknown exception");
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Only the object has to be active; a disabled component may still start a coroutine. A
    // refusal returns an empty handle.
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() +
                   "' is inactive");
        return {};
    }
    return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    Engine::Current().StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    Engine::Current().StopRoutines(*this);
}

void Component::Invoke(std::string_view method, float delay) {
    // The final 0 is the repeat rate and stands for a single call, which is why InvokeRepeating
    // turns down rates of 0 and below.
    Engine::Current().AddInvoke(*this, method, delay, 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    if (repeatRate <= 0) {
        Log::Error("InvokeRepeating of " + std::string(method) + " needs a repeat rate above 0");
        return;
    }
    Engine::Current().AddInvoke(*this, method, delay, repeatRate);
}

void Component::CancelInvoke() {
    // The flag, not the empty name, asks for all calls; the overload with a name passes false, so
    // an empty name there does not cancel everything. IsInvoking follows the same pattern.
    Engine::Current().CancelInvokes(*this, {}, true);
}

void Component::CancelInvoke(std::string_view method) {
    Engine::Current().CancelInvokes(*this, method, false);
}

bool Component::IsInvoking() const {
    return Engine::Current().HasInvoke(*this, {}, true);
}

bool Component::IsInvoking(std::string_view method) const {
    return Engine::Current().HasInvoke(*this, method, false);
}

void Component::SendMessage(std::string_view method, const std::any& argument,
                            SendMessageOptions options) const {
    gameObject_->SendMessage(method, argument, options);
}

void Component::BroadcastMessage(std::string_view method, const std::any& argument,
                                 SendMessageOptions options) const {
    gameObject_->BroadcastMessage(method, argument, options);
}

}  // namespace engine
