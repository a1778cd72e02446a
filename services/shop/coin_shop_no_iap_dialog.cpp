/*
 * Pays coins for a watched rewarded video and reports the visit to analytics. Start wires the row
 * and sends the show events; a tap asks ADMgr for the video and registers videoDismiss, which
 * closes the dialog and credits the reward when the result is true. OnDestroy drops the listener
 * and sends the closing event.
 */
#include "services/shop/coin_shop_no_iap_dialog.h"

#include <string>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr const char* kFunctionId = "StoreCoins";

int WatchReward() {
    return GameDefines::Value(&GameDefines::kWatchAdReward);
}

// The setter takes the new balance while UIMgr gets the difference: from 250 coins, a call with
// 10000 stores 10250 and hands on 10000.
void AddCoins(int coins) {
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + coins);
    UIMgr::S().AddCoins(coins, {0, 0, 0}, nullptr, true);
}

}  // namespace

void CoinShopNoIAPDialog::Start() {
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &CoinShopNoIAPDialog::onClickClose);
    }
    if (engine::Button* watch = m_buttonWatchVideo.get()) {
        watch->onClick().AddListener(this, &CoinShopNoIAPDialog::onClickWatchVideo);
    }
    TAData::Event::Send(TAData::Event::ad_should_show(kVideoAdId, "rewardedvideo"));
    TAData::Event::Send(TAData::Event::reward_button_show(kVideoAdId));
    TAData::Event::Send(TAData::Event::function(kFunctionId, "in"));
    if (engine::Button* test = m_buttonTest.get()) {
        const bool on = TorJni::IsTestOn(std::string("TestCoins"));
        test->gameObject()->SetActive(on);
        if (on) {
            test->onClick().AddListener(this, &CoinShopNoIAPDialog::onClickTest);
        }
    }
    if (engine::Text* reward = m_textWatchReward.get()) {
        reward->SetText("+" + std::to_string(WatchReward()));
    }
}

void CoinShopNoIAPDialog::onClickTest() {
    AddCoins(kTestCoins);
}

void CoinShopNoIAPDialog::onClickWatchVideo() {
    SFXMgr::S().Basic(BasicSound::Tap);
    TAData::Event::Send(TAData::Event::reward_ad_click(kVideoAdId));
    // The listener is registered only once ShowVideoAD has returned true, so a refused request
    // leaves none behind.
    if (ADMgr::S().ShowVideoAD(kVideoAdId, true)) {
        ADMgr::S().AddRewardVideoListener(kVideoAdId, this, &CoinShopNoIAPDialog::videoDismiss);
    }
}

void CoinShopNoIAPDialog::videoDismiss(bool result, AdKinds::AdType /*adType*/) {
    // A false result pays nothing and leaves the dialog open, so the player can tap again.
    if (!result) {
        return;
    }
    const int reward = WatchReward();
    // Nothing after this close touches a member: the reward is already in a local and AddCoins is
    // a free function. Keep it so, as the close may end this dialog's life.
    UIMgr::S().CloseUIDialog(UIDialogName::CoinShopDialogNoIAP);
    AddCoins(reward);
    TAData::Event::coin_earn earn;
    earn.earn = reward;
    earn.gain_type = "storevideo";
    TAData::Event::Send(earn);
}

void CoinShopNoIAPDialog::onClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::CoinShopDialogNoIAP); });
}

void CoinShopNoIAPDialog::OnDestroy() {
    if (ADMgr::Exists()) {
        ADMgr::S().RemoveRewardVideoListener(kVideoAdId);
    }
    // Counterpart of the "in" event from Start; both carry kFunctionId, so the two can be matched.
    TAData::Event::Send(TAData::Event::function(kFunctionId, "out"));
}

void CoinShopNoIAPDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonClose", &CoinShopNoIAPDialog::m_buttonClose)
        .Field("m_buttonWatchVideo", &CoinShopNoIAPDialog::m_buttonWatchVideo)
        .Field("m_textWatchReward", &CoinShopNoIAPDialog::m_textWatchReward)
        .Field("m_buttonTest", &CoinShopNoIAPDialog::m_buttonTest);
}
