/*
 * Serves the promoted games and the promotional interstitial, with the native side as the source
 * of both. GetMoreGames turns the native JSON list into VelCBItemMoreGame records, and a tapped
 * record is written back to JSON when it goes to the native side. Showing or tapping an item also
 * sends an attribution address through SDKAdjust if the item has a tracker. The interstitial calls
 * go to a different native class from the rest.
 */
#include "bridge/vel_cb.h"

#include "bridge/json_text.h"
#include "bridge/sdk_adjust.h"
#include "bridge/tor_jni.h"
#include "engine/native/native_registry.h"

namespace {

using engine::NativeText;
using Json = JsonHelper::Json;

engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(VelCB_Android::kClassName);
}

// Writes a missing text as an explicit JSON null, so its key stays in the object.
Json TextOrNull(const NativeText& text) {
    return text.has_value() ? Json(*text) : Json(nullptr);
}

void TrackUrl(const char* url, const VelCBItemMoreGame& item) {
    // An item with a null or empty tracker is skipped before the app id is fetched from the native
    // side.
    if (!item.AdjustTracker.has_value() || item.AdjustTracker->empty()) {
        return;
    }
    SDKAdjust::AdjustTrackUrl(url, item.AdjustTracker, TorJni_Android::GetAppId(),
                              VelCBItemMoreGame::adgroup, item.AdjustCreative);
}

}  // namespace

bool VelCBItemMoreGame::ParseJsonData(const Json* data) {
    if (data == nullptr) {
        return false;
    }
    // Each property is assigned, even when its key is absent, so an item parsed a second time
    // keeps nothing from the first.
    Package = GetTextOrNull(*data, "package");
    ImageURL = GetTextOrNull(*data, "icon_url");
    StoreURL = GetTextOrNull(*data, "store_url");
    Name = GetTextOrNull(*data, "name");
    StoreJumpAction =
        static_cast<VelCBStoreJumpAction>(JsonHelper::GetInt(*data, "ios_jump_mode", 0));
    AdjustTracker = GetTextOrNull(*data, "adjust_tracker");
    AdjustCreative = GetTextOrNull(*data, "adjust_creative");
    Tag = JsonHelper::GetInt(*data, "c_tag", 0);
    LocalImagePath = GetTextOrNull(*data, "c_native_img_url");
    return true;
}

// Uses the same nine keys that ParseJsonData reads, so a key changed in one method must change in
// the other.
Json VelCBItemMoreGame::ToJsonData() const {
    Json data = Json::object();
    data["package"] = TextOrNull(Package);
    data["icon_url"] = TextOrNull(ImageURL);
    data["store_url"] = TextOrNull(StoreURL);
    data["name"] = TextOrNull(Name);
    data["adjust_tracker"] = TextOrNull(AdjustTracker);
    data["adjust_creative"] = TextOrNull(AdjustCreative);
    data["ios_jump_mode"] = static_cast<int>(StoreJumpAction);
    data["c_tag"] = Tag;
    data["c_native_img_url"] = TextOrNull(LocalImagePath);
    return data;
}

bool VelCB_Android::HasInterstitial() {
    return engine::NativeClassHandle(kInterstitialClassName)
        .CallStatic<bool>("hasVelmoInterstitialOnly");
}

void VelCB_Android::ShowInterstitial(const NativeText& token) {
    engine::NativeClassHandle(kInterstitialClassName)
        .CallStatic("showVelmoInterstitialOnly", token);
}

void VelCB_Android::CacheBanner() {
    Native().CallStatic("cacheBanner");
}

bool VelCB_Android::HasMoreGames(bool cached) {
    return Native().CallStatic<bool>("hasMore", cached);
}

void VelCB_Android::CacheMoreGames() {
    Native().CallStatic("cacheMore");
}

NativeText VelCB_Android::GetMoreGames() {
    return Native().CallStatic<NativeText>("getMoreGames");
}

void VelCB_Android::OnItemDidClick(const VelCBItemMoreGame& item) {
    Native().CallStatic("onMoreItemDidClick", engine::json::Write(item.ToJsonData()));
}

bool VelCB::HasInterstitial() {
    return VelCB_Android::HasInterstitial();
}

void VelCB::ShowInterstitial(const NativeText& token) {
    TorJni::sIsPausedByApp = true;
    VelCB_Android::ShowInterstitial(token);
}

void VelCB::CacheBanner() {
    VelCB_Android::CacheBanner();
}

bool VelCB::HasMoreGames(bool cached) {
    return VelCB_Android::HasMoreGames(cached);
}

void VelCB::CacheMoreGames() {
    VelCB_Android::CacheMoreGames();
}

std::vector<VelCBItemMoreGame> VelCB::GetMoreGames() {
    std::vector<VelCBItemMoreGame> items;
    // Asks with cached set to true, so the list is fetched only when the native side reports
    // cached games.
    if (!VelCB_Android::HasMoreGames(true)) {
        return items;
    }
    const NativeText text = VelCB_Android::GetMoreGames();
    if (!text.has_value() || text->empty()) {
        return items;
    }
    const std::optional<Json> data = JsonHelper::ToObject(*text);
    if (!data.has_value() || !data->is_array()) {
        return items;
    }
    for (const Json& element : *data) {
        VelCBItemMoreGame item;
        // Null elements are left out, so [null, {"name": "A"}] gives one item, named A.
        if (!element.is_null() && item.ParseJsonData(&element)) {
            items.push_back(item);
        }
    }
    return items;
}

void VelCB::OnItemDidClick(const VelCBItemMoreGame& item) {
    VelCB_Android::OnItemDidClick(item);
}

void VelCB::OnMoreGameItemDidPresent(const VelCBItemMoreGame& item) {
    TrackUrl(kImpressionUrl, item);
}

void VelCB::OnMoreGameItemDidClick(const VelCBItemMoreGame& item) {
    TrackUrl(kClickUrl, item);
    // Runs for an item without a tracker too, since only the attribution step depends on one.
    VelCB_Android::OnItemDidClick(item);
}

void VelCB::OnMoreReadyMessage(const std::string& message) {
    // Text of two characters or fewer, such as "{}", raises nothing. For {"size": 5, "caches": 3}
    // the handlers get 5 and 3, and a missing key counts as 0.
    if (!eventReadyMore.HasHandlers() || message.size() <= 2) {
        return;
    }
    const Json data = ParsePayload(message);
    eventReadyMore.Raise(static_cast<std::uint64_t>(JsonHelper::GetLong(data, "size", 0)),
                         static_cast<std::uint64_t>(JsonHelper::GetLong(data, "caches", 0)));
}
