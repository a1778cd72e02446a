#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/type_info.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "shell/ui/base_dialog.h"

// The paid share offer (dialog 24): coins for sharing the game through the system share sheet.
// Without a reward due, Show shares at once.
class UIFBMessengerInviteDialog final : public BaseDialog {
public:
    std::function<void()> closeCallback;
    engine::Ref<engine::Button> m_shareButton;
    engine::Ref<engine::Button> m_closeButton;
    engine::Ref<engine::Text> m_textCon;
    engine::Ref<engine::Text> m_textCoins;

    // `bResult`: from the win result dialog, which never pays.
    static void Show(const engine::RectTransform* shareButton, bool bResult);
    // A reward is due: the remote switch, a second day of play, more than 9 wins, not bResult.
    static bool RewardDue(bool bResult);
    static bool hasReward() { return s_hasReward; }

    // Share results: of a share without the dialog, and of the dialog's own share.
    static void OnShareDidFinishedStatic(bool succeed);
    void OnShareDidFinished(bool succeed);

    void OnClickShare();
    void OnClickClose();
    void OnBackPressed() override { OnClickClose(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Opens the system share sheet over `from`; the result comes to the share handlers.
    static void ShareToMessenger(const engine::RectTransform* from);
    void Leave();

    static inline bool s_hasReward = false;
    static inline bool s_bResult = false;
};

// The share button: shown while sharing is open remotely, not done today and after 5 wins.
class ButtonFBMessenger final : public engine::Component {
public:
    static ButtonFBMessenger* S() { return s_instance.get(); }

    void RefreshIcon();
    void OnClick();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<ButtonFBMessenger> s_instance;
    engine::Ref<engine::Button> m_button;
};
