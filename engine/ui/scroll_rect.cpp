/*
 * Moves a content rectangle under a viewport in answer to drags, the wheel and code. Both
 * rectangles are measured in the viewport's local space, and CalculateOffset tells how far the
 * content must move back to cover the view again. The pointer handlers place the content at once,
 * while LateUpdate does the work over time: it springs or glides the content when no drag is on,
 * measures the velocity during one, and reports a changed normalized position. OnDrag does nothing
 * until OnBeginDrag has recorded the starting points and set dragging_.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The critically damped spring that eases a value to its target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below from dividing by zero when the elasticity is 0; the value
    // then reaches its target almost at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has passed the target, seen from the side it started on. The value then
    // stops on the target with no speed left, so it does not swing back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

// How far content pulled `overStretching` past an edge of a view of `viewSize` moves.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    const float magnitude = (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize;
    return overStretching < 0 ? -magnitude : magnitude;
}

}  // namespace

void ScrollRect::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_)
        .Field("movementType", &ScrollRect::movementType_)
        .Field("elasticity", &ScrollRect::elasticity_)
        .Field("inertia", &ScrollRect::inertia_)
        .Field("decelerationRate", &ScrollRect::decelerationRate_)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity_);
}

RectTransform* ScrollRect::viewport() const {
    // The explicit viewport wins. Otherwise the cast yields null when this object's transform is
    // no RectTransform, so callers check the result.
    if (RectTransform* view = viewport_.get()) {
        return view;
    }
    return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = viewport();
    const Rect rect = view != nullptr ? view->rect() : Rect{};
    return {rect.min(), rect.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* content = content_.get();
    const RectTransform* view = viewport();
    if (content == nullptr || view == nullptr) {
        return {};
    }
    // The bounds start inside out, so the first corner sets both ends. Taking all four corners in
    // view space gives the enclosing box when the content is rotated or scaled.
    Bounds bounds{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                  {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector2 local = view->InverseTransformPoint(corner).xy();
        bounds.min = {std::min(bounds.min.x, local.x), std::min(bounds.min.y, local.y)};
        bounds.max = {std::max(bounds.max.x, local.x), std::max(bounds.max.y, local.y)};
    }
    // Content smaller than the view is taken as the view's size, grown about its pivot.
    const Bounds viewBounds = ViewBounds();
    const Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = At(viewBounds.size(), axis) - At(bounds.size(), axis);
        // A content 60 wide in a view of 100 has an excess of 40: with pivot 0 all of it goes to
        // the max side, with pivot 0.5 each side gets 20. Small content therefore has nothing
        // hidden and rests against the view at its pivot.
        if (excess > 0) {
            At(bounds.min, axis) -= excess * At(pivot, axis);
            At(bounds.max, axis) += excess * (1 - At(pivot, axis));
        }
    }
    return bounds;
}

// Gives the correction that closes a gap at the view's edges if the content were first moved by
// delta; zero means no gap. Disabled axes stay zero, and so does everything in unrestricted mode.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) {
        return offset;
    }
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const bool enabled[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            continue;
        }
        const float min = At(content.min, axis) + At(delta, axis);
        const float max = At(content.max, axis) + At(delta, axis);
        // With a view from 0 to 100 and content from 0 to 300, a delta of 20 puts the content's
        // min at 20, so the offset is -20. ContentBounds is at least as large as the view, so a
        // gap opens at one end only and the else branch is enough.
        if (min > At(view.min, axis)) {
            At(offset, axis) = At(view.min, axis) - min;
        } else if (max < At(view.max, axis)) {
            At(offset, axis) = At(view.max, axis) - max;
        }
    }
    return offset;
}

// Drags, the wheel and LateUpdate write through here, which holds a disabled axis at its current
// position.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->anchoredPosition();
    if (!horizontal_) {
        position.x = current.x;
    }
    if (!vertical_) {
        position.y = current.y;
    }
    content->SetAnchoredPosition(position);
}

Vector2 ScrollRect::normalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float range = At(content.size(), axis) - At(view.size(), axis);
        // With nothing to scroll, the division would blow up, so the answer is one end or the
        // other.
        if (range <= 0.0001f) {
            At(result, axis) = At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
        } else {
            // A view from 0 to 100 over content from -50 to 250 has a range of 200 and gives 50 /
            // 200 = 0.25.
            At(result, axis) = (At(view.min, axis) - At(content.min, axis)) / range;
        }
    }
    return result;
}

// The inverse of normalizedPosition: in the same example 0.25 asks for a min of 0 - 0.25 * 200 =
// -50. It writes the anchored position directly, so it also moves an axis that is disabled for
// dragging. The value is not clamped here.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = content_.get();
    if (content == nullptr) {
        return;
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden = At(bounds.size(), axis) - At(view.size(), axis);
    const float wantedMin = At(view.min, axis) - value * hidden;
    const float shift = wantedMin - At(bounds.min, axis);
    // Viewport units to the content's parent units (they are equal unless scaled).
    Vector2 anchored = content->anchoredPosition();
    At(anchored, axis) += shift;
    content->SetAnchoredPosition(anchored);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedAxis(value, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedAxis(value, 1);
}

bool ScrollRect::LocalCursor(Vector2 screen, Vector2& local) const {
    const RectTransform* view = viewport();
    if (view == nullptr) {
        return false;
    }
    // The screen point is used as a world point at depth 0.
    local = view->InverseTransformPoint({screen.x, screen.y, 0}).xy();
    return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!isActiveAndEnabled() || content_.get() == nullptr) {
        return;
    }
    // Grabbing the content stops a glide that is still running.
    velocity_ = {};
    if (!LocalCursor(event.position, pointerStartLocal_)) {
        return;
    }
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging_ || !isActiveAndEnabled() || content_.get() == nullptr) {
        return;
    }
    Vector2 local;
    if (!LocalCursor(event.position, local)) {
        return;
    }
    // The position is worked out from the start of the drag, not from the last event, so the
    // rubber resistance does not pile up from one event to the next.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    // This puts the content exactly at the edge, which is where clamped mode leaves it.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            if (At(offset, axis) != 0) {
                // The offset points back to the view, so subtracting lets the content go past the
                // edge again, but by less. Pulled 20 too far in a view of 100, it ends about 9.9
                // beyond.
                At(position, axis) -= RubberDelta(At(offset, axis), At(view.size(), axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& event) {
    if (!isActiveAndEnabled() || content_.get() == nullptr) {
        return;
    }
    Vector2 delta = event.scrollDelta;
    // Wheel up moves the content down into view from the top.
    delta.y *= -1;
    // When only one axis scrolls, the stronger wheel axis drives it, so a plain vertical wheel
    // also scrolls a horizontal list.
    if (vertical_ && !horizontal_ && std::abs(delta.x) > std::abs(delta.y)) {
        delta.y = delta.x;
    }
    if (horizontal_ && !vertical_ && std::abs(delta.y) > std::abs(delta.x)) {
        delta.x = delta.y;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Other modes may overshoot here; an elastic content is brought back by LateUpdate.
    if (movementType_ == MovementType::Clamped) {
        position += CalculateOffset(position - content_->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.get();
    if (content == nullptr) {
        return;
    }
    // Unscaled time keeps the movement going when the game's time is slowed or paused.
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    // A content at rest inside its edges is not written to, so its position stays free for other
    // code to set.
    if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The axes are handled apart: one may spring back while the other still glides. The
            // spring starts from the glide's velocity, so the content slows smoothly past the
            // edge.
            if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(velocity_, axis);
                At(position, axis) =
                    SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed,
                               elasticity_, dt);
                if (std::abs(speed) < 1) {
                    speed = 0;
                }
                At(velocity_, axis) = speed;
            } else if (inertia_) {
                // The power makes the slowdown independent of the frame rate. At 0.135, 13.5% of
                // the speed is left after one second, and a frame of 0.02 s keeps about 96%.
                At(velocity_, axis) *= std::pow(decelerationRate_, dt);
                // Decay alone would never reach zero, so a speed below one unit per second counts
                // as stopped.
                if (std::abs(At(velocity_, axis)) < 1) {
                    At(velocity_, axis) = 0;
                }
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            position += CalculateOffset(position - content->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0 && hasPrevious_) {
        const Vector2 newVelocity = (content->anchoredPosition() - previousPosition_) / dt;
        // Blending evens out jerky pointer input: a frame of 0.02 s takes 20% of the new speed,
        // and frames of 0.1 s or longer take it whole. The result is what the content glides on
        // with after release.
        velocity_ = Vector2::LerpUnclamped(velocity_, newVelocity, std::min(1.0f, dt * 10));
    }
    // Recorded in frames without a drag too, so the first dragged frame measures just its own
    // movement.
    previousPosition_ = content->anchoredPosition();
    hasPrevious_ = true;
    const Vector2 normalized = normalizedPosition();
    // Comparing the outcome catches changes from any source, including a resized content or view,
    // and raises at most one event per frame.
    if (normalized != previousNormalized_) {
        previousNormalized_ = normalized;
        onValueChanged_.Invoke(normalized);
    }
}

}  // namespace engine
