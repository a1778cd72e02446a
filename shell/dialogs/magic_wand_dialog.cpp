/*
 * Offers the magic wand in one of three ways, free, for a video or for coins, and tells the caller
 * whether it is to be used. Setup decides which buttons are shown; each click handler updates the
 * free flags and the player's pending price, useCoinMagic, and then closes. CloseWithUse reports
 * true and OnClickClose reports false, both through m_closeCallback after the dialog is closed.
 * The price has to be set before CloseWithUse, since the callback may start the wand.
 */
#include "shell/dialogs/magic_wand_dialog.h"

#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "framework/widgets/ui_parts.h"
#include "progression/guides/task_guide.h"
#include "services/ab/ab_test_mgr.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "services/shop/coin_shop_dialog.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr int kOpenProgressId = 12;

using Vorn::SetShown;

}  // namespace

void MagicWandDialog::Show(bool isFailed, CloseCallback closeCallback) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    // The lambda refers to Show's parameters and moves the callback out of one of them, so it is
    // valid only while Show is running.
    UIMgr::S().OpenUIDialog(UIDialogName::MagicWandDialog, [&](engine::GameObject* instance) {
        if (auto* dialog = instance->GetComponent<MagicWandDialog>()) {
            dialog->Setup(isFailed, std::move(closeCallback));
        }
    });
}

void MagicWandDialog::Setup(bool isFailed, CloseCallback closeCallback) {
    m_isFailed = isFailed;
    m_closeCallback = std::move(closeCallback);
    TAData::Event::Send(TAData::Event::game_progress_record(kOpenProgressId));
    Vorn::SetOnlyClick(m_buttonVideo.get(), this, &MagicWandDialog::OnClickVideo);
    Vorn::SetOnlyClick(m_buttonCoin.get(), this, &MagicWandDialog::OnClickCoin);
    Vorn::SetOnlyClick(m_buttonClose.get(), this, &MagicWandDialog::OnClickClose);
    Vorn::SetOnlyClick(m_buttonUse.get(), this, &MagicWandDialog::OnClickUse);
    AdInfo& adInfo = DataMgr::S().adInfo();
    // With the test version on, a single flag decides whether the wand is free. Otherwise there
    // are two, and isFailed picks which one counts, so a free wand can be open in one situation
    // and spent in the other.
    const bool free = ABTestMgr::S().IsVersionOn_14_0_3_B()
                          ? adInfo.firstOfMagic()
                          : (isFailed ? adInfo.firstOfMagicDead() : adInfo.firstOfMagicNormal());
    SetShown(m_buttonUse.get(), free);
    if (free) {
        SetShown(m_buttonVideo.get(), false);
        SetShown(m_buttonCoin.get(), false);
    } else {
        // Sent before availability is known, so it is also recorded when there is no video;
        // reward_button_show follows only if there is one.
        TAData::Event::Send(TAData::Event::ad_should_show(kVideoPlacement, "rewardedvideo"));
        const bool video = ADMgr::S().AskForAVideo(kVideoPlacement, false);
        if (video) {
            TAData::Event::Send(TAData::Event::reward_button_show(kVideoPlacement));
        }
        // The coin button stands in for the video button, so a wand that isn't free shows exactly
        // one of the two offers.
        SetShown(m_buttonVideo.get(), video);
        SetShown(m_buttonCoin.get(), !video);
    }
    if (engine::Text* price = m_coinNumText.get()) {
        price->SetText(std::to_string(kPirce));
    }
    if (engine::Text* title = m_textTitle.get()) {
        title->SetText(Loc::Get(isFailed ? "Magicwand_title" : "Magic Wand"));
    }
    if (const TaskGuide* guide = TaskGuide::S()) {
        guide->CheckAndShowSingleTimeGuide(kGuideTag, 0, false);
    }
}

void MagicWandDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    for (engine::Button* button : {m_buttonCoin.get(), m_buttonVideo.get(), m_buttonClose.get()}) {
        if (button != nullptr) {
            button->SetInteractable(false);
        }
    }
    // The callback moves from the member into the lambda, which therefore needs nothing from this
    // object once CloseUIDialog has been called. It also cannot be reported a second time from the
    // member.
    CloseCallback callback = std::exchange(m_closeCallback, nullptr);
    OnDialogClose([callback = std::move(callback)] {
        UIMgr::S().CloseUIDialog(UIDialogName::MagicWandDialog);
        if (callback) {
            callback(false);
        }
    });
}

void MagicWandDialog::OnClickVideo() {
    SFXMgr::S().Basic(BasicSound::Tap);
    // The listener is added only after the video was accepted, and m_videoListening makes
    // OnDestroy remove it. If the video can't be shown, the offer changes to coins and the dialog
    // stays open.
    if (ADMgr::S().ShowVideoAD(kVideoPlacement, true)) {
        m_videoListening = true;
        ADMgr::S().AddRewardVideoListener(kVideoPlacement, this, &MagicWandDialog::OnVideoDismiss);
        TAData::Event::Send(TAData::Event::reward_ad_click(kVideoPlacement));
        return;
    }
    SetShown(m_buttonVideo.get(), false);
    SetShown(m_buttonCoin.get(), true);
}

void MagicWandDialog::OnVideoDismiss(bool result, AdKinds::AdType /*type*/) {
    // A video without a successful result changes nothing: the dialog stays open and the flags and
    // price are kept.
    if (!result) {
        return;
    }
    ClearFreeFlagsOfPaidUse();
    // Paid by video: no coin price may stay pending for this wand.
    DataMgr::S().player().useCoinMagic = 0;
    CloseWithUse();
}

void MagicWandDialog::OnClickCoin() {
    SFXMgr::S().Basic(BasicSound::Tap);
    Player& player = DataMgr::S().player();
    // Having exactly the price is enough. With fewer coins the shop opens, this dialog stays, and
    // no price is left pending by this click.
    if (player.coins() < kPirce) {
        CoinShopDialog::Show();
        return;
    }
    // Taken when the wand's animation ends, and only if the wand is played.
    player.useCoinMagic = kPirce;
    ClearFreeFlagsOfPaidUse();
    CloseWithUse();
}

// Acts only with the test version on, where Setup doesn't read these two flags. A paid wand after
// a failure clears both; otherwise only the normal flag is cleared and firstOfMagicDead is kept.
void MagicWandDialog::ClearFreeFlagsOfPaidUse() {
    if (!ABTestMgr::S().IsVersionOn_14_0_3_B()) {
        return;
    }
    AdInfo& adInfo = DataMgr::S().adInfo();
    if (m_isFailed) {
        adInfo.firstOfMagicDead(false);
    }
    adInfo.firstOfMagicNormal(false);
}

void MagicWandDialog::OnClickUse() {
    AdInfo& adInfo = DataMgr::S().adInfo();
    // Spends the flag that Setup read. Without the test version both flags go, so a free wand used
    // in one situation also ends the free one in the other.
    if (ABTestMgr::S().IsVersionOn_14_0_3_B()) {
        adInfo.firstOfMagic(false);
    } else {
        adInfo.firstOfMagicDead(false);
        adInfo.firstOfMagicNormal(false);
    }
    // A free wand must not leave a coin price pending.
    DataMgr::S().player().useCoinMagic = 0;
    SFXMgr::S().Basic(BasicSound::Tap);
    CloseWithUse();
}

// The common end of all three offers. The dialog is closed first, then the caller learns that the
// wand is used, and HomePageHide follows last; without a callback that message is not sent.
void MagicWandDialog::CloseWithUse() {
    CloseCallback callback = std::exchange(m_closeCallback, nullptr);
    OnDialogClose([callback = std::move(callback)] {
        UIMgr::S().CloseUIDialog(UIDialogName::MagicWandDialog);
        if (callback) {
            callback(true);
            Vorn::EventSystem::S().Send(UICommonMessage::HomePageHide);
        }
    });
}

void MagicWandDialog::OnDestroy() {
    // The manager's existence is tested before S() is called, because this can run while the
    // application shuts down. No removal is attempted if no video was started.
    if (m_videoListening && ADMgr::Exists()) {
        ADMgr::S().RemoveRewardVideoListener(kVideoPlacement);
    }
}

void MagicWandDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonVideo", &MagicWandDialog::m_buttonVideo)
        .Field("m_buttonCoin", &MagicWandDialog::m_buttonCoin)
        .Field("m_buttonUse", &MagicWandDialog::m_buttonUse)
        .Field("m_buttonClose", &MagicWandDialog::m_buttonClose)
        .Field("m_textTitle", &MagicWandDialog::m_textTitle)
        .Field("m_coinNumText", &MagicWandDialog::m_coinNumText);
}
