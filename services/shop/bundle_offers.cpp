/*
 * Sells one catalogue bundle from several places, with the shared steps in templates that work for
 * each offer class. The dialog and the banner show the bundle's coins and price and subscribe to
 * the purchase event when the player taps buy; the two buttons open the dialog and subscribe at
 * start. A finished purchase comes back through OnIapPurchaseSuccessed, which ignores products
 * other than no-ads bundles, lets go of the event and then closes or hides its own part of the
 * interface.
 */
#include "services/shop/bundle_offers.h"

#include <memory>
#include <string>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "services/iap/iap_mgr.h"
#include "shell/home/pause_panel.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr std::size_t kSaleBundle = 4;

// Tests the product's type and not its catalogue position, so a no-ads bundle bought elsewhere
// also counts.
bool IsNoAds(const IAPData& data) {
    return dynamic_cast<const IAPNoADBundle*>(&data) != nullptr;
}

// Coins and price of the sale bundle; nothing when the catalogue lacks it.
void ShowBundle(const engine::Ref<engine::Text>& coins, const engine::Ref<engine::Text>& price) {
    const std::shared_ptr<IAPData> bundle = IAPMgr::S().GetIapData(kSaleBundle);
    // The texts then keep what the template gave them.
    if (bundle == nullptr) {
        return;
    }
    if (engine::Text* text = coins.get()) {
        // A bundle of 500 coins reads "+500".
        text->SetText("+" + std::to_string(bundle->coins()));
    }
    if (engine::Text* text = price.get()) {
        // The default price goes along as the fallback for the store's own price.
        text->SetText(IAPMgr::S().GetIAPPriceOfProductId(bundle->googlePlayIapId,
                                                         IAPMgr::DefaultPrice(*bundle)));
    }
}

// Offer must have an accessible OnIapPurchaseSuccessed(const IAPData&).
template <class Offer>
void BuyBundle(Offer* offer) {
    SFXMgr::S().Basic(BasicSound::Tap);
    IAPMgr& iap = IAPMgr::S();
    // Each tap on buy comes through here; removing first keeps a single registration after a
    // cancelled or repeated try. Subscribing comes before StartPurchase, so even an immediate
    // result is heard.
    iap.eventPurchaseSuccessed.Remove(offer, &Offer::OnIapPurchaseSuccessed);
    iap.eventPurchaseSuccessed.Add(offer, &Offer::OnIapPurchaseSuccessed);
    if (const std::shared_ptr<IAPData> bundle = iap.GetIapData(kSaleBundle)) {
        iap.StartPurchase(*bundle);
    }
}

// Can run twice for one offer, after the purchase and again in OnDestroy, so removing an absent
// handler has to be harmless. The Exists check keeps a late OnDestroy from reaching for a manager
// that is already gone.
template <class Offer>
void LetGo(Offer* offer) {
    if (IAPMgr::Exists()) {
        IAPMgr::S().eventPurchaseSuccessed.Remove(offer, &Offer::OnIapPurchaseSuccessed);
    }
}

// A button missing from the template is passed over, and the rest of the offer still works.
template <class Offer>
void OnTap(const engine::Ref<engine::Button>& button, Offer* offer, void (Offer::*click)()) {
    if (engine::Button* live = button.get()) {
        live->onClick().AddListener(offer, click);
    }
}

}  // namespace

void IAPBundleDialog::Show() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::IAPBundleDialog);
}

void IAPBundleDialog::Start() {
    ShowBundle(m_coinNumText, m_priceText);
    OnTap(m_closeButton, this, &IAPBundleDialog::OnClickClose);
    OnTap(m_priceButton, this, &IAPBundleDialog::OnClickBuy);
}

void IAPBundleDialog::OnClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::IAPBundleDialog);
}

void IAPBundleDialog::OnClickBuy() {
    BuyBundle(this);
}

// Hears the result of any purchase while subscribed, so other products must leave the dialog open.
void IAPBundleDialog::OnIapPurchaseSuccessed(const IAPData& data) {
    if (!IsNoAds(data)) {
        return;
    }
    LetGo(this);
    UIMgr::S().CloseUIDialog(UIDialogName::IAPBundleDialog);
}

void IAPBundleDialog::OnDestroy() {
    LetGo(this);
}

void IAPBundleDialog::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_titleText", &IAPBundleDialog::m_titleText)
        .Field("m_coinNumText", &IAPBundleDialog::m_coinNumText)
        .Field("m_priceText", &IAPBundleDialog::m_priceText)
        .Field("m_priceButton", &IAPBundleDialog::m_priceButton)
        .Field("m_closeButton", &IAPBundleDialog::m_closeButton);
}

void IAPBundleBBanner::Start() {
    ShowBundle(m_coinNumText, m_priceText);
    OnTap(m_priceButton, this, &IAPBundleBBanner::OnClickBuy);
}

void IAPBundleBBanner::OnClickBuy() {
    BuyBundle(this);
}

// The banner closes the whole pause panel around it, not just itself.
void IAPBundleBBanner::OnIapPurchaseSuccessed(const IAPData& data) {
    if (!IsNoAds(data)) {
        return;
    }
    LetGo(this);
    PausePanel::ForceClose();
}

void IAPBundleBBanner::OnDestroy() {
    LetGo(this);
}

void IAPBundleBBanner::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_coinNumText", &IAPBundleBBanner::m_coinNumText)
        .Field("m_priceText", &IAPBundleBBanner::m_priceText)
        .Field("m_priceButton", &IAPBundleBBanner::m_priceButton);
}

// Without purchase support the button hides and returns before subscribing; m_subscribed stays
// false, and OnDestroy then leaves the event alone.
void ButtonOnSale::Start() {
    m_button = GetComponent<engine::Button>();
    if (!IAPMgr::isIapSupported()) {
        gameObject()->SetActive(false);
        return;
    }
    LetGo(this);
    IAPMgr::S().eventPurchaseSuccessed.Add(this, &ButtonOnSale::OnIapPurchaseSuccessed);
    m_subscribed = true;
    if (engine::Button* button = m_button.get()) {
        button->onClick().AddListener([] { IAPBundleDialog::Show(); });
    }
    // The comparison is strict: three wins keep the button hidden, the fourth shows it. The count
    // is read here alone, so a win while the button is alive changes nothing until the next Start.
    gameObject()->SetActive(DataMgr::S().player().totalWinCount() > kMinWins &&
                            !TorJni::IsIAPNoAD());
}

void ButtonOnSale::OnIapPurchaseSuccessed(const IAPData& data) {
    if (!IsNoAds(data)) {
        return;
    }
    LetGo(this);
    m_subscribed = false;
    // Asks for the entitlement instead of hiding outright, so the button goes once the platform
    // side reports no-ads as owned.
    gameObject()->SetActive(!TorJni::IsIAPNoAD());
}

void ButtonOnSale::OnDestroy() {
    if (m_subscribed) {
        LetGo(this);
    }
}

void ButtonOnSale::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_button", &ButtonOnSale::m_button);
}

// Subscribes at once and not on a tap, because the purchase can be made from another offer while
// this button is on screen.
void ButtonRemoveAds::Start() {
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick().AddListener(this, &ButtonRemoveAds::OnClick);
    }
    IAPMgr::S().eventPurchaseSuccessed.Add(this, &ButtonRemoveAds::OnIapPurchaseSuccessed);
}

void ButtonRemoveAds::OnClick() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    IAPBundleDialog::Show();
}

void ButtonRemoveAds::OnIapPurchaseSuccessed(const IAPData& data) {
    if (!IsNoAds(data)) {
        return;
    }
    // Let go before hiding, as nothing here shows the button again.
    LetGo(this);
    gameObject()->SetActive(false);
}

void ButtonRemoveAds::OnDestroy() {
    LetGo(this);
}

void ButtonRemoveAds::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}
