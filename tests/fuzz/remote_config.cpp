// The remote game settings and the code that reads them: the advert policy, the game's own
// switches and the crash report. Input: the text of the stand-in's "remote_settings.json".
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/ry_app_config.h"
#include "data/blocks/s3_config.h"
#include "engine/host/test_host.h"
#include "engine/json/json.h"
#include "framework/singleton.h"
#include "native/desktop_native.h"
#include "services/ads/ad_config.h"
#include "services/appservice/ry_game_config.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_start.h"

namespace {

std::unique_ptr<engine::TestHost> host;

// What an int setting must read as: the float the phone hands over, truncated and held to the
// int's range; the default when it is not a number.
int Expected(const engine::Json& settings, const char* key, int fallback) {
    // A missing key gives a null pointer and is treated like a value of the wrong type.
    const engine::Json* value = engine::json::Member(settings, key);
    if (value == nullptr || !value->is_number()) {
        return fallback;
    }
    const double number = value->get<double>();
    // Tested before the cast to float, which is undefined beyond the float's range. 1e39 gives the
    // largest int and -1e39 the smallest.
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        return number > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    // Passing through float loses digits on purpose: 16777217 becomes 16777216. Truncation goes
    // towards zero, so 2.9 gives 2 and -2.9 gives -2.
    const double whole = std::trunc(static_cast<double>(static_cast<float>(number)));
    // The limits are tested while the value is still a double, because an out-of-range cast to int
    // is undefined. 2147483600 rounds to 2147483648 as a float and is therefore held to
    // 2147483647.
    if (whole >= std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (whole <= std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(whole);
}

// Calls the getters only to see that they cope with the settings; the answers are discarded, and
// the casts to void mark that as intended.
void AskEverything(ADAdConfig& ads, const S3Config& s3) {
    // The ids run from 0 to 63 whatever the input says, so ids the settings don't mention are
    // asked for as well.
    for (int id = 0; id < 64; ++id) {
        ads.GetAdSwitchConfig(id);
        ads.GetAdOpenLevelConfig(id);
        static_cast<void>(ads.GetAdDelay(id));
        ads.GetAdRequireNums(id);
        ads.GetAdCoolDownPolicy(id);
        ads.GetAdFillPolicy(id);
        ads.GetAdPlatformFilter(id);
    }
    s3.GetMoreGameEntranceLevelLimit();
    s3.GetShareIsOpen();
    s3.GetResultBoxAppearInterval();
    s3.GetUpdateBonusThisVersion();
    s3.Change_Background();
    static_cast<void>(s3.GetPauseFullScreenTime());
    s3.GetOneDayMaxLuckySpinCount();
    s3.GetHomeSpinButtonAppearInterval();
    s3.GetGameSpinButtonAppearInterval();
    s3.GetRateOpen();
    s3.GetAutoShowRate();
    s3.GetSpinButtonRecurrenceInterval();
    s3.GetMoreGameStartCacheLevelLimit();
    s3.GetBannerStartCacheLevelLimit();
    s3.GetShowMoreGameDayLimit();
    s3.GetOneDayMaxFlipCardCount();
    s3.GetRemoveAdsButtonIsActive();
    s3.GetShareHasReward();
    s3.GetNotificationSettingIsOpen();
    RyGameConfig::IsCrashReportOn();
    RyGameConfig::GetCrashIgnores();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseDataFolder("remote");
    // An output file stream doesn't create folders, so without this the settings file of the first
    // input could not be written.
    std::filesystem::create_directories(fuzz::HarnessFolder());
    engine::TestHostSettings settings;
    settings.persistentDataPath = fuzz::HarnessFolder().string();
    settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
    host = std::make_unique<engine::TestHost>(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // native side is built. Truncation keeps the tail of a longer earlier input out.
    std::ofstream(fuzz::HarnessFolder() / "remote_settings.json",
                  std::ios::binary | std::ios::trunc)
        << text;
    // Built anew for each input after the file is written, and kept in a named variable so that it
    // lives through all the questions below.
    const native::DesktopNative desktop(
        native::DesktopNative::Config{fuzz::HarnessFolder(), nullptr});
    ADAdConfig ads;
    const S3Config s3;
    AskEverything(ads, s3);
    // Comments are allowed here so that a commented settings file counts as settings and not as
    // unreadable text.
    const auto settings = engine::json::Parse(text, engine::JsonComments::Allowed);
    // Anything but an object counts as no settings at all: for "[1]" the three checks below expect
    // the defaults 9999, 4 and 3.
    const engine::Json read =
        settings && settings->is_object() ? *settings : engine::Json::object();
    // The fallback repeats the getter's own default, so a change to that default has to be made
    // here too; the same holds for the two checks that follow.
    fuzz::Require(ads.GetOneDayMaxVideoCount() == Expected(read, "OneDayMaxVideos", 9999),
                  "the daily video cap is the remote number held to an int");
    fuzz::Require(RyGameConfig::GetCrashReportLines() == Expected(read, "CrashLines", 4),
                  "the crash report lines are the remote number held to an int");
    fuzz::Require(s3.GetOneDayMaxFlipCardCount() == Expected(read, "OneDayMaxFlipCardCount", 3),
                  "the flip-card cap is the remote number held to an int");
    return 0;
}
