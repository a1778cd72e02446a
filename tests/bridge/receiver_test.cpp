/*
 * Drives the receiver of native messages from end to end: a message name and a text go in, and the
 * tests check which event or wrapper hears them and with what values. The fixture queues a
 * message, delivers it at once and gathers two results, the lines a Journal writes and the log
 * entries above Info level. The events are static and outlive each test, so handlers and callbacks
 * have to be taken off again. Many tests are tables of inputs and expected lines, in which an
 * empty list means that nothing may be raised.
 */
#include "bridge/zo_nexo_messenger.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/platform.h"
#include "bridge/sdk_adjust.h"
#include "bridge/test_interstitial.h"
#include "bridge/vel_ab_test.h"
#include "bridge/vel_ad.h"
#include "bridge/vel_cb.h"
#include "bridge/vel_cmp.h"
#include "bridge/vel_game_plugin.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/native/native_messages.h"
#include "engine/ui/text.h"

namespace {

using engine::NativeText;

// The quotes keep an empty text, shown as '', apart from a missing one, shown as null.
std::string Shown(const NativeText& text) {
    return text ? "'" + *text + "'" : "null";
}

// Writes one line per event it hears; subscribes itself and takes itself off at the end.
struct Journal {
    std::vector<std::string> lines;
    std::vector<std::function<void()>> unsubscribes;

    // The stored closure holds this journal's address and a reference to the event, so the journal
    // must not be copied or moved after the first call, and the event has to outlive it.
    template <typename Event, typename Method>
    void Listen(Event& event, Method method) {
        event.Add(this, method);
        unsubscribes.push_back([this, &event, method] { event.Remove(this, method); });
    }
    // Some tests take a handler off by hand, and this loop then asks for the same removal again.
    // Remove therefore has to accept a handler the event no longer holds.
    ~Journal() {
        for (auto& unsubscribe : unsubscribes) {
            unsubscribe();
        }
    }

    void Text(const std::string& text) { lines.push_back("text " + text); }
    void Flag(bool value) { lines.push_back(value ? "true" : "false"); }
    void Alert(const NativeText& tag, const NativeText& button) {
        lines.push_back("alert " + Shown(tag) + " " + Shown(button));
    }
    // std::to_string writes the flag as 1 or 0 and a float with six decimals, so a delay of 1.5 is
    // expected as 1.500000.
    void PreAtt(bool on, float delay, float percent, float organicDelay) {
        lines.push_back("preatt " + std::to_string(on) + " " + std::to_string(delay) + " " +
                        std::to_string(percent) + " " + std::to_string(organicDelay));
    }
    void Link(VelFirebase::MatchType type, const NativeText& url) {
        lines.push_back("link " + std::to_string(static_cast<int>(type)) + " " + Shown(url));
    }
    void Currency(int value) { lines.push_back("currency " + std::to_string(value)); }
    void Purchase(const VelPurchase& purchase, const NativeText& error) {
        lines.push_back("purchase " + Describe(purchase) + " " + Shown(error));
    }
    void Restore(const VelPurchase& purchase) { lines.push_back("restore " + Describe(purchase)); }
    // A null list and an empty one are different answers, so they get different lines: "subs null"
    // and "subs 0".
    void Subscriptions(const std::optional<std::vector<VelPurchase>>& subs) {
        if (!subs) {
            lines.push_back("subs null");
            return;
        }
        std::string line = "subs " + std::to_string(subs->size());
        for (const VelPurchase& purchase : *subs) {
            line += " " + Describe(purchase);
        }
        lines.push_back(line);
    }
    void Ad(VelAd::AdType type, const NativeText& token, const NativeText& platform) {
        lines.push_back("ad " + std::to_string(static_cast<int>(type)) + " " + Shown(token) + " " +
                        Shown(platform));
    }
    void AccountId(const NativeText& id) { lines.push_back("account " + Shown(id)); }
    void Attribution(const SDKAdjust::Attribution& attribution) {
        lines.push_back("attribution " + Shown(attribution.adid) + " " +
                        Shown(attribution.network));
    }
    void More(std::uint64_t size, std::uint64_t caches) {
        lines.push_back("more " + std::to_string(size) + " " + std::to_string(caches));
    }

    // The fields are joined in a fixed order: id, quantity, purchase time, subscription flag,
    // renewal flag. For example, vip/1/0/1/1 is a renewing subscription to vip with quantity 1 and
    // time 0.
    static std::string Describe(const VelPurchase& p) {
        return p.productId + "/" + std::to_string(p.quantity) + "/" +
               std::to_string(p.purchaseTimeMs) + "/" + std::to_string(p.isSubscription) + "/" +
               std::to_string(p.isAutoRenewing);
    }
};

// The engine is declared before the journal, so it is destroyed after it, and the journal's
// handlers come off while the engine still exists.
class ReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo level is shared by the whole process, so TearDown sets it back to Warning for
        // the tests that follow.
        engine::Log::SetEchoLevel(engine::LogType::Exception);
        logHandle_ = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
            // Info entries are left out, so an empty log_ means that nothing more serious was
            // reported.
            if (entry.type != engine::LogType::Info) {
                log_.push_back(entry);
            }
        });
        // Messages are addressed to an object by name, and this first access creates it. If it
        // fails, the fatal assertion keeps the test body from running.
        ASSERT_NE(Platform::NexoMessenger(), nullptr);
    }
    void TearDown() override {
        // The log callback holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        engine::Log::Unsubscribe(logHandle_);
        engine::Log::SetEchoLevel(engine::LogType::Warning);
    }

    // Sends the message as the native side does and runs the frame stage that delivers it.
    void Send(const std::string& message, const std::string& text) {
        engine::NativeMessages::Send("NexoMessenger", message, text);
        engine::NativeMessages::DeliverPending();
    }

    // Searches everything kept since the test began or since its last log_.clear(). A test that
    // wants to blame one particular message has to clear the log before sending it.
    bool LoggedException() const {
        for (const auto& entry : log_) {
            if (entry.type == engine::LogType::Exception) {
                return true;
            }
        }
        return false;
    }

    engine::Engine engine_;
    Journal journal_;
    std::vector<engine::LogEntry> log_;
    int logHandle_ = 0;
};

TEST_F(ReceiverTest, PlainTextMessagesRaiseTheirEventWithTheTextUnchanged) {
    // Each row pairs a message name with the one event it must raise. The text is handed on as it
    // is, without any parsing.
    const struct {
        const char* message;
        ZoNexoMessenger::OnNexoMessenger* event;
    } cases[] = {
        {"onEcpmLaunched", &ZoNexoMessenger::eventEcpmDidLaunch},
        {"onConsentDismissWithResult", &ZoNexoMessenger::eventConsentDismiss},
        {"onAuthEnterGame", &ZoNexoMessenger::eventAuthEnterGame},
        {"onAttContinue", &ZoNexoMessenger::eventAttContinue},
        {"willPresentNotification", &ZoNexoMessenger::eventWillPresentNotification},
        {"didReceiveNotification", &ZoNexoMessenger::eventDidReceiveNotification},
        {"startInterstitialDidClose", &ZoNexoMessenger::eventStartInterstitialDidClose},
        {"startInterstitialDidShow", &ZoNexoMessenger::eventStartInterstitialDidShow},
        {"startInterstitialDidClick", &ZoNexoMessenger::eventStartInterstitialDidClick},
        {"interstitialDidShow", &ZoNexoMessenger::eventInterstitialDidShow},
        {"interstitialDidClick", &ZoNexoMessenger::eventInterstitialDidClick},
        {"interstitialDidClose", &ZoNexoMessenger::eventInterstitialDidClose},
        {"stickeeDidShow", &ZoNexoMessenger::eventStickeeDidShow},
        {"stickeeDidClick", &ZoNexoMessenger::eventStickeeDidClick},
        {"moreDidShow", &ZoNexoMessenger::eventMoreDidShow},
        {"moreDidClick", &ZoNexoMessenger::eventMoreDidClick},
        {"onNativeXDismissed", &ZoNexoMessenger::eventNativeXDismissed},
        {"adDidLoad", &ZoNexoMessenger::eventBannerDidLoad},
        {"onNetworkInfo", &ZoNexoMessenger::eventNetworkInfo},
        {"tapjoyContentIsReady", &ZoNexoMessenger::eventTapjoyContentReady},
        {"tapjoyContentDidAppear", &ZoNexoMessenger::eventTapjoyContentDidAppear},
        {"tapjoyContentDidDisappear", &ZoNexoMessenger::eventTapjoyContentDidDisappear},
        {"productRestoreFailed", &ZoNexoMessenger::eventIabRestoreFailed},
        {"productValidateSucceeded", &ZoNexoMessenger::eventIabValidateFinished},
        {"onFBLogin", &ZoNexoMessenger::eventPlatformLogin},
        {"onFBFriends", &ZoNexoMessenger::eventPlatformFriends},
        {"onFBShare", &ZoNexoMessenger::eventPlatformShare},
        {"onFBAppInvite", &ZoNexoMessenger::eventPlatformAppInvite},
        {"onFBGameRequest", &ZoNexoMessenger::eventPlatformGameRequest},
        {"onFBGraphRequest", &ZoNexoMessenger::eventPlatformGraphRequest},
        {"onFBPromotionCode", &ZoNexoMessenger::eventPlatformPromotionCode},
        {"onNexoShareResult", &ZoNexoMessenger::eventNexoShareResult},
        {"onRequestPermissionsResult", &ZoNexoMessenger::eventNexoPermissionResult},
        {"onGoogleReviewShowResult", &ZoNexoMessenger::eventGoogleReviewShowResult},
        {"onFirebaseShortUrl", &ZoNexoMessenger::eventFirebaseShortUrl},
        {"onCloudAuth", &ZoNexoMessenger::eventCloudAuth},
        {"onCloudPullData", &ZoNexoMessenger::eventCloudPullData},
        {"onCloudPushData", &ZoNexoMessenger::eventCloudPushData},
        {"onCloudPullDeviceData", &ZoNexoMessenger::eventCloudPullDeviceData},
        {"onCloudPushDeviceData", &ZoNexoMessenger::eventCloudPushDeviceData},
        {"onCloudDeleteAccount", &ZoNexoMessenger::eventCloudDeleteAccount},
        {"onCloudCancelDeleteAccount", &ZoNexoMessenger::eventCloudCancelDeleteAccount},
        {"onCloudGetAccountStatus", &ZoNexoMessenger::eventCloudAccountStatusInfo},
        {"onDeviceLogin", &ZoNexoMessenger::eventOnDeviceLogin},
        {"onFacebookLogin", &ZoNexoMessenger::eventOnFacebookLogin},
        {"onBindInfo", &ZoNexoMessenger::eventOnBindInfo},
        {"onDeleteAccount", &ZoNexoMessenger::eventOnDeleteAccount},
        {"onCancelDeleteAccount", &ZoNexoMessenger::eventOnCancelDeleteAccount},
        {"onUploadPlayer", &ZoNexoMessenger::eventOnUploadPlayer},
        {"onDownloadPlayer", &ZoNexoMessenger::eventOnDownloadPlayer},
        {"onDeletePlayer", &ZoNexoMessenger::eventOnDeletePlayer},
        {"onRefreshToken", &ZoNexoMessenger::eventOnRefreshToken},
    };
    for (const auto& c : cases) {
        // Handlers from earlier rows stay subscribed while the lines are cleared. A message that
        // wrongly raised an earlier row's event would therefore leave an extra line and fail the
        // comparison.
        journal_.lines.clear();
        Send(c.message, "x");  // no handler yet: nothing
        journal_.Listen(*c.event, &Journal::Text);
        Send(c.message, std::string("payload of ") + c.message);
        // An empty text is still a message and raises the event with an empty string.
        Send(c.message, "");
        EXPECT_EQ(journal_.lines,
                  (std::vector<std::string>{std::string("text payload of ") + c.message, "text "}))
            << c.message;
    }
    // The sends made before a handler existed must leave no warning either, unlike
    // addTapjoyCurrency, which reports a missing handler.
    EXPECT_TRUE(log_.empty());
}

TEST_F(ReceiverTest, AdvertMessagesGoToTheAdvertWrapperThenRaiseTheirEvent) {
    // A null event marks a message for which only the wrapper's event is checked. Several messages
    // share one wrapper event and differ by the advert kind passed along.
    const struct {
        const char* message;
        VelAd::AdEvent* wrapperEvent;
        VelAd::AdType kind;
        ZoNexoMessenger::OnNexoMessenger* event;
    } cases[] = {
        {"onBannerLoaded", &VelAd::eventLoad, VelAd::AdType::Banner, nullptr},
        {"onBbannerLoaded", &VelAd::eventLoad, VelAd::AdType::Bbanner, nullptr},
        {"onNativeAdLoaded", &VelAd::eventLoad, VelAd::AdType::Native, nullptr},
        {"onInterstitialLoaded", &VelAd::eventLoad, VelAd::AdType::Interstitial, nullptr},
        {"onRewardedVideoLoaded", &VelAd::eventLoad, VelAd::AdType::RewardedVideo, nullptr},
        {"onSplashAdDidLoad", &VelAd::eventLoad, VelAd::AdType::Splash, nullptr},
        {"onBannerShown", &VelAd::eventPresent, VelAd::AdType::Banner, nullptr},
        {"onBbannerShown", &VelAd::eventPresent, VelAd::AdType::Bbanner,
         &ZoNexoMessenger::eventBbannerShown},
        {"onNativeAdShown", &VelAd::eventPresent, VelAd::AdType::Native,
         &ZoNexoMessenger::eventNativeAdShown},
        {"onInterstitialShown", &VelAd::eventPresent, VelAd::AdType::Interstitial,
         &ZoNexoMessenger::eventInterstitialShown},
        {"onRewardedVideoShown", &VelAd::eventPresent, VelAd::AdType::RewardedVideo,
         &ZoNexoMessenger::eventRewardedVideoShown},
        {"onSplashAdDidShown", &VelAd::eventPresent, VelAd::AdType::Splash, nullptr},
        {"onBannerClicked", &VelAd::eventClick, VelAd::AdType::Banner, nullptr},
        {"onBbannerClicked", &VelAd::eventClick, VelAd::AdType::Bbanner, nullptr},
        {"onNativeAdClicked", &VelAd::eventClick, VelAd::AdType::Native, nullptr},
        {"onInterstitialClicked", &VelAd::eventClick, VelAd::AdType::Interstitial,
         &ZoNexoMessenger::eventInterstitialClicked},
        {"onRewardedVideoClicked", &VelAd::eventClick, VelAd::AdType::RewardedVideo, nullptr},
        {"onSplashAdDidClicked", &VelAd::eventClick, VelAd::AdType::Splash, nullptr},
        {"onInterstitialDismissed", &VelAd::eventDismiss, VelAd::AdType::Interstitial,
         &ZoNexoMessenger::eventInterstitialDismissed},
        {"onRewardedVideoDismissed", &VelAd::eventDismiss, VelAd::AdType::RewardedVideo, nullptr},
        {"onSplashAdDidDismissed", &VelAd::eventDismiss, VelAd::AdType::Splash, nullptr},
        {"onRewardedVideoCompleted", &VelAd::eventReward, VelAd::AdType::RewardedVideo, nullptr},
    };
    for (const auto& c : cases) {
        journal_.lines.clear();
        journal_.Listen(*c.wrapperEvent, &Journal::Ad);
        if (c.event != nullptr) {
            journal_.Listen(*c.event, &Journal::Text);
        }
        const std::string text = R"({"token":"t1","platform":"admob"})";
        Send(c.message, text);
        // The order of the lines matters: the wrapper hears the parsed token and platform first,
        // then the receiver's own event gets the raw JSON text.
        std::vector<std::string> expected{"ad " + std::to_string(static_cast<int>(c.kind)) +
                                          " 't1' 'admob'"};
        if (c.event != nullptr) {
            expected.push_back("text " + text);
        }
        EXPECT_EQ(journal_.lines, expected) << c.message;
        // Six rows listen to eventLoad alone. Without this removal the journal would be subscribed
        // again for each of them and would write a line more than once.
        c.wrapperEvent->Remove(&journal_, &Journal::Ad);
        if (c.event != nullptr) {
            c.event->Remove(&journal_, &Journal::Text);
        }
    }
}

TEST_F(ReceiverTest, AdvertPayloadsAreReadByTheWrapper) {
    journal_.Listen(VelAd::eventLoad, &Journal::Ad);
    // A missing key and a value that is not text both read as null, and so does a payload that is
    // a list. The event is raised in each of these cases; the 1 is the number of the Banner kind.
    const struct {
        const char* text;
        const char* heard;
    } cases[] = {
        {R"({"token":"t"})", "ad 1 't' null"},
        {R"({"token":5,"platform":"p"})", "ad 1 null 'p'"},
        {"[1,2]", "ad 1 null null"},
        {"ab", "ad 1 null null"},  // too short to parse
        {"", "ad 1 null null"},
    };
    for (const auto& c : cases) {
        journal_.lines.clear();
        Send("onBannerLoaded", c.text);
        EXPECT_EQ(journal_.lines, std::vector<std::string>{c.heard}) << c.text;
    }
    journal_.lines.clear();
    // Unlike "ab", this text is long enough to reach the parser. The parser's failure is logged as
    // an exception, and the load event is not raised at all.
    Send("onBannerLoaded", "{broken");
    EXPECT_TRUE(journal_.lines.empty());
    EXPECT_TRUE(LoggedException());
}

TEST_F(ReceiverTest, AdvertWrapperIsCalledWithoutReceiverHandlers) {
    // Only the wrapper's event has a handler here. The receiver's own eventBbannerShown has none,
    // and that must not keep the wrapper from being called.
    journal_.Listen(VelAd::eventPresent, &Journal::Ad);
    Send("onBbannerShown", R"({"token":"b"})");
    EXPECT_EQ(journal_.lines, std::vector<std::string>{"ad 4 'b' null"});
}

TEST_F(ReceiverTest, SplashFinishedPassesOnlyItsKind) {
    // This event carries no arguments, so the journal's methods do not fit it and a plain call
    // counter stands in.
    struct Counter {
        int calls = 0;
        void On() { ++calls; }
    } counter;
    VelAd::eventSplashAd.Add(&counter, &Counter::On);
    Send("onSplashAdFinished", "ignored");
    // The counter is a local, so it leaves the static event before the scope ends.
    VelAd::eventSplashAd.Remove(&counter, &Counter::On);
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(ReceiverTest, FlagsThreeStatesAndTheVideoResult) {
    // Three ways of reading a flag are covered. The first three messages take only the exact text
    // "true" as true, and the other texts tried give false. The remote config message accepts "1"
    // and "0" and raises nothing for "true" or an empty text. The video result raises nothing for
    // "2", gives true for "1", and false for "0" or an empty text.
    const struct {
        const char* message;
        ZoNexoMessenger::OnNexoMessengerBool* event;
        const char* text;
        std::vector<std::string> heard;
    } cases[] = {
        {"onQueryNotificatonSetting",
         &ZoNexoMessenger::eventQueryNotificatonSetting,
         "true",
         {"true"}},
        {"onQueryNotificatonSetting",
         &ZoNexoMessenger::eventQueryNotificatonSetting,
         "True",
         {"false"}},
        {"onQueryNotificatonSetting",
         &ZoNexoMessenger::eventQueryNotificatonSetting,
         "TRUE",
         {"false"}},
        {"onIabSetupFinished", &ZoNexoMessenger::eventIabSetupFinished, "true", {"true"}},
        {"onIabSetupFinished", &ZoNexoMessenger::eventIabSetupFinished, "1", {"false"}},
        {"onCountryVersion", &ZoNexoMessenger::eventCountryVersion, "true", {"true"}},
        {"onCountryVersion", &ZoNexoMessenger::eventCountryVersion, "", {"false"}},
        {"onFirebaseRemoteConfig", &ZoNexoMessenger::eventFirebaseRemoteConfig, "1", {"true"}},
        {"onFirebaseRemoteConfig", &ZoNexoMessenger::eventFirebaseRemoteConfig, "0", {"false"}},
        {"onFirebaseRemoteConfig", &ZoNexoMessenger::eventFirebaseRemoteConfig, "true", {}},
        {"onFirebaseRemoteConfig", &ZoNexoMessenger::eventFirebaseRemoteConfig, "", {}},
        {"videoDismiss", &ZoNexoMessenger::eventRewardedVideoResult, "2", {}},
        {"videoDismiss", &ZoNexoMessenger::eventRewardedVideoResult, "1", {"true"}},
        {"videoDismiss", &ZoNexoMessenger::eventRewardedVideoResult, "0", {"false"}},
        {"videoDismiss", &ZoNexoMessenger::eventRewardedVideoResult, "", {"false"}},
    };
    for (const auto& c : cases) {
        journal_.lines.clear();
        journal_.Listen(*c.event, &Journal::Flag);
        Send(c.message, c.text);
        // The same event appears in several rows, so the handler comes off after each one.
        // Otherwise the second row would already hear its flag twice.
        c.event->Remove(&journal_, &Journal::Flag);
        EXPECT_EQ(journal_.lines, c.heard) << c.message << " '" << c.text << "'";
    }
}

TEST_F(ReceiverTest, JsonMessagesReadTheirKeysWithDefaults) {
    journal_.Listen(ZoNexoMessenger::eventSystemAlert, &Journal::Alert);
    journal_.Listen(ZoNexoMessenger::eventShowPreAtt, &Journal::PreAtt);
    journal_.Listen(ZoNexoMessenger::eventFirebaseDynamicLink, &Journal::Link);
    // Values of the wrong type fall back to defaults: a tag of 7 becomes null, a delay of "3"
    // becomes 0 and a matchType of "a" becomes 0. A numeric 1 does count as true for
    // privacypolicy_on. An alert sent as a list still raises its event with two nulls, but "{}"
    // raises nothing, and neither does a link without matchType.
    const struct {
        const char* message;
        const char* text;
        std::vector<std::string> heard;
    } cases[] = {
        {"systemAlertDidDismiss", R"({"tag":"rate","button":"ok"})", {"alert 'rate' 'ok'"}},
        {"systemAlertDidDismiss", R"({"tag":7})", {"alert null null"}},
        {"systemAlertDidDismiss", R"(["tag"])", {"alert null null"}},
        {"systemAlertDidDismiss", "{}", {}},
        {"onShowPreAtt",
         R"({"privacypolicy_on":true,"delay_time":1.5,"organic_delay_percent":50,"organic_delay_time":2})",
         {"preatt 1 1.500000 50.000000 2.000000"}},
        {"onShowPreAtt",
         R"({"privacypolicy_on":1,"delay_time":"3"})",
         {"preatt 1 0.000000 0.000000 0.000000"}},
        {"onShowPreAtt", "{}", {}},
        {"onFirebaseDynamicLink", R"({"matchType":3,"url":"https://x"})", {"link 3 'https://x'"}},
        {"onFirebaseDynamicLink", R"({"matchType":"a","url":5})", {"link 0 null"}},
        {"onFirebaseDynamicLink", R"({"url":"https://x"})", {}},
        {"onFirebaseDynamicLink", "[]", {}},
    };
    for (const auto& c : cases) {
        journal_.lines.clear();
        Send(c.message, c.text);
        EXPECT_EQ(journal_.lines, c.heard) << c.message << " " << c.text;
    }
    // Well-formed JSON with odd contents is handled by defaults or by silence, never by an
    // exception in these rows.
    EXPECT_FALSE(LoggedException());
}

TEST_F(ReceiverTest, TheTestInterstitialShowsItsTokenAndClosesAsTheNativeSideWould) {
    journal_.Listen(VelAd::eventDismiss, &Journal::Ad);
    journal_.Listen(ZoNexoMessenger::eventInterstitialDismissed, &Journal::Text);
    engine::GameObject* page = engine::GameObject::Create("TestInterstitial");
    auto* label =
        engine::GameObject::Create("Label", page->transform())->AddComponent<engine::Text>();
    auto* interstitial = page->AddComponent<TestInterstitial>();
    // Token and label are set before the first frame, because the label's text is checked right
    // after that frame.
    interstitial->token = R"({"token":"t-1"})";
    interstitial->label = label;
    engine_.RunFrame(0.02);
    // The label shows the whole JSON text after its prefix, not just the token inside it.
    EXPECT_EQ(label->text(), R"(Token: {"token":"t-1"})");

    // Closing raises both events within the call, with no message queued. The wrapper reads 't-1'
    // out of the JSON and finds no platform, while the receiver's event gets the JSON unchanged.
    interstitial->OnClose();
    EXPECT_EQ(journal_.lines,
              (std::vector<std::string>{"ad 8 't-1' null", R"(text {"token":"t-1"})"}));
    // The page is looked up after one more frame, by which time closing must have removed it.
    engine_.RunFrame(0.02);
    EXPECT_EQ(engine::GameObject::Find("TestInterstitial"), nullptr);
}

TEST_F(ReceiverTest, MalformedJsonIsLoggedAndDropped) {
    journal_.Listen(ZoNexoMessenger::eventSystemAlert, &Journal::Alert);
    journal_.Listen(ZoNexoMessenger::eventShowPreAtt, &Journal::PreAtt);
    journal_.Listen(ZoNexoMessenger::eventFirebaseDynamicLink, &Journal::Link);
    journal_.Listen(ZoNexoMessenger::eventIabPurchaseFinished, &Journal::Purchase);
    journal_.Listen(ZoNexoMessenger::eventIabRestoreFinished, &Journal::Restore);
    journal_.Listen(ZoNexoMessenger::eventIabSubscriptions, &Journal::Subscriptions);
    journal_.Listen(VelGamePlugin::eventAccountId, &Journal::AccountId);
    // These messages carry JSON, and each has a handler subscribed above, so a payload that
    // slipped through to its event would show up as a line.
    const char* messages[] = {"systemAlertDidDismiss",   "onShowPreAtt",
                              "onFirebaseDynamicLink",   "productPurchaseSucceeded",
                              "productRestoreSucceeded", "onSubscriptions",
                              "onDataDidChange"};
    // The three texts fail in different ways: an object cut off after its key, plain words, and a
    // complete object followed by an extra brace. The last shows that trailing characters are
    // rejected too.
    for (const char* bad : {"{\"tag\":", "not json at all", "{\"a\":1}}"}) {
        for (const char* message : messages) {
            // Clearing the log first means each message must produce an exception of its own
            // instead of passing on an earlier one's.
            log_.clear();
            Send(message, bad);
            EXPECT_TRUE(LoggedException()) << message << " " << bad;
        }
    }
    Send("onFirebaseDynamicLink", "");  // no length test: the reader rejects it
    EXPECT_TRUE(LoggedException());
    EXPECT_TRUE(journal_.lines.empty());

    // Nobody listens to this event yet, so the first text is never written down. The second one
    // shows that delivery still works after all the failures.
    Send("onFBLogin", "still delivered");
    journal_.Listen(ZoNexoMessenger::eventPlatformLogin, &Journal::Text);
    Send("onFBLogin", "after");
    EXPECT_EQ(journal_.lines, std::vector<std::string>{"text after"});
}

TEST_F(ReceiverTest, TapjoyCurrencyIsADecimalIntegerAndReportsAMissingHandler) {
    // Without a handler the currency is not silently lost: exactly one log entry names the
    // message.
    Send("addTapjoyCurrency", "25");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].message, "addTapjoyCurrency is missing!");
    journal_.Listen(ZoNexoMessenger::eventTapjoyAddCurrency, &Journal::Currency);
    // Only a text that is a whole integer raises the event. "12abc" has trailing letters, the
    // empty text has no digits, and 99999999999 is above 2147483647, the largest 32-bit int. These
    // three are dropped without an exception.
    for (const char* text : {"25", "-3", "12abc", "", "99999999999"}) {
        Send("addTapjoyCurrency", text);
    }
    EXPECT_EQ(journal_.lines, (std::vector<std::string>{"currency 25", "currency -3"}));
    EXPECT_FALSE(LoggedException());
}

TEST_F(ReceiverTest, DataChangesGoToTheirWrapperByKey) {
    journal_.Listen(VelGamePlugin::eventAccountId, &Journal::AccountId);
    journal_.Listen(SDKAdjust::eventAttributionChanged, &Journal::Attribution);
    std::vector<int> groups;
    // This is a single callback slot, not an event with a list of handlers. The lambda refers to
    // the local groups, so the slot is set back to null below.
    VelABTest::eventReady = [&](int group) { groups.push_back(group); };
    // The key picks the wrapper and is matched with its case, so "Account_id" reaches nobody.
    // Absent data and data of the wrong type differ: an account id that is missing reads as empty
    // text, while the number 12 reads as null. A payload without a text key is ignored.
    const struct {
        const char* text;
        std::vector<std::string> heard;
    } cases[] = {
        {R"({"key":"account_id"})", {"account ''"}},
        {R"({"key":"account_id","data":12})", {"account null"}},
        {R"({"key":"account_id","data":"acc-1"})", {"account 'acc-1'"}},
        {R"({"key":"attribution","data":{"adid":"ad-9","network":"Organic"}})",
         {"attribution 'ad-9' 'Organic'"}},
        {R"({"key":"attribution","data":{"adid":4}})", {"attribution null ''"}},
        {R"({"key":"Account_id","data":"x"})", {}},
        {R"({"key":5})", {}},
        {R"({"data":"x"})", {}},
        {R"(["key"])", {}},
        {"{}", {}},
    };
    for (const auto& c : cases) {
        journal_.lines.clear();
        Send("onDataDidChange", c.text);
        EXPECT_EQ(journal_.lines, c.heard) << c.text;
    }
    Send("onDataDidChange", R"({"key":"ab_code","data":3})");
    // With no data the group falls back to 0, which is the second entry expected below.
    Send("onDataDidChange", R"({"key":"ab_code"})");
    VelABTest::eventReady = nullptr;
    EXPECT_EQ(groups, (std::vector<int>{3, 0}));

    SDKAdjust::eventAttributionChanged.Remove(&journal_, &Journal::Attribution);
    // The last attribution in the table left adid null. This message has no adid, so a record
    // reused from before would still hold null, while a new one holds empty text.
    Send("onDataDidChange", R"({"key":"attribution","data":{"campaign":"spring"}})");
    ASSERT_TRUE(SDKAdjust::sAttr.has_value()) << "kept without handlers too";
    EXPECT_EQ(SDKAdjust::sAttr->campaign, "spring");
    EXPECT_EQ(SDKAdjust::sAttr->adid, "") << "a fresh record for every message";
    EXPECT_FALSE(LoggedException());
}

TEST_F(ReceiverTest, PurchaseMessagesBecomeRecords) {
    journal_.Listen(ZoNexoMessenger::eventIabPurchaseFinished, &Journal::Purchase);
    journal_.Listen(ZoNexoMessenger::eventIabRestoreFinished, &Journal::Restore);
    journal_.Listen(ZoNexoMessenger::eventIabSubscriptions, &Journal::Subscriptions);
    // The quantity 2.9 is cut to 2, not rounded to 3. The autoRenewing key makes the purchase a
    // subscription by being there at all, so false still gives subscription 1 and renewal 0.
    Send(
        "productPurchaseSucceeded",
        R"({"productId":"noads","quantity":2.9,"purchaseTime":1700000000000,"autoRenewing":false})");
    // A failure carries the bare product id instead of JSON. The record gets quantity 1, time 0
    // and the error text "failed".
    Send("productPurchaseFailed", "coins_500");
    Send("productRestoreSucceeded", R"({"productId":"vip","autoRenewing":true})");
    // The number 1 does not count as true here. The key's presence still marks a subscription, but
    // the renewal flag stays 0.
    Send("productRestoreSucceeded", R"({"productId":"p","autoRenewing":1})");
    // With its space this list has three characters, enough to be parsed, and it gives a list of
    // no purchases.
    Send("onSubscriptions", "[ ]");
    Send("onSubscriptions", "[]");  // shorter than 3 characters: null, not an empty list
    Send("onSubscriptions", "");
    Send("onSubscriptions", "{}");
    // A quantity that is not a number falls back to 1, and a null element is not skipped. It
    // becomes a record with an empty product id, so the count is 3.
    Send("onSubscriptions", R"([{"productId":"a"},{"productId":"b","quantity":"x"},null])");
    EXPECT_EQ(journal_.lines, (std::vector<std::string>{
                                  "purchase noads/2/1700000000000/1/0 null",
                                  "purchase coins_500/1/0/0/0 'failed'",
                                  "restore vip/1/0/1/1",
                                  "restore p/1/0/1/0",
                                  "subs 0",
                                  "subs null",
                                  "subs null",
                                  "subs null",
                                  "subs 3 a/1/0/0/0 b/1/0/0/0 /1/0/0/0",
                              }));
    // The log is cleared so that the exception found below can only come from the next message.
    log_.clear();
    Send("onSubscriptions", R"({"productId":"a"})");
    EXPECT_TRUE(LoggedException()) << "an object is not a list";
}

TEST_F(ReceiverTest, ConsentPlatformHandlersAreCalledOnlyWhenSet) {
    // No callback is set at this point, so both messages must pass without calling an empty
    // function.
    Send("onCMPLoadResult", "1");
    Send("onShowCMP", "1");
    std::vector<std::string> heard;
    VelCmp::myEventOnCmpLoadResult = [&](int result) { heard.push_back(std::to_string(result)); };
    VelCmp::myEventOnShowCMP = [&](bool result) { heard.push_back(result ? "shown" : "hidden"); };
    // "2" is handed over as a number. "x" is not one, and the callback is not called for it.
    for (const char* text : {"2", "x"}) {
        Send("onCMPLoadResult", text);
    }
    // Only "1" and "0" are answers here. "true" and the empty text leave the callback uncalled,
    // which is why just two of these four add a line.
    for (const char* text : {"1", "0", "true", ""}) {
        Send("onShowCMP", text);
    }
    // Both callbacks refer to the local list, so they are cleared before it goes away.
    VelCmp::myEventOnCmpLoadResult = nullptr;
    VelCmp::myEventOnShowCMP = nullptr;
    EXPECT_EQ(heard, (std::vector<std::string>{"2", "shown", "hidden"}));
}

TEST_F(ReceiverTest, MoreRefreshGoesToTheCrossPromotionWrapper) {
    journal_.Listen(VelCB::eventReadyMore, &Journal::More);
    Send("moreDidRefresh", R"({"size":12,"caches":3})");
    // An empty object raises nothing, instead of reporting a size and a cache count of 0.
    Send("moreDidRefresh", "{}");
    EXPECT_EQ(journal_.lines, std::vector<std::string>{"more 12 3"});
}

TEST_F(ReceiverTest, FailingHandlerStopsTheRaiseAndTheNextMessageStillArrives) {
    struct Thrower {
        void On(const std::string&) { throw std::runtime_error("handler failed"); }
    } thrower;
    // The thrower is added before the journal, so it is called first. Its exception ends the
    // raise, and the journal never hears "first".
    ZoNexoMessenger::eventPlatformShare.Add(&thrower, &Thrower::On);
    journal_.Listen(ZoNexoMessenger::eventPlatformShare, &Journal::Text);
    Send("onFBShare", "first");
    // With the thrower gone, "second" reaches the journal. The earlier exception ended up in the
    // log and did not escape from Send, which would have failed the test.
    ZoNexoMessenger::eventPlatformShare.Remove(&thrower, &Thrower::On);
    Send("onFBShare", "second");
    EXPECT_EQ(journal_.lines, std::vector<std::string>{"text second"});
    EXPECT_TRUE(LoggedException());
}

TEST_F(ReceiverTest, AppQuitMessageAsksTheEngineToQuit) {
    EXPECT_FALSE(engine::Application::quitRequested());
    // The message only requests the end of the run. Delivery returns as usual, and the request can
    // be read from the application afterwards.
    engine::NativeMessages::Send("NexoMessenger", "onAppQuit", "");
    engine::NativeMessages::DeliverPending();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(ReceiverTest, EveryMessageNameReachesAMethod) {
    // The fixed count makes a message added to or dropped from the table show up here, so the
    // number has to change along with the table.
    EXPECT_EQ(ZoNexoMessenger::Messages().size(), 92u);
    for (const auto& message : ZoNexoMessenger::Messages()) {
        // Some methods reject an empty text and log an exception, as onFirebaseDynamicLink does.
        // That is acceptable here, because the loop below only looks for entries that report a
        // missing receiver.
        Send(std::string(message.name), "");
    }
    for (const auto& entry : log_) {
        EXPECT_EQ(entry.message.find("no receiver"), std::string::npos) << entry.message;
    }
}

// Runs without the fixture, whose SetUp would already have created a receiver, so the first access
// here is the one that makes it.
TEST(ReceiverAccessTest, AccessorKeepsOneReceiverAndMakesANewOneAfterItsObjectIsGone) {
    engine::Engine engine;
    ZoNexoMessenger* first = Platform::NexoMessenger();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "NexoMessenger");
    EXPECT_EQ(Platform::NexoMessenger(), first);
    // Destroying the object must not leave the accessor with a stale pointer. The next call makes
    // a new receiver, and the object can be found by its name again.
    engine::Object::DestroyImmediate(first->gameObject());
    ZoNexoMessenger* second = Platform::NexoMessenger();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(engine::GameObject::Find("NexoMessenger"), nullptr);
}

TEST(ReceiverAccessTest, AccessorUsesAnObjectTheSceneAlreadyHas) {
    engine::Engine engine;
    // The object has the right name but no receiver component. The accessor has to find it and
    // attach the component there, not create a second object with the same name.
    engine::GameObject* existing = engine::GameObject::Create("NexoMessenger");
    ZoNexoMessenger* receiver = Platform::NexoMessenger();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->gameObject(), existing);
}

}  // namespace
