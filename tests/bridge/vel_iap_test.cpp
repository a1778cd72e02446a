// The billing wrapper starts once per process, so its start has a binary of its own.
#include "bridge/vel_iap.h"

#include <gtest/gtest.h>

#include <string>

#include "bridge/zo_nexo_messenger.h"
#include "native/scripted_native.h"

namespace {

TEST(VelIAPTest, StartReadsSubscriptionsOnceAndFollowsTheBillingEvents) {
    native::ScriptedNative billing("com.velmo.billing.NexoIap");
    // Four records leave two entries: the one with an empty id is dropped, the second "vip" takes
    // the place of the first, and "gold" is the other.
    billing.Define("getSubscriptions", [] {
        return std::string(R"([{"productId":"vip","autoRenewing":true},{"productId":""},)"
                           R"({"productId":"vip","quantity":3},{"productId":"gold"}])");
    });
    VelIAP& iap = VelIAP::Instance();
    iap.Init();
    // The second start must change nothing, so the checks below expect one native query and one
    // handler on each of the two events.
    iap.Init();
    EXPECT_EQ(billing.CallsOf("getSubscriptions").size(), 1u);
    ASSERT_EQ(iap.subscriptions().size(), 2u);
    EXPECT_EQ(iap.subscriptions().at("vip").quantity, 3) << "a later record replaces";
    EXPECT_EQ(ZoNexoMessenger::eventIabSubscriptions.Count(), 1u);
    EXPECT_EQ(ZoNexoMessenger::eventIabPurchaseFinished.Count(), 1u);

    VelPurchase renewing;
    renewing.productId = "monthly";
    renewing.isSubscription = true;
    // The second argument is the error text. While it is present the purchase is ignored; the same
    // purchase raised with null is stored.
    ZoNexoMessenger::eventIabPurchaseFinished.Raise(renewing, engine::NativeText("failed"));
    EXPECT_EQ(iap.subscriptions().count("monthly"), 0u);
    ZoNexoMessenger::eventIabPurchaseFinished.Raise(renewing, std::nullopt);
    EXPECT_EQ(iap.subscriptions().count("monthly"), 1u);
    VelPurchase coins;
    coins.productId = "coins";
    ZoNexoMessenger::eventIabPurchaseFinished.Raise(coins, std::nullopt);
    EXPECT_EQ(iap.subscriptions().count("coins"), 0u) << "not a subscription";

    // A list message replaces the map instead of adding to it, so "vip", "gold" and "monthly" go.
    // "coins" is taken here although the purchase event refused it, as the list is not filtered by
    // isSubscription. A null list empties the map.
    ZoNexoMessenger::eventIabSubscriptions.Raise(std::vector<VelPurchase>{coins});
    ASSERT_EQ(iap.subscriptions().size(), 1u);
    EXPECT_EQ(iap.subscriptions().count("coins"), 1u);
    ZoNexoMessenger::eventIabSubscriptions.Raise(std::nullopt);
    EXPECT_TRUE(iap.subscriptions().empty());
}

TEST(VelIAPTest, NoAdsAnswerFallsBackToTheDelegate) {
    native::ScriptedNative billing("com.velmo.billing.NexoIap");
    bool nativeAnswer = false;
    billing.Define("isIAPNoAD", [&] { return nativeAnswer; });
    EXPECT_FALSE(VelIAP::IsIAPNoAD());
    // Either source is enough for true: native false with delegate true gives true, and so does
    // native true with delegate false.
    VelIAP::delegateCheckNoAd = [] { return true; };
    EXPECT_TRUE(VelIAP::IsIAPNoAD());
    VelIAP::delegateCheckNoAd = [] { return false; };
    nativeAnswer = true;
    EXPECT_TRUE(VelIAP::IsIAPNoAD());
    // The delegate is static and would otherwise stay in force after this test.
    VelIAP::delegateCheckNoAd = nullptr;
    EXPECT_EQ(billing.CallsOf("isIAPNoAD").size(), 3u) << "asked every time";
}

}  // namespace
