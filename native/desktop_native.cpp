/*
 * Provides desktop versions of the native classes that the game calls on a phone. The constructor
 * loads the settings, device id and country, then builds and registers one NativeClass after
 * another, each a table of method names and lambdas. Most lambdas capture this and read the shared
 * settings when called, so the object must stay alive while its classes can be called. Results
 * that a phone would deliver later go back as native messages.
 */
#include "native/desktop_native.h"

#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/native/native_messages.h"
#include "native/device_facts.h"
#include "native/ta_standin.h"

namespace native {
namespace {

using engine::NativeText;

constexpr const char* kReceiver = "NexoMessenger";
constexpr const char* kTorJniName = "com.pelago.velmo.template.TorJni";

// Makes an absent text visible in logs and events, and gives the banner a token to draw in that
// case.
std::string Shown(const NativeText& text) {
    return text.value_or("(null)");
}

}  // namespace

DesktopNative::DesktopNative(Config config)
    : config_(std::move(config)),
      settings_(StandInSettings::Load(config_.dataFolder)),
      deviceId_(LoadOrMakeDeviceId(config_.dataFolder)),
      country_(CountryFromEnvironment()),
      events_(config_.dataFolder),
      adBreak_(std::make_unique<AdBreak>(settings_.adBreakSeconds)),
      screen_(std::make_unique<DesktopScreen>(settings_.safeArea)) {
    // The list is complete before the loop starts, so every class is built before the first is
    // registered. The registrations are kept as members and last as long as this object.
    for (auto made : {MakeTorJni(), MakeNexoSystem(), MakeNexoIap(), MakeNexoAd(), MakeGameShow(),
                      MakeCloud(), MakeFacebook(), MakeFirebase(), MakeGame(), MakeReview(),
                      MakeShare(), MakeStatistics(), MakeAdjust(), MakeAppConfig(), MakeABTest(),
                      TaStandIn::Make(config_.dataFolder, deviceId_)}) {
        registrations_.push_back(std::make_unique<engine::NativeClassRegistration>(made));
    }
}

DesktopNative::~DesktopNative() = default;

// Gives 1 for a window wider than it is high and 0 otherwise: 1920 x 1080 gives 1, while 1080 x
// 1920 and a square give 0. Without a size function the answer is 0.
int DesktopNative::UserRotation() const {
    if (!config_.windowSize) {
        return 0;
    }
    const auto [width, height] = config_.windowSize();
    return width > height ? 1 : 0;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeTorJni() const {
    auto torJni = std::make_shared<engine::NativeClass>("com.pelago.velmo.template.TorJni");
    torJni->Define("isTestOn", [this](const NativeText& key) {
        // A null key takes the same path as an unknown one. The comparison with end() comes first,
        // so the iterator is read only when it points at an entry.
        const auto found = key ? settings_.testSwitches.find(*key) : settings_.testSwitches.end();
        return found != settings_.testSwitches.end() && found->second;
    });
    torJni->Define(
        "showAD", [this](bool visible, bool top, std::int32_t tracker, const NativeText& token) {
            engine::Log::Info("Native banner request: visible " + std::to_string(visible) +
                              ", top " + std::to_string(top) + ", tracker " +
                              std::to_string(tracker) + ", token " + Shown(token));
            banner_->Apply(visible, top, Shown(token));
        });
    torJni->Define("getAdHeight", [] { return BannerScreen::PixelHeight(); });
    torJni->Define("gotoRateApp", [] { engine::Log::Info("Native: store rating page"); });
    torJni->Define("doNotificationAuthorization",
                   [] { engine::Log::Info("Native: notifications allowed"); });
    torJni->Define("setNotificationNew", [this](const NativeText& body, const NativeText& title,
                                                std::int32_t seconds, std::int32_t nid) {
        engine::Log::Info("Native notification " + std::to_string(nid) + " in " +
                          std::to_string(seconds) + " s: " + Shown(title) + " " + Shown(body));
        // Nothing is scheduled: the request is logged and appended to the events with its
        // arguments in the order they were received, body before title.
        events_.Append(kTorJniName, "setNotificationNew",
                       {Shown(body), Shown(title), seconds, nid});
    });
    torJni->Define("cancelNotificationNew", [this](std::int32_t nid) {
        engine::Log::Info("Native notification " + std::to_string(nid) + " cancelled");
        events_.Append(kTorJniName, "cancelNotificationNew", {nid});
    });
    // Does nothing, but is defined so that the game's call finds a method of this name.
    torJni->Define("cacheStartInterstitial", [] {});
    torJni->Define(
        "toast", [](const NativeText& message) { engine::Log::Info("Toast: " + Shown(message)); });
    torJni->Define("getAppVersion", [] { return std::string(SPIDER_VERSION_NAME); });
    // The braces reject a version code that does not fit in 32 bits when the program is compiled.
    torJni->Define("getAppVersionCode", [] { return std::int32_t{SPIDER_VERSION_CODE}; });
    torJni->Define("getAppID", [] { return std::string("com.pelago.velmo.spider"); });
    torJni->Define("getDeviceId", [this] { return deviceId_; });
    torJni->Define("getCountryCode", [this] { return country_; });
    torJni->Define("getBundleDisplayName", [] { return std::string("Spider Solitaire"); });
    torJni->Define("getSafeAreaBottom", [this] { return std::int32_t{settings_.safeAreaBottom}; });
    torJni->Define("showPrivacyPolicy", [] { engine::Log::Info("Native: privacy policy page"); });
    torJni->Define("doInitSdk", [] {});
    DefineAdverts(*torJni);
    return torJni;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeNexoSystem() const {
    auto system = std::make_shared<engine::NativeClass>("com.nexo.velmo.NexoSystem");
    system->Define("getOSSetting", [this](const NativeText& key) -> std::int32_t {
        // Answered from the window as it is now, before the table is searched, so an entry of this
        // name in the settings has no effect. A null key never equals the text and ends as 0, like
        // an unknown key.
        if (key == "user_rotation") {
            return UserRotation();
        }
        const auto found =
            key ? settings_.systemSettings.find(*key) : settings_.systemSettings.end();
        return found == settings_.systemSettings.end() ? 0 : found->second;
    });
    system->Define("setEnableSlideBack", [](bool) {});
    return system;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeNexoIap() const {
    auto billing = std::make_shared<engine::NativeClass>("com.velmo.billing.NexoIap");
    billing->Define("isIAPNoAD", [] { return false; });
    billing->Define("getSubscriptions", [] { return std::string(); });
    // The desktop sells nothing: every purchase fails at once, unless the settings let the store
    // confirm it as a test purchase. Restores always fail.
    billing->Define("purchase", [this](const std::string& pid) {
        if (!settings_.purchasesSucceed) {
            // The failure message carries the bare product id, while the success message below
            // carries JSON with the id and the time, so the two need different handling.
            engine::NativeMessages::Send(kReceiver, "productPurchaseFailed", pid);
            return;
        }
        // The purchase time is sent as whole milliseconds since the clock's epoch; 1.5 seconds
        // after it would be 1500.
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
            engine::Time::Now().time_since_epoch());
        const nlohmann::json answer{{"productId", pid}, {"purchaseTime", now.count()}};
        engine::NativeMessages::Send(kReceiver, "productPurchaseSucceeded", answer.dump());
    });
    billing->Define("restore", [] {
        engine::NativeMessages::Send(kReceiver, "productRestoreFailed", "unsupported");
    });
    // These three accept their calls without any effect, in keeping with isIAPNoAD, which answers
    // false whatever was set.
    billing->Define("validate", [](const std::string&) {});
    billing->Define("setNoAd", [](const std::string&, bool) {});
    billing->Define("testClearNoAd", [] {});
    return billing;
}

std::shared_ptr<engine::NativeClass> DesktopNative::MakeNexoAd() const {
    auto ad = std::make_shared<engine::NativeClass>("com.nexo.velmo.NexoAd");
    // Read from the settings at each call, not copied when the class is built.
    ad->Define("deviceIsTablet", [this] { return settings_.tablet; });
    return ad;
}

}  // namespace native
