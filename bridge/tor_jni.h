#pragma once

#include <string>
#include <vector>

#include "bridge/haptic_type.h"
#include "engine/native/native_value.h"

// The last banner request made through TorJni::ShowAD.
struct TorBannerData {
    int tracker = 0;
    bool top = false;
    bool visible = false;
    engine::NativeText token;
};

// One static call on the core native class per operation; a native failure reaches the caller.
class TorJni_Android {
public:
    static constexpr const char* kClassName = "com.pelago.velmo.template.TorJni";

    static bool IsTestOn(const engine::NativeText& key);
    static void ShowAD(bool visible, bool top, int tracker, const engine::NativeText& token);
    static float GetAdHeight();
    static void GotoRateApp();
    static void DoNotificationAuthorization();
    static void SetNotification(const engine::NativeText& body, const engine::NativeText& title,
                                int seconds, int nid);
    static void CancelNotification(int nid);
    static void CacheStartInterstitial();
    static void Toast(const engine::NativeText& message);
    static engine::NativeText GetAppVersion();
    static int GetAppVersionCode();
    static engine::NativeText GetAppId();
    static engine::NativeText GetDeviceId();
    static engine::NativeText GetCountryCode();
    static engine::NativeText GetBundleDisplayName();
    static int GetSafeAreaBottom();
    static void ShowPrivacyPolicy();
    static void DoInitSdk();
};

// The game's way to the core native class: banners, notifications, pages, app and device facts,
// the native SDK start, test switches, and the pause flag for screens handed to native UI. Text
// answers read a null text as empty. Nothing here catches a native failure.
class TorJni {
public:
    // Set just before the game hands the screen to native UI; cleared by the round controller's
    // resume handling.
    static inline bool sIsPausedByApp = false;
    static bool IsPausedByApp() { return sIsPausedByApp; }
    static void SetIsPausedByApp(bool value) { sIsPausedByApp = value; }

    static inline TorBannerData banner;

    static bool IsTestOn(const engine::NativeText& key);
    // Shows (unless the no-ads entitlement is held) or hides the banner, and records the request.
    static void ShowAD(bool show, bool top, const engine::NativeText& token, int tracker);
    // The banner height in canvas units.
    static float GetAdHeight();
    static void GotoRateApp();
    static void DoNotificationAuthorization();
    static void SetNotification(const engine::NativeText& body, const engine::NativeText& title,
                                int seconds, int nid);
    static void CancelNotification(int nid);
    static void CacheStartInterstitial();
    static bool IsIAPNoAD();
    static void Startpurchase(const std::string& pid);
    static void Restore();
    static void ValidateIAPIds(const std::vector<std::string>& ids);
    // Shows nothing for a null or empty message.
    static void Toast(const engine::NativeText& message);
    static std::string GetAppVersion();
    static int GetAppVersionCode();
    static std::string GetAppId();
    static std::string GetDeviceId();
    static std::string GetCountryCode();
    static std::string GetBundleDisplayName();
    // The extra bottom inset in screen pixels.
    static int GetSafeAreaBottom();
    static void ShowPrivacyPolicy();
    static void DoInitSdk();
    static bool IsLowEndDevice() { return false; }
    static bool IsHapticFeedBackSupported() { return false; }
    static void HapticFeedBackOccurre(HapticType /*type*/) {}
};
