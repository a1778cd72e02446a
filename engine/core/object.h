#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct ObjectAnchor {
    Object* target = nullptr;
};
}  // namespace detail

// Base of everything the engine hands out by identity: scene objects, components and assets.
// Objects are not copyable; they are owned by their container (a scene owns its root objects,
// a GameObject its components and children) and referred to through Ref<T> elsewhere.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique in the process, never reused.
    int GetInstanceID() const { return instanceId_; }

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // Destroys obj at the end of the current frame (or after `delay` seconds of game time).
    // A null object is ignored. Destroying a GameObject destroys its children and components.
    static void Destroy(Object* obj, float delay = 0);
    // Destroys obj now. Never call it on an object whose code is running further up the stack.
    static void DestroyImmediate(Object* obj);
    // Keeps a root GameObject (or the root of a component's object) across scene loads.
    static void DontDestroyOnLoad(Object* obj);

    // True from Destroy until the object is gone.
    bool destroyPending() const { return destroyPending_; }

    const std::shared_ptr<detail::ObjectAnchor>& anchor() const { return anchor_; }

protected:
    // Performs the destruction; the default only logs that the object cannot be destroyed.
    virtual void DestroyNow();
    // Clears every Ref to this object; called by DestroyNow implementations and the destructor.
    void Unanchor();

private:
    friend class Engine;

    std::shared_ptr<detail::ObjectAnchor> anchor_;
    std::string name_;
    int instanceId_;
    bool destroyPending_ = false;
};

// A weak reference to an Object: reads as null once the object is destroyed.
// Ref<Derived> converts to Ref<Base>; As<T>() casts down, null when the type does not match.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                   // NOLINT: null reference
    Ref(T* obj) : anchor_(obj ? obj->anchor() : nullptr) {}  // NOLINT: from a live object
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : anchor_(other.anchor_) {}  // NOLINT: up-cast

    T* get() const {
        return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }  // NOLINT: reads like the raw pointer

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    // Two refs are equal when they name the same live object or are both null.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const Object*>(get()) == static_cast<const Object*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    std::shared_ptr<detail::ObjectAnchor> anchor_;
};

}  // namespace engine
