#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridge/vel_purchase.h"
#include "engine/native/native_value.h"

// One static call on the native billing class per operation.
class VelIAP_Android {
public:
    static constexpr const char* kClassName = "com.velmo.billing.NexoIap";

    static bool IsIAPNoAD();
    static void Startpurchase(const std::string& pid);
    static void Restore();
    static void ValidateIAPIds(const std::string& pids);
    static engine::NativeText GetSubscriptions();
    static void SetNoAd(const std::string& pid, bool noad);
    static void TestClearNoAd();
};

// The billing wrapper: the no-ads entitlement, purchase and restore starts, price validation and
// the player's subscriptions as the native side reports them.
class VelIAP {
public:
    using NoAdDelegate = std::function<bool()>;

    // A second source of the no-ads answer; nothing in the game sets it.
    static inline NoAdDelegate delegateCheckNoAd;

    static VelIAP& Instance();

    static bool IsIAPNoAD();
    // Both set TorJni::sIsPausedByApp before the native call.
    static void StartPurchase(const std::string& pid);
    static void Restore();
    // Sends the ids joined by "|".
    static void ValidateIAPIds(const std::vector<std::string>& ids);
    static engine::NativeText GetSubscriptions();
    // Marks a product as one that removes adverts.
    static void SetNoAd(const std::string& pid, bool noad);
    // Developer control: drops the no-ads entitlement.
    static void TestClearNoAd();

    // Once: reads the current subscriptions and subscribes to the receiver's billing events.
    void Init();

    const std::map<std::string, VelPurchase>& subscriptions() const { return mSubs; }

private:
    // Keeps the subscriptions of the native answer; a malformed answer is logged and skipped.
    void ReadSubscriptions(const std::string& answer);
    void OnIabSubscriptions(const std::optional<std::vector<VelPurchase>>& subs);
    void OnIabPurchaseFinished(const VelPurchase& purchase, const engine::NativeText& error);

    bool mInited = false;
    std::map<std::string, VelPurchase> mSubs;
};
