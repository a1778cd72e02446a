/*
 * Carries the game's requests to the core native class in two layers: the inner one makes a single
 * native call per operation, picked by method name, and the outer one adds the game's rules. Those
 * rules hold adverts back under the no-ads entitlement, turn banner pixels into canvas units,
 * replace null texts with empty ones and drop blank messages. Purchase requests go to the billing
 * wrapper instead of the native class.
 */
#include "bridge/tor_jni.h"

#include "bridge/platform.h"
#include "bridge/vel_iap.h"
#include "engine/core/screen.h"
#include "engine/native/native_registry.h"
#include "framework/utils.h"

namespace {

engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(TorJni_Android::kClassName);
}

}  // namespace

bool TorJni_Android::IsTestOn(const engine::NativeText& key) {
    return Native().CallStatic<bool>("isTestOn", key);
}

// Tracker comes before token here, the reverse of TorJni::ShowAD.
void TorJni_Android::ShowAD(bool visible, bool top, int tracker, const engine::NativeText& token) {
    Native().CallStatic("showAD", visible, top, tracker, token);
}

float TorJni_Android::GetAdHeight() {
    return Native().CallStatic<float>("getAdHeight");
}

void TorJni_Android::GotoRateApp() {
    Native().CallStatic("gotoRateApp");
}

void TorJni_Android::DoNotificationAuthorization() {
    Native().CallStatic("doNotificationAuthorization");
}

void TorJni_Android::SetNotification(const engine::NativeText& body,
                                     const engine::NativeText& title, int seconds, int nid) {
    // The text picks the native method, so its "New" ending matters although the C++ name lacks
    // it.
    Native().CallStatic("setNotificationNew", body, title, seconds, nid);
}

void TorJni_Android::CancelNotification(int nid) {
    Native().CallStatic("cancelNotificationNew", nid);
}

void TorJni_Android::CacheStartInterstitial() {
    Native().CallStatic("cacheStartInterstitial");
}

void TorJni_Android::Toast(const engine::NativeText& message) {
    Native().CallStatic("toast", message);
}

engine::NativeText TorJni_Android::GetAppVersion() {
    return Native().CallStatic<engine::NativeText>("getAppVersion");
}

int TorJni_Android::GetAppVersionCode() {
    return Native().CallStatic<int>("getAppVersionCode");
}

engine::NativeText TorJni_Android::GetAppId() {
    // Java method names are case-sensitive, and this one ends in "ID", not "Id".
    return Native().CallStatic<engine::NativeText>("getAppID");
}

engine::NativeText TorJni_Android::GetDeviceId() {
    return Native().CallStatic<engine::NativeText>("getDeviceId");
}

engine::NativeText TorJni_Android::GetCountryCode() {
    return Native().CallStatic<engine::NativeText>("getCountryCode");
}

engine::NativeText TorJni_Android::GetBundleDisplayName() {
    return Native().CallStatic<engine::NativeText>("getBundleDisplayName");
}

int TorJni_Android::GetSafeAreaBottom() {
    return Native().CallStatic<int>("getSafeAreaBottom");
}

void TorJni_Android::ShowPrivacyPolicy() {
    Native().CallStatic("showPrivacyPolicy");
}

void TorJni_Android::DoInitSdk() {
    Native().CallStatic("doInitSdk");
}

bool TorJni::IsTestOn(const engine::NativeText& key) {
    return TorJni_Android::IsTestOn(key);
}

void TorJni::ShowAD(bool show, bool top, const engine::NativeText& token, int tracker) {
    // With the no-ads entitlement held, a show request becomes visible = false: the native side is
    // still called, but told to hide. The check goes through Platform, back to IsIAPNoAD below and
    // on to the billing wrapper.
    const bool visible = show && !Platform::IsNoADs();
    // Recorded before the native call, so the request is kept even if that call throws. The record
    // holds the resulting visibility, not the show argument.
    banner = TorBannerData{tracker, top, visible, token};
    TorJni_Android::ShowAD(visible, top, tracker, token);
}

float TorJni::GetAdHeight() {
    const float pixels = TorJni_Android::GetAdHeight();
    // Before the game's canvas exists there is no scale to answer in.
    if (Utils::GetCanvasSize().y <= 0 || engine::Screen::height() <= 0) {
        return 0;
    }
    // For example, 150 pixels at a canvas scale of 3 give 50 canvas units.
    return pixels / Utils::GetCanvasScaleY();
}

void TorJni::GotoRateApp() {
    TorJni_Android::GotoRateApp();
}

void TorJni::DoNotificationAuthorization() {
    TorJni_Android::DoNotificationAuthorization();
}

void TorJni::SetNotification(const engine::NativeText& body, const engine::NativeText& title,
                             int seconds, int nid) {
    TorJni_Android::SetNotification(body, title, seconds, nid);
}

void TorJni::CancelNotification(int nid) {
    TorJni_Android::CancelNotification(nid);
}

void TorJni::CacheStartInterstitial() {
    // Nothing is requested from the native side while the entitlement is held.
    if (!VelIAP::IsIAPNoAD()) {
        TorJni_Android::CacheStartInterstitial();
    }
}

bool TorJni::IsIAPNoAD() {
    // Platform::IsNoADs also ends here, so the banner and the start interstitial follow the same
    // billing answer.
    return VelIAP::IsIAPNoAD();
}

void TorJni::Startpurchase(const std::string& pid) {
    VelIAP::StartPurchase(pid);
}

void TorJni::Restore() {
    VelIAP::Restore();
}

void TorJni::ValidateIAPIds(const std::vector<std::string>& ids) {
    VelIAP::ValidateIAPIds(ids);
}

void TorJni::Toast(const engine::NativeText& message) {
    // The null test must come first, since reading the text of an empty optional is undefined.
    if (message.has_value() && !message->empty()) {
        TorJni_Android::Toast(message);
    }
}

std::string TorJni::GetAppVersion() {
    // Callers cannot tell a null answer from an empty one; the other text getters below behave the
    // same way.
    return TorJni_Android::GetAppVersion().value_or("");
}

int TorJni::GetAppVersionCode() {
    return TorJni_Android::GetAppVersionCode();
}

std::string TorJni::GetAppId() {
    return TorJni_Android::GetAppId().value_or("");
}

std::string TorJni::GetDeviceId() {
    return TorJni_Android::GetDeviceId().value_or("");
}

std::string TorJni::GetCountryCode() {
    return TorJni_Android::GetCountryCode().value_or("");
}

std::string TorJni::GetBundleDisplayName() {
    return TorJni_Android::GetBundleDisplayName().value_or("");
}

int TorJni::GetSafeAreaBottom() {
    // Passed on unscaled, unlike the banner height, so the two cannot be added directly.
    return TorJni_Android::GetSafeAreaBottom();
}

void TorJni::ShowPrivacyPolicy() {
    TorJni_Android::ShowPrivacyPolicy();
}

void TorJni::DoInitSdk() {
    TorJni_Android::DoInitSdk();
}
