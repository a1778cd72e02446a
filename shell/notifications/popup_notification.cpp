/*
 * Closes a popup either at once or after a shrink whose timer ends in that same immediate close,
 * so the bus hears false both ways.
 */
#include "shell/notifications/popup_notification.h"

#include <any>

#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "framework/timer.h"

void PopupNotification::CloseNow(UINotificationName name) {
    UIMgr::S().CloseUINotification(name);
    SendOpen(false);
}

void PopupNotification::SendOpen(bool open) {
    Vorn::EventSystem::S().Send(UICommonMessage::AutoOrFailNotifationOpen, {std::any(open)});
}

void PopupNotification::Disappear(UINotificationName name) {
    // A pending timer id turns a repeated call into a no-op, so the close is not scheduled twice.
    if (m_closeTimer != 0) {
        return;
    }
    if (engine::RectTransform* panel = m_rtPanel.get()) {
        engine::TweenScale(panel, 0.0f, kDisappearSeconds);
    }
    m_closeTimer = Vorn::Timer::S()->Post2Scale(
        [this, name](int) {
            m_closeTimer = 0;
            CloseNow(name);
        },
        kDisappearSeconds);
}

void PopupNotification::OnDestroy() {
    // The timer's callback captures this, so a popup destroyed mid-shrink has to cancel it.
    if (m_closeTimer != 0 && Vorn::Timer::S() != nullptr) {
        Vorn::Timer::S()->Cancel(m_closeTimer);
        m_closeTimer = 0;
    }
}

void PopupNotification::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_rtPanel", &PopupNotification::m_rtPanel);
}
