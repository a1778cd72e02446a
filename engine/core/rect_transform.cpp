/*
 * Works out a UI rectangle from its parent's. Anchors, pivot, anchoredPosition and sizeDelta are
 * stored; position, offsets and corners are derived from them, and the setters for position,
 * offsets and size solve the same formulas backwards. rect() asks a RectTransform parent for its
 * rect(), so a request can climb the hierarchy, and each level keeps its result until changeCount
 * moves.
 */
#include "engine/core/rect_transform.h"

#include "engine/core/game_object.h"

namespace engine {

void RectTransform::Describe(TypeBuilder& type) {
    type.Field("localRotation", &RectTransform::localRotation_)
        .Field("localScale", &RectTransform::localScale_)
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

void RectTransform::CopyLocalValuesFrom(const Transform& other) {
    Transform::CopyLocalValuesFrom(other);
    if (const auto* rect = dynamic_cast<const RectTransform*>(&other)) {
        anchorMin_ = rect->anchorMin_;
        anchorMax_ = rect->anchorMax_;
        pivot_ = rect->pivot_;
        anchoredPosition_ = rect->anchoredPosition_;
        sizeDelta_ = rect->sizeDelta_;
        localZ_ = rect->localZ_;
    } else {
        // A plain Transform has no anchors or size, so this object's own stay and just the
        // position is taken over.
        anchoredPosition_ = other.localPosition().xy();
        localZ_ = other.localPosition().z;
    }
    // The writes above bypass Assign, so the change is noted once here.
    NoteChange();
}

Rect RectTransform::parentRect() const {
    const auto* up = AsRectTransform(parent());
    return up ? up->rect() : Rect{};
}

Vector2 RectTransform::referencePoint() const {
    const Rect area = parentRect();
    // Blends the anchors by the pivot: anchors 0 and 1 with pivot 0.25 give 0.25, which in a
    // parent 200 wide starting at x = -50 lands at 0.
    const Vector2 at = {anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                        anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {area.x + area.width * at.x, area.y + area.height * at.y};
}

Vector3 RectTransform::localPosition() const {
    const Vector2 xy = referencePoint() + anchoredPosition_;
    return {xy.x, xy.y, localZ_};
}

void RectTransform::SetLocalPosition(Vector3 position) {
    Assign(anchoredPosition_, position.xy() - referencePoint());
    Assign(localZ_, position.z);
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Taken before either field changes, since offsetMin() reads both. With pivot 0.5, sizeDelta
    // 100 and position 0, moving the minimum from -50 to -30 gives change 20, sizeDelta 80 and
    // position 10, and the maximum stays at 50.
    const Vector2 change = value - offsetMin();
    Assign(sizeDelta_, sizeDelta_ - change);
    Assign(anchoredPosition_, anchoredPosition_ + Vector2::Scale(change, Vector2::one() - pivot_));
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - offsetMax();
    Assign(sizeDelta_, sizeDelta_ + change);
    Assign(anchoredPosition_, anchoredPosition_ + Vector2::Scale(change, pivot_));
}

Rect RectTransform::rect() const {
    const std::uint64_t now = changeCount();
    if (rectKeptAt_ != now) {
        const Vector2 parentSize = parentRect().size();
        const Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
        // The pivot is the local origin: size 200 by 100 with pivot 0.5 gives x -100 and y -50.
        rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
        rectKeptAt_ = now;
    }
    return rect_;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const Vector2 parentSize = parentRect().size();
    Vector2 sizeDelta = sizeDelta_;
    if (axis == RectAxis::Horizontal) {
        // The size formula of rect() solved for sizeDelta: a parent 400 wide with anchors 0 and 1
        // needs -100 for a width of 300.
        sizeDelta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    Assign(sizeDelta_, sizeDelta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin()}, Vector3{r.xMin(), r.yMax()}, Vector3{r.xMax(), r.yMax()},
            Vector3{r.xMax(), r.yMin()}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Matrix4x4 toWorld = localToWorldMatrix();
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners) {
        corner = toWorld.MultiplyPoint(corner);
    }
    return corners;
}

}  // namespace engine
