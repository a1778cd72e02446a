/*
 * Keeps the tree of game objects: creation, activation, moves, messages, lookup by path and
 * destruction. Ownership runs downwards through unique_ptrs, from a scene's roots_ or a parent's
 * children_, while parent_, scene_ and transform_ are plain pointers that must be updated along
 * with a move. activeInHierarchy_ is a cached result, recomputed from the parent down when an
 * object's own flag or its parent changes. Component hooks and message receivers may change the
 * tree in the middle of a loop, so the loops that call them walk snapshots of Ref handles or use
 * indexes.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// One counter for every scene. It is a plain integer, so the hierarchy must be changed from one
// thread at a time.
std::uint64_t g_hierarchyVersion = 0;

// Empty segments are dropped: "/Canvas//Button/" gives "Canvas" and "Button", while "" and "/"
// give nothing. The parts are views into `path` and must not outlive its characters.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // After a trailing slash `start` equals the size; find then reports npos, nothing is pushed
    // and the loop breaks.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

// True when the names of `object` and its ancestors end with `parts`.
bool PathEndsWith(const GameObject& object, const std::vector<std::string_view>& parts,
                  bool anchored) {
    const GameObject* current = &object;
    // Walks the parts from the last name upwards. For "Panel/Button" the object itself must be
    // "Button" and its parent "Panel"; running out of ancestors first is a mismatch.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (current == nullptr || current->name() != *part) {
            return false;
        }
        current = current->parent();
    }
    // `current` is now the parent of the object that matched the first part, so null means that
    // object is a root.
    return !anchored || current == nullptr;
}

// Depth first, an object before its children. An inactive object ends the search of its whole
// branch, since nothing below it can be active in the hierarchy.
GameObject* FindActive(GameObject& object, const std::vector<std::string_view>& parts,
                       bool anchored) {
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    if (PathEndsWith(object, parts, anchored)) {
        return &object;
    }
    for (const auto& child : object.children()) {
        if (GameObject* found = FindActive(*child, parts, anchored)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

std::uint64_t GameObject::hierarchyVersion() {
    return g_hierarchyVersion;
}

void GameObject::NoteHierarchyChange() {
    ++g_hierarchyVersion;
}

// Works on a snapshot because a called method may add or remove components, which would invalidate
// an iterator over components_. Components added meanwhile do not get this message, and those
// destroyed meanwhile are skipped. The result tells whether any component had the method.
bool GameObject::DeliverMessage(std::string_view method, const std::any& argument) const {
    std::vector<Ref<Component>> components;
    components.reserve(components_.size());
    for (const auto& component : components_) {
        components.emplace_back(component.get());
    }
    bool received = false;
    for (const Ref<Component>& component : components) {
        if (component) {
            if (const MethodInfo* info = component->typeInfo().FindMethod(method)) {
                received = true;
                component->Call(*info, argument);
            }
        }
    }
    return received;
}

// Sets the active state directly rather than through RefreshActiveInHierarchy, so no Awake or
// enable step runs here for the Transform. The raw pointer stays valid after the push because
// moving a unique_ptr does not move the object.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    auto owned = std::make_unique<GameObject>(Key{}, std::move(name));
    GameObject* object = owned.get();
    auto transform = std::make_unique<Transform>();
    // transform_ points at the component owned by components_.front(); the two must change
    // together.
    object->transform_ = transform.get();
    transform->Attach(*object, RegisterType<Transform>());
    object->components_.push_back(std::move(transform));
    if (parent != nullptr) {
        GameObject* parentObject = parent->gameObject();
        object->parent_ = parentObject;
        object->scene_ = parentObject->scene_;
        object->activeInHierarchy_ = parentObject->activeInHierarchy_;
        parentObject->children_.push_back(std::move(owned));
    } else {
        object->scene_ = &engine.activeScene();
        object->activeInHierarchy_ = true;
        object->scene_->roots_.push_back(std::move(owned));
    }
    NoteHierarchyChange();
    return object;
}

GameObject::GameObject(Key, std::string name) {
    Object::SetName(std::move(name));
}

// Clears children, then components, inside the body, so that their destructors still meet a
// complete GameObject.
GameObject::~GameObject() {
    Unanchor();
    children_.clear();
    components_.clear();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) {
        return;
    }
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

// Returns early when the effective state is unchanged, which also spares the subtree, as children
// depend on this object only through that value. Example: SetActive(true) under an inactive parent
// computes true && false, equal to the cached false, so no hook runs.
void GameObject::RefreshActiveInHierarchy() {
    const bool active = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    if (active == activeInHierarchy_) {
        return;
    }
    // Stored before the hooks run, so that they see the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = active;
    NoteHierarchyChange();
    // Hooks may destroy this object; stop touching it then.
    const Ref<GameObject> alive(this);
    std::vector<Ref<Component>> components;
    components.reserve(components_.size());
    for (const auto& component : components_) {
        components.emplace_back(component.get());
    }
    Engine& engine = Engine::Current();
    for (const Ref<Component>& component : components) {
        // An earlier hook may have destroyed this component or taken it off the object.
        if (!component || component->gameObject_ != this) {
            continue;
        }
        if (active) {
            component->RunAwake();
            // Awake may have destroyed the component, so the handle is tested again.
            if (component) {
                component->RefreshLive();
            }
        } else {
            // Routines stop first: OnDisable may destroy the component.
            engine.StopRoutines(*component);
            component->RefreshLive();
        }
    }
    if (!alive) {
        return;
    }
    std::vector<Ref<GameObject>> children;
    children.reserve(children_.size());
    for (const auto& child : children_) {
        children.emplace_back(child.get());
    }
    for (const Ref<GameObject>& child : children) {
        if (!alive) {
            return;
        }
        // A child that a hook moved elsewhere was already refreshed by Reparent under its new
        // parent.
        if (child && child->parent_ == this) {
            child->RefreshActiveInHierarchy();
        }
    }
}

// On an inactive object Awake waits until RefreshActiveInHierarchy activates it. The handle is
// needed because Awake may remove the component just added.
void GameObject::AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
    Ref<Component> added(component.get());
    components_.push_back(std::move(component));
    added->Attach(*this, type);
    NoteHierarchyChange();
    if (activeInHierarchy_) {
        added->RunAwake();
        if (added) {
            added->RefreshLive();
        }
    }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("Type " + type.name + " cannot be created");
        return nullptr;
    }
    std::unique_ptr<Component> component = type.create();
    // An object has exactly one Transform, in the first slot, so any Transform type replaces it
    // instead of being appended.
    if (auto* transform = dynamic_cast<Transform*>(component.get())) {
        // A plain Transform asked for is the one every object has.
        if (typeid(*transform) == typeid(Transform) || typeid(*transform_) == typeid(*transform)) {
            return transform_;
        }
        // Ownership passes to the unique_ptr<Transform> built on the next line; without the
        // release both would delete the same object.
        component.release();
        return ReplaceTransform(std::unique_ptr<Transform>(transform), type);
    }
    Component* added = component.get();
    AttachComponent(std::move(component), type);
    return added;
}

// The order matters: local values are copied while the old Transform still exists, and transform_
// is redirected before the assignment to the first slot deletes it. Raw pointers to the old
// Transform are invalid afterwards.
Component* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement,
                                        const TypeInfo& type) {
    replacement->CopyLocalValuesFrom(*transform_);
    replacement->Attach(*this, type);
    transform_ = replacement.get();
    components_.front() = std::move(replacement);
    NoteHierarchyChange();
    return transform_;
}

// Erasing the slot destroys the component, without a call to RunOnDestroy here. A component this
// object does not own is ignored and leaves the version unchanged.
void GameObject::RemoveComponent(Component& component) {
    const auto found =
        std::find_if(components_.begin(), components_.end(),
                     [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    if (found != components_.end()) {
        components_.erase(found);
        NoteHierarchyChange();
    }
}

// Relies on the object being in its owner's list. The caller must keep the result, or the object
// dies with it; scene_ still names the old scene until the caller changes it.
std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const auto found =
        std::find_if(siblings.begin(), siblings.end(),
                     [&](const std::unique_ptr<GameObject>& o) { return o.get() == this; });
    // Taken out before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> self = std::move(*found);
    siblings.erase(found);
    parent_ = nullptr;
    NoteHierarchyChange();
    return self;
}

// With a null newParent, targetScene must be set. The index counts siblings after the object has
// left its old place: moving A to 2 in A, B, C detaches it to leave B, C and inserts at the end,
// giving B, C, A. A negative or too large index appends.
void GameObject::Reparent(GameObject* newParent, Scene* targetScene, int siblingIndex) {
    std::unique_ptr<GameObject> self = Detach();
    auto& siblings = newParent ? newParent->children_ : targetScene->roots_;
    const int count = static_cast<int>(siblings.size());
    const int index = siblingIndex < 0 || siblingIndex > count ? count : siblingIndex;
    siblings.insert(siblings.begin() + index, std::move(self));
    parent_ = newParent;
    NoteHierarchyChange();
    // The whole subtree gets its scene before the refresh, so hooks run by a change of active
    // state already see the new one.
    SetSceneRecursive(newParent ? newParent->scene_ : targetScene);
    RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

// Lists parents before children and leaves out branches already marked destroyed, so a nested
// destruction is not handled twice.
void GameObject::CollectSubtree(std::vector<GameObject*>& into) {
    if (destroyed_) {
        return;
    }
    into.push_back(this);
    for (const auto& child : children_) {
        child->CollectSubtree(into);
    }
}

// Runs in passes: mark the subtree, take it out of the tree, disable components and stop routines,
// then run OnDestroy. The objects are freed when `self` goes out of scope, so this object must not
// be used after the call.
void GameObject::DestroyNow() {
    if (destroyed_) {
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    // Marking everything before any hook runs makes a nested DestroyNow on one of these objects
    // return at once, instead of freeing what the loops below still point at.
    for (GameObject* object : subtree) {
        object->destroyed_ = true;
    }
    // Owned here while the hooks run, so that destroying an ancestor from a hook cannot free
    // this subtree under our feet.
    const std::unique_ptr<GameObject> self = Detach();
    Engine& engine = Engine::Current();
    for (GameObject* object : subtree) {
        // An index with a fresh size check survives a hook that appends components. The reference
        // also survives reallocation, because the vector holds pointers.
        for (size_t i = 0; i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            component.destroyed_ = true;
            component.RefreshLive();
            engine.StopRoutines(component);
        }
    }
    // A separate pass, so that OnDestroy starts only after the disabling pass has covered the
    // whole subtree.
    for (GameObject* object : subtree) {
        for (size_t i = 0; i < object->components_.size(); ++i) {
            object->components_[i]->RunOnDestroy();
        }
    }
}

void GameObject::SendMessage(std::string_view method, const std::any& argument,
                             SendMessageOptions options) const {
    // An inactive object delivers nothing and counts as having no receiver. path() can still be
    // read below, because `received` being false means no component method was called.
    const bool received = activeInHierarchy_ && DeliverMessage(method, argument);
    if (!received && options == SendMessageOptions::RequireReceiver) {
        Log::Error("SendMessage " + std::string(method) + " has no receiver on '" + path() + "'");
    }
}

// The targets are fixed before the first delivery, but whether each is alive and active is tested
// when its turn comes, so one receiver can switch off or destroy a later one.
void GameObject::BroadcastMessage(std::string_view method, const std::any& argument,
                                  SendMessageOptions options) const {
    std::vector<GameObject*> subtree;
    const_cast<GameObject*>(this)->CollectSubtree(subtree);
    std::vector<Ref<GameObject>> targets(subtree.begin(), subtree.end());
    const std::string where = path();  // the receivers may destroy this object
    bool received = false;
    for (const Ref<GameObject>& target : targets) {
        if (target && target->activeInHierarchy_) {
            // DeliverMessage stands on the left of ||; on the right it would be skipped once
            // something had received the message.
            received = target->DeliverMessage(method, argument) || received;
        }
    }
    if (!received && options == SendMessageOptions::RequireReceiver) {
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver under '" + where +
                   "'");
    }
}

// Without a leading slash the path need only match the end of an object's chain: "Panel/Button"
// finds Canvas/Panel/Button, but "/Panel/Button" does not. The first match wins when names repeat.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    const bool anchored = nameOrPath.starts_with('/');
    const std::vector<std::string_view> parts = SplitPath(nameOrPath);
    if (parts.empty()) {
        return nullptr;
    }
    Engine& engine = Engine::Current();
    for (Scene* scene : {&engine.activeScene(), &engine.keptScene()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (GameObject* found = FindActive(*root, parts, anchored)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::string GameObject::path() const {
    std::string result = name();
    for (const GameObject* up = parent_; up != nullptr; up = up->parent_) {
        result = up->name() + "/" + result;
    }
    return result;
}

}  // namespace engine
