/*
 * Checks the getters that turn remotely configured values into game settings. The tests fill the
 * fixture's remote maps, or leave them empty to get defaults, and then call a getter on the config
 * block. Numbers arrive as floats and are mostly read as integers, while some answers also depend
 * on the player's country, the organic flag or purchase support. The fixture's recorded calls show
 * which keys were asked for, and in what order.
 */
#include "data/blocks/s3_config.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/data/blocks/data_blocks_fixture.h"

namespace {

class S3ConfigTest : public DataBlocksTest {
protected:
    S3Config& config() { return DataMgr::S().s3Config(); }
};

TEST_F(S3ConfigTest, EverySettingHasItsDefault) {
    const S3Config& c = config();
    EXPECT_EQ(c.GetMoreGameEntranceLevelLimit(), 1);
    EXPECT_TRUE(c.GetShareIsOpen());
    EXPECT_EQ(c.GetResultBoxAppearInterval(), 3);
    EXPECT_EQ(c.GetUpdateBonusThisVersion(), 150);
    EXPECT_FALSE(c.Change_Background());
    EXPECT_FLOAT_EQ(c.GetPauseFullScreenTime(), 60);
    EXPECT_EQ(c.GetOneDayMaxLuckySpinCount(), 3);
    EXPECT_EQ(c.GetHomeSpinButtonAppearInterval(), 1);
    EXPECT_EQ(c.GetGameSpinButtonAppearInterval(), 1);
    EXPECT_TRUE(c.GetRateOpen());
    EXPECT_TRUE(c.GetAutoShowRate());
    EXPECT_EQ(c.GetSpinButtonRecurrenceInterval(), 300);
    EXPECT_EQ(c.GetMoreGameStartCacheLevelLimit(), 5);
    EXPECT_EQ(c.GetBannerStartCacheLevelLimit(), 5);
    EXPECT_EQ(c.GetShowMoreGameDayLimit(), -1);
    EXPECT_EQ(c.GetOneDayMaxFlipCardCount(), 3);
    EXPECT_FALSE(c.GetRemoveAdsButtonIsActive());
    EXPECT_TRUE(c.GetShareHasReward());
    EXPECT_FALSE(c.GetNotificationSettingIsOpen());
    // The keys follow the order of the getter calls above, so moving one of those calls means
    // moving its key here. Settings read as text or as a flag do not appear, because only the
    // float calls are collected.
    const std::vector<std::string> asked = {
        "MoreGameEntranceLevelLimit",   "resultBoxAppearInterval",
        "46_UpdateBonusThisVersion",    "dt_resumenative",
        "st_onedaymaxluckyspin",        "homeSpinButtonAppearInterval",
        "gameSpinButtonAppearInterval", "SpinButtonRecurrenceInterval",
        "MoreGameStartCacheLevelLimit", "BannerStartCacheLevelLimit",
        "ShowMoreGameDayLimit",         "OneDayMaxFlipCardCount"};
    std::vector<std::string> floatKeys;
    for (const auto& call : appConfig.CallsOf("getGameFunctionSettingFloat")) {
        floatKeys.push_back(*std::get<NativeText>(call.arguments[0]));
    }
    EXPECT_EQ(floatKeys, asked);
}

TEST_F(S3ConfigTest, RemoteValuesAreTruncatedAndReadAfresh) {
    // Truncation goes towards zero: 2.7 reads as 2 and -1.5 as -1, where rounding down would give
    // -2. The pause time stays a float and keeps its 12.5.
    remoteFloats["OneDayMaxFlipCardCount"] = 2.7f;
    remoteFloats["ShowMoreGameDayLimit"] = -1.5f;
    remoteFloats["dt_resumenative"] = 12.5f;
    EXPECT_EQ(config().GetOneDayMaxFlipCardCount(), 2);
    EXPECT_EQ(config().GetShowMoreGameDayLimit(), -1);
    EXPECT_FLOAT_EQ(config().GetPauseFullScreenTime(), 12.5f);
    // The same config object must return the new value, so a getter may not cache its first
    // answer.
    remoteFloats["OneDayMaxFlipCardCount"] = 5;
    EXPECT_EQ(config().GetOneDayMaxFlipCardCount(), 5);
    // The comparison is case-sensitive: "green" leaves the background unchanged and only "Green"
    // turns the setting on.
    remoteTexts["Change_Background"] = "green";
    EXPECT_FALSE(config().Change_Background());
    remoteTexts["Change_Background"] = "Green";
    EXPECT_TRUE(config().Change_Background());
}

TEST_F(S3ConfigTest, HugeOrNotANumberRemoteValuesStayInRange) {
    // Converting a float outside the range of int is undefined in C++, so such values must be
    // clamped first. NaN has no nearest limit and gives the setting's default, 3.
    const struct {
        float remote;
        int read;
    } cases[] = {
        {1e20f, std::numeric_limits<int>::max()},
        {-1e20f, std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 3},
    };
    for (const auto& c : cases) {
        remoteFloats["OneDayMaxFlipCardCount"] = c.remote;
        EXPECT_EQ(config().GetOneDayMaxFlipCardCount(), c.read) << c.remote;
    }
}

TEST_F(S3ConfigTest, RateDialogHiddenCountries) {
    struct Case {
        const char* list;
        const char* country;
        bool organic;
        bool shows;
    };
    // ALL hides the dialog everywhere only as the first entry: "[ALL,de]" hides it in fr,
    // "[gb,ALL]" does not. Entries are compared as written, so the space in "[us, gb]" keeps gb
    // from matching, and so do the quotes round "us". An unknown country hides the dialog even
    // with an empty list.
    const std::vector<Case> cases = {
        {"[]", "us", false, true},        {"[]", "", false, false},
        {"[us,gb]", "us", false, false},  {"[us,gb]", "gb", false, false},
        {"[us,gb]", "de", false, true},   {"[ALL]", "de", false, false},
        {"[ALL,de]", "fr", false, false}, {"[gb,ALL]", "fr", false, true},
        {"[gb,ALL]", "gb", false, false}, {"[us, gb]", "gb", false, true},
        {"[\"us\"]", "us", false, true},  {"[us]", "us", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.country + (c.organic ? " organic" : ""));
        remoteTexts["69_RateHiddenCountries"] = c.list;
        // Organic players have their own list. It stays empty here, which is why the last case
        // shows the dialog in us although the other list names it.
        remoteTexts["69_RateHiddenCountries_Organic"] = "[]";
        country = std::string(c.country);
        organic = c.organic;
        EXPECT_EQ(config().GetAutoShowRate(), c.shows);
    }
    // Both lists are empty now and the country is still us from the last case, so the closed rate
    // switch alone hides the dialog.
    remoteBools["69_RateOpen"] = false;
    remoteTexts["69_RateHiddenCountries"] = "[]";
    EXPECT_FALSE(config().GetAutoShowRate());
}

TEST_F(S3ConfigTest, RemoveAdsButtonNeedsPurchaseSupport) {
    // The remote flag is on from the start, so the first false can come only from the missing
    // purchase support.
    remoteBools["RemoveAdsButtonIsActive"] = true;
    EXPECT_FALSE(config().GetRemoveAdsButtonIsActive());
    EXPECT_TRUE(appConfig.CallsOf("getGameFunctionSettingBool").empty()) << "not even asked";
    S3Config::isIapSupported = [] { return true; };
    EXPECT_TRUE(config().GetRemoveAdsButtonIsActive());
    // The hook is static and would otherwise stay set for the tests that run after this one.
    S3Config::isIapSupported = nullptr;
}

}  // namespace
