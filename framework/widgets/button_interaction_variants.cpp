/*
 * Two sets of press and release hooks that start short tweens, the release undoing what the press
 * did. The base class applies its own colour or scale feedback before calling them, so both
 * effects add up unless interactionType is None.
 */
#include "framework/widgets/button_interaction_variants.h"

#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"

namespace {

// Shared by all the tweens here, so the two fades and the recolouring of one press end together.
constexpr float kDuration = 0.1f;

}  // namespace

void ButtonInteractionTest::CustomInteraction_OnPointerDown() {
    engine::TweenFade(m_pressImage.get(), 1, kDuration);
    engine::TweenFade(m_normalImage.get(), 0, kDuration);
    engine::TweenColor(m_changeText.get(), m_pressColor, kDuration);
}

void ButtonInteractionTest::CustomInteraction_OnPointerUp() {
    engine::TweenFade(m_normalImage.get(), 1, kDuration);
    engine::TweenFade(m_pressImage.get(), 0, kDuration);
    engine::TweenColor(m_changeText.get(), m_normalColor, kDuration);
}

void ButtonInteractionTest::Describe(engine::TypeBuilder& type) {
    ButtonInteraction::Describe(type);
    type.Field("m_pressImage", &ButtonInteractionTest::m_pressImage)
        .Field("m_normalImage", &ButtonInteractionTest::m_normalImage)
        .Field("m_changeText", &ButtonInteractionTest::m_changeText)
        .Field("m_pressColor", &ButtonInteractionTest::m_pressColor)
        .Field("m_normalColor", &ButtonInteractionTest::m_normalColor);
}

void ButtonInteractionTest1::CustomInteraction_OnPointerDown() {
    // Checked because the text's transform is needed to build the tween.
    if (engine::Text* text = m_changeText.get()) {
        engine::TweenScale(text->transform(), 0.95f, kDuration);
    }
}

void ButtonInteractionTest1::CustomInteraction_OnPointerUp() {
    if (engine::Text* text = m_changeText.get()) {
        // Returns to a fixed scale of 1, not to a recorded one, so the text is expected to rest at
        // 1.
        engine::TweenScale(text->transform(), 1.0f, kDuration);
    }
}

void ButtonInteractionTest1::Describe(engine::TypeBuilder& type) {
    ButtonInteraction::Describe(type);
    type.Field("m_changeText", &ButtonInteractionTest1::m_changeText);
}
