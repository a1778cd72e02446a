#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bridge/static_event.h"
#include "bridge/vel_purchase.h"
#include "engine/native/native_value.h"
#include "framework/singleton.h"
#include "services/iap/iap_data.h"

// The purchase manager: the catalogue of the game defines, the purchases started and not yet
// confirmed (kept in "iap.dat"), the cache of store prices and the native billing results.
class IAPMgr : public Vorn::TSingleton<IAPMgr> {
public:
    using EventDelegate = StaticEvent<const IAPData&>;

    static constexpr const char* kFileName = "iap.dat";
    static constexpr const char* kPricesKey = "IAPPrices";
    static constexpr const char* kThanksText = "Thanks for your purchase";
    static constexpr const char* kThanksNoAdsText =
        "Thanks for your purchase You can play with No Ads Now";
    static constexpr int kMaxPendingConsumables = 3;

    ~IAPMgr() override;
    // Marks the no-ads products at the native side, subscribes to the billing results and
    // loads the pending purchases.
    void OnSingletonInit() override;

    // Raised after a confirmed purchase or a restored no-ads product.
    EventDelegate eventPurchaseSuccessed;

    // Purchases are switched off in this configuration.
    static bool isIapSupported() { return false; }

    std::vector<std::shared_ptr<IAPData>> GetAllNormalIapDatas() const;
    std::vector<std::shared_ptr<IAPData>> GetAllNoADBundleDatas() const;
    // Packs, then bundles: 0-2 the coin packs, 3 the no-ads product, 4 the sale bundle.
    std::vector<std::shared_ptr<IAPData>> GetAllIapDatas() const;
    std::vector<std::string> GetAllProductIDs() const;
    // The product at that catalogue position, or null.
    std::shared_ptr<IAPData> GetIapData(std::size_t index) const;
    // The cached store price of the id, else the default.
    std::string GetIAPPriceOfProductId(const std::string& pid, const std::string& defaultPrice);
    // "$" and the dollar price, the screens' default price text.
    static std::string DefaultPrice(const IAPData& data);

    void StartPurchase(const IAPData& data);
    void Restore();
    // No price query is sent from here.
    void ValidateIAPIds() {}

    const AllIAPDatas& purchasingIAPs() const { return m_purchasingIAPs; }

    void OnIabPurchaseFinished(const VelPurchase& purchase, const engine::NativeText& error);
    void OnIabValidateFinished(const std::string& iapPrices);
    void OnIabRestoreFinished(const VelPurchase& purchase);

private:
    static std::string FilePath();
    void LoadPending();
    void SavePending() const;
    void RecordPending(const IAPData& data);
    // Pays the product's coins and reports the payment, with the first payment's level.
    void PayCoins(const IAPData& data, int payId);
    // False when this answer of the store was handled before (the same product and time).
    bool FirstAnswer(std::set<std::pair<std::string, long long>>& seen,
                     const VelPurchase& purchase);

    AllIAPDatas m_purchasingIAPs;
    // The file is there but cannot be read: it is not written over.
    bool m_fileUnreadable = false;
    std::optional<std::map<std::string, std::string>> m_allIapPrices;
    std::set<std::pair<std::string, long long>> m_confirmedOrders;
    std::set<std::pair<std::string, long long>> m_restoredOrders;
    bool m_subscribed = false;
};
