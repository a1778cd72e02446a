#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "framework/game_object_helper.h"
#include "framework/singleton.h"

namespace Vorn {

// A component singleton class may name the slash path of the object that hosts it:
//     static constexpr std::string_view kMonoSingletonPath = "[Tools]/Timer";
template <class T>
concept HasMonoSingletonPath = requires {
    { T::kMonoSingletonPath } -> std::convertible_to<std::string_view>;
};

// The base of component singletons, with the flag that stops their creation once the
// application quits.
class MonoSingleton : public engine::Component {
public:
    static bool isApplicationQuit();
    // Set by the timer when the application quits; Singletons::ResetAll clears it.
    static void isApplicationQuit(bool value);

    // A new or found instance, given its OnSingletonInit call; null after quit.
    template <class T>
    static T* CreateMonoSingleton();

    // Adds a new T to the object at `path` (built if missing), or to a new "Singleton of <T>"
    // object when the path names none.
    template <class T>
    static T* CreateComponentOnGameObject(std::string_view path, bool dontDestroy);

protected:
    MonoSingleton() = default;

    // "Singleton of " and the class name without its namespace.
    static std::string SingletonObjectName(const std::string& typeName);
    static engine::GameObject* CreateSingletonObject(const std::string& typeName, bool dontDestroy);
    // An active component of type T in the loaded scenes.
    template <class T>
    static T* FindInScenes();
};

// A component reached as T::S(): the live instance, else one found in the scenes, else one made
// on the object at T::kMonoSingletonPath, else on a new kept object "Singleton of <T>". Every
// instance obtained so gets one OnSingletonInit call before it is stored, so the hook must not
// read T::S(). After quit no instance is created and S() answers null.
template <class T>
class TMonoSingleton : public MonoSingleton, public ISingleton {
public:
    static T* S() {
        if (T* live = m_Instance.get()) {
            return live;
        }
        std::lock_guard<std::recursive_mutex> guard(s_lock);
        if (T* live = m_Instance.get()) {
            return live;
        }
        T* created = CreateMonoSingleton<T>();
        m_Instance = created;
        if (created != nullptr) {
            Singletons::AddResetHook([] { m_Instance = nullptr; });
        }
        return created;
    }

    // Destroys the host object at once and forgets the instance; the next S() makes a new one.
    virtual void Reset() {
        engine::GameObject* host = gameObject();
        if (m_Instance.get() == this) {
            m_Instance = nullptr;
        }
        engine::Object::DestroyImmediate(host);
    }

private:
    static inline engine::Ref<T> m_Instance;
    static inline std::recursive_mutex s_lock;
};

// ---- templates ----

template <class T>
T* MonoSingleton::FindInScenes() {
    engine::Engine& current = engine::Engine::Current();
    for (engine::Scene* scene : {&current.activeScene(), &current.keptScene()}) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            if (T* found = root->GetComponentInChildren<T>(false)) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
T* MonoSingleton::CreateMonoSingleton() {
    if (isApplicationQuit()) {
        return nullptr;
    }
    T* instance = FindInScenes<T>();
    if (instance == nullptr) {
        if constexpr (HasMonoSingletonPath<T>) {
            instance = CreateComponentOnGameObject<T>(T::kMonoSingletonPath, true);
        } else {
            engine::GameObject* host = CreateSingletonObject(engine::RegisterType<T>().name, true);
            instance = host->AddComponent<T>();
        }
    }
    instance->OnSingletonInit();
    return instance;
}

template <class T>
T* MonoSingleton::CreateComponentOnGameObject(std::string_view path, bool dontDestroy) {
    engine::GameObject* host = GameObjectHelper::FindGameObject(path, true, dontDestroy);
    if (host == nullptr) {
        host = CreateSingletonObject(engine::RegisterType<T>().name, dontDestroy);
    }
    return host->AddComponent<T>();
}

}  // namespace Vorn
