#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/canvas.h"
#include "framework/widgets/button_interaction.h"

// A layered press: root squashes in three steps while the highlight "Image_1" flashes and the
// overlay "Image_2" darkens; the release springs back. A game-time timer then sets the exact
// pressed or rest look, whatever the animations have reached.
class ButtonInteractionCustom : public ButtonInteraction {
public:
    float m_highlightValue = 0.35f;

    engine::Image* highlightImage() const { return m_image_1.get(); }
    engine::Image* overlayImage() const { return m_image_2.get(); }
    // The pending timer, -1 when none.
    int pendingTimer() const { return timeId; }

    // The settled looks the timers set.
    void SetPressState();
    void SetOrigionState();

    static void Describe(engine::TypeBuilder& type);

protected:
    void CustomInteraction_Init() override;
    void CustomInteraction_OnPointerDown() override;
    void CustomInteraction_OnPointerUp() override;
    void OnDestroy() override;

private:
    void CancelTimer();
    void KillAnimations();
    // A real-time tween kept in aniTweeners.
    void Keep(engine::Tween tween, float delay = 0);
    void ScaleTo(float factor, float duration, float delay = 0);
    int PostTimer(float delay, void (ButtonInteractionCustom::*settle)());
    // Root at originalScale times `scale`, the highlight off and the overlay at `overlayAlpha`.
    void Settle(float scale, float overlayAlpha);

    engine::Ref<engine::Image> m_image_1;
    engine::Ref<engine::Image> m_image_2;
    engine::Ref<engine::Image> m_icon;
    engine::Ref<engine::CanvasGroup> m_text;
    engine::Ref<engine::Animator> m_ani;
    int timeId = -1;
    std::vector<engine::Tween> aniTweeners;
};
