/*
 * Runs the purchase shop from wiring to teardown. Start connects the buttons and fills in prices
 * and rewards from the IAPMgr catalogue; the buy buttons all end in Buy with a fixed catalogue
 * position. Buy subscribes to the purchase event before it starts the purchase, and the handler
 * unsubscribes again. Texts and purchases both depend on the catalogue order: positions 0 to 2 are
 * the coin packs, 3 the no-ads product and 4 the sale bundle.
 */
#include "services/shop/coin_shop_dialog.h"

#include <string>
#include <vector>

#include "bridge/tor_jni.h"
#include "bridge/vel_iap.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "framework/widgets/ui_parts.h"
#include "services/ads/ad_mgr.h"
#include "services/iap/iap_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

using Vorn::SetShown;
using Vorn::SetText;

// Adds the click handler only when the reference resolves, so a template without one of the
// buttons just goes without that handler.
template <class Dialog>
void Bind(const engine::Ref<engine::Button>& button, Dialog* dialog, void (Dialog::*click)()) {
    if (engine::Button* live = button.get()) {
        live->onClick().AddListener(dialog, click);
    }
}

}  // namespace

void CoinShopDialog::Show() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(IAPMgr::isIapSupported() ? UIDialogName::CoinShopDialog
                                                     : UIDialogName::CoinShopDialogNoIAP);
}

// Returns null when UIMgr yields no object, so callers must check the result before using it.
CoinShopDialog* CoinShopDialog::ShowPurchaseShop() {
    engine::GameObject* shop = UIMgr::S().OpenUIDialog(UIDialogName::CoinShopDialog);
    return shop != nullptr ? shop->GetComponent<CoinShopDialog>() : nullptr;
}

void CoinShopDialog::Start() {
    Bind(m_buttonClose, this, &CoinShopDialog::onClickClose);
    Bind(m_buttonNoAD, this, &CoinShopDialog::onClickNoAD);
    Bind(m_buttonBuyCoin099, this, &CoinShopDialog::onClickBuyCoin099);
    Bind(m_buttonBuyCoin199, this, &CoinShopDialog::onClickBuyCoin199);
    Bind(m_buttonBuyCoin999, this, &CoinShopDialog::onClickBuyCoin999);
    Bind(m_buttonSaleBundle, this, &CoinShopDialog::onClickSaleBundle);
    Bind(m_buttonRestore, this, &CoinShopDialog::onClickRestore);
    const bool test = TorJni::IsTestOn(std::string("TestCoins"));
    for (const auto& button : m_buttonTest) {
        SetShown(button.get(), test);
    }
    // Positions matter here: entry 0 adds coins and entry 1 clears the entitlement, so the size is
    // checked before either is indexed.
    if (test && m_buttonTest.size() >= 2) {
        Bind(m_buttonTest[0], this, &CoinShopDialog::onClickTestCoins);
        Bind(m_buttonTest[1], this, &CoinShopDialog::onClickTestClearNoAd);
    }
    LayoutButtons();
}

void CoinShopDialog::LayoutButtons() {
    // Comes before the early returns, so the restore row is hidden even when the rest of the
    // layout is skipped.
    SetShown(m_goRestore.get(), false);
    // ShowPurchaseShop can open this dialog while purchases are unsupported; the price and reward
    // texts are then left as they are.
    if (m_buttonBuyCoin199.get() == nullptr || m_buttonBuyCoin999.get() == nullptr ||
        !IAPMgr::isIapSupported()) {
        return;
    }
    IAPMgr& iap = IAPMgr::S();
    const std::vector<std::shared_ptr<IAPData>> products = iap.GetAllIapDatas();
    // The highest index used below is 4, so at least five products are needed; with four, nothing
    // is written rather than only some of the rows.
    if (products.size() <= kSaleBundleProduct) {
        return;
    }
    // Both lambdas capture by reference and index `products` unchecked; they rely on the size
    // check above and must not outlive this call.
    const auto price = [&](std::size_t index) {
        return iap.GetIAPPriceOfProductId(products[index]->googlePlayIapId,
                                          IAPMgr::DefaultPrice(*products[index]));
    };
    const auto reward = [&](std::size_t index) {
        return "+" + std::to_string(products[index]->coins());
    };
    SetText(m_textIAP099Price, price(0));
    SetText(m_textIAP199Price, price(1));
    SetText(m_textIAP999Price, price(2));
    SetText(m_textIAPNoAdPrice, price(kNoAdProduct));
    SetText(m_textIAPSaleBundlePrice, price(kSaleBundleProduct));
    SetText(m_textIAP099Reward, reward(0));
    SetText(m_textIAP199Reward, reward(1));
    SetText(m_textIAP999Reward, reward(2));
    SetText(m_textIAPSaleBundleReward, reward(kSaleBundleProduct));
    // One entitlement governs both the no-ads product and the bundle: an owner gets both sold-out
    // marks and neither buy button, everyone else the reverse.
    const bool noAds = TorJni::IsIAPNoAD();
    SetShown(m_goIAPNoAdSoldOut.get(), noAds);
    SetShown(m_goIAPSaleBundleSoldOut.get(), noAds);
    SetShown(m_buttonNoAD.get(), !noAds);
    SetShown(m_buttonSaleBundle.get(), !noAds);
}

void CoinShopDialog::Buy(std::size_t product) {
    SFXMgr::S().Basic(BasicSound::Tap);
    IAPMgr& iap = IAPMgr::S();
    const std::shared_ptr<IAPData> data = iap.GetIapData(product);
    // A position without a product ends here, after the tap sound but before any subscription is
    // made.
    if (data == nullptr) {
        return;
    }
    // An attempt that never succeeds leaves its subscription behind, so it is removed before
    // adding; otherwise a retry could have the handler called twice for one success.
    iap.eventPurchaseSuccessed.Remove(this, &CoinShopDialog::OnIapPurchaseSuccessed);
    iap.eventPurchaseSuccessed.Add(this, &CoinShopDialog::OnIapPurchaseSuccessed);
    iap.StartPurchase(*data);
}

void CoinShopDialog::onClickRestore() {
    IAPMgr::S().Restore();
}

void CoinShopDialog::OnIapPurchaseSuccessed(const IAPData& data) {
    IAPMgr::S().eventPurchaseSuccessed.Remove(this, &CoinShopDialog::OnIapPurchaseSuccessed);
    // A coin pack changes nothing in the layout, so only a no-ads bundle redraws it. LayoutButtons
    // asks TorJni for the entitlement again, which must therefore be set before this event fires
    // for the sold-out marks to appear.
    if (dynamic_cast<const IAPNoADBundle*>(&data) != nullptr) {
        LayoutButtons();
    }
}

void CoinShopDialog::onClickClose() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::CoinShopDialog);
    // The purchase shop is closed first; if ADMgr agrees to a video for this placement, the player
    // gets the video shop as a second offer.
    if (ADMgr::S().AskForAVideo(kVideoAdId, false)) {
        UIMgr::S().OpenUIDialog(UIDialogName::CoinShopDialogNoIAP);
    }
}

void CoinShopDialog::onClickTestCoins() {
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + kTestCoins);
    UIMgr::S().AddCoins(kTestCoins, {0, 0, 0}, nullptr, true);
}

void CoinShopDialog::onClickTestClearNoAd() {
    VelIAP::TestClearNoAd();
    onClickClose();
}

void CoinShopDialog::OnDestroy() {
    // S() is called only on managers that exist, so a teardown after they are gone does not reach
    // for them.
    if (IAPMgr::Exists()) {
        IAPMgr::S().eventPurchaseSuccessed.Remove(this, &CoinShopDialog::OnIapPurchaseSuccessed);
    }
    if (ADMgr::Exists()) {
        ADMgr::S().RemoveRewardVideoListener(kVideoAdId);
    }
}

void CoinShopDialog::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_buttonClose", &CoinShopDialog::m_buttonClose)
        .Field("m_buttonNoAD", &CoinShopDialog::m_buttonNoAD)
        .Field("m_buttonBuyCoin099", &CoinShopDialog::m_buttonBuyCoin099)
        .Field("m_buttonBuyCoin199", &CoinShopDialog::m_buttonBuyCoin199)
        .Field("m_buttonBuyCoin999", &CoinShopDialog::m_buttonBuyCoin999)
        .Field("m_buttonWatchVideo", &CoinShopDialog::m_buttonWatchVideo)
        .Field("m_buttonLuckySpin", &CoinShopDialog::m_buttonLuckySpin)
        .Field("m_buttonSaleBundle", &CoinShopDialog::m_buttonSaleBundle)
        .Field("m_textIAPNoAdPrice", &CoinShopDialog::m_textIAPNoAdPrice)
        .Field("m_goIAPNoAdSoldOut", &CoinShopDialog::m_goIAPNoAdSoldOut)
        .Field("m_textIAP099Reward", &CoinShopDialog::m_textIAP099Reward)
        .Field("m_textIAP099Price", &CoinShopDialog::m_textIAP099Price)
        .Field("m_textIAP199Reward", &CoinShopDialog::m_textIAP199Reward)
        .Field("m_textIAP199Price", &CoinShopDialog::m_textIAP199Price)
        .Field("m_textIAP999Reward", &CoinShopDialog::m_textIAP999Reward)
        .Field("m_textIAP999Price", &CoinShopDialog::m_textIAP999Price)
        .Field("m_textIAPSaleBundleReward", &CoinShopDialog::m_textIAPSaleBundleReward)
        .Field("m_textIAPSaleBundlePrice", &CoinShopDialog::m_textIAPSaleBundlePrice)
        .Field("m_goIAPSaleBundleSoldOut", &CoinShopDialog::m_goIAPSaleBundleSoldOut)
        .Field("m_buttonRestore", &CoinShopDialog::m_buttonRestore)
        .Field("m_goRestore", &CoinShopDialog::m_goRestore)
        .Field("m_buttonTest", &CoinShopDialog::m_buttonTest);
}
