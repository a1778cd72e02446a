#pragma once

#include <optional>
#include <string>

#include "bridge/static_event.h"
#include "bridge/vel_ad.h"
#include "engine/native/native_value.h"
#include "framework/json_helper.h"

// One static call on the native attribution class per operation; a native failure reaches the
// caller.
class SDKAdjust_Android {
public:
    static constexpr const char* kClassName = "com.nexo.velmo.NexoAdjust";

    static bool IsOrganic();
    static engine::NativeText AdjustGetAdid();
    static void AdjustTrackEvent(const engine::NativeText& token);
    static void AdjustTrackUrl(const engine::NativeText& url, const engine::NativeText& tracker,
                               const engine::NativeText& campaign_macro,
                               const engine::NativeText& adgroup,
                               const engine::NativeText& creative);
};

// The attribution wrapper: organic flag, attribution device id, events by token, impression and
// click addresses, and the attribution record the native side reports.
class SDKAdjust {
public:
    static bool IsOrganic();
    // Null or empty while not yet known.
    static engine::NativeText AdjustGetAdid();
    static void AdjustTrackEvent(const engine::NativeText& token);
    // The url is a template; the native side fills its placeholders with the other values.
    static void AdjustTrackUrl(const engine::NativeText& url, const engine::NativeText& tracker,
                               const engine::NativeText& campaign_macro,
                               const engine::NativeText& adgroup,
                               const engine::NativeText& creative);

    struct Attribution {
        engine::NativeText trackerToken = "";
        engine::NativeText trackerName = "";
        engine::NativeText network = "";
        engine::NativeText campaign = "";
        engine::NativeText adgroup = "";
        engine::NativeText creative = "";
        engine::NativeText clickLabel = "";
        engine::NativeText adid = "";

        // Replaces each field whose key the object holds: its text, or null for another type.
        void Parse(const JsonHelper::Json& data);
    };

    // The last attribution received; none until the first.
    static inline std::optional<Attribution> sAttr;
    static inline StaticEvent<const Attribution&> eventAttributionChanged;

    static void OnAttributionChanged(const std::string& key, const JsonHelper::Json& data);
};

// Turns shown and rewarded adverts into attribution events with the tokens of the remote
// settings.
class RyAdjust {
public:
    static inline bool sLaunched = false;

    // Once per process: listens to the advert wrapper's shown and reward events.
    static void Launch();
    static void OnAdPresent(VelAd::AdType adType, const engine::NativeText& token,
                            const engine::NativeText& platform);
    static void OnAdReward(VelAd::AdType adType, const engine::NativeText& token,
                           const engine::NativeText& platform);
    // The remote token for the kind, or "" for a kind without one.
    static std::string GetAdjustTokenAdPresent(VelAd::AdType adType);
    static std::string GetAdjustTokenAdReward(VelAd::AdType adType);
};
