// The advert tables and their remote overrides: parsing of fill-policy and cool-down texts, the
// order of the fill-policy look-up and the fall-backs of the per-placement values.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/services/ads/ad_fixture.h"

namespace {

using AdType = ADMgr::AdType;
using CoolDown = ADMgr::AdConfig::AdCoolDownPolicy;

class AdConfigTest : public AdTest {
protected:
    ADMgr::AdConfig& config() { return ADMgr::S().adConfig; }
};

TEST_F(AdConfigTest, FillPolicyTextsParseIntoCellsAndCounts) {
    config().ReadDefaultAdConfig();
    // An entry is kind, grade and an optional count that defaults to 1, so I:1 asks for one
    // interstitial of grade 1 and V:2:2 for two videos of grade 2. Dashes separate cells from the
    // counts between them, and the brackets may be left out.
    for (const char* text : {"[I:1,V:2:2]-3-[C:0]", "I:1,V:2:2-3-C:0"}) {
        SCOPED_TRACE(text);
        const auto policy = config().ParseStrToAdFillPolicy(text);
        ASSERT_NE(policy, nullptr);
        ASSERT_EQ(policy->sortedAdPolicieCells.size(), 2u);
        const auto& first = policy->sortedAdPolicieCells[0];
        EXPECT_EQ(first.sortedAdTypes, (std::vector{AdType::Interstitial, AdType::RewardedVideo}));
        EXPECT_EQ(first.sortedAdGrades, (std::vector{1, 2}));
        EXPECT_EQ(first.adRequireNums.at(AdType::Interstitial), 1);
        EXPECT_EQ(first.adRequireNums.at(AdType::RewardedVideo), 2);
        EXPECT_EQ(policy->sortedAdPolicieCells[1].sortedAdTypes,
                  std::vector{AdType::CrossPromotion});
        EXPECT_EQ(policy->policyIntervals, std::vector{3});
    }
    // Empty text gives a null policy, not a policy without cells, so callers have to test the
    // pointer.
    EXPECT_EQ(config().ParseStrToAdFillPolicy(""), nullptr);

    // A count after the last cell, an empty cell, and a kind named twice keeping its last count.
    const auto trailing = config().ParseStrToAdFillPolicy("[V:1:3,V:2:2]-2-[]-4");
    ASSERT_NE(trailing, nullptr);
    ASSERT_EQ(trailing->sortedAdPolicieCells.size(), 2u);
    EXPECT_EQ(trailing->sortedAdPolicieCells[0].adRequireNums.at(AdType::RewardedVideo), 2);
    // The empty cell keeps its place in the list, which leaves the counts 2 and 4 lined up with
    // the cells they follow.
    EXPECT_TRUE(trailing->sortedAdPolicieCells[1].sortedAdTypes.empty());
    EXPECT_EQ(trailing->policyIntervals, (std::vector{2, 4}));
}

TEST_F(AdConfigTest, EveryPlacementTheGameUsesHasItsRows) {
    for (const int id :
         {1, 6, 8, 9, 23, 25, 26, 28, 29, 32, 34, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(config().GetAdSwitchConfig(id));
        EXPECT_GE(config().GetAdOpenLevelConfig(id), 1);
        // Placements 1 and 45 are asked for a switch and an opening level but not for a fill
        // policy.
        if (id != 1 && id != 45) {
            EXPECT_NE(config().GetAdFillPolicy(id), nullptr);
        }
    }
    EXPECT_EQ(config().GetAdFillPolicy(32)->policyName, "inter_alt");
    EXPECT_EQ(config().GetAdFillPolicy(8)->policyName, "inter_base");
    EXPECT_EQ(config().GetAdFillPolicy(26)->policyName, "video_base");
}

TEST_F(AdConfigTest, RemoteSettingsOverrideTheTables) {
    // The prefix picks the setting and the rest names the placement, here 8: is_ is the switch,
    // st_ the opening level, dt_ the delay and rn_ the required number. The whole-number settings
    // drop their fraction, 3.9 to 3 and 2.7 to 2, while the delay keeps its 1.5.
    remote["is_fs_giveup"] = "false";
    remote["st_fs_giveup"] = "3.9";
    remote["dt_fs_giveup"] = "1.5";
    remote["rn_fs_giveup"] = "2.7";
    EXPECT_FALSE(config().GetAdSwitchConfig(8));
    EXPECT_EQ(config().GetAdOpenLevelConfig(8), 3);
    EXPECT_FLOAT_EQ(config().GetAdDelay(8), 1.5F);
    EXPECT_EQ(config().GetAdRequireNums(8), 2);
    EXPECT_EQ(config().GetAdRequireNums(26), 1);  // no row
    // 9999 is the daily cap as long as no remote value is set.
    EXPECT_EQ(config().GetOneDayMaxVideoCount(), 9999);
    remote["OneDayMaxVideos"] = "3";
    EXPECT_EQ(config().GetOneDayMaxVideoCount(), 3);
}

TEST_F(AdConfigTest, HugeOrNotANumberRemoteValuesStayInRange) {
    // Both table values have to be read before the loop sets the remote keys, because the "nan"
    // row expects exactly these values to come back.
    const int level = config().GetAdOpenLevelConfig(8);
    const int nums = config().GetAdRequireNums(8);
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLongMin = std::numeric_limits<std::int64_t>::min();
    // One remote text goes to four settings. 1e20 is above the largest int and also above the
    // largest 64-bit integer, about 9.2e18, and converting such a float directly is undefined in
    // C++. The getters must therefore clamp to the limits of their own type, and for NaN, which
    // has no nearest limit, use the fallback.
    const struct {
        const char* remote;
        int videos, level, nums;
        std::int64_t filter;
    } cases[] = {
        {"1e20", kMax, kMax, kMax, kLongMax},
        {"-1e20", kMin, kMin, kMin, kLongMin},
        {"inf", kMax, kMax, kMax, kLongMax},
        {"nan", 9999, level, nums, -1},
    };
    for (const auto& c : cases) {
        for (const char* key :
             {"OneDayMaxVideos", "st_fs_giveup", "rn_fs_giveup", "pf_fs_giveup"}) {
            remote[key] = c.remote;
        }
        EXPECT_EQ(config().GetOneDayMaxVideoCount(), c.videos) << c.remote;
        EXPECT_EQ(config().GetAdOpenLevelConfig(8), c.level) << c.remote;
        EXPECT_EQ(config().GetAdRequireNums(8), c.nums) << c.remote;
        EXPECT_EQ(config().GetAdPlatformFilter(8), c.filter) << c.remote;
    }
}

TEST_F(AdConfigTest, NoAdsClosesOnlyRowsThatSupportItWhilePurchasesAreSupported) {
    noAds = true;
    EXPECT_TRUE(config().GetAdSwitchConfig(8));  // purchases are off in this build
    // Owning no-ads is not enough by itself: the switch of placement 8 closes only once this
    // callback reports that purchases are supported.
    config().isIapSupported = [] { return true; };
    EXPECT_FALSE(config().GetAdSwitchConfig(8));
    EXPECT_TRUE(config().GetAdSwitchConfig(26));  // videos do not support no-ads
}

TEST_F(AdConfigTest, FillPolicyNamesAreLookedUpCountryFirstThenCommon) {
    // Two kinds of key work together here: ad_policy_fill_ plus a policy name holds a body, while
    // the fill_ keys below hold the name of the policy to use. The country suffix "us" comes from
    // the fixture's default country.
    remote["ad_policy_fill_remote_all"] = "[I:4]";
    remote["ad_policy_fill_remote_common"] = "[I:2]";
    remote["fill_fs_videoalt_ALL"] = "remote_all";
    // The table's ALL entry for "videoalt" loses to the remote ALL value...
    EXPECT_EQ(config().GetAdFillPolicy(32)->policyName, "remote_all");
    // ...and a remote country value wins over both.
    remote["fill_fs_videoalt_us"] = "remote_common";
    EXPECT_EQ(config().GetAdFillPolicy(32)->policyName, "remote_common");
    // The common keys come after the placement's own; the remote body is parsed at each call.
    remote["fill_fs_common_us"] = "remote_all";
    EXPECT_EQ(config().GetAdFillPolicy(8)->policyName, "remote_all");
    EXPECT_EQ(config().GetAdFillPolicy(8)->sortedAdPolicieCells[0].sortedAdGrades, std::vector{4});
    // A name without a body ends the search with null. The look-up goes on neither to the common
    // key, which still says remote_all, nor to the table's inter_base.
    remote["fill_fs_giveup_us"] = "unknown";
    EXPECT_EQ(config().GetAdFillPolicy(8), nullptr);
}

TEST_F(AdConfigTest, CoolDownPoliciesComeFromTablesOrRemoteBodies) {
    const auto shared = config().GetAdCoolDownPolicy(6);
    // Comparing the pointers, not the contents, checks that placements 6 and 8 really share one
    // policy object.
    EXPECT_EQ(shared, config().GetAdCoolDownPolicy(8));  // one table object for one name
    EXPECT_EQ(shared->cdType, CoolDown::Type::Times);
    EXPECT_EQ(shared->cdValue, 60);
    EXPECT_EQ(config().GetAdCoolDownPolicy(26)->cdType, CoolDown::Type::None);

    // A body is exactly two fields, the type and its value: 1 is Times and 2 is Deals. With one
    // field or three the policy still exists and keeps its name, but has type None and value 0, so
    // a malformed body means no cool-down and not a null pointer.
    const struct {
        const char* body;
        CoolDown::Type type;
        float value;
    } cases[] = {{"1:300", CoolDown::Type::Times, 300},
                 {"2:3", CoolDown::Type::Deals, 3},
                 {"300", CoolDown::Type::None, 0},
                 {"1:2:3", CoolDown::Type::None, 0}};
    remote["cd_fs_giveup"] = "remote_cd";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        remote["ad_policy_cd_remote_cd"] = c.body;
        const auto policy = config().GetAdCoolDownPolicy(8);
        EXPECT_EQ(policy->cdName, "remote_cd");
        EXPECT_EQ(policy->cdType, c.type);
        EXPECT_EQ(policy->cdValue, c.value);
    }
}

TEST_F(AdConfigTest, NetworkFilterFallsBackOnlyFromMinusOne) {
    EXPECT_EQ(config().GetAdPlatformFilter(8), -1);
    remote["pf_fs_giveup"] = "0";
    // 0 is a real filter value and must not be taken for "not set"; that role belongs to -1.
    EXPECT_EQ(config().GetAdPlatformFilter(8), 0);
    remote["pf_fs_giveup"] = "12";
    EXPECT_EQ(config().GetAdPlatformFilter(8), 12);
    remote["pf_fs_giveup"] = "-1";
    EXPECT_EQ(config().GetAdPlatformFilter(8), -1);
}

}  // namespace
