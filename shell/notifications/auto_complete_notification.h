#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "shell/notifications/popup_notification.h"

// Asks whether to finish a solvable round automatically. The answer (true: finish) comes once,
// when the popup closes through its buttons or the back key.
class AutoCompleteNotification final : public PopupNotification {
public:
    using CloseCallback = std::function<void(bool)>;

    engine::Ref<engine::Button> m_buttonOK;
    engine::Ref<engine::Button> m_buttonClose;

    static void Show(CloseCallback closeCallback);
    // Animated: the open popup closes as declined. Not animated: it goes at once, unanswered.
    static void Hide(bool animated);

    void Close(bool b);
    void OnBackPressed() override { Close(false); }

    static void Describe(engine::TypeBuilder& type);

private:
    void Setup(CloseCallback closeCallback);

    CloseCallback m_closeCallback;
    bool m_closing = false;
};
