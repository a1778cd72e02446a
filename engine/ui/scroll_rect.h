/*
 * Declares a scroll view that takes drag and wheel events through the pointer handler interfaces
 * and does its timed movement in LateUpdate. The settings are plain values read when next needed,
 * so the inline setters move nothing themselves. The private helpers share one convention: bounds
 * are in the viewport's local space, and an axis index of 0 means x and 1 means y.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Unrestricted applies no edges at all, Elastic lets the content pass them with resistance, and
// Clamped holds it at them.
enum class MovementType { Unrestricted, Elastic, Clamped };

// Scrolls a content rectangle inside a viewport by dragging (and the mouse wheel). Released, the
// content glides on with its velocity, slowed by decelerationRate per second; past the edges it
// springs back (elastic, taking about `elasticity` seconds) or never goes (clamped).
// normalizedPosition is (0, 0) with the content's bottom-left corner at the viewport's, (1, 1)
// with the top-right ones together.
class ScrollRect final : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // This object's rectangle when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }

    Vector2 velocity() const { return velocity_; }
    // Takes effect in the next LateUpdate without a drag; with inertia off the speed is dropped
    // there, unless an elastic spring uses it.
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // Computed from the current rectangles on each call, so keep the result when both axes are
    // needed.
    Vector2 normalizedPosition() const;
    // Places the content at once and leaves the velocity alone; call StopMovement as well to end a
    // glide.
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    // Raised from LateUpdate, not from within the setters.
    UiEvent<Vector2>& onValueChanged() { return onValueChanged_; }

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

    static void Describe(TypeBuilder& type);

protected:
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 size() const { return max - min; }
    };

    // In the viewport's local space.
    Bounds ViewBounds() const;
    // Never smaller than the view on either axis while both rectangles exist.
    Bounds ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);
    bool LocalCursor(Vector2 screen, Vector2& local) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1;

    // In the content's anchored units per second.
    Vector2 velocity_;
    bool dragging_ = false;
    // The pointer and the content as they were when the drag began; OnDrag adds the pointer's
    // travel to the second.
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    // The content's place at the end of the last LateUpdate, meaningful once hasPrevious_ is set.
    Vector2 previousPosition_;
    bool hasPrevious_ = false;
    Vector2 previousNormalized_;
    UiEvent<Vector2> onValueChanged_;
};

}  // namespace engine
