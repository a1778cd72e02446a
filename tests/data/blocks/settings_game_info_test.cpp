/*
 * Checks the player's settings and the game information block, mostly by comparing what a getter
 * returns with what is in the preferences. Settings are read through to their stored values, while
 * the A/B version is cached once it is settled. Static hooks stand between these blocks and the
 * rest of the game, so tests install their own functions and clear them at the end. The frame rate
 * tests drive the engine clock by hand to get exact frame counts and times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/blocks/game_info.h"
#include "data/blocks/settings.h"
#include "engine/core/time.h"
#include "tests/data/blocks/data_blocks_fixture.h"

namespace {

class SettingsTest : public DataBlocksTest {
protected:
    Settings& settings() { return DataMgr::S().settings(); }
    GameInfo& gameInfo() { return DataMgr::S().gameInfo(); }
};

TEST_F(SettingsTest, DefaultsOfAFreshInstall) {
    const Settings& s = settings();
    EXPECT_TRUE(s.handMode());
    EXPECT_TRUE(s.autoHint());
    EXPECT_EQ(s.suit(), 0);
    EXPECT_EQ(s.animationSpeed(), 1);
    EXPECT_TRUE(s.sound());
    EXPECT_FALSE(s.hapticFeedback());
    EXPECT_EQ(s.adaptMode(), 2);
    EXPECT_TRUE(s.settingNewTag());
    const GameInfo& g = gameInfo();
    EXPECT_TRUE(g.firstAppLaunch);
    EXPECT_FALSE(g.isSharedToday());
    EXPECT_EQ(g.showRatePanelCount(), 0);
    EXPECT_TRUE(g.bStaticsRoll());
    EXPECT_TRUE(g.bSettingRoll());
}

TEST_F(SettingsTest, CardSizeDefaultsByDeviceOnceAndStays) {
    for (const bool isTablet : {true, false}) {
        SCOPED_TRACE(isTablet ? "tablet" : "phone");
        // Without this the second pass would find the value stored by the first, and the phone
        // default would never be chosen.
        PlayerPrefsMgr::DeleteKey("Setting_fontSize", true);
        tablet = isTablet;
        EXPECT_EQ(settings().fontSize(), !isTablet);
        // Reading the size is what stores it: 0 on a tablet, 1 on a phone. From then on a change
        // of device type has no effect.
        EXPECT_EQ(PlayerPrefsMgr::GetInt("Setting_fontSize", -1), isTablet ? 0 : 1);
        tablet = !isTablet;
        EXPECT_EQ(settings().fontSize(), !isTablet) << "the stored value stays";
    }
}

TEST_F(SettingsTest, FlagsAreTrueOnlyForAStoredOne) {
    // A flag is true for exactly 1, so 2 reads as false rather than as "not zero".
    PlayerPrefsMgr::SetInt("Setting_sound", 2, true);
    EXPECT_FALSE(settings().sound());
    settings().handMode(false);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Setting_handMode", -1), 0);
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains("Setting_handMode"));
}

TEST_F(SettingsTest, AutoHintOffCancelsTheGuideHintOfATableInPlay) {
    // No hook is installed yet, so this also proves that the setter copes with an empty one.
    settings().autoHint(false);
    EXPECT_FALSE(settings().autoHint()) << "with no table only the value is stored";
    int cancels = 0;
    Settings::hooks().cancelGuideHintOfPlayingTable = [&] { ++cancels; };
    // Switching the hint on must not cancel anything. Only the switch to off calls the hook, hence
    // one cancel in all.
    settings().autoHint(true);
    settings().autoHint(false);
    EXPECT_EQ(cancels, 1);
    Settings::hooks() = {};
}

TEST_F(SettingsTest, UpgradeDropsTheNewTagOnlyAfterTheSuitGuide) {
    // While the guide reports step 2 an upgrade keeps the tag, and with -1 it removes it.
    Settings::hooks().suitGuideStep = [] { return 2; };
    settings().OnAppUpgrade();
    EXPECT_TRUE(settings().settingNewTag());
    Settings::hooks().suitGuideStep = [] { return -1; };
    settings().OnAppUpgrade();
    EXPECT_FALSE(settings().settingNewTag());
    Settings::hooks() = {};
}

TEST_F(SettingsTest, LowFrameRatesAreReportedThreeTimesAtMost) {
    std::vector<std::string> reports;
    GameInfo::sendStatisticsUserData = [&](const std::string& json) { reports.push_back(json); };
    // 40 is not reported, 25 is, and 28 is skipped after it. 20 and 10 use up the three reports,
    // so 5 is stored as the average but not sent, and the posted value stays at 10.
    for (const float fps : {40.0f, 25.0f, 28.0f, 20.0f, 10.0f, 5.0f}) {
        gameInfo().averageFps(fps);
    }
    EXPECT_EQ(reports,
              (std::vector<std::string>{R"({"fps":25})", R"({"fps":20})", R"({"fps":10})"}));
    EXPECT_FLOAT_EQ(PlayerPrefsMgr::GetFloat("GameInfo_averageFps"), 5);
    EXPECT_FLOAT_EQ(PlayerPrefsMgr::GetFloat("GameInfo_postedLowerAverageFps"), 10);
    EXPECT_FALSE(PlayerPrefsMgr::backupKeyMap().contains("GameInfo_averageFps"));

    // The count of reports lives in the block and starts again with a new one, while the posted
    // value of 10 stays in the preferences. 4.5 is below it and is sent.
    DataMgr::S().Reset();
    reports.clear();
    gameInfo().averageFps(4.5f);
    EXPECT_EQ(reports, (std::vector<std::string>{R"({"fps":4.5})"})) << "a new block, a new budget";
    GameInfo::sendStatisticsUserData = nullptr;
}

TEST_F(SettingsTest, AbVersionSettledAtOnceIsCached) {
    EXPECT_EQ(gameInfo().abVersion(), "1.0.0");
    EXPECT_EQ(PlayerPrefsMgr::GetString("ab_version"), "1.0.0");
    // A direct write to the preference goes unnoticed because the settled version is cached. The
    // setter below changes both the cache and the stored value.
    PlayerPrefsMgr::SetString("ab_version", "other", true);
    EXPECT_EQ(gameInfo().abVersion(), "1.0.0");
    gameInfo().abVersion("5");
    EXPECT_EQ(gameInfo().abVersion(), "5");
    EXPECT_EQ(PlayerPrefsMgr::GetString("ab_version"), "5");
}

TEST_F(SettingsTest, AbVersionWaitingForTheRemoteConfigurationReadsEmptyUntilStored) {
    // The test group is bound to a country, so no version can be settled yet. The empty answer
    // must not be cached, or the version stored later would never be seen.
    tables["ABTestConfig"] =
        R"([{"key":"KR1","desc":"","buildVersion":14,"startTime":"2026.01.01 00:00:00",)"
        R"("expiredTime":"2026.01.31 23:59:59","weight":100,"index":0,)"
        R"("boundary":{"country":["US"]},"value":[{"name":"A","version":"A","weight":1}]}])";
    WriteBundle("datas/game", tables);
    EXPECT_EQ(gameInfo().abVersion(), "") << "no group yet";
    EXPECT_EQ(gameInfo().abVersion(), "");
    PlayerPrefsMgr::SetString("ab_version", "KR1_A", true);
    EXPECT_EQ(gameInfo().abVersion(), "KR1_A");
}

TEST_F(SettingsTest, FrameRatesRoundHalfToEven) {
    EXPECT_EQ(gameInfo().avg_fps(), 0) << "no game time yet";
    EXPECT_EQ(gameInfo().ins_fps(), 0);
    // Eight frames of 0.25 seconds make 2 seconds of game time, and 1 / 0.25 gives 4 frames per
    // second.
    Step(0.25, 8);
    EXPECT_EQ(gameInfo().ins_fps(), 4);
    // With the time scale at zero, frames still count but game time stands still. That gives 9 / 2
    // = 4.5 and later 11 / 2 = 5.5, two exact halves that tell rounding to even from rounding up
    // or cutting off.
    engine::Time::SetTimeScale(0);
    Step(0.25);
    ASSERT_EQ(engine::Time::frameCount(), 9);
    ASSERT_FLOAT_EQ(engine::Time::time(), 2);
    EXPECT_EQ(gameInfo().avg_fps(), 4) << "4.5 rounds to 4";
    EXPECT_EQ(gameInfo().ins_fps(), 0) << "a frame without game time";
    Step(0.25, 2);
    EXPECT_EQ(gameInfo().avg_fps(), 6) << "5.5 rounds to 6";
}

TEST_F(SettingsTest, NewDayClearsOnlyTheShareFlag) {
    gameInfo().isSharedToday(true);
    gameInfo().showRatePanelCount(2);
    gameInfo().OnNewDay();
    EXPECT_FALSE(gameInfo().isSharedToday());
    EXPECT_EQ(gameInfo().showRatePanelCount(), 2);
}

}  // namespace
