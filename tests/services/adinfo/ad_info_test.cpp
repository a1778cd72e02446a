/*
 * Checks the stored advert counters and first-use flags through accessors that read when called
 * without an argument and write when given a value. Some tests go past AdInfo to PlayerPrefsMgr,
 * to plant or inspect the raw stored number and to see which keys are marked for backup. Others
 * change the remote intervals or start a new day and then read the same counters again.
 */
#include "services/adinfo/ad_info.h"

#include <gtest/gtest.h>

#include "tests/data/blocks/data_blocks_fixture.h"

namespace {

class AdInfoTest : public DataBlocksTest {
protected:
    AdInfo& adInfo() { return DataMgr::S().adInfo(); }
};

TEST_F(AdInfoTest, DefaultsAndFlagsThatAreTrueOnlyForOne) {
    AdInfo& a = adInfo();
    EXPECT_EQ(a.todayWatchVideoCount(), 0);
    EXPECT_EQ(a.todayLuckySpinCount(), 0);
    EXPECT_TRUE(a.todayFirstInGameSpin());
    EXPECT_EQ(a.todayFlipCardCount(), 0);
    EXPECT_TRUE(a.firstOfMagicNormal());
    EXPECT_TRUE(a.firstOfMagicDead());
    EXPECT_TRUE(a.firstOfMagic());
    EXPECT_TRUE(a.firstOfShuffle());
    EXPECT_FALSE(a.todayOpenedMoreGame());
    // A stored 2 shows that the getter compares with 1 and does not merely test for non-zero.
    PlayerPrefsMgr::SetInt("AdInfo_todayFirstInGameSpin", 2, false);
    EXPECT_FALSE(a.todayFirstInGameSpin());
    a.firstOfMagic(false);
    // The fallback of -1 tells a stored false, which is 0, from a key that was not written.
    EXPECT_EQ(PlayerPrefsMgr::GetInt("AdInfo_firstOfMagicDeadB", -1), 0);
}

TEST_F(AdInfoTest, OnlyTheFirstUseFlagsAreBackedUp) {
    AdInfo& a = adInfo();
    a.todayWatchVideoCount(1);
    a.todayOpenedMoreGame(true);
    a.firstOfShuffle(false);
    a.firstOfMagicNormal(false);
    const auto& keys = PlayerPrefsMgr::backupKeyMap();
    EXPECT_FALSE(keys.contains("AdInfo_todayWatchVideoCount"));
    EXPECT_FALSE(keys.contains("AdInfo_todayOpenedMoreGame"));
    EXPECT_TRUE(keys.contains("AdInfo_firstOfShuffle"));
    EXPECT_TRUE(keys.contains("AdInfo_firstOfMagicNormal"));
}

TEST_F(AdInfoTest, NewDayResetsTodaysCountersAndKeepsTheFirstUses) {
    AdInfo& a = adInfo();
    a.todayWatchVideoCount(5);
    a.todayLuckySpinCount(2);
    a.todayFirstInGameSpin(false);
    a.todayFlipCardCount(3);
    a.todayOpenedMoreGame(true);
    a.firstOfShuffle(false);
    // Not a daily counter: the 0 written here has to survive OnNewDay.
    a.countTimesOfResultBox(0);
    a.OnNewDay();
    // Written through AdInfo above but read through CommonDataMgr, so both must see the same
    // count.
    EXPECT_EQ(CommonDataMgr::S().todayWatchVideoCount(), 0);
    EXPECT_EQ(a.todayLuckySpinCount(), 0);
    EXPECT_TRUE(a.todayFirstInGameSpin());
    EXPECT_EQ(a.todayFlipCardCount(), 0);
    EXPECT_FALSE(a.todayOpenedMoreGame());
    EXPECT_FALSE(a.firstOfShuffle());
    EXPECT_EQ(a.countTimesOfResultBox(), 0);
}

TEST_F(AdInfoTest, AppearCountersStartAtTheRemoteIntervalOnFirstRead) {
    remoteFloats["resultBoxAppearInterval"] = 3;
    // The fraction is dropped, not rounded: 4.9 starts the counter at 4.
    remoteFloats["homeSpinButtonAppearInterval"] = 4.9f;
    AdInfo& a = adInfo();
    EXPECT_EQ(a.countTimesOfResultBox(), 3);
    EXPECT_EQ(a.countTimesOfHomeSpinButton(), 4);
    EXPECT_EQ(a.countTimesOfGameSpinButton(), 1);
    a.countTimesOfResultBox(a.countTimesOfResultBox() + 1);
    remoteFloats["resultBoxAppearInterval"] = 9;
    EXPECT_EQ(a.countTimesOfResultBox(), 4) << "the interval is read once per launch";
    a.countTimesOfResultBox(0);
    EXPECT_EQ(a.countTimesOfResultBox(), 0);
}

}  // namespace
