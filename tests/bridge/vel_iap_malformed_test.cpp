// The billing wrapper starts once per process: a start with a malformed answer has its own binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/vel_iap.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/core/log.h"
#include "native/scripted_native.h"

namespace {

TEST(VelIAPMalformedTest, AMalformedSubscriptionsAnswerIsLoggedAndTheHandlersStillListen) {
    native::ScriptedNative billing("com.velmo.billing.NexoIap");
    // The text breaks off after a colon and cannot be parsed. Init has to turn that into one error
    // entry in the log and carry on with its registrations.
    billing.Define("getSubscriptions", [] { return std::string(R"([{"productId":)"); });
    std::vector<engine::LogEntry> logged;
    const int listener =
        engine::Log::Subscribe([&](const engine::LogEntry& entry) { logged.push_back(entry); });
    VelIAP& iap = VelIAP::Instance();
    EXPECT_NO_THROW(iap.Init());
    // Done before the checks, because the callback refers to the local vector and a failing ASSERT
    // leaves the test at once.
    engine::Log::Unsubscribe(listener);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].type, engine::LogType::Error);
    EXPECT_TRUE(iap.subscriptions().empty());
    EXPECT_EQ(ZoNexoMessenger::eventIabSubscriptions.Count(), 1u);
    EXPECT_EQ(ZoNexoMessenger::eventIabPurchaseFinished.Count(), 1u);

    VelPurchase renewing;
    renewing.productId = "monthly";
    renewing.isSubscription = true;
    // Shows that the handler also works from the empty map: a subscription without an error text
    // is added under its product id.
    ZoNexoMessenger::eventIabPurchaseFinished.Raise(renewing, std::nullopt);
    EXPECT_EQ(iap.subscriptions().count("monthly"), 1u);
}

}  // namespace
