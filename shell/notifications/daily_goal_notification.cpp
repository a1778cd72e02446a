/*
 * Plays the toast as one timed coroutine and makes sure its callback is passed on, whichever way
 * the toast ends. Show opens it and calls Setup, which stores the callback and the delay, listens
 * for dialogs and starts Play. Play and the dialog event both end in Finish; m_closeCallback is
 * emptied by whoever takes it, so a later taker finds nothing to run.
 */
#include "shell/notifications/daily_goal_notification.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "progression/signin/button_daily.h"
#include "shell/ui/ui_mgr.h"

void DailyGoalNotification::Show(std::function<void()> closeCallback, float delay) {
    bool opened = false;
    UIMgr::S().OpenUINotification(
        UINotificationName::DailyGoalNotification, [&](engine::GameObject* instance) {
            if (auto* toast = instance->GetComponent<DailyGoalNotification>()) {
                opened = true;
                toast->Setup(std::move(closeCallback), delay);
            }
        });
    // With no toast to run Setup, the callback is still held here and is run at once, so the
    // caller is not left waiting. Testing opened first matters, because Setup has otherwise moved
    // the callback away.
    if (!opened && closeCallback) {
        closeCallback();
    }
}

void DailyGoalNotification::Setup(std::function<void()> closeCallback, float delay) {
    m_closeCallback = std::move(closeCallback);
    m_delay = delay;
    m_listening = Vorn::EventSystem::S().Register(UIPageMessage::UIDialogDidShow,
                                                  {this, &DailyGoalNotification::OnEvent});
    // The container starts at m_moveY, 600 by default, and Play later slides it to 0.
    if (engine::RectTransform* container = m_rtT.get()) {
        engine::Vector2 at = container->anchoredPosition();
        at.y = m_moveY;
        container->SetAnchoredPosition(at);
    }
    StartCoroutine(Play());
}

// Tweens run beside the routine, so each wait covers the tweens started before it. After the delay
// the steps take 3.3, 0.7 and 0.4 seconds, 4.4 in all.
engine::Routine DailyGoalNotification::Play() {
    co_await engine::WaitForSeconds{m_delay};
    if (engine::RectTransform* container = m_rtT.get()) {
        engine::TweenAnchorPosY(container, 0, kSlideSeconds);
    }
    co_await engine::WaitForSeconds{kSlideSeconds + kHoldSeconds};
    if (engine::RectTransform* background = m_rtBg.get()) {
        engine::TweenScale(background, 0.F, kShrinkSeconds);
    }
    if (engine::RectTransform* badge = m_rtRound.get()) {
        engine::TweenMoveX(badge, 0, kShrinkSeconds);
    }
    co_await engine::WaitForSeconds{kShrinkSeconds + kPauseSeconds};
    ButtonDaily* button = ButtonDaily::S();
    engine::Transform* target = button != nullptr ? button->targetTrans() : nullptr;
    if (engine::RectTransform* badge = m_rtRound.get(); badge != nullptr && target != nullptr) {
        engine::TweenMove(badge, target->position(), kFlySeconds);
        engine::TweenScale(badge, 0.88F, kFlySeconds);
    }
    co_await engine::WaitForSeconds{kFlySeconds};
    // Fetched again, since the button may have gone or been replaced during the flight. Without a
    // button or check mark the callback stays here, and Finish runs it.
    button = ButtonDaily::S();
    if (button != nullptr && button->m_trCheck.get() != nullptr) {
        // The button pulses its check mark and then ends the toast's queue entry.
        button->Animation(kButtonPulseScale, std::exchange(m_closeCallback, nullptr));
    }
    Finish();
}

void DailyGoalNotification::OnEvent(int key, const Vorn::EventParams& /*param*/) {
    if (key == static_cast<int>(UIPageMessage::UIDialogDidShow)) {
        Finish();
    }
}

void DailyGoalNotification::Finish() {
    if (auto callback = std::exchange(m_closeCallback, nullptr)) {
        callback();
    }
    UIMgr::S().CloseUINotification(UINotificationName::DailyGoalNotification);
}

void DailyGoalNotification::OnDestroy() {
    // Unregisters only what Setup registered, and only while the event system still exists.
    if (m_listening && Vorn::EventSystem::Exists()) {
        Vorn::EventSystem::S().UnRegister(UIPageMessage::UIDialogDidShow,
                                          {this, &DailyGoalNotification::OnEvent});
    }
    m_listening = false;
}

void DailyGoalNotification::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_rtT", &DailyGoalNotification::m_rtT)
        .Field("m_rtBg", &DailyGoalNotification::m_rtBg)
        .Field("m_rtRound", &DailyGoalNotification::m_rtRound)
        .Field("m_moveY", &DailyGoalNotification::m_moveY);
}
