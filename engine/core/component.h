#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;
class Transform;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A behaviour attached to a GameObject, which owns it. Derive from it and override the hooks.
//
// Life cycle (each hook at most once per transition, exceptions are logged and the frame goes on):
// - Awake: when the component is added to an object that is active in the hierarchy, else when
//   the object first becomes active. Runs once.
// - OnEnable: right after Awake, and each time the component becomes enabled while its object is
//   active in the hierarchy (or the object becomes active while the component is enabled).
// - Start: once, before the component's first Update. Components enabled before the frame's
//   Update stage (also those made by another Start) start in it; those enabled during Update or
//   later start in the next frame's Update stage.
// - Update, LateUpdate: every frame while enabled and active, once started.
// - OnDisable: when the component stops being enabled-and-active, and before OnDestroy.
// - OnDestroy: when destroyed, if Awake ran.
// - OnApplicationPause(paused), OnApplicationFocus(focused), OnApplicationQuit: sent to every
//   enabled-and-active component.
//
// Routines (StartCoroutine) stop when the component is destroyed and when its object becomes
// inactive; disabling the component alone does not stop them. Delayed calls (Invoke) go on while
// the component is disabled or inactive and end when it is destroyed.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The object's name (components have no name of their own).
    const std::string& name() const override;
    void SetName(std::string name) override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and the object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines. A routine runs at once up to its first co_await; the handle stops it.
    // Starting one on an inactive object logs an error and returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls of a method registered by name (see type_info.h), in game seconds.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Calls the named method on every component of this object that has it.
    void SendMessage(std::string_view method, const std::any& argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    // The same on this object and every descendant that is active in the hierarchy.
    void BroadcastMessage(std::string_view method, const std::any& argument = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // The description of this component's class (its fields and named methods).
    const TypeInfo& typeInfo() const { return *typeInfo_; }
    // A field of this component is being visited by name, and may be written behind its setter:
    // for components that keep values made from their fields.
    virtual void FieldsVisited() {}

    // Components describe only their own fields and methods; see type_info.h.
    static void Describe(TypeBuilder&) {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // False for components that take no part in the frame (transforms).
    virtual bool receivesFrameCalls() const { return true; }

    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;

    // Called by GameObject and Engine to drive the life cycle.
    void Attach(GameObject& owner, const TypeInfo& type);
    void RunAwake();
    void RefreshLive();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunApplicationEvent(int kind, bool value);
    void RunDestroyHooks();
    void RunOnDestroy();
    void Call(const MethodInfo& method, const std::any& argument);

    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool destroyHookRan_ = false;
    // Position in the engine's list of live components, -1 when not in it.
    int liveSlot_ = -1;
};

}  // namespace engine

#include "engine/core/game_object.h"
