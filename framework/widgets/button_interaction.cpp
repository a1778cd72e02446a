/*
 * Runs press feedback on two lists of tweens, one for colours and one for scale. Each pointer
 * event that acts on a mode kills that mode's tweens before it starts others or writes values, so
 * that an old tween does not overwrite the new state. The colours in m_originalColor are both the
 * base of the tint and what a release writes back. Press and release end by calling their
 * CustomInteraction hook, whatever the interactionType, so a subclass can use None and supply all
 * the effects itself.
 */
#include "framework/widgets/button_interaction.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"

namespace {

void KillAll(std::vector<engine::Tween>& tweens) {
    for (engine::Tween& tween : tweens) {
        tween.Kill();
    }
    // The killed handles are dropped, or the list would grow with each press.
    tweens.clear();
}

}  // namespace

void ButtonInteraction::Start() {
    if (root.get() == nullptr) {
        root = gameObject();
    }
    SetOriginalColor();
    // Runs last, so an override finds root already set and the colours recorded.
    CustomInteraction_Init();
}

engine::Transform* ButtonInteraction::rootTransform() const {
    engine::GameObject* object = root.get();
    return object != nullptr ? object->transform() : nullptr;
}

engine::Vector3 ButtonInteraction::ScaledRest(float factor, float depth) const {
    return {originalScale.x * factor, originalScale.y * factor, depth};
}

void ButtonInteraction::RecordColor(engine::Image* image) {
    if (image == nullptr) {
        return;
    }
    // Entries are matched by image identity, so an image listed twice in images keeps one entry
    // and gets one tint tween.
    auto known = std::find_if(m_originalColor.begin(), m_originalColor.end(),
                              [image](const auto& entry) { return entry.first.get() == image; });
    if (known != m_originalColor.end()) {
        known->second = image->color();
    } else {
        m_originalColor.emplace_back(image, image->color());
    }
}

void ButtonInteraction::SetOriginalColor() {
    if (interactionType != ButtonInteractionType::Color) {
        return;
    }
    // Starting afresh drops images that have left root or the list since the last recording.
    m_originalColor.clear();
    if (isAllImage) {
        if (engine::GameObject* object = root.get()) {
            for (engine::Image* image : object->GetComponentsInChildren<engine::Image>()) {
                RecordColor(image);
            }
        }
    } else {
        for (const auto& image : images) {
            RecordColor(image.get());
        }
    }
}

void ButtonInteraction::KillColorTweens() {
    KillAll(doColorTweeners);
}

void ButtonInteraction::KillScaleTweens() {
    KillAll(doScaleTweeners);
}

void ButtonInteraction::OnPointerDown(engine::PointerEventData&) {
    switch (interactionType) {
        case ButtonInteractionType::Color: {
            const bool tinting = std::any_of(doColorTweeners.begin(), doColorTweeners.end(),
                                             [](const engine::Tween& t) { return t.IsAlive(); });
            // While a tint is running the images show a colour between the original and the
            // pressed one. Recording that would make it the new original, and a release would no
            // longer bring back the real colour.
            if (!tinting) {
                SetOriginalColor();
            }
            KillColorTweens();
            for (const auto& [image, colour] : m_originalColor) {
                if (image.get() == nullptr) {
                    continue;
                }
                // The target is computed from the recorded colour, not the one on screen, so quick
                // repeated presses do not darken the image further each time.
                doColorTweeners.push_back(
                    engine::TweenColor(image.get(), colour * pressedColor, pressedColorDuration)
                        .SetUpdate(true));
            }
            break;
        }
        case ButtonInteractionType::Animation: {
            engine::Transform* target = rootTransform();
            // Has to happen before the shrink starts. Once x is positive later presses skip this,
            // so a press in the middle of an animation does not take a shrunken scale for the rest
            // scale.
            if (originalScale.x <= 0 && target != nullptr) {
                originalScale = target->localScale().xy();
            }
            KillScaleTweens();
            // With originalScale (1, 1) and pressedEndScale 0.9 the target scale is (0.9, 0.9, 1).
            doScaleTweeners.push_back(
                engine::TweenScale(target, ScaledRest(pressedEndScale, 1), pressedColorDuration)
                    .SetUpdate(true));
            break;
        }
        case ButtonInteractionType::None:
            break;
    }
    CustomInteraction_OnPointerDown();
}

void ButtonInteraction::OnPointerUp(engine::PointerEventData&) {
    switch (interactionType) {
        case ButtonInteractionType::Color:
            // The tint is stopped first, as it would otherwise go on writing over the restored
            // colours. Colours return at once, while the scale below is animated back.
            KillColorTweens();
            for (const auto& [image, colour] : m_originalColor) {
                if (engine::Image* live = image.get()) {
                    live->SetColor(colour);
                }
            }
            break;
        case ButtonInteractionType::Animation:
            KillScaleTweens();
            doScaleTweeners.push_back(
                engine::TweenScale(rootTransform(), ScaledRest(1), pressedColorDuration)
                    .SetUpdate(true));
            break;
        case ButtonInteractionType::None:
            break;
    }
    CustomInteraction_OnPointerUp();
}

// Leaving the button snaps the scale back without an animation and calls no hook. In Color mode
// the tint stays until the release.
void ButtonInteraction::OnPointerExit(engine::PointerEventData&) {
    if (interactionType != ButtonInteractionType::Animation) {
        return;
    }
    KillScaleTweens();
    if (engine::Transform* target = rootTransform()) {
        target->SetLocalScale(ScaledRest(1));
    }
}

void ButtonInteraction::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("interactionType", &ButtonInteraction::interactionType)
        .Field("root", &ButtonInteraction::root)
        .Field("pressedColor", &ButtonInteraction::pressedColor)
        .Field("pressedColorDuration", &ButtonInteraction::pressedColorDuration)
        .Field("pressedEndScale", &ButtonInteraction::pressedEndScale)
        .Field("isAllImage", &ButtonInteraction::isAllImage)
        .Field("images", &ButtonInteraction::images)
        .Field("originalScale", &ButtonInteraction::originalScale);
}
