/*
 * Runs the static TorJni and NexoSystem calls against scripted native classes and checks what
 * arrives there and how the answers are read. A ScriptedNative is known under a class name while
 * it lives, answers through the lambdas given to Define and logs its calls, so a test makes a
 * facade call and then inspects the log. The billing class takes part too, because its no-ads
 * answer changes what some TorJni calls send. The pause flag and the banner record are static and
 * outlive a test; the fixture resets the flag, and tests that read the banner first make a request
 * of their own.
 */
#include "bridge/tor_jni.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/nexo_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "native/scripted_native.h"

namespace {

using engine::NativeText;
using engine::NativeValue;
using Args = std::vector<NativeValue>;

// Goes through NativeText so that the value holds the text type, the same one that the recorded
// arguments hold.
NativeValue Text(const char* text) {
    return NativeValue(NativeText(text));
}

class TorJniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The purchase test leaves this static flag true, so it has to be put back before the next
        // test reads it.
        TorJni::sIsPausedByApp = false;
        // Reads noAds_ at the time of the call, so a test can change the answer halfway without
        // defining the method again.
        billing_.Define("isIAPNoAD", [this] { return noAds_; });
        // Stores the flag as it stands during the native call. Looking at it afterwards could not
        // tell whether it was set before or after that call.
        billing_.Define("purchase",
                        [this](const std::string&) { pausedAtCall_ = TorJni::sIsPausedByApp; });
        billing_.Define("restore", [this] { pausedAtCall_ = TorJni::sIsPausedByApp; });
        billing_.Define("validate", [](const std::string&) {});
        for (const char* method : {"gotoRateApp", "doNotificationAuthorization",
                                   "cacheStartInterstitial", "showPrivacyPolicy", "doInitSdk"}) {
            torJni_.Define(method, [] {});
        }
        torJni_.Define("showAD", [](bool, bool, std::int32_t, const NativeText&) {});
        torJni_.Define("setNotificationNew",
                       [](const NativeText&, const NativeText&, std::int32_t, std::int32_t) {});
        torJni_.Define("cancelNotificationNew", [](std::int32_t) {});
        torJni_.Define("toast", [](const NativeText&) {});
        torJni_.Define("isTestOn", [](const NativeText& key) { return key == "Debug"; });
    }

    // Returns the arguments of the one call expected for the method. The check is an EXPECT
    // because an ASSERT needs a function that returns void; with no call the result is an empty
    // list, so calls[0] is not read out of range.
    Args OnlyCallOf(const char* method) {
        const auto calls = torJni_.CallsOf(method);
        EXPECT_EQ(calls.size(), 1u) << method;
        return calls.empty() ? Args{} : calls[0].arguments;
    }

    native::ScriptedNative torJni_{"com.pelago.velmo.template.TorJni"};
    native::ScriptedNative billing_{"com.velmo.billing.NexoIap"};
    bool noAds_ = false;
    // Empty until a billing handler has run, so a native call that was not made differs from one
    // made with the flag false.
    std::optional<bool> pausedAtCall_;
};

TEST_F(TorJniTest, ForwardsEachOperationWithItsArgumentsInOrder) {
    const struct {
        const char* method;
        std::function<void()> call;
        Args arguments;
    } cases[] = {
        {"setNotificationNew",
         [] { TorJni::SetNotification("Come back", "", 3600, 11200); },
         {Text("Come back"), Text(""), std::int32_t{3600}, std::int32_t{11200}}},
        {"cancelNotificationNew", [] { TorJni::CancelNotification(11500); }, {std::int32_t{11500}}},
        {"gotoRateApp", [] { TorJni::GotoRateApp(); }, {}},
        {"doNotificationAuthorization", [] { TorJni::DoNotificationAuthorization(); }, {}},
        {"showPrivacyPolicy", [] { TorJni::ShowPrivacyPolicy(); }, {}},
        {"doInitSdk", [] { TorJni::DoInitSdk(); }, {}},
        {"cacheStartInterstitial", [] { TorJni::CacheStartInterstitial(); }, {}},
        {"toast", [] { TorJni::Toast("id 42"); }, {Text("id 42")}},
        {"isTestOn", [] { EXPECT_TRUE(TorJni::IsTestOn("Debug")); }, {Text("Debug")}},
    };
    for (const auto& c : cases) {
        // Without this the count of one in OnlyCallOf would include calls from earlier rows.
        torJni_.ClearCalls();
        c.call();
        EXPECT_EQ(OnlyCallOf(c.method), c.arguments) << c.method;
    }
    // A null key is not equal to "Debug" and gives false instead of an error.
    EXPECT_FALSE(TorJni::IsTestOn(std::nullopt));
    EXPECT_FALSE(TorJni::sIsPausedByApp) << "the facade never sets the pause flag itself";
}

TEST_F(TorJniTest, AnswersAreReadWithTheirTypes) {
    torJni_.Define("getAppVersion", [] { return std::string("1.4.2"); });
    torJni_.Define("getAppVersionCode", [] { return std::int32_t{14}; });
    torJni_.Define("getAppID", [] { return std::string("app"); });
    // Answers with a null text. The two classes read it differently: TorJni gives "" and
    // TorJni_Android hands the null on.
    torJni_.Define("getDeviceId", [] { return NativeText(); });
    torJni_.Define("getCountryCode", [] { return std::string("us"); });
    torJni_.Define("getBundleDisplayName", [] { return std::string("Spider"); });
    torJni_.Define("getSafeAreaBottom", [] { return std::int32_t{34}; });
    EXPECT_EQ(TorJni::GetAppVersion(), "1.4.2");
    EXPECT_EQ(TorJni::GetAppVersionCode(), 14);
    EXPECT_EQ(TorJni::GetAppId(), "app");
    EXPECT_EQ(TorJni::GetDeviceId(), "") << "a null text reads as empty";
    EXPECT_EQ(TorJni_Android::GetDeviceId(), std::nullopt);
    EXPECT_EQ(TorJni::GetCountryCode(), "us");
    EXPECT_EQ(TorJni::GetBundleDisplayName(), "Spider");
    EXPECT_EQ(TorJni::GetSafeAreaBottom(), 34);
}

TEST_F(TorJniTest, BannerRequestsAreRecordedAfterTheNoAdsTest) {
    TorJni::ShowAD(true, false, "tok-1", 3);
    // The order changes on the way: the facade takes the token before the number, the native
    // method takes the number first, so ("tok-1", 3) arrives as (3, "tok-1").
    EXPECT_EQ(OnlyCallOf("showAD"), (Args{true, false, std::int32_t{3}, Text("tok-1")}));
    EXPECT_TRUE(TorJni::banner.visible);

    noAds_ = true;
    torJni_.ClearCalls();
    TorJni::ShowAD(true, false, "tok-2", 5);
    // With a no-ads answer the request is still sent, but its first flag turns from true to false.
    // The banner record follows the changed value, while the token and the number are stored as
    // given.
    EXPECT_EQ(OnlyCallOf("showAD"), (Args{false, false, std::int32_t{5}, Text("tok-2")}));
    EXPECT_FALSE(TorJni::banner.visible);
    EXPECT_FALSE(TorJni::banner.top);
    EXPECT_EQ(TorJni::banner.token, "tok-2");
    EXPECT_EQ(TorJni::banner.tracker, 5);

    noAds_ = false;
    // The first flag is recorded as visible and the second as top. The null token replaces
    // "tok-2", so nothing of the former request stays behind.
    TorJni::ShowAD(false, true, std::nullopt, 1);
    EXPECT_TRUE(TorJni::banner.top);
    EXPECT_FALSE(TorJni::banner.visible);
    EXPECT_EQ(TorJni::banner.token, std::nullopt);
}

TEST_F(TorJniTest, NoAdsSkipsTheStartInterstitial) {
    // The table above runs the same operation with noAds_ false and expects one call; here the
    // billing answer stops it before the native side.
    noAds_ = true;
    TorJni::CacheStartInterstitial();
    EXPECT_TRUE(torJni_.CallsOf("cacheStartInterstitial").empty());
    EXPECT_TRUE(TorJni::IsIAPNoAD());
}

TEST_F(TorJniTest, EmptyToastAndTheLocalAnswersMakeNoNativeCall) {
    TorJni::Toast("");
    TorJni::Toast(std::nullopt);
    EXPECT_FALSE(TorJni::IsLowEndDevice());
    EXPECT_FALSE(TorJni::IsHapticFeedBackSupported());
    TorJni::HapticFeedBackOccurre(HapticType::Tap);
    // Looks at the whole log and not at one method, so a call under another defined name would be
    // seen as well.
    EXPECT_TRUE(torJni_.Calls().empty());
}

TEST_F(TorJniTest, BannerHeightIsInCanvasUnits) {
    engine::EngineSettings settings;
    settings.screenWidth = 1080;
    settings.screenHeight = 2400;
    engine::Engine engine(std::move(settings));
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
    torJni_.Define("getAdHeight", [] { return 150.0f; });
    // The native height is scaled by canvas height over screen height: 150 * 1920 / 2400 = 120.
    // The two widths are equal, so scaling by width would give 150.
    EXPECT_FLOAT_EQ(TorJni::GetAdHeight(), 120.0f);
}

TEST_F(TorJniTest, BannerHeightIsNoneBeforeTheGamesCanvasExists) {
    engine::EngineSettings settings;
    settings.screenWidth = 1080;
    settings.screenHeight = 2400;
    // The engine exists but no canvas object does, so there is no canvas height to scale by. The
    // result has to be exactly 0; a NaN would fail the comparison, since it equals nothing.
    engine::Engine engine(std::move(settings));
    torJni_.Define("getAdHeight", [] { return 150.0f; });
    EXPECT_EQ(TorJni::GetAdHeight(), 0.0f) << "not a number or infinity";
}

TEST_F(TorJniTest, PurchaseAndRestoreSetThePauseFlagBeforeTheNativeCall) {
    TorJni::Startpurchase("noads");
    EXPECT_EQ(pausedAtCall_, true);
    EXPECT_EQ(billing_.CallsOf("purchase")[0].arguments, (Args{Text("noads")}));

    TorJni::sIsPausedByApp = false;
    // Still holds true from the purchase, so without the reset Restore could pass without making
    // its native call.
    pausedAtCall_.reset();
    TorJni::Restore();
    EXPECT_EQ(pausedAtCall_, true);
    EXPECT_TRUE(TorJni::sIsPausedByApp);
}

TEST_F(TorJniTest, ValidationJoinsTheIdsWithBars) {
    TorJni::ValidateIAPIds({"a", "b", "c"});
    TorJni::ValidateIAPIds({"only"});
    // An empty list is sent too, as an empty text, which is why three calls are expected. The bar
    // stands between ids, so a single id has none.
    TorJni::ValidateIAPIds({});
    const auto calls = billing_.CallsOf("validate");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].arguments, (Args{Text("a|b|c")}));
    EXPECT_EQ(calls[1].arguments, (Args{Text("only")}));
    EXPECT_EQ(calls[2].arguments, (Args{Text("")}));
}

TEST_F(TorJniTest, NativeFailuresReachTheCaller) {
    // The handler throws a std::runtime_error, yet the caller sees engine::NativeError. An
    // undefined method ends in the same type, so callers have one type to catch.
    torJni_.Define("getAppVersionCode", []() -> std::int32_t { throw std::runtime_error("JNI"); });
    EXPECT_THROW(TorJni::GetAppVersionCode(), engine::NativeError);
    EXPECT_THROW(TorJni::GetSafeAreaBottom(), engine::NativeError) << "method not defined";
    // Creates the scripted class and ends its life again, so the lookup below finds no class of
    // that name.
    std::optional<native::ScriptedNative> gone;
    gone.emplace("com.nexo.velmo.NexoSystem");
    gone.reset();
    // Caught by hand because EXPECT_THROW checks the type of the exception but not its kind.
    try {
        NexoSystem::GetOSSetting("user_rotation");
        FAIL() << "no exception";
    } catch (const engine::NativeError& error) {
        EXPECT_EQ(error.Kind(), engine::NativeErrorKind::NoSuchClass);
    }
}

TEST(NexoSystemTest, AsksTheSystemSettingsClass) {
    native::ScriptedNative system("com.nexo.velmo.NexoSystem");
    system.Define("getOSSetting",
                  [](const NativeText& key) { return key == "accelerometer_rotation" ? 1 : 0; });
    system.Define("setEnableSlideBack", [](bool) {});
    EXPECT_EQ(NexoSystem::GetOSSetting("accelerometer_rotation"), 1);
    EXPECT_EQ(NexoSystem::GetOSSetting("user_rotation"), 0);
    NexoSystem::SetEnableSlideBack(true);
    NexoSystem::SetEnableSlideBack(false);
    const auto calls = system.CallsOf("setEnableSlideBack");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arguments, (Args{true}));
    EXPECT_EQ(calls[1].arguments, (Args{false}));
}

}  // namespace
