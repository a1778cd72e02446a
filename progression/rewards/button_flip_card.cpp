/*
 * Shows or hides the flip-card entry according to interstitial fill, the player's level and the
 * number of claims today. Awake picks the placement, Start hooks up the ad, purchase and click
 * events and ends in Active, which checks level and daily limit. A successful Active sets
 * m_isActive; Freeze, a click or a no-ads purchase clears it, and while it is clear fill changes
 * are ignored. A fill change asks CanShow again but does not repeat the level and limit checks.
 */
#include "progression/rewards/button_flip_card.h"

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/s3_config.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "progression/rewards/ui_flip_card_dialog.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "services/iap/iap_mgr.h"

void ButtonFlipCard::Awake() {
    const bool home = position == Position::Home;
    m_adId = home ? kHomeAdId : kGameAdId;
    m_originalSizeDelta = home ? engine::Vector2{200, 220} : engine::Vector2{180, 180};
}

void ButtonFlipCard::Start() {
    // The callback holds a Ref instead of this, so a fill change that arrives after the button is
    // gone does nothing.
    m_adFillCallbackId = ADMgr::S().AddAdFillChangedListener(
        [self = engine::Ref<ButtonFlipCard>(this)](AdKinds::AdType type) {
            if (ButtonFlipCard* button = self.get()) {
                button->OnAdFillChanged(type);
            }
        });
    IAPMgr::S().eventPurchaseSuccessed.Add(this, &ButtonFlipCard::OnIapPurchaseSuccessed);
    if (engine::Button* content = m_buttonContent.get()) {
        content->onClick().RemoveAllListeners();
        content->onClick().AddListener(this, &ButtonFlipCard::OnClickButton);
    }
    m_started = true;
    Disappear(false);
    Active();
}

// Without a finished Start nothing was registered and the callback id means nothing, hence
// m_started. The Exists checks keep a shutdown from reaching for a manager that has already gone.
void ButtonFlipCard::OnDestroy() {
    if (m_started && ADMgr::Exists()) {
        ADMgr::S().RemoveAdFillChangedListener(m_adFillCallbackId);
    }
    if (m_started && IAPMgr::Exists()) {
        IAPMgr::S().eventPurchaseSuccessed.Remove(this, &ButtonFlipCard::OnIapPurchaseSuccessed);
    }
    CancelInvoke();
}

void ButtonFlipCard::HideWhole() {
    SetShown(false);
    gameObject()->SetActive(false);
}

void ButtonFlipCard::Active() {
    // The level being played is one above the wins: 9 wins give level 10, which passes an open
    // level of 10.
    const int level = DataMgr::S().player().totalWinCount() + 1;
    if (level < ADMgr::S().adConfig.GetAdOpenLevelConfig(m_adId)) {
        HideWhole();
        return;
    }
    // Reaching the limit is enough to hide: with a limit of 5, the fifth claim takes the button
    // away.
    if (DataMgr::S().adInfo().todayFlipCardCount() >=
        DataMgr::S().s3Config().GetOneDayMaxFlipCardCount()) {
        HideWhole();
        return;
    }
    m_isActive = true;
    Disappear(false);
    TryToShow();
}

bool ButtonFlipCard::CanShow() {
    return ADMgr::S().AskForAnInterstitial(m_adId, false) || TorJni::IsIAPNoAD();
}

void ButtonFlipCard::TryToShow() {
    if (CanShow()) {
        ShowFlipCardButton(false);
    } else {
        HideFlipCardButton(false);
    }
}

void ButtonFlipCard::ShowFlipCardButton(bool animated) {
    // Repeated fill events while the button is up must not restart its appearance.
    if (isShow()) {
        return;
    }
    Appear(animated);
    if (position == Position::Home) {
        PlayAnimation();
    }
}

void ButtonFlipCard::HideFlipCardButton(bool animated) {
    if (isShow()) {
        Disappear(animated);
    }
}

void ButtonFlipCard::Freeze(bool animated) {
    m_isActive = false;
    Disappear(animated);
}

void ButtonFlipCard::OnAdFillChanged(AdKinds::AdType type) {
    if (type != AdKinds::AdType::Interstitial || !m_isActive) {
        return;
    }
    if (CanShow()) {
        ShowFlipCardButton(true);
    } else {
        HideFlipCardButton(true);
    }
}

void ButtonFlipCard::OnIapPurchaseSuccessed(const IAPData& data) {
    if (dynamic_cast<const IAPNoADBundle*>(&data) == nullptr) {
        return;
    }
    IAPMgr::S().eventPurchaseSuccessed.Remove(this, &ButtonFlipCard::OnIapPurchaseSuccessed);
    m_isActive = false;
    Disappear(true);
}

void ButtonFlipCard::OnClickButton() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    // Cleared before the dialog opens, so that a fill change behind the dialog cannot bring the
    // button back.
    m_isActive = false;
    Disappear(true);
    UIFlipCardDialog::Show(m_adId, [self = engine::Ref<ButtonFlipCard>(this)] {
        if (ButtonFlipCard* button = self.get()) {
            button->CancelInvoke();
        }
    });
}

void ButtonFlipCard::Describe(engine::TypeBuilder& type) {
    RewardEntryButton::Describe(type);
}
