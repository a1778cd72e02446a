#pragma once

#include <utility>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {

// Ties a tween or sequence to a scene object: the object becomes its target
// (TweenManager::KillTarget) and the tween dies silently, without completing and without
// callbacks, once the object is destroyed.
template <class Handle>
Handle& LinkTween(Handle& tween, const Object* object) {
    Ref<const Object> ref(object);
    return tween.SetTarget(object).SetAliveCheck([ref] { return ref.get() != nullptr; });
}

// A getter for a property of `object` that reads T{} once the object is gone.
template <class T, class C, class Get>
auto ObjectGetter(C* object, Get get) {
    return [ref = Ref<C>(object), get = std::move(get)]() -> T {
        C* live = ref.get();
        return live != nullptr ? T(get(*live)) : T{};
    };
}

// A setter for a property of `object` that never writes through a destroyed object.
template <class T, class C, class Set>
auto ObjectSetter(C* object, Set set) {
    return [ref = Ref<C>(object), set = std::move(set)](const T& value) {
        if (C* live = ref.get()) {
            set(*live, value);
        }
    };
}

// A tween of a property of a scene object, e.g. an image's colour:
//   TweenProperty<Color>(image, [](Image& i) { return i.color(); },
//                        [](Image& i, Color c) { i.SetColor(c); }, Color::clear(), 0.3f);
// Linked to the object as LinkTween does; a null object gives a dead handle.
template <class T, class C, class Get, class Set>
Tween TweenProperty(C* object, Get get, Set set, const T& end, float duration) {
    if (object == nullptr) {
        return Tween();
    }
    Tween tween = Tween::To(ObjectGetter<T>(object, std::move(get)),
                            ObjectSetter<T>(object, std::move(set)), end, duration);
    return LinkTween(tween, object);
}

}  // namespace engine
