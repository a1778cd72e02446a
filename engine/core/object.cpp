/*
 * Gives an object its identity and starts its destruction. The constructor creates the anchor that
 * Refs share, and Unanchor clears its target so those Refs read null. Destroy hands the object to
 * the Engine for later, while DestroyImmediate acts at once.
 */
#include "engine/core/object.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

int NextInstanceId() {
    static int next = 0;
    return ++next;
}

}  // namespace

Object::Object()
    : anchor_(std::make_shared<detail::ObjectAnchor>(detail::ObjectAnchor{this})),
      instanceId_(NextInstanceId()) {}

Object::~Object() {
    Unanchor();
}

void Object::Unanchor() {
    // The anchor itself outlives the object while a Ref still shares it, so only the target is
    // cleared.
    anchor_->target = nullptr;
}

void Object::DestroyNow() {
    Log::Warning("Object '" + name() + "' cannot be destroyed");
}

void Object::Destroy(Object* obj, float delay) {
    if (obj != nullptr) {
        Engine::Current().ScheduleDestroy(*obj, delay);
    }
}

void Object::DestroyImmediate(Object* obj) {
    if (obj != nullptr) {
        obj->DestroyNow();
    }
}

void Object::DontDestroyOnLoad(Object* obj) {
    GameObject* object = dynamic_cast<GameObject*>(obj);
    if (auto* component = dynamic_cast<Component*>(obj)) {
        // A component stands for the object it belongs to.
        object = component->gameObject();
    }
    if (object == nullptr) {
        return;
    }
    if (object->parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of '" +
                     object->name() + "'");
        while (object->parent() != nullptr) {
            object = object->parent();
        }
    }
    Engine::Current().KeepAcrossLoads(*object);
}

}  // namespace engine
