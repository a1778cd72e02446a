/*
 * Forwards attribution calls to the native class, keeps the last attribution received, and turns
 * advert events into tracked events. An attribution message arrives as JSON, is parsed into a
 * fresh static record, and that record is then raised to the listeners. For adverts, Launch
 * subscribes two handlers; each maps the advert kind to a remote settings key, asks for the token
 * stored there and tracks it. When no token comes back, nothing is tracked.
 */
#include "bridge/sdk_adjust.h"

#include "bridge/json_text.h"
#include "bridge/ry_app_config.h"
#include "engine/native/native_registry.h"

namespace {

using engine::NativeText;

engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(SDKAdjust_Android::kClassName);
}

// The key is tested first because GetTextOrNull gives null both for a missing key and for a wrong
// type. A missing key leaves the field as it was; a number under the key sets it to null.
void ReadField(const JsonHelper::Json& data, std::string_view key, engine::NativeText& field) {
    if (JsonHelper::ContainsKey(data, key)) {
        field = GetTextOrNull(data, key);
    }
}

}  // namespace

void SDKAdjust::Attribution::Parse(const JsonHelper::Json& data) {
    ReadField(data, "tracker_token", trackerToken);
    ReadField(data, "tracker_name", trackerName);
    ReadField(data, "network", network);
    ReadField(data, "campaign", campaign);
    ReadField(data, "adgroup", adgroup);
    ReadField(data, "creative", creative);
    ReadField(data, "click_label", clickLabel);
    ReadField(data, "adid", adid);
}

void SDKAdjust::OnAttributionChanged(const std::string& /*key*/, const JsonHelper::Json& data) {
    // A new record keeps nothing of the previous attribution: a key missing from this message
    // leaves its field at the initial value, not the old one. If no "data" member is found, the
    // listeners still get this unfilled record.
    sAttr = Attribution();
    if (const JsonHelper::Json* member = JsonHelper::GetJsonData(data, "data")) {
        sAttr->Parse(*member);
    }
    if (eventAttributionChanged.HasHandlers()) {
        eventAttributionChanged.Raise(*sAttr);
    }
}

bool SDKAdjust_Android::IsOrganic() {
    return Native().CallStatic<bool>("isOrganic");
}

NativeText SDKAdjust_Android::AdjustGetAdid() {
    return Native().CallStatic<NativeText>("adjustGetAdid");
}

void SDKAdjust_Android::AdjustTrackEvent(const NativeText& token) {
    Native().CallStatic("adjustTrackEvent", token);
}

void SDKAdjust_Android::AdjustTrackUrl(const NativeText& url, const NativeText& tracker,
                                       const NativeText& campaign_macro, const NativeText& adgroup,
                                       const NativeText& creative) {
    Native().CallStatic("adjustTrackUrl", url, tracker, campaign_macro, adgroup, creative);
}

bool SDKAdjust::IsOrganic() {
    return SDKAdjust_Android::IsOrganic();
}

NativeText SDKAdjust::AdjustGetAdid() {
    return SDKAdjust_Android::AdjustGetAdid();
}

void SDKAdjust::AdjustTrackEvent(const NativeText& token) {
    SDKAdjust_Android::AdjustTrackEvent(token);
}

void SDKAdjust::AdjustTrackUrl(const NativeText& url, const NativeText& tracker,
                               const NativeText& campaign_macro, const NativeText& adgroup,
                               const NativeText& creative) {
    SDKAdjust_Android::AdjustTrackUrl(url, tracker, campaign_macro, adgroup, creative);
}

void RyAdjust::Launch() {
    if (sLaunched) {
        return;
    }
    // The event list runs a handler once per registration, so adding these again would track each
    // advert twice.
    sLaunched = true;
    VelAd::eventPresent.Add(&RyAdjust::OnAdPresent);
    VelAd::eventReward.Add(&RyAdjust::OnAdReward);
}

void RyAdjust::OnAdPresent(VelAd::AdType adType, const NativeText& /*token*/,
                           const NativeText& /*platform*/) {
    // The advert's own token is ignored; the one tracked is the attribution token from the remote
    // settings.
    const std::string token = GetAdjustTokenAdPresent(adType);
    if (!token.empty()) {
        SDKAdjust_Android::AdjustTrackEvent(token);
    }
}

void RyAdjust::OnAdReward(VelAd::AdType adType, const NativeText& /*token*/,
                          const NativeText& /*platform*/) {
    const std::string token = GetAdjustTokenAdReward(adType);
    if (!token.empty()) {
        SDKAdjust_Android::AdjustTrackEvent(token);
    }
}

std::string RyAdjust::GetAdjustTokenAdPresent(VelAd::AdType adType) {
    const char* key = nullptr;
    switch (adType) {
        case VelAd::AdType::Banner:
            key = "adjust_banner_present";
            break;
        case VelAd::AdType::Bbanner:
            key = "adjust_bb_present";
            break;
        case VelAd::AdType::Interstitial:
            key = "adjust_full_present";
            break;
        case VelAd::AdType::RewardedVideo:
            key = "adjust_video_present";
            break;
        case VelAd::AdType::Native:
            key = "adjust_native_present";
            break;
        default:
            // Other kinds have no key, so they return without a remote call.
            return "";
    }
    // The default is not null, so the native answer comes back unchanged and value_or covers a
    // null one.
    return RyAppConfig::GetGameFunctionSettingString(key, std::string()).value_or("");
}

std::string RyAdjust::GetAdjustTokenAdReward(VelAd::AdType adType) {
    // Only rewarded video has a reward key.
    if (adType != VelAd::AdType::RewardedVideo) {
        return "";
    }
    return RyAppConfig::GetGameFunctionSettingString("adjust_video_reward", std::string())
        .value_or("");
}
