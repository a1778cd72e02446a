#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace engine {

// A deep copy of `original` and its children, under `parent` (keeping local values) or at the
// root of the active scene, named "<name>(Clone)". Components are copied through their
// described fields (see type_info.h); other members start at their defaults. References to
// objects and components inside the copied tree point into the copy, others stay as they are.
// The copy is built inactive and activated when complete, so Awake sees the copied fields.
// Returns null (with an error logged) when a component cannot be copied.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

// The same for the object that holds `component`; returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    const GameObject& original = *component.gameObject();
    size_t index = 0;
    while (original.components()[index].get() != &component) {
        ++index;
    }
    GameObject* copy = Instantiate(original, parent);
    return copy ? static_cast<T*>(copy->components()[index].get()) : nullptr;
}

}  // namespace engine
