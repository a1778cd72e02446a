/*
 * Layers a timed sequence over the base class's feedback. A press or release first cancels the
 * pending timer and kills the kept tweens, then queues delayed tweens that follow one another and
 * posts a timer for the final look. timeId ties these together: it names the one timer that may
 * still fire, and is -1 otherwise.
 */
#include "framework/widgets/button_interaction_custom.h"

#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/timer.h"

namespace {

template <class T>
T* ComponentAt(engine::Transform* parent, const char* path) {
    engine::Transform* child = parent != nullptr ? parent->Find(path) : nullptr;
    return child != nullptr ? child->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

// The base class calls this from Start once root is set, which the animator lookup relies on. The
// images and the text are looked up under this object's own transform, not under root.
void ButtonInteractionCustom::CustomInteraction_Init() {
    m_image_1 = ComponentAt<engine::Image>(transform(), "Image_1");
    m_image_2 = ComponentAt<engine::Image>(transform(), "Image_2");
    m_icon = ComponentAt<engine::Image>(transform(), "Icon(1)");
    m_text = ComponentAt<engine::CanvasGroup>(transform(), "Icon(1)/Text(1)");
    engine::GameObject* object = root.get();
    m_ani = object != nullptr ? object->GetComponent<engine::Animator>() : nullptr;
}

void ButtonInteractionCustom::CancelTimer() {
    if (timeId != -1) {
        if (Vorn::Timer* timer = Vorn::Timer::S()) {
            timer->Cancel(timeId);
        }
        // Reset even when there is no timer service, so a stale id is not kept.
        timeId = -1;
    }
}

void ButtonInteractionCustom::KillAnimations() {
    for (engine::Tween& tween : aniTweeners) {
        tween.Kill();
    }
    aniTweeners.clear();
}

void ButtonInteractionCustom::Keep(engine::Tween tween, float delay) {
    aniTweeners.push_back(tween.SetDelay(delay).SetUpdate(true));
}

void ButtonInteractionCustom::ScaleTo(float factor, float duration, float delay) {
    Keep(engine::TweenScale(rootTransform(), ScaledRest(factor), duration), delay);
}

int ButtonInteractionCustom::PostTimer(float delay, void (ButtonInteractionCustom::*settle)()) {
    Vorn::Timer* timer = Vorn::Timer::S();
    if (timer == nullptr) {
        return -1;
    }
    // The callback holds a reference instead of a bare this, so it can tell when the component has
    // gone before the timer fires.
    engine::Ref<ButtonInteractionCustom> self(this);
    return timer->Post2Scale(
        [self, settle](int) {
            if (ButtonInteractionCustom* live = self.get()) {
                // Cleared before settling, because the timer has fired and its id must not be
                // cancelled later.
                live->timeId = -1;
                (live->*settle)();
            }
        },
        delay);
}

void ButtonInteractionCustom::CustomInteraction_OnPointerDown() {
    // A running animator could write the same properties as the tweens. This class does not switch
    // it on again.
    if (engine::Animator* animator = m_ani.get()) {
        animator->SetEnabled(false);
    }
    CancelTimer();
    KillAnimations();
    // The delays chain the steps: the first ends at 0.0667 s, the second at about 0.083 s and the
    // third at 0.183 s. The overlay fade ends at 0.083 + 0.167 = 0.25 s, the delay of the timer.
    ScaleTo(0.988f, 0.0667f);
    ScaleTo(0.9827f, 0.0167f, 0.0667f);
    ScaleTo(0.96f, 0.1f, 0.083f);
    if (engine::Image* highlight = m_image_1.get()) {
        Keep(engine::TweenFade(highlight, m_highlightValue, 0.0667f));
        Keep(engine::TweenFade(highlight, 0, 0.117f), 0.0667f);
    }
    if (engine::Image* overlay = m_image_2.get()) {
        Keep(engine::TweenFade(overlay, 0.3f, 0.167f), 0.083f);
    }
    timeId = PostTimer(0.25f, &ButtonInteractionCustom::SetPressState);
}

void ButtonInteractionCustom::CustomInteraction_OnPointerUp() {
    CancelTimer();
    KillAnimations();
    ScaleTo(0.969f, 0.0667f);
    ScaleTo(1, 0.15f, 0.0667f);
    if (engine::Image* overlay = m_image_2.get()) {
        Keep(engine::TweenFade(overlay, 0, 0.15f), 0.0667f);
    }
    // The last tweens end at 0.0667 + 0.15 = 0.2167 s, just before this delay runs out.
    timeId = PostTimer(0.22f, &ButtonInteractionCustom::SetOrigionState);
}

void ButtonInteractionCustom::Settle(float scale, float overlayAlpha) {
    engine::Transform* target = rootTransform();
    if (target == nullptr) {
        return;
    }
    target->SetLocalScale(ScaledRest(scale));
    // These fades are not kept in aniTweeners, so KillAnimations does not reach them.
    engine::TweenFade(m_image_1.get(), 0, 0.001f);
    engine::TweenFade(m_image_2.get(), overlayAlpha, 0.001f);
}

void ButtonInteractionCustom::SetPressState() {
    // The same values the press tweens end on; change them together or the look jumps when the
    // timer fires.
    Settle(0.96f, 0.3f);
}

void ButtonInteractionCustom::SetOrigionState() {
    Settle(1, 0);
}

void ButtonInteractionCustom::OnDestroy() {
    CancelTimer();
}

void ButtonInteractionCustom::Describe(engine::TypeBuilder& type) {
    ButtonInteraction::Describe(type);
    type.Field("m_highlightValue", &ButtonInteractionCustom::m_highlightValue);
}
