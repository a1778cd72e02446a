/*
 * Declares a selectable control that holds one number and takes pointer presses and drags. Both
 * plain value setters go through the private Set and differ only in the notify flag they pass. The
 * fill and handle rectangles are held as Ref handles, and their getters hand out bare pointers
 * taken from them. A new slider runs left to right over 0 to 1 and takes fractional values.
 */
#pragma once

#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, shown by a fill rectangle and a handle and set by
// pressing or dragging along it.
class Slider final : public Selectable, public IDragHandler {
public:
    float minValue() const { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection direction);
    float value() const { return value_; }
    // Shares Set with SetValueWithoutNotify, so a change to how a value is stored belongs there
    // and reaches both.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at the minimum, 1 at the maximum.
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    RectTransform* fillRect() const { return fillRect_.get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetHandleRect(RectTransform* rect);
    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    static void Describe(TypeBuilder& type);

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);
    int axis() const;
    bool reversed() const;

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    // Starts at the lower default limit, so the three defaults agree before any setter has run.
    float value_ = 0;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    UiEvent<float> onValueChanged_;
};

}  // namespace engine
