/*
 * Offers a share by one of two paths. Show opens the dialog when a reward is due; otherwise it
 * goes straight to the share sheet. Both paths wait on the same event,
 * RyShare::eventMessengerShare, but with different handlers: the dialog's member handler pays
 * coins, while the static one pays nothing. Each handler unsubscribes itself when a result
 * arrives. A successful share marks the day as shared, unless it was a direct share from the win
 * result, and the share button then re-evaluates its visibility.
 */
#include "services/account/messenger_invite.h"

#include <string>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/blocks/s3_config.h"
#include "data/defines/game_defines.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "services/analytics/ta_events.h"
#include "services/appservice/ry_ui.h"
#include "services/share/ry_share.h"
#include "shell/ui/ui_mgr.h"

namespace {

int Reward() {
    return GameDefines::Value(&GameDefines::kMessengerShareReward);
}

// The flag must be set before RefreshIcon, which reads it to hide the button. The button may not
// exist at that moment, so the data is updated either way.
void MarkSharedToday() {
    DataMgr::S().gameInfo().isSharedToday(true);
    if (ButtonFBMessenger* button = ButtonFBMessenger::S()) {
        button->RefreshIcon();
    }
}

void SetButtonsActive(const engine::Ref<engine::Button>& share,
                      const engine::Ref<engine::Button>& close, bool active) {
    for (engine::Button* button : {share.get(), close.get()}) {
        if (button != nullptr) {
            button->gameObject()->SetActive(active);
        }
    }
}

}  // namespace

// ---- invite dialog ----

bool UIFBMessengerInviteDialog::RewardDue(bool bResult) {
    const Player& player = DataMgr::S().player();
    // The tenth win is the first that can pay, while the share button already appears at the
    // sixth. With 6 to 9 wins the button therefore shares directly, without the dialog.
    return DataMgr::S().s3Config().GetShareHasReward() && player.days() > 0 &&
           player.totalWinCount() > 9 && !bResult;
}

// Both statics are refreshed on every call, because the static handler has no dialog to ask and
// reads s_bResult when the result arrives.
void UIFBMessengerInviteDialog::Show(const engine::RectTransform* shareButton, bool bResult) {
    s_hasReward = RewardDue(bResult);
    s_bResult = bResult;
    if (s_hasReward) {
        SFXMgr::S().Basic(BasicSound::OpenDialog);
        UIMgr::S().OpenUIDialog(UIDialogName::FBMessengerInviteDialog);
        return;
    }
    // Subscribed before the sheet opens: a share sheet may answer at once.
    RyShare::eventMessengerShare.Remove(&UIFBMessengerInviteDialog::OnShareDidFinishedStatic);
    // The removal just before keeps a single subscription even if an earlier share never reported
    // a result.
    RyShare::eventMessengerShare.Add(&UIFBMessengerInviteDialog::OnShareDidFinishedStatic);
    ShareToMessenger(shareButton);
}

// The rectangle may be null: OnClickShare passes null when the dialog has no share button.
void UIFBMessengerInviteDialog::ShareToMessenger(const engine::RectTransform* from) {
    RyShare::Share2Messenger(RyUI::ToScreenRect(from));
    TorJni::sIsPausedByApp = true;
}

void UIFBMessengerInviteDialog::OnShareDidFinishedStatic(bool succeed) {
    RyShare::eventMessengerShare.Remove(&UIFBMessengerInviteDialog::OnShareDidFinishedStatic);
    // A share from the win result leaves the day unmarked, so the share button stays available.
    if (succeed && !s_bResult) {
        MarkSharedToday();
    }
}

void UIFBMessengerInviteDialog::Start() {
    if (engine::Button* share = m_shareButton.get()) {
        share->onClick().AddListener(this, &UIFBMessengerInviteDialog::OnClickShare);
    }
    if (engine::Button* close = m_closeButton.get()) {
        close->onClick().AddListener(this, &UIFBMessengerInviteDialog::OnClickClose);
    }
    const std::string reward = std::to_string(Reward());
    if (engine::Text* offer = m_textCon.get()) {
        std::string text = Loc::Get("ShareThisGame");
        // Only the first placeholder is replaced. With a reward of 50, "Get {0} coins" shows a
        // coloured 50 in the middle; a translation without the placeholder is shown unchanged.
        if (const auto at = text.find("{0}"); at != std::string::npos) {
            text.replace(at, 3, "<color=#E98317>" + reward + "</color>");
        }
        offer->SetText(text);
    }
    if (engine::Text* coins = m_textCoins.get()) {
        coins->SetText("+" + reward);
    }
}

void UIFBMessengerInviteDialog::OnClickShare() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // Removing first means that repeated taps leave one subscription, so that one result pays
    // once.
    RyShare::eventMessengerShare.Remove(this, &UIFBMessengerInviteDialog::OnShareDidFinished);
    RyShare::eventMessengerShare.Add(this, &UIFBMessengerInviteDialog::OnShareDidFinished);
    const engine::Button* share = m_shareButton.get();
    ShareToMessenger(share != nullptr ? share->gameObject()->GetComponent<engine::RectTransform>()
                                      : nullptr);
}

void UIFBMessengerInviteDialog::OnShareDidFinished(bool succeed) {
    RyShare::eventMessengerShare.Remove(this, &UIFBMessengerInviteDialog::OnShareDidFinished);
    // After a failed or cancelled share the dialog stays open with its buttons active. The next
    // tap on share subscribes again.
    if (!succeed) {
        return;
    }
    const int reward = Reward();
    const engine::Button* share = m_shareButton.get();
    // Read before Leave, which deactivates the button and closes the dialog. Without a button the
    // coins start from the zero vector.
    const engine::Vector3 start =
        share != nullptr ? share->transform()->position() : engine::Vector3{};
    // From here on the method uses only locals and singletons, since the dialog is already
    // closing. The close callback runs inside this call, before the payment: with 100 coins and a
    // reward of 50 it still sees 100.
    Leave();
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + reward);
    UIMgr::S().AddCoins(reward, start, nullptr, true);
    TAData::Event::coin_earn earned;
    earned.earn = reward;
    earned.gain_type = "share";
    TAData::Event::Send(earned);
    MarkSharedToday();
}

void UIFBMessengerInviteDialog::OnDestroy() {
    // The event is static and outlives the dialog, so a late result would otherwise reach a
    // destroyed object.
    RyShare::eventMessengerShare.Remove(this, &UIFBMessengerInviteDialog::OnShareDidFinished);
    BaseDialog::OnDestroy();
}

void UIFBMessengerInviteDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    Leave();
}

// Shared exit of the close button and the paid share. The buttons go first, so no second tap
// arrives while the dialog closes. The callback is moved to a local and the member cleared, so it
// runs at most once and does not depend on the dialog still existing after the close request.
void UIFBMessengerInviteDialog::Leave() {
    SetButtonsActive(m_shareButton, m_closeButton, false);
    std::function<void()> callback = std::move(closeCallback);
    closeCallback = nullptr;
    UIMgr::S().CloseUIDialog(UIDialogName::FBMessengerInviteDialog);
    if (callback) {
        callback();
    }
}

void UIFBMessengerInviteDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_shareButton", &UIFBMessengerInviteDialog::m_shareButton)
        .Field("m_closeButton", &UIFBMessengerInviteDialog::m_closeButton)
        .Field("m_textCon", &UIFBMessengerInviteDialog::m_textCon)
        .Field("m_textCoins", &UIFBMessengerInviteDialog::m_textCoins);
}

// ---- share button ----

void ButtonFBMessenger::Awake() {
    s_instance = this;
}

void ButtonFBMessenger::Start() {
    m_button = gameObject()->GetComponent<engine::Button>();
    if (engine::Button* button = m_button.get()) {
        button->onClick().AddListener(this, &ButtonFBMessenger::OnClick);
    }
    RefreshIcon();
}

void ButtonFBMessenger::OnDestroy() {
    // Cleared only if it still points here, so that a newer button which has registered itself in
    // the meantime is kept.
    if (s_instance.get() == this) {
        s_instance = nullptr;
    }
    if (engine::Button* button = m_button.get()) {
        button->onClick().RemoveAllListeners();
    }
}

// Switches the button's own game object, so once hidden it needs an outside call to come back. The
// win condition is first met at the sixth win.
void ButtonFBMessenger::RefreshIcon() {
    DataMgr& data = DataMgr::S();
    gameObject()->SetActive(data.s3Config().GetShareIsOpen() && !data.gameInfo().isSharedToday() &&
                            data.player().totalWinCount() > 5);
}

void ButtonFBMessenger::OnClick() {
    UIFBMessengerInviteDialog::Show(gameObject()->GetComponent<engine::RectTransform>(), false);
}

void ButtonFBMessenger::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}
