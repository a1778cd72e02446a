/*
 * Answers the game's remote settings, each getter pairing a key with the default used when the app
 * configuration has no value. Nothing is cached here, so every call asks RyAppConfig again. Most
 * getters are a plain lookup through the three helpers; GetAutoShowRate and
 * GetRemoveAdsButtonIsActive add conditions of their own.
 */
#include "data/blocks/s3_config.h"

#include <string>
#include <string_view>

#include "bridge/ry_app_config.h"
#include "bridge/sdk_adjust.h"
#include "bridge/tor_jni.h"

namespace {

int Whole(const char* key, int defaultValue) {
    return RyAppConfig::GetGameFunctionSettingInt(key, defaultValue);
}

bool Flag(const char* key, bool defaultValue) {
    return RyAppConfig::GetGameFunctionSettingBool(key, defaultValue);
}

// A lookup that yields nothing becomes empty text, so callers need no check for a missing value.
std::string Text(const char* key, const char* defaultValue) {
    return RyAppConfig::GetGameFunctionSettingString(key, std::string(defaultValue))
        .value_or(std::string());
}

}  // namespace

int S3Config::GetMoreGameEntranceLevelLimit() const {
    return Whole("MoreGameEntranceLevelLimit", 1);
}
bool S3Config::GetShareIsOpen() const {
    return Flag("ShareIsOpen", true);
}
int S3Config::GetResultBoxAppearInterval() const {
    return Whole("resultBoxAppearInterval", 3);
}
int S3Config::GetUpdateBonusThisVersion() const {
    return Whole("46_UpdateBonusThisVersion", 150);
}
// Only the exact text "Green" turns this on; other spellings or colours count as off.
bool S3Config::Change_Background() const {
    return Text("Change_Background", "Blue") == "Green";
}
float S3Config::GetPauseFullScreenTime() const {
    return RyAppConfig::GetGameFunctionSettingFloat("dt_resumenative", 60);
}
int S3Config::GetOneDayMaxLuckySpinCount() const {
    return Whole("st_onedaymaxluckyspin", 3);
}
int S3Config::GetHomeSpinButtonAppearInterval() const {
    return Whole("homeSpinButtonAppearInterval", 1);
}
int S3Config::GetGameSpinButtonAppearInterval() const {
    return Whole("gameSpinButtonAppearInterval", 1);
}
bool S3Config::GetRateOpen() const {
    return Flag("69_RateOpen", true);
}

// Decides by country whether the rate panel may open by itself; organic installs have a list of
// their own. With "[US,DE]" the brackets are cut off and the pieces US and DE are compared, so
// both countries get false and FR gets true. Pieces are not trimmed: a blank after a comma
// prevents a match.
bool S3Config::GetAutoShowRate() const {
    if (!GetRateOpen()) {
        return false;
    }
    const std::string country = TorJni::GetCountryCode();
    const char* key =
        SDKAdjust::IsOrganic() ? "69_RateHiddenCountries_Organic" : "69_RateHiddenCountries";
    const std::string list = Text(key, "[]");
    // The length check matters for empty text, where substr(1) would throw.
    const std::string text = list.size() > 1 ? list.substr(1, list.size() - 2) : list;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t end = text.find(',', start);
        // For the last piece end is npos; the huge count is cut to what remains of the text.
        const std::string_view piece = std::string_view(text).substr(start, end - start);
        // "ALL" hides the panel everywhere, but only as the first piece.
        if ((first && piece == "ALL") || piece == country) {
            return false;
        }
        first = false;
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

int S3Config::GetSpinButtonRecurrenceInterval() const {
    return Whole("SpinButtonRecurrenceInterval", 300);
}
int S3Config::GetMoreGameStartCacheLevelLimit() const {
    return Whole("MoreGameStartCacheLevelLimit", 5);
}
int S3Config::GetBannerStartCacheLevelLimit() const {
    return Whole("BannerStartCacheLevelLimit", 5);
}
int S3Config::GetShowMoreGameDayLimit() const {
    return Whole("ShowMoreGameDayLimit", -1);
}
int S3Config::GetOneDayMaxFlipCardCount() const {
    return Whole("OneDayMaxFlipCardCount", 3);
}
bool S3Config::GetRemoveAdsButtonIsActive() const {
    // An unset hook counts as no purchase support and is tested before the call; the remote
    // setting matters only after both checks.
    if (!isIapSupported || !isIapSupported()) {
        return false;
    }
    return Flag("RemoveAdsButtonIsActive", true);
}
bool S3Config::GetShareHasReward() const {
    // The key is looked up exactly as spelled here, so respelling it would ask for a different
    // setting.
    return Flag("ShareHasReawrd", true);
}
bool S3Config::GetNotificationSettingIsOpen() const {
    return Flag("NotificationSettingIsOpen", false);
}
