/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Presses
 * and drags turn the pointer's place into a fraction, which SetNormalizedValue maps onto the
 * range. Set is where a value is clamped, stored, drawn and, if it changed, announced. The drawing
 * and the pointer code share axis() and reversed(), so they agree on the direction.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

void Slider::Describe(TypeBuilder& type) {
    Selectable::Describe(type);
    type.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_);
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    // Clamps the old value to the new range and redraws even if it is unchanged, since its
    // fraction has moved. A value of 5 with the minimum raised to 6 becomes 6 and is announced.
    Set(value_, true);
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float value) const {
    // The bounds may be given in reverse, but std::clamp needs the lower one first.
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    float clamped = std::clamp(value, low, high);
    if (wholeNumbers_) {
        // Halves round away from zero, so 2.5 becomes 3.
        clamped = std::round(clamped);
    }
    return clamped;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start.
    if (minValue_ == maxValue_) {
        return 0;
    }
    // Works for reversed bounds too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    const bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged_.Invoke(value_);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range and draws it, without calling the listeners.
    Set(value_, false);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.get()) {
        Vector2 anchorMin = fill->anchorMin();
        Vector2 anchorMax = fill->anchorMax();
        float& low = a == 0 ? anchorMin.x : anchorMin.y;
        float& high = a == 0 ? anchorMax.x : anchorMax.y;
        // At a fraction of 0.25 a reversed fill spans 0.75 to 1 and grows from the far end;
        // otherwise it spans 0 to 0.25. The anchors of the other axis keep their values.
        if (reversed()) {
            low = 1 - n;
            high = 1;
        } else {
            low = 0;
            high = n;
        }
        fill->SetAnchorMin(anchorMin);
        fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 anchorMin = handle->anchorMin();
        Vector2 anchorMax = handle->anchorMax();
        // Both anchors get the same point, so the handle moves along the axis without being
        // stretched by it.
        const float at = reversed() ? 1 - n : n;
        (a == 0 ? anchorMin.x : anchorMin.y) = at;
        (a == 0 ? anchorMax.x : anchorMax.y) = at;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    RectTransform* area = nullptr;
    // The handle's anchors are fractions of its parent, so measuring in that parent puts the
    // handle under the pointer. The fill's parent and then the slider's own rectangle serve as
    // fallbacks.
    if (RectTransform* handle = handleRect_.get()) {
        area = dynamic_cast<RectTransform*>(handle->parent());
    }
    if (area == nullptr) {
        if (RectTransform* fill = fillRect_.get()) {
            area = dynamic_cast<RectTransform*>(fill->parent());
        }
    }
    if (area == nullptr) {
        area = dynamic_cast<RectTransform*>(transform());
    }
    if (area == nullptr) {
        return;
    }
    const Vector3 local = area->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    const Rect rect = area->rect();
    const int a = axis();
    const float size = a == 0 ? rect.width : rect.height;
    // A rectangle without extent gives no fraction, so the value stays as it is.
    if (size <= 0) {
        return;
    }
    // In an area 200 wide with xMin at -100, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed. The clamp holds the value at an end while the pointer is beyond it.
    float n = ((a == 0 ? local.x - rect.xMin() : local.y - rect.yMin())) / size;
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& event) {
    // The base call records the press and updates the tint; the value then jumps to the pressed
    // point without waiting for a drag.
    Selectable::OnPointerDown(event);
    if (IsInteractable()) {
        SetFromPointer(event.position);
    }
}

void Slider::OnDrag(PointerEventData& event) {
    if (IsInteractable()) {
        SetFromPointer(event.position);
    }
}

}  // namespace engine
