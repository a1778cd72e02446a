#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "shell/ui/base_dialog.h"
#include "shell/ui/ui_mgr.h"

// What the auto-complete and game-over popups share: they tell the bus when they open and
// close (true, false), and close with a short shrink of their panel on game time.
class PopupNotification : public BaseDialog {
public:
    static constexpr float kDisappearSeconds = 0.2f;

    // The panel that shrinks when the popup closes.
    engine::Ref<engine::RectTransform> m_rtPanel;

    static void Describe(engine::TypeBuilder& type);

protected:
    // Closes the named notification at once and tells the bus it closed.
    static void CloseNow(UINotificationName name);
    static void SendOpen(bool open);
    // Plays the disappear shrink, then closes the notification after 0.2 s of game time.
    void Disappear(UINotificationName name);
    void OnDestroy() override;

private:
    int m_closeTimer = 0;
};
