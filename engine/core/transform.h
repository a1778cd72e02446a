#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/replace.h"

namespace engine {

// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy
// operations. World values are computed from the parent chain when read.
class Transform : public Component {
public:
    Transform() = default;

    virtual Vector3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 position) { Assign(localPosition_, position); }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) { Assign(localRotation_, rotation); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { Assign(localScale_, scale); }

    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The product of the local scales up the chain (rotation ignored).
    Vector3 lossyScale() const;

    // Kept until a transform or the hierarchy changes anywhere.
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    void Translate(Vector3 delta) { SetLocalPosition(localPosition() + delta); }

    // Whether this is a RectTransform (read every frame, so a flag rather than a type check).
    bool isRectTransform() const { return isRect_; }

    // Hierarchy.
    Transform* parent() const;
    Transform* root() const;
    // Moves the object under `parent` (null: the root of its scene), as the last child. With
    // worldPositionStays the world position, rotation and scale are kept, else the local ones.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by relative path ("Panel/Button"), inactive ones included; null if none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    void DetachChildren();

    static void Describe(TypeBuilder& type);

    // Moves on with every change of any transform's local values, of the hierarchy, or of a field
    // visited by name: what was worked out from transforms at one count holds while it stays.
    static std::uint64_t changeCount();

protected:
    bool receivesFrameCalls() const override { return false; }
    friend class GameObject;

    // Sets a local value, noting a change when it differs.
    template <class T>
    static void Assign(T& value, const T& to) {
        if (Replace(value, to)) {
            NoteChange();
        }
    }
    static void NoteChange();

    // Takes over another transform's local values (a RectTransform replacing a Transform).
    virtual void CopyLocalValuesFrom(const Transform& other);

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    bool isRect_ = false;

private:
    mutable std::uint64_t worldKeptAt_ = ~std::uint64_t{0};
    mutable Matrix4x4 world_;
};

}  // namespace engine

#include "engine/core/rect_transform.h"
