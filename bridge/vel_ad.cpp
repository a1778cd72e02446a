/*
 * Carries the game's advert requests to the native side and turns advert messages into events. A
 * request runs from VelAd through VelAd_Android to a static native method; a message enters one of
 * the OnAd handlers, which decode it and raise the matching event. The consent step joins both
 * directions: ShowConsent registers a one-time dismiss handler, and that handler stores the step
 * as done under kConsentKey, which NeedConsent reads before it asks the native side. Three of the
 * show calls also set the shared flag TorJni::sIsPausedByApp before control passes to native code.
 */
#include "bridge/vel_ad.h"

#include "bridge/json_text.h"
#include "bridge/tor_jni.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/native/native_registry.h"
#include "framework/json_helper.h"
#include "framework/stored_prefs.h"

namespace {

using engine::NativeText;

// Builds a new handle from the class name on each call, so none is kept between calls.
// DeviceIsTablet does not use it because that method sits on another class.
engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(VelAd_Android::kClassName);
}

// The native methods take the kind as a 64-bit integer, so the enum's own number crosses over:
// RewardedVideo is sent as 16.
std::int64_t Kind(VelAd::AdType adType) {
    return static_cast<std::int64_t>(adType);
}

// Both ways of finishing the consent step, a dismissed dialog and an app update, store the same 1,
// the one value HasConsent accepts.
void StoreConsentDone() {
    engine::PreferenceStore& store = Vorn::StoredPrefs::Store();
    store.SetInt(VelAd::kConsentKey, 1);
    store.Save();
}

void RaiseAdEvent(const VelAd::AdEvent& event, VelAd::AdType adType, const std::string& message) {
    // Without handlers the message is not parsed, so text that is not JSON is then dropped instead
    // of throwing.
    if (!event.HasHandlers()) {
        return;
    }
    engine::NativeText token;
    engine::NativeText platform;
    // The result is not used: a message with neither text still raises the event, with both texts
    // null, so handlers learn of the advert step even without details.
    VelAd::ParseAdMessage(message, token, platform);
    event.Raise(adType, token, platform);
}

}  // namespace

bool VelAd::ParseAdMessage(const std::string& message, engine::NativeText& token,
                           engine::NativeText& platform) {
    // Clearing first means that an early return or a throw from the reader leaves no values of an
    // earlier call in the caller's variables.
    token.reset();
    platform.reset();
    // Keeps empty text and the two-character "{}" away from the JSON reader; they count as
    // messages without details.
    if (message.size() < 3) {
        return false;
    }
    const JsonHelper::Json data = ParsePayload(message);
    token = GetTextOrNull(data, "token");
    platform = GetTextOrNull(data, "platform");
    return token.has_value() || platform.has_value();
}

void VelAd::OnAdLoadMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventLoad, adType, message);
}

void VelAd::OnAdPresentMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventPresent, adType, message);
}

void VelAd::OnAdClickMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventClick, adType, message);
}

void VelAd::OnAdDismissMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventDismiss, adType, message);
}

void VelAd::OnAdRewardMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventReward, adType, message);
}

void VelAd::OnAdFinishedMessage(AdType adType) {
    // Only the splash kind has a finish event; a finish message for another kind, such as
    // Interstitial, does nothing.
    if (adType == AdType::Splash && eventSplashAd.HasHandlers()) {
        eventSplashAd.Raise();
    }
}

void VelAd_Android::EnablePlacement(const NativeText& placement, bool enable) {
    Native().CallStatic("enableEcpmPlacement", placement, enable);
}

void VelAd_Android::EnablePlacementSubs(const NativeText& placement) {
    Native().CallStatic("enablePlacementSubs", placement);
}

bool VelAd_Android::HasAdWithGrades(std::int64_t grades, const NativeText& placement) {
    return Native().CallStatic<bool>("hasAdWithGrades", grades, placement);
}

int VelAd_Android::AdCacheCount(std::int64_t adType) {
    return Native().CallStatic<std::int32_t>("cacheCount", adType);
}

int VelAd_Android::AdCacheCountWithGrades(std::int64_t adType, std::int64_t grades) {
    return Native().CallStatic<std::int32_t>("cacheCountWithGrades", adType, grades);
}

bool VelAd_Android::HasAdWithPlatforms(const NativeText& placement, std::int64_t platforms) {
    return Native().CallStatic<bool>("hasAdWithPlatforms", placement, platforms);
}

void VelAd_Android::ShowAdWithPlatforms(const NativeText& token, const NativeText& placement,
                                        std::int64_t platforms) {
    Native().CallStatic("showAdWithPlatforms", token, placement, platforms);
}

void VelAd_Android::ShowVideoOnly(const NativeText& token) {
    Native().CallStatic("showVideoOnly", token);
}

void VelAd_Android::ShowADMobInterstitialOnly(const NativeText& token,
                                              const NativeText& placement) {
    Native().CallStatic("showADMobInterstitialOnly", token, placement);
}

void VelAd_Android::HideBbanner(const NativeText& placement, bool clean) {
    Native().CallStatic("hideBbanner", placement, clean);
}

void VelAd_Android::ResumeBbanner(const NativeText& placement, const NativeText& token) {
    Native().CallStatic("resumeBbanner", placement, token);
}

void VelAd_Android::ShowNativeAd(const NativeText& theme, const NativeText& token) {
    Native().CallStatic("showNativeAd", theme, token);
}

void VelAd_Android::HideNativeAd(bool cleanup) {
    Native().CallStatic("hideNativeAd", cleanup);
}

bool VelAd_Android::IsAdPresent() {
    return Native().CallStatic<bool>("isAdPresent");
}

bool VelAd_Android::NeedConsent() {
    return Native().CallStatic<bool>("needConsent");
}

void VelAd_Android::ShowConsent() {
    Native().CallStatic("showConsent");
}

bool VelAd_Android::DeviceIsTablet() {
    return engine::NativeClassHandle(kTabletClassName).CallStatic<bool>("deviceIsTablet");
}

void VelAd::EnablePlacement(const NativeText& placement, bool enable) {
    VelAd_Android::EnablePlacement(placement, enable);
}

void VelAd::EnablePlacementSubs(const NativeText& placement) {
    VelAd_Android::EnablePlacementSubs(placement);
}

bool VelAd::HasAdWithGrades(std::uint32_t grades, const NativeText& placement) {
    // Widening from unsigned 32 bits keeps the number non-negative: 0x80000000 arrives as
    // 2147483648.
    return VelAd_Android::HasAdWithGrades(static_cast<std::int64_t>(grades), placement);
}

int VelAd::AdCacheCount(AdType adType) {
    return VelAd_Android::AdCacheCount(Kind(adType));
}

int VelAd::AdCacheCountWithGrades(AdType adType, std::uint32_t grades) {
    return VelAd_Android::AdCacheCountWithGrades(Kind(adType), static_cast<std::int64_t>(grades));
}

bool VelAd::HasAdWithPlatforms(const NativeText& placement, std::int64_t platforms) {
    return VelAd_Android::HasAdWithPlatforms(placement, platforms);
}

void VelAd::ShowAdWithPlatforms(const NativeText& token, const NativeText& placement,
                                std::int64_t platforms) {
    // Set before the native call, so code that reacts to a pause during that call already sees the
    // flag.
    TorJni::sIsPausedByApp = true;
    VelAd_Android::ShowAdWithPlatforms(token, placement, platforms);
}

void VelAd::ShowVideoOnly(const NativeText& token) {
    TorJni::sIsPausedByApp = true;
    VelAd_Android::ShowVideoOnly(token);
}

void VelAd::ShowADMobInterstitialOnly(const NativeText& token, const NativeText& placement) {
    TorJni::sIsPausedByApp = true;
    VelAd_Android::ShowADMobInterstitialOnly(token, placement);
}

void VelAd::HideBbanner(const NativeText& placement, bool clean) {
    VelAd_Android::HideBbanner(placement, clean);
}

void VelAd::ResumeBbanner(const NativeText& placement, const NativeText& token) {
    VelAd_Android::ResumeBbanner(placement, token);
}

void VelAd::ShowNativeAd(const NativeText& theme, const NativeText& token) {
    VelAd_Android::ShowNativeAd(theme, token);
}

void VelAd::HideNativeAd(bool cleanup) {
    VelAd_Android::HideNativeAd(cleanup);
}

bool VelAd::IsAdPresent() {
    return VelAd_Android::IsAdPresent();
}

bool VelAd::DeviceIsTablet() {
    return VelAd_Android::DeviceIsTablet();
}

bool VelAd::HasConsent() {
    // The default -1 means nothing was stored, so a fresh install and a stored value other than 1
    // both read as not done.
    return Vorn::StoredPrefs::Store().GetInt(kConsentKey, -1) == 1;
}

bool VelAd::NeedConsent() {
    if (HasConsent()) {
        return false;
    }
    return VelAd_Android::NeedConsent();
}

void VelAd::ShowConsent() {
    // Removing before adding keeps a second ShowConsent, made before the first dialog is
    // dismissed, from stacking another registration. Both come before the native call, so a
    // dismiss message finds its handler however early it arrives.
    ZoNexoMessenger::eventConsentDismiss.Remove(&VelAd::OnConsentDismissMessage);
    ZoNexoMessenger::eventConsentDismiss.Add(&VelAd::OnConsentDismissMessage);
    VelAd_Android::ShowConsent();
}

void VelAd::OnAppUpdate() {
    // Tests for -1 rather than for HasConsent, so only an install without a stored value is marked
    // done; a stored 0 stays as it is.
    if (Vorn::StoredPrefs::Store().GetInt(kConsentKey, -1) == -1) {
        StoreConsentDone();
    }
}

void VelAd::OnConsentDismissMessage(const std::string& message) {
    // Unregistering comes first, so an eventConsentDimiss handler can call ShowConsent again
    // without losing the new registration.
    ZoNexoMessenger::eventConsentDismiss.Remove(&VelAd::OnConsentDismissMessage);
    const bool consent = message == "1";
    // Stored before the raise, so a handler that asks HasConsent already gets true, even when the
    // message was "0" and it receives false.
    StoreConsentDone();
    if (eventConsentDimiss.HasHandlers()) {
        eventConsentDimiss.Raise(consent);
    }
}
