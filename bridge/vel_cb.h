#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/static_event.h"
#include "engine/native/native_value.h"
#include "framework/json_helper.h"

// How the store page of a promoted game opens.
enum class VelCBStoreJumpAction { InApp = 0, JumpOut = 1 };

// One promoted game of the more-games list.
class VelCBItemMoreGame {
public:
    static constexpr const char* adgroup = "more";

    engine::NativeText Package;
    engine::NativeText ImageURL;
    engine::NativeText StoreURL;
    engine::NativeText Name;
    VelCBStoreJumpAction StoreJumpAction = VelCBStoreJumpAction::InApp;
    engine::NativeText AdjustTracker;
    engine::NativeText AdjustCreative;
    std::int32_t Tag = 0;
    // The icon's path on the device, filled by the native side.
    engine::NativeText LocalImagePath;

    // False for a null node; otherwise every property from its key (defaults for a node that is
    // not an object).
    bool ParseJsonData(const JsonHelper::Json* data);
    JsonHelper::Json ToJsonData() const;
};

// One static call on the native cross-promotion classes per operation; a native failure reaches
// the caller.
class VelCB_Android {
public:
    static constexpr const char* kClassName = "com.quarn.velmogameshow.VelmoGameShow";
    static constexpr const char* kInterstitialClassName = "com.pelago.velmo.template.TorJni";

    static bool HasInterstitial();
    static void ShowInterstitial(const engine::NativeText& token);
    static void CacheBanner();
    static bool HasMoreGames(bool cached);
    static void CacheMoreGames();
    static engine::NativeText GetMoreGames();
    static void OnItemDidClick(const VelCBItemMoreGame& item);
};

// The cross-promotion wrapper: its interstitial, banner and more-games list, with the attribution
// addresses of shown and tapped items.
class VelCB {
public:
    // The attribution templates; the native side fills the placeholders.
    static constexpr const char* kImpressionUrl =
        "https://view.adjust.com/impression/{tracker}?campaign={campaign_macro}&adgroup={adgroup}"
        "&creative={creative}&idfa={idfa}&idfv={idfv}&gps_adid={gaid}&android_id={andid}"
        "&fire_adid={fireadid}";
    static constexpr const char* kClickUrl =
        "https://app.adjust.com/{tracker}?campaign={campaign_macro}&adgroup={adgroup}"
        "&creative={creative}&idfa={idfa}&idfv={idfv}&gps_adid={gaid}&android_id={andid}"
        "&fire_adid={fireadid}";

    // Handlers take the list size and the cached count.
    static inline StaticEvent<std::uint64_t, std::uint64_t> eventReadyMore;

    static bool HasInterstitial();
    // Sets TorJni::sIsPausedByApp first.
    static void ShowInterstitial(const engine::NativeText& token);
    static void CacheBanner();
    static bool HasMoreGames(bool cached);
    static void CacheMoreGames();
    // The promoted games in list order; empty when there are none or the list is not an array.
    static std::vector<VelCBItemMoreGame> GetMoreGames();
    static void OnItemDidClick(const VelCBItemMoreGame& item);
    // Sends the impression address of an item with a tracker.
    static void OnMoreGameItemDidPresent(const VelCBItemMoreGame& item);
    // Sends the click address of an item with a tracker, then passes the tap to the native side.
    static void OnMoreGameItemDidClick(const VelCBItemMoreGame& item);

    static void OnMoreReadyMessage(const std::string& message);
};
