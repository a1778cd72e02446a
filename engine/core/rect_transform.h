#pragma once

#include <array>

#include "engine/core/transform.h"

namespace engine {

enum class RectAxis { Horizontal, Vertical };

// A transform for UI: a rectangle placed by anchors in the parent's rectangle.
//
// The anchors (anchorMin, anchorMax, fractions of the parent rectangle) span an area; the
// rectangle's size is that area's size plus sizeDelta, and its pivot (fractions of its own size)
// sits at anchoredPosition from the reference point (the anchor area point at the pivot's
// fractions). Without a RectTransform parent the anchor area is a point at the parent's origin.
// The local x and y position follow from these; setting them sets anchoredPosition.
class RectTransform final : public Transform {
public:
    RectTransform() { isRect_ = true; }

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value) { Assign(anchorMin_, value); }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value) { Assign(anchorMax_, value); }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value) { Assign(pivot_, value); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 value) { Assign(anchoredPosition_, value); }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value) { Assign(sizeDelta_, value); }

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // In local space, relative to the pivot; kept as the world matrix is.
    Rect rect() const;
    // Sets sizeDelta so that the rectangle has this size along the axis.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // World corners: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    Vector3 localPosition() const override;
    void SetLocalPosition(Vector3 position) override;

    static void Describe(TypeBuilder& type);

protected:
    void CopyLocalValuesFrom(const Transform& other) override;

private:
    // The parent rectangle (empty without a RectTransform parent).
    Rect parentRect() const;
    Vector2 referencePoint() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    float localZ_ = 0;
    mutable std::uint64_t rectKeptAt_ = ~std::uint64_t{0};
    mutable Rect rect_;
};

// The transform as a RectTransform, or null. The class is final, so an exact type check does
// what a dynamic cast would at a fraction of its cost (layout asks this for every parent).
inline const RectTransform* AsRectTransform(const Transform* transform) {
    return transform != nullptr && transform->isRectTransform()
               ? static_cast<const RectTransform*>(transform)
               : nullptr;
}
inline RectTransform* AsRectTransform(Transform* transform) {
    return const_cast<RectTransform*>(AsRectTransform(static_cast<const Transform*>(transform)));
}

}  // namespace engine
