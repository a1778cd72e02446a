#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/ads/ad_kinds.h"

class IAPData;

// The purchase shop: three coin packs, the no-ads product, the sale bundle and a restore row.
// Its static Show is the one entry of both shops: while purchases are off it opens the
// no-purchase shop instead. A plain component: the back key passes it by.
class CoinShopDialog final : public engine::Component {
public:
    static constexpr int kVideoAdId = 26;
    static constexpr int kTestCoins = 100000;
    // Catalogue positions.
    static constexpr std::size_t kNoAdProduct = 3;
    static constexpr std::size_t kSaleBundleProduct = 4;

    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonNoAD;
    engine::Ref<engine::Button> m_buttonBuyCoin099;
    engine::Ref<engine::Button> m_buttonBuyCoin199;
    engine::Ref<engine::Button> m_buttonBuyCoin999;
    engine::Ref<engine::Button> m_buttonWatchVideo;
    engine::Ref<engine::Button> m_buttonLuckySpin;
    engine::Ref<engine::Button> m_buttonSaleBundle;
    engine::Ref<engine::Text> m_textIAPNoAdPrice;
    engine::Ref<engine::GameObject> m_goIAPNoAdSoldOut;
    engine::Ref<engine::Text> m_textIAP099Reward;
    engine::Ref<engine::Text> m_textIAP099Price;
    engine::Ref<engine::Text> m_textIAP199Reward;
    engine::Ref<engine::Text> m_textIAP199Price;
    engine::Ref<engine::Text> m_textIAP999Reward;
    engine::Ref<engine::Text> m_textIAP999Price;
    engine::Ref<engine::Text> m_textIAPSaleBundleReward;
    engine::Ref<engine::Text> m_textIAPSaleBundlePrice;
    engine::Ref<engine::GameObject> m_goIAPSaleBundleSoldOut;
    engine::Ref<engine::Button> m_buttonRestore;
    engine::Ref<engine::GameObject> m_goRestore;
    // The developer buttons: add coins, clear the no-ads entitlement.
    std::vector<engine::Ref<engine::Button>> m_buttonTest;

    // The purchase shop when purchases are supported, else the no-purchase shop.
    static void Show();
    // Opens the purchase shop whatever purchase support says.
    static CoinShopDialog* ShowPurchaseShop();

    void LayoutButtons();
    void onClickClose();
    void onClickBuyCoin099() { Buy(0); }
    void onClickBuyCoin199() { Buy(1); }
    void onClickBuyCoin999() { Buy(2); }
    void onClickNoAD() { Buy(kNoAdProduct); }
    void onClickSaleBundle() { Buy(kSaleBundleProduct); }
    void onClickRestore();
    void OnIapPurchaseSuccessed(const IAPData& data);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Buy(std::size_t product);
    void onClickTestCoins();
    void onClickTestClearNoAd();
};
