/*
 * Opens and closes the popup through UIMgr and brings one yes or no back to the caller. Show hands
 * the callback to the new instance's Setup, which wires both buttons to Close; Close passes the
 * answer on and then lets the popup disappear. Hide works on a popup that is already open, either
 * through Close or by removing it without an answer.
 */
#include "shell/notifications/auto_complete_notification.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

void AutoCompleteNotification::Show(CloseCallback closeCallback) {
    UIMgr::S().OpenUINotification(
        UINotificationName::AutoCompleteNotification, [&](engine::GameObject* instance) {
            if (auto* popup = instance->GetComponent<AutoCompleteNotification>()) {
                popup->Setup(std::move(closeCallback));
            }
        });
}

void AutoCompleteNotification::Hide(bool animated) {
    // Without a UI manager no popup can be open, so the call ends before S() is used.
    if (!UIMgr::Exists()) {
        return;
    }
    engine::GameObject* open =
        UIMgr::S().GetOpenedUINotificationByName(UINotificationName::AutoCompleteNotification);
    if (open == nullptr) {
        return;
    }
    if (!animated) {
        CloseNow(UINotificationName::AutoCompleteNotification);
    } else if (auto* popup = open->GetComponent<AutoCompleteNotification>()) {
        popup->Close(false);
    }
}

void AutoCompleteNotification::Setup(CloseCallback closeCallback) {
    m_closeCallback = std::move(closeCallback);
    SendOpen(true);
    if (engine::Button* ok = m_buttonOK.get()) {
        // Earlier listeners go first, so that one click leads to one Close call.
        ok->onClick().RemoveAllListeners();
        ok->onClick().AddListener([this] { Close(true); });
    }
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().RemoveAllListeners();
        close->onClick().AddListener([this] { Close(false); });
    }
}

void AutoCompleteNotification::Close(bool b) {
    if (m_closing) {
        return;
    }
    // Set before the callback runs: a callback that closes the popup again stops at the guard
    // above.
    m_closing = true;
    if (CloseCallback callback = std::exchange(m_closeCallback, nullptr)) {
        callback(b);
    }
    for (engine::Button* button : {m_buttonOK.get(), m_buttonClose.get()}) {
        if (button != nullptr) {
            button->SetInteractable(false);
        }
    }
    Disappear(UINotificationName::AutoCompleteNotification);
}

void AutoCompleteNotification::Describe(engine::TypeBuilder& type) {
    PopupNotification::Describe(type);
    type.Field("m_buttonOK", &AutoCompleteNotification::m_buttonOK)
        .Field("m_buttonClose", &AutoCompleteNotification::m_buttonClose);
}
