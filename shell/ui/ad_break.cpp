/*
 * Drives the advert overlay as a counted global control of the UI manager. A show opens the
 * control, stores the lock time and cancel action, then starts a routine that waits a frame,
 * blocks the button and sets the lock timer; when that timer fires, the game freezes and the
 * button works. Enabling saves the time scale and holds off the back key, and disabling undoes
 * both. The timer id, -1 when there is none, is shared by the routine, the timer callback and the
 * teardown.
 */
#include "shell/ui/ad_break.h"

#include <utility>

#include "data/defines/ui_names.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "framework/timer.h"
#include "services/ads/ad_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kMaskAlpha = 0.75F;
constexpr float kMaskFade = 0.15F;
constexpr float kLoadingFade = 0.01F;
constexpr float kShakeSeconds = 1.5F;
constexpr float kShakeStrength = 0.15F;
constexpr int kShakeVibrato = 6;
constexpr float kShakeRandomness = 90;

// Fades a graphic in from transparent white, then shakes its scale.
void FadeInAndShake(engine::Graphic* graphic) {
    if (graphic == nullptr) {
        return;
    }
    graphic->SetColor({1, 1, 1, 0});
    engine::Transform* transform = graphic->transform();
    // The shake starts in the completion callback, so it begins once the 0.01 second fade has
    // ended.
    engine::TweenFade(graphic, 1, kLoadingFade).SetUpdate(true).OnComplete([transform] {
        engine::TweenShakeScale(transform, kShakeSeconds,
                                {kShakeStrength, kShakeStrength, kShakeStrength}, kShakeVibrato,
                                kShakeRandomness)
            .SetUpdate(true);
    });
}

}  // namespace

ADBreak* ADBreak::Find(engine::GameObject* overlay) {
    return overlay != nullptr ? overlay->GetComponentInChildren<ADBreak>(true) : nullptr;
}

void ADBreak::Show(float lockDuration, std::function<void()> manualCancelCallback) {
    ADBreak* overlay = Find(UIMgr::S().OpenGlobalControl(UIGlobalControlName::ADBreak));
    if (overlay == nullptr) {
        return;
    }
    // Set after the open, whose enable step clears the action.
    overlay->m_lockDuration = lockDuration;
    overlay->m_manualCancelCallback = std::move(manualCancelCallback);
    overlay->ShowDelayOneFrame();
}

void ADBreak::Hide() {
    UIMgr::S().CloseGlobalControl(UIGlobalControlName::ADBreak);
}

void ADBreak::ShowDelayOneFrame() {
    // Drops a routine that still waits for its frame, so a repeated show leaves one routine, which
    // reads the latest lock time.
    StopCoroutine(m_showRoutine);
    m_showRoutine = StartCoroutine(ShowLater());
}

void ADBreak::OnEnable() {
    UIMgr::S().enableExitBack = false;
    // Read before the lock changes the scale. Showing an overlay that is already active does not
    // enable it again, so this stays the game's own scale and not the frozen 0.
    m_oldTimeScale = engine::Time::timeScale();
    ADMgr::S().SetAdIsPresenting(true);
    m_manualCancelCallback = nullptr;
}

void ADBreak::Start() {
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick().AddListener(this, &ADBreak::OnClick);
    }
}

void ADBreak::OnClick() {
    // Taken out and cleared before Hide, so a second tap finds no action, and an action that shows
    // the overlay again does not lose the one it sets.
    std::function<void()> cancel = std::move(m_manualCancelCallback);
    m_manualCancelCallback = nullptr;
    Hide();
    if (cancel) {
        cancel();
    }
}

void ADBreak::SetButtonInteractable(bool interactable) {
    if (auto* button = GetComponent<engine::Button>()) {
        button->SetInteractable(interactable);
    }
}

void ADBreak::CancelLockTimer() {
    if (m_nTimer == -1) {
        return;
    }
    if (Vorn::Timer* timer = Vorn::Timer::S()) {
        timer->Cancel(m_nTimer);
    }
    m_nTimer = -1;
}

engine::Routine ADBreak::ShowLater() {
    co_await engine::NextFrame{};
    // An earlier lock may still be running or may already have set the scale to 0; both are undone
    // before the new lock starts.
    CancelLockTimer();
    engine::Time::SetTimeScale(m_oldTimeScale);
    SetButtonInteractable(false);
    if (Vorn::Timer* timer = Vorn::Timer::S()) {
        engine::Ref<ADBreak> self = this;
        m_nTimer = timer->Post2Really(
            [self](int) {
                ADBreak* overlay = self.get();
                if (overlay == nullptr) {
                    return;
                }
                // The timer has fired, so its id is forgotten and a later cancel does not pass a
                // spent one.
                overlay->m_nTimer = -1;
                engine::Time::SetTimeScale(0);
                overlay->SetButtonInteractable(true);
                SFXMgr::S().Pause();
            },
            m_lockDuration);
    }
    if (engine::Image* mask = m_imageMask.get()) {
        mask->SetColor({0, 0, 0, 0});
        engine::TweenColor(mask, {0, 0, 0, kMaskAlpha}, kMaskFade).SetUpdate(true);
    }
    FadeInAndShake(m_imageLoading.get());
    FadeInAndShake(m_textLoading.get());
}

void ADBreak::OnDisable() {
    UIMgr::S().enableExitBack = true;
    // Cancelled before the scale is restored, so that no late callback freezes the game once the
    // overlay has gone.
    CancelLockTimer();
    engine::Time::SetTimeScale(m_oldTimeScale);
    SFXMgr::S().Resume();
    ADMgr::S().SetAdIsPresenting(false);
}

void ADBreak::OnDestroy() {
    CancelLockTimer();
}

void ADBreak::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_imageMask", &ADBreak::m_imageMask)
        .Field("m_imageLoading", &ADBreak::m_imageLoading)
        .Field("m_textLoading", &ADBreak::m_textLoading)
        .Method("OnClick", &ADBreak::OnClick);
}
