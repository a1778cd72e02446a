#pragma once

#include <cstdint>
#include <string>

#include "bridge/static_event.h"
#include "engine/native/native_value.h"

// One static call on the native advert classes per operation; a native failure reaches the
// caller.
class VelAd_Android {
public:
    static constexpr const char* kClassName = "com.pelago.velmo.template.TorJni";
    static constexpr const char* kTabletClassName = "com.nexo.velmo.NexoAd";

    static void EnablePlacement(const engine::NativeText& placement, bool enable);
    static void EnablePlacementSubs(const engine::NativeText& placement);
    static bool HasAdWithGrades(std::int64_t grades, const engine::NativeText& placement);
    static int AdCacheCount(std::int64_t adType);
    static int AdCacheCountWithGrades(std::int64_t adType, std::int64_t grades);
    static bool HasAdWithPlatforms(const engine::NativeText& placement, std::int64_t platforms);
    static void ShowAdWithPlatforms(const engine::NativeText& token,
                                    const engine::NativeText& placement, std::int64_t platforms);
    static void ShowVideoOnly(const engine::NativeText& token);
    static void ShowADMobInterstitialOnly(const engine::NativeText& token,
                                          const engine::NativeText& placement);
    static void HideBbanner(const engine::NativeText& placement, bool clean);
    static void ResumeBbanner(const engine::NativeText& placement, const engine::NativeText& token);
    static void ShowNativeAd(const engine::NativeText& theme, const engine::NativeText& token);
    static void HideNativeAd(bool cleanup);
    static bool IsAdPresent();
    static bool NeedConsent();
    static void ShowConsent();
    static bool DeviceIsTablet();
};

// The advert wrapper: placements, cache and ready questions, the show calls (which set the pause
// flag first), the consent kept in the stored "ad_gdpr", and the advert messages of the receiver
// turned into its events.
class VelAd {
public:
    static constexpr const char* kConsentKey = "ad_gdpr";

    enum class AdType {
        Unknown = 0,
        Banner = 1,
        Hbanner = 2,
        Bbanner = 4,
        Interstitial = 8,
        RewardedVideo = 16,
        Native = 32,
        Splash = 64,
    };

    // Handlers take the kind, the token and the platform (either may be null).
    using AdEvent = StaticEvent<AdType, const engine::NativeText&, const engine::NativeText&>;

    static inline AdEvent eventLoad;
    static inline AdEvent eventPresent;
    static inline AdEvent eventClick;
    static inline AdEvent eventDismiss;
    static inline AdEvent eventReward;
    static inline StaticEvent<> eventSplashAd;
    static inline StaticEvent<bool> eventConsentDimiss;

    static void EnablePlacement(const engine::NativeText& placement, bool enable);
    static void EnablePlacementSubs(const engine::NativeText& placement);
    static bool HasAdWithGrades(std::uint32_t grades, const engine::NativeText& placement);
    static int AdCacheCount(AdType adType);
    static int AdCacheCountWithGrades(AdType adType, std::uint32_t grades);
    static bool HasAdWithPlatforms(const engine::NativeText& placement, std::int64_t platforms);
    static void ShowAdWithPlatforms(const engine::NativeText& token,
                                    const engine::NativeText& placement, std::int64_t platforms);
    static void ShowVideoOnly(const engine::NativeText& token);
    static void ShowADMobInterstitialOnly(const engine::NativeText& token,
                                          const engine::NativeText& placement);
    static void HideBbanner(const engine::NativeText& placement, bool clean);
    static void ResumeBbanner(const engine::NativeText& placement, const engine::NativeText& token);
    static void ShowNativeAd(const engine::NativeText& theme, const engine::NativeText& token);
    static void HideNativeAd(bool cleanup);
    static bool IsAdPresent();
    static bool DeviceIsTablet();

    // True once the consent step is done ("ad_gdpr" reads 1).
    static bool HasConsent();
    // False without asking the native side once consent is done.
    static bool NeedConsent();
    // Registers the dismiss handler exactly once, then opens the native consent dialog.
    static void ShowConsent();
    // After a version upgrade: an install that never ran the consent step is not asked.
    static void OnAppUpdate();
    // The first consent-dismiss message after ShowConsent: "1" is consent; the step is stored as
    // done whatever the answer.
    static void OnConsentDismissMessage(const std::string& message);

    // Reads "token" and "platform" of an advert message; true when either is there. A text that
    // is not JSON throws from the JSON reader.
    static bool ParseAdMessage(const std::string& message, engine::NativeText& token,
                               engine::NativeText& platform);

    static void OnAdLoadMessage(AdType adType, const std::string& message);
    static void OnAdPresentMessage(AdType adType, const std::string& message);
    static void OnAdClickMessage(AdType adType, const std::string& message);
    static void OnAdDismissMessage(AdType adType, const std::string& message);
    static void OnAdRewardMessage(AdType adType, const std::string& message);
    static void OnAdFinishedMessage(AdType adType);
};
