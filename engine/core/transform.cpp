/*
 * Turns local position, rotation and scale into world values and back, and edits the object
 * hierarchy. Parent and child links live in GameObject and Scene, so each walk up or down goes
 * through gameObject(). World setters convert through the parent and then call the local setters,
 * which note a change when a value differs. That moves changeCount(), the shared count against
 * which each transform checks its kept world matrix. Code that writes local fields directly must
 * therefore call NoteChange, or stale matrices stay in use.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// A zero divisor gives 0, so a parent scaled flat on one axis puts no infinity or NaN into the
// child's local scale.
float SafeDivide(float value, float by) {
    return by == 0 ? 0 : value / by;
}

}  // namespace

void Transform::Describe(TypeBuilder& type) {
    type.Field("localPosition", &Transform::localPosition_)
        .Field("localRotation", &Transform::localRotation_)
        .Field("localScale", &Transform::localScale_);
}

namespace {
std::uint64_t g_transformChanges = 0;
}  // namespace

std::uint64_t Transform::changeCount() {
    // Each count only grows, so their sum moves whenever one does.
    return g_transformChanges + GameObject::hierarchyVersion() + FieldVisitCount();
}

void Transform::NoteChange() {
    ++g_transformChanges;
}

void Transform::CopyLocalValuesFrom(const Transform& other) {
    // Read through the virtual getter so that a derived class's own position is taken; rotation
    // and scale have no virtual getter and are copied directly.
    localPosition_ = other.localPosition();
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    NoteChange();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const std::uint64_t now = changeCount();
    // The kept count starts with all bits set, so the first read computes. The recursion also
    // refreshes each ancestor: after a change, reading a leaf three levels deep builds three
    // matrices, and reading its sibling then builds just one.
    if (worldKeptAt_ != now) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition(), localRotation_, localScale_);
        const Transform* up = parent();
        // The parent's matrix stands on the left, so a point goes through the local transform
        // first.
        world_ = up ? up->localToWorldMatrix() * local : local;
        worldKeptAt_ = now;
    }
    return world_;
}

Vector3 Transform::position() const {
    const Transform* up = parent();
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return up ? up->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 position) {
    const Transform* up = parent();
    SetLocalPosition(up ? up->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* up = parent();
    // Solves world = parent * local for local; the inverse must stand on the left because
    // quaternion products depend on order.
    SetLocalRotation(up ? Quaternion::Inverse(up->rotation()) * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
    const Transform* up = parent();
    // Multiplied axis by axis: a parent at (2, 2, 2) and a local scale of (0.5, 1, 3) give (1, 2,
    // 6).
    return up ? Vector3::Scale(up->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return localToWorldMatrix().MultiplyPoint(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return worldToLocalMatrix().MultiplyPoint(world);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    return localToWorldMatrix().MultiplyVector(local);
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    return worldToLocalMatrix().MultiplyVector(world);
}

Transform* Transform::parent() const {
    GameObject* up = gameObject()->parent();
    return up ? up->transform() : nullptr;
}

Transform* Transform::root() const {
    GameObject* object = gameObject();
    while (object->parent() != nullptr) {
        object = object->parent();
    }
    return object->transform();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* object = gameObject();
    GameObject* parentObject = newParent ? newParent->gameObject() : nullptr;
    // Setting the same parent again changes nothing, not even the place among the siblings.
    if (parentObject == object->parent()) {
        return;
    }
    if (object->destroyed_ || (parentObject != nullptr && parentObject->destroyed_)) {
        Log::Warning("'" + object->name() + "' is not moved: an object being destroyed takes part");
        return;
    }
    // IsChildOf is true for the transform itself, so this also refuses to make an object its own
    // parent. A cycle would leave the loops that walk up the parents without an end.
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        Log::Error("Cannot make '" + object->name() + "' a child of its own descendant '" +
                   parentObject->name() + "'");
        return;
    }
    // World values come from the parent chain, so they must be read before Reparent changes it.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const Ref<Transform> alive(this);
    object->Reparent(parentObject, object->scene());
    if (alive && worldPositionStays) {  // activation hooks may have destroyed it
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        // The new local scale is the old world scale divided by the new parent's: 2 under a parent
        // at 4 becomes 0.5.
        const Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x),
                       SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
    }
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        return nullptr;
    }
    return children[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    size_t start = 0;
    // For "Panel/Button" the first pass takes "Panel" and moves start to 6, the second takes
    // "Button" and stops. The first child with a matching name is followed and there is no going
    // back: if it lacks the next part, a later child of the same name is not tried.
    while (current != nullptr && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view part = path.substr(start, end - start);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject()->children()) {
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        }
        current = next;
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    GameObject* object = gameObject();
    // Objects without a parent are ordered among the roots of their scene.
    const auto& siblings = object->parent() ? object->parent()->children_ : object->scene()->roots_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == object) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* object = gameObject();
    auto& siblings = object->parent() ? object->parent()->children_ : object->scene()->roots_;
    const int from = GetSiblingIndex();
    // Indices out of range go to the nearest end: with four siblings, 99 becomes 3.
    // SetAsLastSibling relies on this.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) {
        return;
    }
    // Ownership is taken out first, since erasing a slot that still owned the object would destroy
    // it. After the erase, `to` is the final index: moving A from 0 to 2 in A B C D leaves B C D,
    // then gives B C A D.
    auto self = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
    GameObject::NoteHierarchyChange();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::DetachChildren() {
    while (childCount() > 0) {
        GetChild(childCount() - 1)->SetParent(nullptr, true);
    }
}

}  // namespace engine
