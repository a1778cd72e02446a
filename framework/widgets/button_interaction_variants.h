#pragma once

#include "engine/ui/text.h"
#include "framework/widgets/button_interaction.h"

// Swaps a pressed and a normal image and recolours a text while held (game time).
class ButtonInteractionTest : public ButtonInteraction {
public:
    engine::Ref<engine::Image> m_pressImage;
    engine::Ref<engine::Image> m_normalImage;
    engine::Ref<engine::Text> m_changeText;
    engine::Color m_pressColor;
    engine::Color m_normalColor;

    static void Describe(engine::TypeBuilder& type);

protected:
    void CustomInteraction_OnPointerDown() override;
    void CustomInteraction_OnPointerUp() override;
};

// Shrinks a text a little while held (game time).
class ButtonInteractionTest1 : public ButtonInteraction {
public:
    engine::Ref<engine::Text> m_changeText;

    static void Describe(engine::TypeBuilder& type);

protected:
    void CustomInteraction_OnPointerDown() override;
    void CustomInteraction_OnPointerUp() override;
};
