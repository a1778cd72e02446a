/*
 * Exercises the data manager that owns the player, settings, game info and advert blocks:
 * start-up, upgrade, day change and reset. The tests write marks directly into the preference
 * store, move the clock, and then trigger the manager through Update, CheckNewDay or a pause and
 * resume. Whether the blocks heard of a new day is read from their daily values. Reset acts as a
 * start of the app, so marks placed before it and after it test different things.
 */
#include "data/blocks/data_mgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "services/adinfo/ad_info.h"
#include "tests/data/blocks/data_blocks_fixture.h"

namespace {

using namespace std::chrono;

// Counts the seconds from the epoch to a day's midnight. The calls here leave the offset at zero,
// so 10 March 2026, day 20522, gives 20522 * 86400 = 1773100800.
int StampOf(sys_days day, seconds utcOffset = seconds{0}) {
    return static_cast<int>(duration_cast<seconds>(day.time_since_epoch() - utcOffset).count());
}

class DataMgrTest : public DataBlocksTest {
protected:
    // Values that a new day clears, stored without the backup flag, so that the backed-up key
    // list shows the order in which the blocks write them back.
    void MarkDailyValues() {
        PlayerPrefsMgr::SetInt("Player_dailyWinCount", 3, false);
        PlayerPrefsMgr::SetInt("GameInfo_isSharedToday", 1, false);
        PlayerPrefsMgr::SetInt("AdInfo_todayWatchVideoCount", 4, false);
    }

    // One value from each of three blocks is checked, so a block that missed the new day makes
    // this false.
    bool DailyValuesCleared() {
        DataMgr& data = DataMgr::S();
        return data.player().dailyWinCount() == 0 && !data.gameInfo().isSharedToday() &&
               data.adInfo().todayWatchVideoCount() == 0;
    }

    // This is not the negation of DailyValuesCleared: if just some of the blocks were told, both
    // return false.
    bool DailyValuesKept() {
        DataMgr& data = DataMgr::S();
        return data.player().dailyWinCount() == 3 && data.gameInfo().isSharedToday() &&
               data.adInfo().todayWatchVideoCount() == 4;
    }

    // A missing key reads as -7, which matches none of the stamps compared in these tests.
    int Stored(const char* key) { return PlayerPrefsMgr::GetInt(key, -7); }
};

TEST_F(DataMgrTest, FirstStartStoresVersionAndTodayWithoutTellingTheBlocks) {
    SetLocal(2026, 3, 10, 15, 30);
    // The marks are stored before the start-up, so they would be lost if a first start were taken
    // for a new day.
    MarkDailyValues();
    DataMgr::S().Reset();
    EXPECT_EQ(PlayerPrefsMgr::GetString(DataMgr::kLastVersionKey), "1.0.0");
    // The stored day is the local midnight; the 15:30 of the clock is dropped.
    EXPECT_EQ(Stored(DataMgr::kPreDayKey), StampOf(sys_days{2026y / 3 / 10}));
    EXPECT_TRUE(DailyValuesKept());
    EXPECT_EQ(PlayerPrefsMgr::GetInt("ad_gdpr", -1), -1) << "no upgrade on a first start";
}

TEST_F(DataMgrTest, OlderStoredVersionsUpgradeOnce) {
    struct Case {
        std::string stored;
        std::optional<std::string> upgradeFrom;
    };
    // The running version is 1.0.0. A stored "1.0" counts as older although its numbers agree, and
    // a newer stored version such as 1.0.1 is no upgrade.
    const std::vector<Case> cases = {
        {"0.9.9", "0.9.9"}, {"1.0.0", std::nullopt}, {"1.0", "1.0"}, {"1.0.1", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefsMgr::SetString(DataMgr::kLastVersionKey, c.stored, true);
        EXPECT_EQ(DataMgr::S().GetIsUpgradeFromVersion(), c.upgradeFrom);
    }
    PlayerPrefsMgr::SetString(DataMgr::kLastVersionKey, "0.9.9", true);
    // CheckUpgrade runs the steps and then stores the running version, which is why asking again
    // afterwards finds nothing to upgrade.
    DataMgr::S().CheckUpgrade();
    EXPECT_EQ(PlayerPrefsMgr::GetInt("ad_gdpr", -1), 1) << "the advert upgrade step ran";
    EXPECT_EQ(PlayerPrefsMgr::GetString(DataMgr::kLastVersionKey), "1.0.0");
    EXPECT_EQ(DataMgr::S().GetIsUpgradeFromVersion(), std::nullopt);
}

TEST_F(DataMgrTest, MidnightReachesEveryBlockWithinOneSecondOfPlayInOrder) {
    SetLocal(2026, 3, 10, 23, 59);
    DataMgr& data = DataMgr::S();
    // Reset stores 10 March as the current day before the marks are made, so they count as that
    // day's values.
    data.Reset();
    MarkDailyValues();
    data.Update();
    data.CheckNewDay();
    EXPECT_TRUE(DailyValuesKept()) << "same day: nothing written";

    // Frames of a quarter second (a frame's delta is capped at a third of a second).
    SetLocal(2026, 3, 11, 0, 0);
    // The day is checked after a full second of play, not on each Update. Three frames add up to
    // 0.75, and the fourth brings the sum to 1.
    for (int frame = 0; frame < 3; ++frame) {
        Step(0.25);
        data.Update();
    }
    EXPECT_TRUE(DailyValuesKept()) << "three quarters of a second of play do not tick yet";
    Step(0.25);
    data.Update();
    EXPECT_TRUE(DailyValuesCleared());
    EXPECT_EQ(Stored(DataMgr::kPreDayKey), StampOf(sys_days{2026y / 3 / 11}));

    // The player's writes come before the game info's.
    std::vector<std::string> order;
    // Marks were stored without the backup flag, so these keys enter the list when the blocks
    // write them back, and their positions show who wrote first.
    for (const auto& [key, type] : PlayerPrefsMgr::backupKeyMap().entries()) {
        if (key == "Player_dailyWinCount" || key == "Player_dailyPlayCount" ||
            key == "GameInfo_isSharedToday") {
            order.push_back(key);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Player_dailyWinCount", "Player_dailyPlayCount",
                                               "GameInfo_isSharedToday"}));
}

TEST_F(DataMgrTest, DayChangeWaitsWhileTimeStandsStillAndComesOnResume) {
    SetLocal(2026, 3, 10, 23, 59);
    DataMgr& data = DataMgr::S();
    data.Reset();
    MarkDailyValues();
    data.Update();
    // At time scale 0 no play time passes, so the frames and Update calls below never reach the
    // one-second check although the date has changed.
    engine::Time::SetTimeScale(0);
    SetLocal(2026, 3, 11, 0, 5);
    Step(1, 3);
    for (int frame = 0; frame < 3; ++frame) {
        data.Update();
    }
    EXPECT_TRUE(DailyValuesKept());
    // Going into pause does not check the day. Coming back does, without waiting for play time.
    data.OnApplicationPause(true);
    EXPECT_TRUE(DailyValuesKept());
    data.OnApplicationPause(false);
    EXPECT_TRUE(DailyValuesCleared());
}

TEST_F(DataMgrTest, AClockSetBackIsANewDayForTheBlocks) {
    // The day check itself is the framework's (LocalDayTest); this is its wiring.
    SetLocal(2026, 3, 10, 12);
    DataMgr& data = DataMgr::S();
    data.Reset();
    MarkDailyValues();
    // The clock goes back two days. A differing day is enough for a new day, and the earlier date
    // becomes the stored one.
    SetLocal(2026, 3, 8, 12);
    data.CheckNewDay();
    EXPECT_TRUE(DailyValuesCleared());
    EXPECT_EQ(Stored(DataMgr::kPreDayKey), StampOf(sys_days{2026y / 3 / 8}));
}

TEST_F(DataMgrTest, CommonDataForwardsToTheBlocks) {
    // These two reads must come before the first DataMgr::S() of the test, as that call connects
    // the delegate. Until then sound counts as on and the video count as 0.
    EXPECT_TRUE(CommonDataMgr::S().isOpenSound());
    EXPECT_EQ(CommonDataMgr::S().todayWatchVideoCount(), 0) << "no delegate yet";
    DataMgr& data = DataMgr::S();
    data.settings().sound(false);
    data.player().totalPlayCount(7);
    data.player().totalWinCount(5);
    CommonDataMgr& common = CommonDataMgr::S();
    // Writes travel the same way as reads: the count lands in the advert block, and the frame rate
    // in the store under the game info's key.
    common.todayWatchVideoCount(2);
    common.averageFps(22);
    EXPECT_FALSE(common.isOpenSound());
    EXPECT_EQ(common.totalPlayCount(), 7);
    EXPECT_EQ(common.totalWinCount(), 5);
    EXPECT_EQ(data.adInfo().todayWatchVideoCount(), 2);
    EXPECT_FLOAT_EQ(PlayerPrefsMgr::GetFloat("GameInfo_averageFps"), 22);
}

TEST_F(DataMgrTest, ResetMakesNewBlocksFromTheStore) {
    DataMgr& data = DataMgr::S();
    // firstAppLaunch lives in memory and returns to true with the new block, whereas the coins
    // come back from the store.
    data.gameInfo().firstAppLaunch = false;
    data.player().coins(40);
    data.Reset();
    EXPECT_TRUE(data.gameInfo().firstAppLaunch);
    EXPECT_EQ(data.player().coins(), 40);
}

}  // namespace
