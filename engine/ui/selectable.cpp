/*
 * Tracks whether the pointer is over a control and held down, and tints the target graphic to
 * match. The pointer handlers record flags and call ApplyState, which derives the state afresh and
 * starts a fade only when it differs from the one last applied. Update makes the same call each
 * frame, which picks up changes that come without a pointer event.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

void Selectable::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("interactable", &Selectable::interactable_)
        .Field("transition", &Selectable::transition_)
        .Field("normalColor", &Selectable::normalColor_)
        .Field("highlightedColor", &Selectable::highlightedColor_)
        .Field("pressedColor", &Selectable::pressedColor_)
        .Field("disabledColor", &Selectable::disabledColor_)
        .Field("colorMultiplier", &Selectable::colorMultiplier_)
        .Field("fadeDuration", &Selectable::fadeDuration_)
        .Field("targetGraphic", &Selectable::targetGraphic_);
}

ColorBlock Selectable::colors() const {
    return {normalColor_,   highlightedColor_, pressedColor_,
            disabledColor_, colorMultiplier_,  fadeDuration_};
}

void Selectable::SetColors(const ColorBlock& colors) {
    normalColor_ = colors.normalColor;
    highlightedColor_ = colors.highlightedColor;
    pressedColor_ = colors.pressedColor;
    disabledColor_ = colors.disabledColor;
    colorMultiplier_ = colors.colorMultiplier;
    fadeDuration_ = colors.fadeDuration;
    // Forgetting the applied state makes the next ApplyState fade to the new colours even though
    // the state is the same.
    applied_ = false;
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    if (isActiveAndEnabled()) {
        ApplyState(false);
    }
}

bool Selectable::IsInteractable() const {
    if (!interactable_) {
        return false;
    }
    const std::uint64_t now = CanvasGroup::changeCount();
    // The groups are asked again only after their change count has moved, which keeps the
    // per-frame call from Update cheap.
    if (groupsAskedAt_ != now) {
        groupsAllow_ = CanvasGroup::AllowsInteraction(*gameObject());
        groupsAskedAt_ = now;
    }
    return groupsAllow_;
}

SelectionState Selectable::currentSelectionState() const {
    // Disabled comes first, so it hides any pointer state.
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    // Held but dragged off, the control looks normal; pointerDown_ stays set, so coming back over
    // it shows it pressed again.
    if (pointerDown_ && pointerInside_) {
        return SelectionState::Pressed;
    }
    return pointerInside_ ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::Awake() {
    // A graphic already assigned is kept; the one on this object is just the fallback.
    if (targetGraphic_.get() == nullptr) {
        targetGraphic_ = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    applied_ = false;
    // Shows the right colour at once instead of fading in from the old one.
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Clears the flags so that the control does not come back highlighted or pressed when enabled
    // again.
    pointerInside_ = false;
    pointerDown_ = false;
    if (Graphic* graphic = targetGraphic_.get();
        graphic != nullptr && transition_ == Transition::ColorTint) {
        graphic->CrossFadeColor(Color::white(), 0, true, true);
    }
}

void Selectable::Update() {
    ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
    const SelectionState state = currentSelectionState();
    // Without this check, the call from Update would restart the fade every frame.
    if (applied_ && state == appliedState_) {
        return;
    }
    applied_ = true;
    appliedState_ = state;
    Graphic* graphic = targetGraphic_.get();
    if (transition_ != Transition::ColorTint || graphic == nullptr) {
        return;
    }
    Color colour = normalColor_;
    switch (state) {
        case SelectionState::Highlighted:
            colour = highlightedColor_;
            break;
        case SelectionState::Pressed:
            colour = pressedColor_;
            break;
        case SelectionState::Disabled:
            colour = disabledColor_;
            break;
        case SelectionState::Normal:
            break;
    }
    const float m = colorMultiplier_;
    // Each channel is capped at 1: with a multiplier of 2, 0.3 becomes 0.6 and 0.6 becomes 1.
    colour = {std::min(1.0f, colour.r * m), std::min(1.0f, colour.g * m),
              std::min(1.0f, colour.b * m), std::min(1.0f, colour.a * m)};
    graphic->CrossFadeColor(colour, instant ? 0 : fadeDuration_, true, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState(false);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    // Real clicks and clicks from code pass the same test, so neither reaches the listeners of a
    // disabled button.
    if (isActiveAndEnabled() && IsInteractable()) {
        onClick_.Invoke();
    }
}

}  // namespace engine
