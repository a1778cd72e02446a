#include <gtest/gtest.h>

#include <string>

#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/serialize/prefab.h"
#include "progression/rewards/button_flip_card.h"
#include "services/shop/bundle_offers.h"
#include "shell/home/pause_panel.h"
#include "tests/services/shop/shop_fixture.h"

namespace spider_app {
namespace {

class OffersTest : public ShopTest {
protected:
    static IAPBundleDialog* Bundle() {
        return Open<IAPBundleDialog>(UIDialogName::IAPBundleDialog);
    }
    // A plain object carrying an offer component and a button, under the UI canvas.
    template <class Offer>
    static Offer* MakeOffer(const char* name) {
        engine::GameObject* object =
            engine::GameObject::Create(name, UIMgr::S().uiCanvas->transform());
        object->AddComponent<engine::Button>();
        return object->AddComponent<Offer>();
    }
    static int PausePanels() {
        return UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::PausePanel);
    }
    std::string SaleId() const { return IAPMgr::S().GetIapData(4)->googlePlayIapId; }
};

// The bundle dialog (reached directly: no player path opens it while purchases are off) shows
// the sale bundle's coins and price; its price button buys it, and a confirmed purchase closes
// it once and pays once.
TEST_F(OffersTest, TheBundleDialogBuysTheSaleBundleAndClosesOnItsPurchase) {
    BootForRewards();
    IAPBundleDialog::Show();
    Step(kFrame, 2);
    ASSERT_NE(Bundle(), nullptr);
    const auto sale = IAPMgr::S().GetIapData(4);
    EXPECT_EQ(Bundle()->m_coinNumText->text(), "+" + std::to_string(sale->coins()));
    EXPECT_EQ(Bundle()->m_priceText->text(), "$4.99");
    const engine::render::Image shot = Shot("bundle_dialog");
    const auto box = Near(shot, Bundle()->transform()->Find("Panel/Bundle"), -52, -26);
    EXPECT_GT(box.r, box.g + 80) << "the red gift box";
    EXPECT_TRUE(Gold(Near(shot, Bundle()->transform()->Find("Panel/Coins/Icon"), 0, -20)));
    EXPECT_TRUE(Green(Near(shot, Bundle()->m_priceButton->transform(), 170, 0)));

    ListenForPurchases();
    SetCoins(0);
    Tap(Bundle()->m_priceButton.get(), 1);
    Tap(Bundle()->m_priceButton.get(), 3);
    ASSERT_NE(Bundle(), nullptr) << "the desktop store refuses: it stays";
    Confirm(SaleId(), 42);
    EXPECT_EQ(Bundle(), nullptr);
    EXPECT_EQ(Coins(), sale->coins());
    Confirm(SaleId(), 42);
    EXPECT_EQ(Coins(), sale->coins());
    EXPECT_EQ(m_bought.count, 1);
}

// While purchases are off the sale button hides at start; the remove-ads button opens the bundle
// dialog, ignores a coin pack and goes with a no-ads purchase; the bundle panel's purchase
// closes the pause panel; the flip-card button leaves with the no-ads purchase too.
TEST_F(OffersTest, TheSaleAndRemoveAdsButtonsAndTheBundlePanelFollowTheNoAdsPurchase) {
    BootForRewards();
    ButtonOnSale* sale = MakeOffer<ButtonOnSale>("Sale");
    ButtonRemoveAds* removeAds = MakeOffer<ButtonRemoveAds>("RemoveAds");
    // The bundle panel from its template, as a screen's layout places it.
    engine::GameObject* banner = PrefabLibrary::S().Get("IAPBundleBBanner")->Instantiate();
    ASSERT_NE(banner, nullptr);
    banner->transform()->SetParent(UIMgr::S().uiCanvas->transform(), false);
    IAPBundleBBanner* panel = banner->GetComponent<IAPBundleBBanner>();
    DataMgr::S().player().totalWinCount(10);
    Step(kFrame, 2);
    EXPECT_FALSE(sale->gameObject()->activeSelf()) << "purchases are off";
    EXPECT_EQ(panel->m_coinNumText->text(),
              "+" + std::to_string(IAPMgr::S().GetIapData(4)->coins()));
    EXPECT_EQ(panel->m_priceText->text(), "$4.99");
    {
        const engine::render::Image shot = Shot("bundle_banner");
        const auto box = Near(shot, banner->transform()->Find("Bundle"), -34, -17);
        EXPECT_GT(box.r, box.g + 80) << "the red gift box on the panel";
        EXPECT_TRUE(Green(Near(shot, panel->m_priceButton->transform(), 90, 0)));
    }

    removeAds->GetComponent<engine::Button>()->Press();
    Step(kFrame, 2);
    ASSERT_NE(Bundle(), nullptr);
    TapAndSee(Bundle()->m_closeButton.get());
    EXPECT_EQ(Bundle(), nullptr);

    PausePanel::Show(PausePanel::PanelType::Pause);
    Step(kFrame, 3);
    ASSERT_EQ(PausePanels(), 1);
    IAPMgr& iap = IAPMgr::S();
    iap.StartPurchase(*iap.GetIapData(0));
    panel->m_priceButton->Press();
    Step(kFrame, 3);
    Confirm(iap.GetIapData(0)->googlePlayIapId, 1);
    EXPECT_TRUE(removeAds->gameObject()->activeSelf()) << "a coin pack changes nothing";
    EXPECT_EQ(PausePanels(), 1);
    ButtonFlipCard* flip = GamePage::S()->GetComponentInChildren<ButtonFlipCard>(true);
    ASSERT_NE(flip, nullptr);

    Confirm(SaleId(), 2);
    EXPECT_FALSE(removeAds->gameObject()->activeSelf());
    EXPECT_TRUE(RunUntil([] { return PausePanels() == 0; }, 2))
        << "the bundle panel's purchase closes the pause panel";
    EXPECT_FALSE(flip->m_isActive);
}

}  // namespace
}  // namespace spider_app
