// The native wrappers: what each operation sends (class, method, arguments in order, the pause
// flag) and how the replies and messages they read are parsed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bridge/att.h"
#include "bridge/ry_app_config.h"
#include "bridge/sdk_adjust.h"
#include "bridge/tor_jni.h"
#include "bridge/vel_ab_test.h"
#include "bridge/vel_ad.h"
#include "bridge/vel_cb.h"
#include "bridge/vel_cloud.h"
#include "bridge/vel_facebook.h"
#include "bridge/vel_firebase.h"
#include "bridge/vel_game_plugin.h"
#include "bridge/vel_iap.h"
#include "bridge/vel_review_share.h"
#include "bridge/vel_sta.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/core/game_object.h"
#include "framework/stored_prefs.h"
#include "native/scripted_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::NativeText;
using engine::NativeValue;
using Args = std::vector<NativeValue>;
using Json = JsonHelper::Json;

NativeValue Text(const char* text) {
    return NativeValue(NativeText(text));
}
// A null text, which is not the same value as Text(""). ShowVideoOnly passes null on as null,
// while the share call and the string setting send an empty text in its place.
NativeValue Null() {
    return NativeValue(NativeText());
}
// The held type counts in a comparison, not just the number: Long(4) and Int(4) are different
// values. Expected arguments therefore also fix the width in which a wrapper sends a number.
NativeValue Long(std::int64_t value) {
    return NativeValue(value);
}
NativeValue Int(std::int32_t value) {
    return NativeValue(value);
}

// Defines the scripted native classes with an answer for the calls the wrappers make. Handlers
// that depend on needConsent_, hasMore_, moreGames_, country_ or remote_ read them when called, so
// a test steers the replies by changing a member, without a new Define.
class WrapperTest : public EngineTest {
protected:
    void SetUp() override {
        // The base part is set up first and taken down last, so what it provides is there during
        // the steps of this class.
        EngineTest::SetUp();
        TorJni::sIsPausedByApp = false;
        // Copied into the handlers that need it and captures nothing but this, so it stays usable
        // after SetUp has returned.
        const auto remember = [this] { pausedAtCall_.push_back(TorJni::sIsPausedByApp); };
        torJni_.Define("enableEcpmPlacement", [](const NativeText&, bool) {});
        torJni_.Define("enablePlacementSubs", [](const NativeText&) {});
        torJni_.Define("hasAdWithGrades", [](std::int64_t, const NativeText&) { return true; });
        torJni_.Define("cacheCount", [](std::int64_t) { return std::int32_t{2}; });
        // Answers 3 where cacheCount answers 2, so a wrapper that called the wrong one of the two
        // would return the wrong number.
        torJni_.Define("cacheCountWithGrades",
                       [](std::int64_t, std::int64_t) { return std::int32_t{3}; });
        torJni_.Define("hasAdWithPlatforms", [](const NativeText&, std::int64_t) { return true; });
        torJni_.Define("showAdWithPlatforms", [remember](const NativeText&, const NativeText&,
                                                         std::int64_t) { remember(); });
        torJni_.Define("showVideoOnly", [remember](const NativeText&) { remember(); });
        torJni_.Define("showADMobInterstitialOnly",
                       [remember](const NativeText&, const NativeText&) { remember(); });
        torJni_.Define("hideBbanner", [](const NativeText&, bool) {});
        torJni_.Define("resumeBbanner", [](const NativeText&, const NativeText&) {});
        torJni_.Define("showNativeAd", [](const NativeText&, const NativeText&) {});
        torJni_.Define("hideNativeAd", [](bool) {});
        torJni_.Define("isAdPresent", [] { return false; });
        torJni_.Define("needConsent", [this] { return needConsent_; });
        torJni_.Define("showConsent", [] {});
        torJni_.Define("hasVelmoInterstitialOnly", [] { return true; });
        torJni_.Define("showVelmoInterstitialOnly", [remember](const NativeText&) { remember(); });
        torJni_.Define("getAppID", [] { return std::string("com.pelago.spider"); });
        // One of two sources of a country code in this fixture: this one follows country_, while
        // the one in sta_ has a fixed answer.
        torJni_.Define("getCountryCode", [this] { return country_; });
        nexoAd_.Define("deviceIsTablet", [] { return true; });
        billing_.Define("setNoAd", [](const std::string&, bool) {});
        billing_.Define("testClearNoAd", [] {});
        gameShow_.Define("cacheBanner", [] {});
        gameShow_.Define("hasMore", [this](bool) { return hasMore_; });
        gameShow_.Define("cacheMore", [] {});
        gameShow_.Define("getMoreGames", [this] { return moreGames_; });
        gameShow_.Define("onMoreItemDidClick", [](const NativeText&) {});
        cloud_.Define("start", [](const NativeText&) {});
        cloud_.Define("isAuthorized", [] { return true; });
        cloud_.Define("authFacebook", [](const NativeText&, const NativeText&) {});
        cloud_.Define("pullData", [] {});
        cloud_.Define("pushData", [](const NativeText&, bool) {});
        facebook_.Define("ISFacebookSupported", [] { return true; });
        facebook_.Define("isLogin", [] { return false; });
        facebook_.Define("getToken", [] { return std::string(); });
        facebook_.Define("login", [remember](const NativeText&) { remember(); });
        facebook_.Define("logEvent", [](const NativeText&, const NativeText&) {});
        firebase_.Define("analyticsLogEvent", [](const NativeText&, const NativeText&) {});
        game_.Define("onGameEvent", [](const NativeText&) {});
        // Adds a second form under the same name, told apart by its parameters. Both stay in use:
        // SendGameState reaches the form with one text and OnGameEvent the form with two.
        game_.Define("onGameEvent", [](const NativeText&, const NativeText&) {});
        game_.Define("onPlayLevel", [](std::int32_t, std::int32_t, const NativeText&) {});
        game_.Define("onLevelEnd", [](std::int32_t, bool, std::int32_t, const NativeText&) {});
        game_.Define("onUserLevel", [](std::int32_t) {});
        review_.Define("openGoogleReview", [remember] { remember(); });
        share_.Define("shareViaOS", [remember](const std::string&, const std::string&,
                                               const std::string&) { remember(); });
        sta_.Define("getAppOpenDays", [] { return std::int32_t{4}; });
        sta_.Define("getAppOpenDaysCont", [] { return std::int32_t{2}; });
        // Answers in upper case, while the table expects "us" from VelSta::GetCountryCode, so the
        // change to lower case has to happen in the wrapper.
        sta_.Define("getCountryCode", [] { return std::string("US"); });
        sta_.Define("onPay",
                    [](float, const NativeText&, std::int32_t, std::int32_t, const NativeText&) {});
        sta_.Define("getToken", [](const NativeText&, std::int32_t) { return std::string("t"); });
        sta_.Define("onAdPresentByToken", [](const NativeText&, std::int32_t, bool) {});
        sta_.Define("onPlayLevel", [](std::int32_t, const NativeText&) {});
        sta_.Define("onLevelEnd", [](std::int32_t, bool, std::int32_t, const NativeText&) {});
        sta_.Define("onEvent", [](std::int32_t, std::int32_t, const NativeText&) {});
        sta_.Define("onUserData", [](const NativeText&) {});
        adjust_.Define("isOrganic", [] { return false; });
        adjust_.Define("adjustGetAdid", [] { return std::string("adid-1"); });
        adjust_.Define("adjustTrackEvent", [](const NativeText&) {});
        adjust_.Define("adjustTrackUrl", [](const NativeText&, const NativeText&, const NativeText&,
                                            const NativeText&, const NativeText&) {});
        // Hands the fallback back, so a single table row shows that it was sent and that the reply
        // was returned.
        config_.Define("getGameFunctionSettingBool",
                       [](const std::string&, bool fallback) { return fallback; });
        config_.Define("getGameFunctionSettingFloat",
                       [](const std::string&, float fallback) { return fallback; });
        config_.Define("getGameFunctionSettingString",
                       [this](const std::string& key, const NativeText& fallback) {
                           // A key missing from remote_ gives back the fallback just as it
                           // arrived, which lets a test show what becomes of a null fallback on
                           // its way there and back.
                           const auto found = remote_.find(key);
                           return found == remote_.end() ? fallback : NativeText(found->second);
                       });
        abTest_.Define("getGroup", [] { return std::string("KR1_14.0.3_B"); });
        abTest_.Define("ackGroup", [] {});
    }

    void TearDown() override {
        // ShowConsent and Login put these functions on static events, which outlive the test. Left
        // there, a handler would react to messages of a later test and spoil its count of
        // registrations. Tests that registered neither pass through here as well, so removing an
        // absent handler has to be harmless.
        ZoNexoMessenger::eventConsentDismiss.Remove(&VelAd::OnConsentDismissMessage);
        ZoNexoMessenger::eventPlatformLogin.Remove(&VelFacebook::OnLoginEvent);
        EngineTest::TearDown();
    }

    // Members, so that the classes are known for exactly the length of one test and their call
    // logs start empty: the framework builds a new fixture object for each test.
    native::ScriptedNative torJni_{"com.pelago.velmo.template.TorJni"};
    native::ScriptedNative nexoAd_{"com.nexo.velmo.NexoAd"};
    native::ScriptedNative billing_{"com.velmo.billing.NexoIap"};
    native::ScriptedNative gameShow_{"com.quarn.velmogameshow.VelmoGameShow"};
    native::ScriptedNative cloud_{"com.quarn.velmogameshow.VelmoCloud"};
    native::ScriptedNative facebook_{"com.pelago.velmo.template.NexoFB"};
    native::ScriptedNative firebase_{"com.pelago.velmo.template.NexoFirebase"};
    native::ScriptedNative game_{"com.nexo.velmo.NexoGame"};
    native::ScriptedNative review_{"com.velmo.googlereview.IVelmoReviewManager"};
    native::ScriptedNative share_{"com.pelago.velmo.template.NexoShare"};
    native::ScriptedNative sta_{"com.quarn.velmogameshow.VelmoSta"};
    native::ScriptedNative adjust_{"com.nexo.velmo.NexoAdjust"};
    native::ScriptedNative config_{"com.quarn.velmogameshow.AppConfig"};
    native::ScriptedNative abTest_{"com.nexo.velmo.ABTest"};
    bool needConsent_ = true;
    bool hasMore_ = true;
    std::string moreGames_ = "[]";
    std::string country_ = "us";
    std::map<std::string, std::string> remote_;
    // Gets one entry for each call of a handler that uses remember, so it shows how often such a
    // call was made as well as the state of the flag.
    std::vector<bool> pausedAtCall_;
};

// Each row gives the scripted class, the method it should receive, a wrapper call, the expected
// arguments and whether the pause flag is to be set. Results are checked inside the lambda where a
// row cares about them, which leaves the loop the same for all rows.
TEST_F(WrapperTest, EachOperationMakesItsOneNativeCallWithArgumentsInOrder) {
    const struct {
        native::ScriptedNative* native;
        const char* method;
        std::function<void()> call;
        // The values fix the conversions too. Grades of 0xFFFFFFFF arrive as 4294967295 and not as
        // -1, since the unsigned number is widened to 64 bits. Rewarded video is 16 for VelAd but
        // 3 for VelSta, so the two AdType enums cannot be exchanged. ShareViaOS sends three texts
        // and leaves out its four numbers, and Login without arguments sends a list with one
        // permission.
        Args arguments;
        // Rows that leave this out are checked as well: the flag must still be false after them.
        // That includes openGoogleReview and shareViaOS, whose handlers also use remember.
        bool setsPauseFlag = false;
    } cases[] = {
        {&torJni_,
         "enableEcpmPlacement",
         [] { VelAd::EnablePlacement("banner_0", false); },
         {Text("banner_0"), false}},
        {&torJni_,
         "enablePlacementSubs",
         [] { VelAd::EnablePlacementSubs("bbanner_0"); },
         {Text("bbanner_0")}},
        {&torJni_,
         "hasAdWithGrades",
         [] { EXPECT_TRUE(VelAd::HasAdWithGrades(4u, "fullscreen_0")); },
         {Long(4), Text("fullscreen_0")}},
        {&torJni_,
         "hasAdWithGrades",
         [] { VelAd::HasAdWithGrades(0xFFFFFFFFu, "fullscreen_0"); },
         {Long(4294967295LL), Text("fullscreen_0")}},
        {&torJni_,
         "cacheCount",
         [] { EXPECT_EQ(VelAd::AdCacheCount(VelAd::AdType::Interstitial), 2); },
         {Long(8)}},
        {&torJni_,
         "cacheCountWithGrades",
         [] { EXPECT_EQ(VelAd::AdCacheCountWithGrades(VelAd::AdType::RewardedVideo, 2u), 3); },
         {Long(16), Long(2)}},
        {&torJni_,
         "hasAdWithPlatforms",
         [] { VelAd::HasAdWithPlatforms("fullscreen_0", 6); },
         {Text("fullscreen_0"), Long(6)}},
        {&torJni_,
         "showAdWithPlatforms",
         [] { VelAd::ShowAdWithPlatforms("tok", "fullscreen_0", 6); },
         {Text("tok"), Text("fullscreen_0"), Long(6)},
         true},
        {&torJni_, "showVideoOnly", [] { VelAd::ShowVideoOnly(std::nullopt); }, {Null()}, true},
        {&torJni_,
         "showADMobInterstitialOnly",
         [] { VelAd::ShowADMobInterstitialOnly("tok", "fullscreen_0"); },
         {Text("tok"), Text("fullscreen_0")},
         true},
        {&torJni_,
         "hideBbanner",
         [] { VelAd::HideBbanner("bbanner_0", false); },
         {Text("bbanner_0"), false}},
        {&torJni_,
         "resumeBbanner",
         [] { VelAd::ResumeBbanner("bbanner_0", "tok"); },
         {Text("bbanner_0"), Text("tok")}},
        {&torJni_, "showNativeAd", [] { VelAd::ShowNativeAd("", "tok"); }, {Text(""), Text("tok")}},
        {&torJni_, "hideNativeAd", [] { VelAd::HideNativeAd(false); }, {false}},
        {&torJni_, "isAdPresent", [] { VelAd::IsAdPresent(); }, {}},
        {&nexoAd_, "deviceIsTablet", [] { EXPECT_TRUE(VelAd::DeviceIsTablet()); }, {}},
        {&billing_, "setNoAd", [] { VelIAP::SetNoAd("noads", true); }, {Text("noads"), true}},
        {&billing_, "testClearNoAd", [] { VelIAP::TestClearNoAd(); }, {}},
        {&torJni_, "hasVelmoInterstitialOnly", [] { EXPECT_TRUE(VelCB::HasInterstitial()); }, {}},
        {&torJni_,
         "showVelmoInterstitialOnly",
         [] { VelCB::ShowInterstitial("tok"); },
         {Text("tok")},
         true},
        {&gameShow_, "cacheBanner", [] { VelCB::CacheBanner(); }, {}},
        {&gameShow_, "cacheMore", [] { VelCB::CacheMoreGames(); }, {}},
        {&gameShow_, "hasMore", [] { VelCB::HasMoreGames(true); }, {true}},
        {&cloud_, "start", [] { VelCloud::Start("key"); }, {Text("key")}},
        {&cloud_, "isAuthorized", [] { EXPECT_TRUE(VelCloud::IsAuthorized()); }, {}},
        {&cloud_, "authFacebook", [] { VelCloud::AuthFacebook("u", "t"); }, {Text("u"), Text("t")}},
        {&cloud_, "pullData", [] { VelCloud::PullData(); }, {}},
        {&cloud_, "pushData", [] { VelCloud::PushData("{}", true); }, {Text("{}"), true}},
        {&facebook_,
         "ISFacebookSupported",
         [] { EXPECT_TRUE(VelFacebook::ISFacebookSupported()); },
         {}},
        {&facebook_, "isLogin", [] { VelFacebook::IsLogin(); }, {}},
        {&facebook_, "getToken", [] { VelFacebook::GetToken(); }, {}},
        {&facebook_, "login", [] { VelFacebook::Login(); }, {Text(R"(["public_profile"])")}, true},
        {&facebook_,
         "logEvent",
         [] { VelFacebook::LogEvent("level5", ""); },
         {Text("level5"), Text("")}},
        {&firebase_,
         "analyticsLogEvent",
         [] { VelFirebase::AnalyticsLogEvent("day3", ""); },
         {Text("day3"), Text("")}},
        {&game_, "onGameEvent", [] { VelGamePlugin::SendGameState("launch"); }, {Text("launch")}},
        {&game_,
         "onGameEvent",
         [] { VelGamePlugin::OnGameEvent("theme_change", "{}"); },
         {Text("theme_change"), Text("{}")}},
        {&game_,
         "onPlayLevel",
         [] { VelGamePlugin::OnPlayLevel(3, 2, ""); },
         {Int(3), Int(2), Text("")}},
        {&game_,
         "onLevelEnd",
         [] { VelGamePlugin::OnLevelEnd(3, true, 2, ""); },
         {Int(3), true, Int(2), Text("")}},
        {&game_, "onUserLevel", [] { VelGamePlugin::OnUserLevel(7); }, {Int(7)}},
        {&review_, "openGoogleReview", [] { VelGoogleReview::OpenGoogleReview(); }, {}},
        {&share_,
         "shareViaOS",
         [] { VelNexoShare::ShareViaOS("Play!", std::nullopt, "/tmp/a.png", 1, 2, 3, 4); },
         {Text("Play!"), Text(""), Text("/tmp/a.png")}},
        {&sta_, "getAppOpenDays", [] { EXPECT_EQ(VelSta::GetAppOpenDays(), 4); }, {}},
        {&sta_, "getAppOpenDaysCont", [] { EXPECT_EQ(VelSta::GetAppOpenDaysCont(), 2); }, {}},
        {&sta_, "getCountryCode", [] { EXPECT_EQ(VelSta::GetCountryCode(), "us"); }, {}},
        {&sta_,
         "onPay",
         [] { VelSta::OnPay(9.5f, "coins", 3, VelSta::IapType::Coins, ""); },
         {9.5f, Text("coins"), Int(3), Int(1), Text("")}},
        {&sta_,
         "getToken",
         [] { VelSta::GetToken("fullscreen_0", 4); },
         {Text("fullscreen_0"), Int(4)}},
        {&sta_,
         "onAdPresentByToken",
         [] { VelSta::OnAdPresent("t", VelSta::AdType::Rewardedvideo, false); },
         {Text("t"), Int(3), false}},
        {&sta_, "onPlayLevel", [] { VelSta::OnPlayLevel(5, ""); }, {Int(5), Text("")}},
        {&sta_,
         "onLevelEnd",
         [] { VelSta::OnLevelEnd(5, false, 0, R"({"remain_life":9})"); },
         {Int(5), false, Int(0), Text(R"({"remain_life":9})")}},
        {&sta_,
         "onEvent",
         [] { VelSta::OnEvent(1000, -1, "{}"); },
         {Int(1000), Int(-1), Text("{}")}},
        {&sta_, "onUserData", [] { VelSta::OnUserData(R"({"fps":20})"); }, {Text(R"({"fps":20})")}},
        {&adjust_, "isOrganic", [] { EXPECT_FALSE(SDKAdjust::IsOrganic()); }, {}},
        {&adjust_, "adjustGetAdid", [] { EXPECT_EQ(SDKAdjust::AdjustGetAdid(), "adid-1"); }, {}},
        {&adjust_, "adjustTrackEvent", [] { SDKAdjust::AdjustTrackEvent("abc"); }, {Text("abc")}},
        {&config_,
         "getGameFunctionSettingBool",
         [] { EXPECT_TRUE(RyAppConfig::GetGameFunctionSettingBool("ShareIsOpen", true)); },
         {Text("ShareIsOpen"), true}},
        {&config_,
         "getGameFunctionSettingFloat",
         [] { RyAppConfig::GetGameFunctionSettingFloat("CrashDelay", 0.8f); },
         {Text("CrashDelay"), 0.8f}},
        {&config_,
         "getGameFunctionSettingString",
         [] {
             // The null fallback reaches the native side as "", the handler echoes it, and the
             // wrapper turns the answer back into null. The check after the loop gives "" as the
             // fallback and gets "" back, so the wrapper keeps the two apart although they look
             // the same to the native side.
             EXPECT_EQ(RyAppConfig::GetGameFunctionSettingString("k", std::nullopt), std::nullopt);
         },
         {Text("k"), Text("")}},
        {&abTest_, "getGroup", [] { EXPECT_EQ(VelABTest::getGroup(), "KR1_14.0.3_B"); }, {}},
        {&abTest_, "ackGroup", [] { VelABTest::ackGroup(); }, {}},
    };
    for (const auto& c : cases) {
        c.native->ClearCalls();
        // A row that sets the flag leaves it true, so without the reset the next row would fail
        // its check or pass for the wrong reason.
        TorJni::sIsPausedByApp = false;
        pausedAtCall_.clear();
        c.call();
        const auto calls = c.native->CallsOf(c.method);
        // Has to be an ASSERT, because calls[0] is read next. A failure here also ends the loop,
        // so later rows are not run.
        ASSERT_EQ(calls.size(), 1u) << c.method;
        EXPECT_EQ(calls[0].arguments, c.arguments) << c.method;
        // Counts calls to other methods of the same class as well, so a wrapper that first asked a
        // second question there would fail. Calls to another scripted class are not seen by this
        // check.
        EXPECT_EQ(c.native->Calls().size(), 1u) << c.method << ": one call only";
        EXPECT_EQ(TorJni::sIsPausedByApp, c.setsPauseFlag) << c.method;
        if (c.setsPauseFlag) {
            // The check above passes even if the flag is set after the native call; this one does
            // not, as the handler would then have logged false. The single entry also rules out a
            // second call.
            EXPECT_EQ(pausedAtCall_, std::vector<bool>{true}) << c.method << ": set before";
        }
    }
    EXPECT_EQ(RyAppConfig::GetGameFunctionSettingString("k", std::string()), "");
    // Has the same parameters as the answer given in SetUp and so takes its place, unlike the two
    // forms of onGameEvent.
    abTest_.Define("getGroup", [] { return NativeText(); });
    EXPECT_EQ(VelABTest::getGroup(), "") << "no group assigned yet";
}

// Turns a message into one line, so a row can compare type, token and platform at once. A null
// text is written as "(null)" to keep it apart from an empty one, and the type as its number,
// which is 8 for Interstitial.
struct AdJournal {
    std::vector<std::string> lines;
    void On(VelAd::AdType type, const NativeText& token, const NativeText& platform) {
        lines.push_back(std::to_string(static_cast<int>(type)) + " " + token.value_or("(null)") +
                        " " + platform.value_or("(null)"));
    }
    void Consent(bool consent) { lines.push_back(consent ? "consent" : "no consent"); }
};

TEST_F(WrapperTest, AdvertMessagesRaiseTheirKindWithTokenAndPlatform) {
    AdJournal journal;
    // The event is static and the journal is local, so it has to come off again before the test
    // ends, or the event would keep a pointer to a dead object.
    VelAd::eventLoad.Add(&journal, &AdJournal::On);
    // A field of the wrong type reads as null without harm to the other: the number 5 as token
    // still leaves "admob". An empty object, an empty text and an array give null for both, and
    // the event is raised in each of these cases.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {R"({"token":"t1","platform":"admob"})", "8 t1 admob"},
        {R"({"token":5,"platform":"admob"})", "8 (null) admob"},
        {"{}", "8 (null) (null)"},
        {"", "8 (null) (null)"},
        {"[1,2]", "8 (null) (null)"},
    };
    for (const auto& c : cases) {
        journal.lines.clear();
        VelAd::OnAdLoadMessage(VelAd::AdType::Interstitial, c.text);
        EXPECT_EQ(journal.lines, std::vector<std::string>{c.line}) << c.text;
    }
    // Text that cannot be parsed throws to the caller, whereas the empty text above passes as a
    // message without fields.
    EXPECT_ANY_THROW(VelAd::OnAdLoadMessage(VelAd::AdType::Interstitial, "{not json"));
    VelAd::eventLoad.Remove(&journal, &AdJournal::On);
    EXPECT_NO_THROW(VelAd::OnAdLoadMessage(VelAd::AdType::Interstitial, "{not json"))
        << "without handlers the text is not read";
}

TEST_F(WrapperTest, ConsentIsAskedUntilTheDialogWasDismissedOnce) {
    AdJournal journal;
    VelAd::eventConsentDimiss.Add(&journal, &AdJournal::Consent);
    EXPECT_TRUE(VelAd::NeedConsent());
    VelAd::ShowConsent();
    // The second request reaches the native side as well, but it must not add a second handler, or
    // one answer would be reported twice.
    VelAd::ShowConsent();
    EXPECT_EQ(torJni_.CallsOf("showConsent").size(), 2u);
    EXPECT_EQ(ZoNexoMessenger::eventConsentDismiss.Count(), 1u) << "registered once";
    ZoNexoMessenger::eventConsentDismiss.Raise("0");
    // Adds no line although it carries the opposite answer: the two requests above share one
    // reply, and "0" has already been taken as that reply.
    ZoNexoMessenger::eventConsentDismiss.Raise("1");
    EXPECT_EQ(journal.lines, std::vector<std::string>{"no consent"}) << "one answer per dialog";
    // The stored 1 means that the question is done, not that the answer was yes. The default of -1
    // is neither 0 nor 1, so a value that was not written would show up here.
    EXPECT_EQ(Vorn::StoredPrefs::Store().GetInt("ad_gdpr", -1), 1) << "stored whatever the answer";
    torJni_.ClearCalls();
    // The member needConsent_ is still true, so this false can come from the stored value alone
    // and not from the native answer.
    EXPECT_FALSE(VelAd::NeedConsent());
    EXPECT_TRUE(torJni_.CallsOf("needConsent").empty()) << "not asked once done";
    VelAd::eventConsentDimiss.Remove(&journal, &AdJournal::Consent);
}

TEST_F(WrapperTest, AppUpdateMarksConsentDoneOnlyWhenNeverAsked) {
    VelAd::OnAppUpdate();
    EXPECT_TRUE(VelAd::HasConsent());
    // A stored 0 differs from a missing key. The first update, without a stored value, marks
    // consent as done; this one finds a value and must leave it at 0, not raise it to 1.
    Vorn::StoredPrefs::Store().SetInt("ad_gdpr", 0);
    VelAd::OnAppUpdate();
    EXPECT_EQ(Vorn::StoredPrefs::Store().GetInt("ad_gdpr", -1), 0) << "an answer is kept";
}

TEST_F(WrapperTest, TrackingPromptAsksForConsentAfterItsDelayOnce) {
    engine::GameObject* object = engine::GameObject::Create("ATT");
    object->AddComponent<ATT>();
    // Eight steps of 0.25 come to 2.0, where nothing has been asked yet. Six more make 3.5, and by
    // then the question has been put once, so the delay must end between those two marks.
    Step(0.25, 8);
    EXPECT_TRUE(torJni_.CallsOf("needConsent").empty());
    Step(0.25, 6);
    EXPECT_EQ(torJni_.CallsOf("showConsent").size(), 1u);
    // Steps on for another 2.0 to show that the prompt does not repeat itself.
    Step(0.25, 8);
    EXPECT_EQ(torJni_.CallsOf("showConsent").size(), 1u);

    Vorn::StoredPrefs::Store().SetInt("ad_gdpr", 1);
    torJni_.ClearCalls();
    engine::GameObject::Create("ATT2")->AddComponent<ATT>();
    // Fourteen steps make 3.5 again, which was long enough for the first prompt to ask. The empty
    // log is therefore due to the stored value and not to a delay that is still running.
    Step(0.25, 14);
    EXPECT_TRUE(torJni_.Calls().empty()) << "consent already given: no native call";
}

TEST_F(WrapperTest, MoreGamesListBecomesRecordsAndTapsSendAttribution) {
    // Three entries give two records, since the null is skipped. Fields are read one at a time:
    // the number 5 as name becomes null and costs neither the record nor its other fields, and a
    // c_tag of 2.9 is cut to 2.
    moreGames_ = R"([{"package":"a","ios_jump_mode":1,"c_tag":7,"adjust_tracker":"trk",
                      "adjust_creative":"cr","name":5},
                     null,
                     {"package":"b","c_tag":2.9}])";
    const std::vector<VelCBItemMoreGame> items = VelCB::GetMoreGames();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Package, "a");
    EXPECT_EQ(items[0].StoreJumpAction, VelCBStoreJumpAction::JumpOut);
    EXPECT_EQ(items[0].Tag, 7);
    EXPECT_EQ(items[0].Name, std::nullopt) << "a number is no name";
    // Fields without a value are written as null, not left out, and the keys come in a fixed
    // order, so the text can be compared as a whole. The jump mode goes back to its number 1.
    EXPECT_EQ(items[1].Tag, 2);
    EXPECT_EQ(engine::json::Write(items[0].ToJsonData()),
              R"({"package":"a","icon_url":null,"store_url":null,"name":null,)"
              R"("adjust_tracker":"trk","adjust_creative":"cr","ios_jump_mode":1,"c_tag":7,)"
              R"("c_native_img_url":null})");

    VelCB::OnMoreGameItemDidPresent(items[0]);
    const auto urls = adjust_.CallsOf("adjustTrackUrl");
    ASSERT_EQ(urls.size(), 1u);
    // The third argument is the app id that torJni_ gives as its answer to getAppID; the tracker
    // and the creative come from the record itself.
    EXPECT_EQ(urls[0].arguments, (Args{Text(VelCB::kImpressionUrl), Text("trk"),
                                       Text("com.pelago.spider"), Text("more"), Text("cr")}));
    adjust_.ClearCalls();
    // This record arrived without a tracker. That stops the attribution call but not the click,
    // which still goes to gameShow_.
    VelCB::OnMoreGameItemDidClick(items[1]);
    EXPECT_TRUE(adjust_.Calls().empty()) << "no tracker, no address";
    EXPECT_EQ(gameShow_.CallsOf("onMoreItemDidClick").size(), 1u);

    // An empty text, an object instead of a list, plain words and a list that breaks off give an
    // empty result and no exception, so callers need not guard the call.
    for (const char* bad : {"", "{}", "not json", "[1"}) {
        moreGames_ = bad;
        EXPECT_TRUE(VelCB::GetMoreGames().empty()) << bad;
    }
    // moreGames_ still holds "[1", which would give an empty list as well. The call log decides:
    // with hasMore false the list must not even be fetched.
    hasMore_ = false;
    gameShow_.ClearCalls();
    EXPECT_TRUE(VelCB::GetMoreGames().empty());
    EXPECT_TRUE(gameShow_.CallsOf("getMoreGames").empty());
}

struct CloudJournal {
    std::vector<std::string> lines;
    // Writes success twice, first as AuthData judges it and then as its base Response does,
    // because the two can differ: error code 0 with an empty token gives 0 and then 1.
    void Auth(const VelCloud::AuthData& reply) {
        lines.push_back("auth " + std::to_string(reply.errorCode) + " " +
                        std::to_string(reply.IsSucceed()) + " " +
                        std::to_string(reply.Response::IsSucceed()));
    }
    // The data field is a JSON text inside the reply. Json() gives null when that text is missing
    // or cannot be parsed, as with "broken{", and the reply still counts as a success if its error
    // code is 0.
    void Pull(VelCloud::CloudData& reply) {
        lines.push_back("pull " + std::to_string(reply.errorCode) + " " +
                        std::to_string(reply.IsSucceed()) + " " + reply.data.value_or("(null)") +
                        " " + (reply.Json() != nullptr ? "tree" : "no tree"));
    }
};

TEST_F(WrapperTest, CloudRepliesBecomeRecordsOnTheirEvents) {
    VelCloud::Start("key");
    // The second start must not register the handlers again, or one native reply would reach the
    // listeners twice.
    VelCloud::Start("key");
    EXPECT_EQ(ZoNexoMessenger::eventCloudAuth.Count(), 1u);
    EXPECT_EQ(ZoNexoMessenger::eventCloudPushDeviceData.Count(), 1u);
    CloudJournal journal;
    ZoNexoMessenger::eventCloudPullData.Raise("{not json");
    EXPECT_TRUE(journal.lines.empty()) << "no handler: dropped";
    VelCloud::eventAuth.Add(&journal, &CloudJournal::Auth);
    VelCloud::eventPullData.Add(&journal, &CloudJournal::Pull);
    // A code that is missing or not a number reads as 0, and 2.9 is cut to 2. Text that is not a
    // JSON object, the array and the empty text included, gives -1. For an auth reply code 0 is
    // not enough: an "err" text makes even the base check fail, and an empty token fails the check
    // of AuthData.
    const struct {
        ZoNexoMessenger::OnNexoMessenger* event;
        const char* text;
        const char* line;
    } cases[] = {
        {&ZoNexoMessenger::eventCloudAuth, R"({"errcode":0,"userid":"u","token":"t"})",
         "auth 0 1 1"},
        {&ZoNexoMessenger::eventCloudAuth, R"({"errcode":0,"userid":"u","token":""})",
         "auth 0 0 1"},
        {&ZoNexoMessenger::eventCloudAuth, R"({"err":"denied","userid":"u","token":"t"})",
         "auth 0 0 0"},
        {&ZoNexoMessenger::eventCloudAuth, "not json", "auth -1 0 0"},
        {&ZoNexoMessenger::eventCloudPullData, R"({"errcode":3,"data":"{\"a\":1}"})",
         "pull 3 0 {\"a\":1} tree"},
        {&ZoNexoMessenger::eventCloudPullData, R"({"errcode":2.9})", "pull 2 0 (null) no tree"},
        {&ZoNexoMessenger::eventCloudPullData, R"({"data":"broken{"})", "pull 0 1 broken{ no tree"},
        {&ZoNexoMessenger::eventCloudPullData, R"({"errcode":"x"})", "pull 0 1 (null) no tree"},
        {&ZoNexoMessenger::eventCloudPullData, R"([{"errcode":0}])", "pull -1 0 (null) no tree"},
        {&ZoNexoMessenger::eventCloudPullData, "", "pull -1 0 (null) no tree"},
    };
    for (const auto& c : cases) {
        journal.lines.clear();
        c.event->Raise(c.text);
        // Compares the whole list, so a reply that raised the event twice, or not at all, would
        // fail as well.
        EXPECT_EQ(journal.lines, std::vector<std::string>{c.line}) << c.text;
    }
    VelCloud::eventAuth.Remove(&journal, &CloudJournal::Auth);
    VelCloud::eventPullData.Remove(&journal, &CloudJournal::Pull);
}

struct LoginJournal {
    std::vector<std::string> lines;
    // Writes both texts beside the verdict, so a row also shows which part was missing when the
    // token is invalid.
    void On(const VelFacebook::Token& token) {
        lines.push_back(token.userId.value_or("(null)") + " " + token.token.value_or("(null)") +
                        " " + (token.isValid() ? "valid" : "invalid"));
    }
};

TEST_F(WrapperTest, SocialLogInAnswersOnceWithTheTokenItCarries) {
    LoginJournal journal;
    VelFacebook::eventLogin.Add(&journal, &LoginJournal::On);
    // The two fields do not count alike. A user id of the wrong type becomes null while the token
    // text is kept, but without a token text the user id is dropped too. An empty token text is
    // kept as it is and still makes the result invalid, and text that cannot be parsed gives an
    // empty token instead of an exception.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {R"({"userID":"u1","tokenString":"t1"})", "u1 t1 valid"},
        {R"({"userID":"u1","tokenString":""})", "u1  invalid"},
        {R"({"userID":7,"tokenString":"t1"})", "(null) t1 invalid"},
        {R"({"userID":"u1"})", "(null) (null) invalid"},
        {"{x", "(null) (null) invalid"},
        {"", "(null) (null) invalid"},
    };
    for (const auto& c : cases) {
        journal.lines.clear();
        VelFacebook::Login();
        // Two log-ins leave one registration, and the first message uses it up, so two messages
        // give one line. That is why each row has to log in again.
        VelFacebook::Login();
        ZoNexoMessenger::eventPlatformLogin.Raise(c.text);
        ZoNexoMessenger::eventPlatformLogin.Raise(c.text);
        EXPECT_EQ(journal.lines, std::vector<std::string>{c.line}) << c.text;
    }
    VelFacebook::eventLogin.Remove(&journal, &LoginJournal::On);
}

struct ResultJournal {
    std::vector<bool> results;
    void On(bool result) { results.push_back(result); }
};

TEST_F(WrapperTest, ReviewAndShareResultsAreTrueOnlyForTheirOwnWord) {
    ResultJournal review;
    ResultJournal share;
    VelGoogleReview::eventResult.Add(&review, &ResultJournal::On);
    VelNexoShare::eventShareResult.Add(&share, &ResultJournal::On);
    VelGoogleReview::OpenGoogleReview();
    VelGoogleReview::OpenGoogleReview();
    VelNexoShare::ShareViaOS("a", "b", "c", 0, 0, 0, 0);
    // Repeated calls must not register the handler twice. Unlike the log-in handler these stay in
    // place after an answer: the four messages below give four results each, neither one nor
    // eight.
    VelNexoShare::ShareViaOS("a", "b", "c", 0, 0, 0, 0);
    // Both events get the same four texts, and each wrapper knows its own word: the review result
    // is true for "1", at the first place, and the share result for "true", at the third.
    for (const char* text : {"1", "0", "true", ""}) {
        ZoNexoMessenger::eventGoogleReviewShowResult.Raise(text);
        ZoNexoMessenger::eventNexoShareResult.Raise(text);
    }
    EXPECT_EQ(review.results, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(share.results, (std::vector<bool>{false, false, true, false}));
    VelGoogleReview::eventResult.Remove(&review, &ResultJournal::On);
    VelNexoShare::eventShareResult.Remove(&share, &ResultJournal::On);
}

TEST_F(WrapperTest, StatisticsCountryIsLowerCaseAndChinaIsNotTrackedForPayments) {
    // Three spellings, so the comparison must not depend on case. The code comes from the answer
    // of torJni_, which follows country_; sta_ says "US" throughout and would have given true
    // here.
    for (const char* country : {"CN", "cn", "Cn"}) {
        country_ = country;
        EXPECT_FALSE(VelSta::ShouldTrackIap()) << country;
    }
    country_ = "us";
    EXPECT_TRUE(VelSta::ShouldTrackIap());
    sta_.ClearCalls();
    // The wrapper accepts the notice but passes nothing on to the statistics class, so the log
    // cleared above stays empty.
    VelSta::ClientPushAwoke(VelSta::NoticeType::Wakeup, 1, 2);
    EXPECT_TRUE(sta_.Calls().empty());
}

TEST_F(WrapperTest, AttributionEventsFollowTheRemoteTokensOfEachAdvertKind) {
    RyAdjust::Launch();
    // A second launch must not add its handlers again, or the tokens expected below would be sent
    // twice.
    RyAdjust::Launch();
    // Collects the tokens sent so far and then empties the log, so each use covers just the
    // messages since the one before. The std::get throws if the first argument is not a text, so a
    // wrong type fails the test and does not pass as an empty token.
    const auto tracked = [this] {
        std::vector<std::string> tokens;
        for (const auto& call : adjust_.CallsOf("adjustTrackEvent")) {
            tokens.push_back(std::get<NativeText>(call.arguments[0]).value_or(""));
        }
        adjust_.ClearCalls();
        return tokens;
    };
    // The map remote_ is still empty here, so the setting lookup falls back and no event is sent
    // for either message.
    VelAd::OnAdPresentMessage(VelAd::AdType::RewardedVideo, "{}");
    VelAd::OnAdRewardMessage(VelAd::AdType::RewardedVideo, "{}");
    EXPECT_TRUE(tracked().empty()) << "no remote tokens: nothing sent";
    // Filled after Launch and still in effect: the tokens are looked up when a message arrives and
    // are not kept from the launch.
    remote_ = {{"adjust_video_present", "vp"},
               {"adjust_video_reward", "vr"},
               {"adjust_full_present", "fp"}};
    VelAd::OnAdPresentMessage(VelAd::AdType::RewardedVideo, "{}");
    VelAd::OnAdRewardMessage(VelAd::AdType::RewardedVideo, "{}");
    VelAd::OnAdPresentMessage(VelAd::AdType::Interstitial, "{}");
    VelAd::OnAdRewardMessage(VelAd::AdType::Interstitial, "{}");
    VelAd::OnAdPresentMessage(VelAd::AdType::Splash, "{}");
    // Five messages give three events, in the order of the messages. Presenting and rewarding a
    // video have a token each, while the two interstitial messages and the splash one together
    // account for a single "fp".
    EXPECT_EQ(tracked(), (std::vector<std::string>{"vp", "vr", "fp"})) << "once each";
}

}  // namespace
