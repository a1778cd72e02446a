#pragma once

#include <string>

#include "bridge/static_event.h"
#include "engine/native/native_value.h"

// The advert wrapper: the advert messages of the receiver become its events.
class VelAd {
public:
    enum class AdType {
        Banner = 1,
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
