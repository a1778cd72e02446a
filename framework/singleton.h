#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Vorn {

// Implemented by every singleton: called once on a newly obtained instance.
class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void OnSingletonInit() {}
};

// Keeps the reset hooks of every singleton created so far, so that a test (or the test host)
// can start from fresh singletons: ResetAll() destroys the plain singletons in reverse order of
// creation, forgets the component singletons (their objects belong to the scenes, which the
// test host wipes) and clears the application-quit flag.
class Singletons {
public:
    // For the test host and tests only; the game never calls it.
    static void ResetAll();

    // Called by the bases when an instance is stored; the hook runs at most once.
    static void AddResetHook(std::function<void()> hook);
};

// A plain object created on first use of T::S(): default-constructed, stored, then given one
// OnSingletonInit() call, all under a per-type re-entrant lock. A hook that reads T::S() gets
// the same instance. If the hook throws, the instance stays stored and the hook is not re-run.
template <class T>
class TSingleton : public ISingleton {
public:
    static T& S() {
        if (T* instance = s_instance.load(std::memory_order_acquire)) {
            return *instance;
        }
        std::lock_guard<std::recursive_mutex> guard(s_lock);
        if (T* instance = s_instance.load(std::memory_order_relaxed)) {
            return *instance;
        }
        s_owner = std::make_unique<T>();
        T* created = s_owner.get();
        s_instance.store(created, std::memory_order_release);
        Singletons::AddResetHook(&TSingleton::Destroy);
        created->OnSingletonInit();
        return *created;
    }

    // Whether the instance exists, without creating it.
    static bool Exists() { return s_instance.load(std::memory_order_acquire) != nullptr; }

    TSingleton(const TSingleton&) = delete;
    TSingleton& operator=(const TSingleton&) = delete;

protected:
    TSingleton() = default;

private:
    static void Destroy() {
        std::lock_guard<std::recursive_mutex> guard(s_lock);
        s_instance.store(nullptr, std::memory_order_release);
        s_owner.reset();
    }

    static inline std::recursive_mutex s_lock;
    static inline std::unique_ptr<T> s_owner;
    static inline std::atomic<T*> s_instance{nullptr};
};

}  // namespace Vorn
