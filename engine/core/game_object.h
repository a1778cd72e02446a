#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class Scene;
class Transform;

// A scene object: a name, an active flag, a place in a hierarchy and the components it owns.
// Every GameObject has a Transform (or a RectTransform) as its first component. A root object is
// owned by its scene, any other by its parent.
class GameObject final : public Object {
    struct Key {
        explicit Key() = default;
    };

public:
    // A new active object at the root of the active scene, or under `parent` (keeping local
    // values). Returns the object, owned by its scene or parent.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    GameObject(Key, std::string name);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake (first time) and OnEnable on the components of every object that
    // becomes active in the hierarchy, parent before children; deactivation runs OnDisable and
    // stops their routines.
    void SetActive(bool value);

    // Adds a component; for a RectTransform, replaces the plain Transform (keeping its local
    // values) and returns the existing one when there is one.
    template <class T>
    T* AddComponent();
    // The same for a registered type (serialisers); null when it has no factory.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its children depth first; inactive objects only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SendMessage(std::string_view method, const std::any& argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view method, const std::any& argument = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // An active object by name, or by path ("Canvas/Panel/Button"; a leading '/' anchors the
    // first name at a root). Searches the active scene, then the objects kept across loads.
    static GameObject* Find(std::string_view nameOrPath);

    // Children in sibling order (see Transform for the hierarchy operations).
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parent() const { return parent_; }
    // "Root/Child/Grandchild".
    std::string path() const;

    // Grows whenever any object is created, moved, reordered, activated or deactivated, or gains,
    // loses, enables or disables a component: caches built from the hierarchy compare it.
    static std::uint64_t hierarchyVersion();

protected:
    void DestroyNow() override;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;

    static void NoteHierarchyChange();
    void AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type);
    Component* ReplaceTransform(std::unique_ptr<Transform> replacement, const TypeInfo& type);
    void RemoveComponent(Component& component);
    // Moves ownership of this object under `newParent` (null: the root of `targetScene`).
    void Reparent(GameObject* newParent, Scene* targetScene, int siblingIndex = -1);
    std::unique_ptr<GameObject> Detach();
    void RefreshActiveInHierarchy();
    bool DeliverMessage(std::string_view method, const std::any& argument) const;
    void SetSceneRecursive(Scene* scene);
    void CollectSubtree(std::vector<GameObject*>& into);
    template <class T>
    void CollectInChildren(std::vector<T*>& into, bool includeInactive, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
};

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    const TypeInfo& type = RegisterType<T>();
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (T* existing = dynamic_cast<T*>(transform_)) {
            return existing;
        }
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>(), type));
    } else {
        auto component = std::make_unique<T>();
        T* added = component.get();
        AttachComponent(std::move(component), type);
        return added;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (T* match = dynamic_cast<T*>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (T* match = dynamic_cast<T*>(component.get())) {
            found.push_back(match);
        }
    }
    return found;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& into, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    for (const auto& component : components_) {
        if (T* match = dynamic_cast<T*>(component.get())) {
            into.push_back(match);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : children_) {
        child->CollectInChildren(into, includeInactive, firstOnly);
        if (firstOnly && !into.empty()) {
            return;
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object; object = object->parent_) {
        if (includeInactive || object->activeInHierarchy_) {
            if (T* match = object->GetComponent<T>()) {
                return match;
            }
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
bool detail::TypedRefAccess<T>::set(Object* obj) {
    if (obj == nullptr) {
        ref_ = nullptr;
        return true;
    }
    if (T* match = dynamic_cast<T*>(obj)) {
        ref_ = match;
        return true;
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* object = dynamic_cast<GameObject*>(obj)) {
            if (T* component = object->GetComponent<T>()) {
                ref_ = component;
                return true;
            }
        }
    }
    return false;
}

}  // namespace engine

#include "engine/core/transform.h"
