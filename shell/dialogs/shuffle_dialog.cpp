/*
 * Offers one shuffle and runs the caller's action when it is used. Setup picks a single way to get
 * it: the use button if the first shuffle is still free, else the video button, else the coin
 * button. A rewarded video or a coin payment leads to OfferUse, which leaves only the use button.
 * OnCliceUse then closes the dialog and runs the stored action.
 */
#include "shell/dialogs/shuffle_dialog.h"

#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/widgets/ui_parts.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/shop/coin_shop_dialog.h"
#include "shell/ui/ui_mgr.h"

using Vorn::SetShown;

void ShuffleDialog::Show(Action usedCallback) {
    UIMgr::S().OpenUIDialog(UIDialogName::ShuffleDialog, [&](engine::GameObject* instance) {
        if (auto* dialog = instance->GetComponent<ShuffleDialog>()) {
            dialog->Setup(std::move(usedCallback));
        }
    });
}

void ShuffleDialog::Setup(Action usedCallback) {
    m_usedCallback = std::move(usedCallback);
    Vorn::SetOnlyClick(m_buttonVideo.get(), this, &ShuffleDialog::OnClickVideo);
    Vorn::SetOnlyClick(m_buttonCoin.get(), this, &ShuffleDialog::OnClickCoin);
    Vorn::SetOnlyClick(m_buttonClose.get(), this, &ShuffleDialog::OnClickClose);
    Vorn::SetOnlyClick(m_buttonUse.get(), this, &ShuffleDialog::OnCliceUse);
    // The flag is only read here and cleared in OnCliceUse, so opening the dialog without using
    // the shuffle keeps the free one.
    const bool free = DataMgr::S().adInfo().firstOfShuffle();
    SetShown(m_buttonUse.get(), free);
    if (free) {
        SetShown(m_buttonVideo.get(), false);
        SetShown(m_buttonCoin.get(), false);
    } else {
        // Video and coins exclude each other: the price is offered only when no video is available
        // at this moment.
        const bool video = ADMgr::S().AskForAVideo(kVideoPlacement, false);
        SetShown(m_buttonVideo.get(), video);
        SetShown(m_buttonCoin.get(), !video);
    }
    if (engine::Text* price = m_coinNumText.get()) {
        price->SetText(std::to_string(kPirce));
    }
}

// Leaves without running the action. The buttons are disabled first so that further taps during
// closing cannot start a video or a payment.
void ShuffleDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    for (engine::Button* button : {m_buttonCoin.get(), m_buttonVideo.get(), m_buttonClose.get()}) {
        if (button != nullptr) {
            button->SetInteractable(false);
        }
    }
    UIMgr::S().CloseUIDialog(UIDialogName::ShuffleDialog);
}

void ShuffleDialog::OnClickVideo() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // The listener is added only if a video really starts, and m_videoListening records that for
    // OnDestroy. The Ref in the lambda drops a result that arrives after the dialog is gone.
    if (ADMgr::S().ShowVideoAD(kVideoPlacement, true)) {
        m_videoListening = true;
        ADMgr::S().AddRewardVideoListener(
            kVideoPlacement,
            [self = engine::Ref<ShuffleDialog>(this)](bool result, AdKinds::AdType /*type*/) {
                if (ShuffleDialog* dialog = self.get()) {
                    dialog->OnVideoDismiss(result);
                }
            });
    }
}

void ShuffleDialog::OnVideoDismiss(bool result) {
    // An unrewarded video changes nothing, so the player can tap the button again or close.
    if (result) {
        OfferUse();
    }
}

void ShuffleDialog::OnClickCoin() {
    Player& player = DataMgr::S().player();
    // Exactly 100 coins are enough; with 99 the shop opens and nothing is deducted.
    if (player.coins() < kPirce) {
        CoinShopDialog::Show();
        return;
    }
    player.coins(player.coins() - kPirce);
    // The balance is already reduced above; this passes the same amount, negative, to the UI.
    UIMgr::S().AddCoins(-kPirce, {0, 0, 0}, nullptr, true);
    OfferUse();
}

void ShuffleDialog::OfferUse() {
    SetShown(m_buttonCoin.get(), false);
    SetShown(m_buttonClose.get(), false);
    SetShown(m_buttonVideo.get(), false);
    SetShown(m_buttonUse.get(), true);
}

void ShuffleDialog::OnCliceUse() {
    DataMgr::S().adInfo().firstOfShuffle(false);
    SFXMgr::S().Basic(BasicSound::Tap);
    // The action is moved into a local first, so it survives the dialog closing, and it runs only
    // after the close has been requested. The emptied member keeps a second tap from running it
    // again.
    Action used = std::exchange(m_usedCallback, nullptr);
    UIMgr::S().CloseUIDialog(UIDialogName::ShuffleDialog);
    if (used) {
        used();
    }
}

void ShuffleDialog::OnDestroy() {
    if (m_videoListening && ADMgr::Exists()) {
        ADMgr::S().RemoveRewardVideoListener(kVideoPlacement);
    }
}

void ShuffleDialog::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_buttonVideo", &ShuffleDialog::m_buttonVideo)
        .Field("m_buttonCoin", &ShuffleDialog::m_buttonCoin)
        .Field("m_buttonUse", &ShuffleDialog::m_buttonUse)
        .Field("m_buttonClose", &ShuffleDialog::m_buttonClose)
        .Field("m_coinNumText", &ShuffleDialog::m_coinNumText);
}
