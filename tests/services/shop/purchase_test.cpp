#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/rect_transform.h"
#include "engine/json/json.h"
#include "native/event_log.h"
#include "services/shop/coin_shop_dialog.h"
#include "services/stats/ry_sta_record.h"
#include "tests/services/shop/shop_fixture.h"

namespace spider_app {
namespace {

class PurchaseTest : public ShopTest {
protected:
    static int PendingOf(const IAPMgr& iap, const std::string& id) {
        int count = 0;
        for (const auto& data : iap.purchasingIAPs().datas) {
            count += data->googlePlayIapId == id ? 1 : 0;
        }
        return count;
    }
    static std::shared_ptr<IAPData> Product(std::size_t index) {
        std::shared_ptr<IAPData> data = IAPMgr::S().GetIapData(index);
        EXPECT_NE(data, nullptr) << "catalogue position " << index;
        return data;
    }
    std::filesystem::path PendingFile() const { return dataFolder() / IAPMgr::kFileName; }
    // The arguments of each payment the stand-in was told of, oldest first.
    std::vector<engine::Json> Payments() const {
        std::vector<engine::Json> payments;
        std::ifstream in(dataFolder() / native::EventLog::kFileName);
        for (std::string line; std::getline(in, line);) {
            const auto event = engine::json::Parse(line);
            if (event && event->value("method", "") == "onPay") {
                payments.push_back((*event)["args"]);
            }
        }
        return payments;
    }
    // A dollar payment: value, pay id, level, kind 0 and the page as extra.
    static void ExpectPayment(const engine::Json& args, double dollars, const std::string& payId,
                              int level, const std::string& extra) {
        ASSERT_TRUE(args.is_array() && args.size() == 5) << args.dump();
        EXPECT_NEAR(args[0].get<double>(), dollars, 1e-4);
        EXPECT_EQ(args[1], payId);
        EXPECT_EQ(args[2], level);
        EXPECT_EQ(args[3], 0) << "dollars";
        EXPECT_EQ(args[4], extra);
    }
    // A tap at the middle of the button as it is drawn.
    void Tap(const engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
        host().Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        Step(kFrame, 3);
    }
};

// The catalogue of the game defines: three packs, then the no-ads product and the sale bundle.
TEST_F(PurchaseTest, TheCatalogueHoldsThreePacksThenTheTwoNoAdsProducts) {
    BootForRewards();
    const auto all = IAPMgr::S().GetAllIapDatas();
    ASSERT_EQ(all.size(), 5u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(dynamic_cast<const IAPDataNormal*>(all[i].get()), nullptr) << i;
        EXPECT_TRUE(all[i]->isConsumedIAP);
    }
    for (std::size_t i = 3; i < 5; ++i) {
        EXPECT_NE(dynamic_cast<const IAPNoADBundle*>(all[i].get()), nullptr) << i;
        EXPECT_FALSE(all[i]->isConsumedIAP);
    }
    EXPECT_EQ(IAPMgr::S().GetAllProductIDs().front(), all[0]->googlePlayIapId);
}

// Started purchases stay pending (the desktop answers each with a failure): three copies of a
// pack at most, one of a no-ads product; the next run reads them back, and a tampered file
// gives it an empty list instead.
TEST_F(PurchaseTest, PendingPurchasesAreCappedAndTheNextRunReadsThemBack) {
    BootForRewards();
    IAPMgr& iap = IAPMgr::S();
    const auto pack = Product(0);
    const auto bundle = Product(4);
    for (int i = 0; i < 4; ++i) {
        iap.StartPurchase(*pack);
    }
    iap.StartPurchase(*bundle);
    iap.StartPurchase(*bundle);
    Step(kFrame, 3);
    EXPECT_EQ(PendingOf(iap, pack->googlePlayIapId), 3);
    EXPECT_EQ(PendingOf(iap, bundle->googlePlayIapId), 1);
    EXPECT_EQ(iap.purchasingIAPs().datas.front()->googlePlayIapId, bundle->googlePlayIapId)
        << "newest first";

    {
        IAPMgr nextRun;
        nextRun.OnSingletonInit();
        ASSERT_EQ(nextRun.purchasingIAPs().datas.size(), 4u);
        EXPECT_NE(dynamic_cast<const IAPNoADBundle*>(nextRun.purchasingIAPs().datas[0].get()),
                  nullptr);
        EXPECT_EQ(PendingOf(nextRun, pack->googlePlayIapId), 3);
    }

    std::string text;
    {
        std::ifstream in(PendingFile());
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = text.find("IAPDataNormal");
    ASSERT_NE(at, std::string::npos);
    std::ofstream(PendingFile(), std::ios::trunc) << text.replace(at, 13, "SomeOtherType");
    IAPMgr tampered;
    tampered.OnSingletonInit();
    EXPECT_TRUE(tampered.purchasingIAPs().datas.empty());
}

// A confirmed pack pays its coins once, however often the same answer comes, and takes only
// its newest pending copy; an answer with nothing pending pays nothing; a failure keeps it.
TEST_F(PurchaseTest, AConfirmedPackPaysOnceAndTakesOnlyItsNewestPendingCopy) {
    BootForRewards();
    ListenForPurchases();
    IAPMgr& iap = IAPMgr::S();
    const auto pack = Product(1);
    iap.StartPurchase(*pack);
    iap.StartPurchase(*pack);
    Step(kFrame, 3);
    ASSERT_EQ(PendingOf(iap, pack->googlePlayIapId), 2) << "the failed answers keep them";
    SetCoins(10);

    Confirm(pack->googlePlayIapId, 1000);
    EXPECT_EQ(Coins(), 10 + pack->coins());
    EXPECT_EQ(m_bought.count, 1);
    EXPECT_EQ(PendingOf(iap, pack->googlePlayIapId), 1);
    EXPECT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert), nullptr)
        << "the thanks";

    Confirm(pack->googlePlayIapId, 1000);
    EXPECT_EQ(Coins(), 10 + pack->coins()) << "a repeated answer is delivered once";
    EXPECT_EQ(m_bought.count, 1);
    EXPECT_EQ(PendingOf(iap, pack->googlePlayIapId), 1);

    Confirm(pack->googlePlayIapId, 2000);
    EXPECT_EQ(Coins(), 10 + 2 * pack->coins()) << "the second order";
    EXPECT_EQ(PendingOf(iap, pack->googlePlayIapId), 0);
    Confirm(pack->googlePlayIapId, 3000);
    EXPECT_EQ(Coins(), 10 + 2 * pack->coins()) << "nothing pending: nothing paid";
    EXPECT_EQ(m_bought.count, 2);

    Confirm("not_in_the_catalogue", 4000);
    EXPECT_EQ(m_bought.count, 2);
}

// A purchase the store confirms pays its coins and reports the payment (pay id 20 for a pack,
// 21 for a no-ads product, the dollar price, the level and the page); the first payment's level
// is kept, a later payment leaves it.
TEST_F(PurchaseTest, AStoreConfirmedPurchaseIsReportedAndSetsTheFirstPayLevelOnce) {
    BootForRewards(R"({"adBreakSeconds": 0.5, "purchasesSucceed": true})");
    engine::UiSystem taps(engine());  // the ray caster of the canvases
    ListenForPurchases();
    DataMgr::S().player().totalWinCount(4);
    SetCoins(0);
    CoinShopDialog* shop = CoinShopDialog::ShowPurchaseShop();
    ASSERT_NE(shop, nullptr);
    Step(kFrame, 20);

    Tap(shop->m_buttonBuyCoin999.get());
    const auto pack = Product(2);
    EXPECT_EQ(Coins(), pack->coins());
    EXPECT_EQ(m_bought.count, 1);
    EXPECT_TRUE(IAPMgr::S().purchasingIAPs().datas.empty());
    EXPECT_EQ(RyStaRecord::FirstPayMaxLevel(), 5) << "total wins + 1";
    ASSERT_EQ(Payments().size(), 1u);
    ExpectPayment(Payments()[0], 9.99, "20", 5, R"({"page_id":2})");
    UIMgr::S().CloseUIDialog(UIDialogName::CommonAlert);
    Step(kFrame, 15);

    DataMgr::S().player().totalWinCount(9);
    Tap(shop->m_buttonSaleBundle.get());
    EXPECT_EQ(Coins(), pack->coins() + Product(4)->coins());
    EXPECT_EQ(RyStaRecord::FirstPayMaxLevel(), 5) << "the first payment's level stays";
    ASSERT_EQ(Payments().size(), 2u);
    ExpectPayment(Payments()[1], 4.99, "21", 10, R"({"page_id":1})");
}

// A no-ads product is pending once and every copy goes with its confirmation; one without coins
// pays none but still tells the listeners.
TEST_F(PurchaseTest, AConfirmedNoAdsProductTellsTheListenersAndClearsItsEntries) {
    BootForRewards();
    ListenForPurchases();
    IAPMgr& iap = IAPMgr::S();
    const auto noAds = Product(3);
    const auto sale = Product(4);
    ASSERT_EQ(noAds->coins(), 0);
    iap.StartPurchase(*noAds);
    iap.StartPurchase(*sale);
    Step(kFrame, 3);
    SetCoins(0);
    Confirm(noAds->googlePlayIapId, 7);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(m_bought.count, 1);
    EXPECT_EQ(PendingOf(iap, noAds->googlePlayIapId), 0);
    Confirm(sale->googlePlayIapId, 8);
    EXPECT_EQ(Coins(), sale->coins());
    EXPECT_EQ(m_bought.lastId, sale->googlePlayIapId);
    EXPECT_TRUE(iap.purchasingIAPs().datas.empty());

    IAPMgr nextRun;
    nextRun.OnSingletonInit();
    EXPECT_TRUE(nextRun.purchasingIAPs().datas.empty()) << "the file follows";
}

// A restore brings back a no-ads product without coins, once per answer; coin packs are never
// restored.
TEST_F(PurchaseTest, ARestoreBringsBackNoAdsProductsOnly) {
    BootForRewards();
    ListenForPurchases();
    SetCoins(0);
    Native("productRestoreSucceeded",
           R"({"productId":")" + Product(0)->googlePlayIapId + R"(","purchaseTime":5})");
    EXPECT_EQ(m_bought.count, 0);
    const std::string restored =
        R"({"productId":")" + Product(3)->googlePlayIapId + R"(","purchaseTime":6})";
    Native("productRestoreSucceeded", restored);
    Native("productRestoreSucceeded", restored);
    EXPECT_EQ(m_bought.count, 1);
    EXPECT_EQ(m_bought.lastId, Product(3)->googlePlayIapId);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(IAPMgr::S().purchasingIAPs().datas.empty());
}

// The store's price answer replaces the cached prices; an empty answer keeps them, and a
// product without a price shows its dollar default.
TEST_F(PurchaseTest, StorePricesAreCachedAndAnEmptyAnswerKeepsThem) {
    BootForRewards();
    IAPMgr& iap = IAPMgr::S();
    const auto pack = Product(0);
    EXPECT_EQ(iap.GetIAPPriceOfProductId(pack->googlePlayIapId, IAPMgr::DefaultPrice(*pack)),
              "$0.99");
    Native("productValidateSucceeded", R"({")" + pack->googlePlayIapId + R"(":"1,09 €"})");
    EXPECT_EQ(iap.GetIAPPriceOfProductId(pack->googlePlayIapId, "-"), "1,09 €");
    EXPECT_EQ(iap.GetIAPPriceOfProductId("other", "$1.99"), "$1.99");
    Native("productValidateSucceeded", "{}");
    EXPECT_EQ(iap.GetIAPPriceOfProductId(pack->googlePlayIapId, "-"), "1,09 €");
    EXPECT_NE(PlayerPrefsMgr::GetString(IAPMgr::kPricesKey).find("1,09"), std::string::npos);

    PlayerPrefsMgr::SetString(IAPMgr::kPricesKey, "[1,2,3]", false);
    IAPMgr nextRun;
    EXPECT_EQ(nextRun.GetIAPPriceOfProductId(pack->googlePlayIapId, "$0.99"), "$0.99")
        << "a stored text that is no object gives no prices";
}

}  // namespace
}  // namespace spider_app
