/*
 * Covers the level table and then the player block: stored counters, analytics pushes, day
 * counting, old-player detection, backup summaries and the account id. A setter sends its
 * analytics property and writes the store, and the order of the two is part of what is checked.
 * Several results are fixed when the player is first made or first read, so clock, bundle and
 * stored keys are set up before that, or the data manager is reset. The account id needs the
 * advertising id, and when that is empty the player waits for the attribution event.
 */
#include "data/blocks/player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/sdk_adjust.h"
#include "data/blocks/level_table.h"
#include "framework/event_system.h"
#include "services/analytics/ta_data.h"
#include "tests/data/blocks/data_blocks_fixture.h"

namespace {

TEST(LevelTable, LevelsAndSpansOfASmallTable) {
    const LevelTable table({100, 300, 600});
    // Reaching an entry starts the next level: 99 is level 1 and 100 is level 2. Past the table
    // each level costs the last difference, 600 - 300 = 300, so 900 is level 5 and 1500 level 7.
    const std::vector<std::pair<int, int>> levelOfExp = {
        {0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {600, 4}, {899, 4}, {900, 5}, {1500, 7}};
    for (const auto& [exp, level] : levelOfExp) {
        EXPECT_EQ(table.GetLevelOfExp(exp), level) << exp;
    }
    const std::vector<std::pair<int, int>> neededExp = {{0, 0},   {1, 0},   {2, 100},
                                                        {4, 600}, {5, 900}, {7, 1500}};
    for (const auto& [level, exp] : neededExp) {
        EXPECT_EQ(table.GetLevelNeededTotalExp(level), exp) << level;
    }
    // At 650 the player is in level 4, which runs from 600 to 900: the span is 300 and 50 of it is
    // done.
    EXPECT_EQ(table.GetNextLevelNeededExp(650), 300);
    EXPECT_EQ(table.GetCurrentLevelExp(650), 50);
    EXPECT_EQ(table.GetNextLevelNeededExp(50), 100);
}

TEST(LevelTable, ReadsTheExpMembersOfAnArrayOnly) {
    // The old 9 shows that a successful parse replaces the list instead of adding to it. A row
    // without Exp counts as 0, and 7.9 is cut to 7.
    std::vector<int> entries{9};
    EXPECT_TRUE(LevelTable::Parse(R"([{"Exp":5},{"Level":3},{"Exp":7.9}])", entries));
    EXPECT_EQ(entries, (std::vector<int>{5, 0, 7}));
    EXPECT_FALSE(LevelTable::Parse(R"({"Exp":5})", entries));
    EXPECT_FALSE(LevelTable::Parse("not json", entries));
}

class PlayerTest : public DataBlocksTest {
protected:
    Player& player() { return DataMgr::S().player(); }
};

TEST_F(PlayerTest, WritesPushTheirAnalyticsPropertiesAroundTheStore) {
    std::vector<int> storedAtPush;
    // This replaces the fixture's handler but still keeps the text, and it also notes what the
    // store holds at the moment of the push.
    ta.Define("setSuperProperties", [&](const std::string& json) {
        Keep("setSuperProperties", json);
        storedAtPush.push_back(PlayerPrefsMgr::GetInt("Player_totalWinCount", -1));
    });
    player();  // the analytics block pushes its start values when it is made
    DataMgr::S().taData();
    // Start values pushed while the blocks were made are dropped, so just the pushes of the
    // setters below are compared.
    analytics.clear();
    storedAtPush.clear();

    player().totalWinCount(9);
    // One write gives two pushes: the stage is the win count 9 and stage_id is one more, 10.
    EXPECT_EQ(Analytics("setSuperProperties"),
              (std::vector<std::string>{R"({"stage":9})", R"({"stage_id":10})"}));
    EXPECT_EQ(storedAtPush, (std::vector<int>{-1, -1})) << "pushed before the value is stored";
    EXPECT_EQ(player().totalWinCount(), 9);

    analytics.clear();
    player().coins(250);
    // Experience is pushed as a level: 650 lies between 600 and 900, so the text says 4.
    player().totalExp(650);
    EXPECT_EQ(Analytics("setSuperProperties"),
              (std::vector<std::string>{R"({"coin":250})", R"({"level":4})"}));
    EXPECT_EQ(player().level(), 4);
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains("Player_coins"));
}

TEST_F(PlayerTest, RenameIsStoredBeforeTheListenersHearOfIt) {
    // The listener is a plain function pointer and can capture nothing, hence the static. It
    // outlives the test, so it is cleared before use.
    static std::string heard;
    heard.clear();
    const Vorn::OnEvent listener(
        +[](int, const Vorn::EventParams&) { heard = DataMgr::S().player().name(); });
    Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshName, listener);
    EXPECT_EQ(player().name(), "Player");
    player().name("Ada");
    EXPECT_EQ(heard, "Ada");
    // The event system outlives this local listener, so the registration is taken back here.
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshName, listener);
}

TEST_F(PlayerTest, DaysCountLocalMidnightsFromTheFirstRead) {
    SetLocal(2026, 5, 1, 23, 50);
    // The first read fixes day 0. Twenty minutes later midnight has passed and the count is 1, so
    // calendar days count and not spans of 24 hours.
    EXPECT_EQ(player().days(), 0);
    SetLocal(2026, 5, 2, 0, 10);
    EXPECT_EQ(player().days(), 1);
    SetLocal(2026, 5, 9, 23, 59);
    EXPECT_EQ(player().days(), 8);
}

TEST_F(PlayerTest, NewDayZeroesOnlyTheDailyCounters) {
    player().dailyWinCount(2);
    player().dailyPlayCount(3);
    player().totalPlayCount(10);
    player().OnNewDay();
    EXPECT_EQ(player().dailyWinCount(), 0);
    EXPECT_EQ(player().dailyPlayCount(), 0);
    EXPECT_EQ(player().totalPlayCount(), 10);
}

TEST_F(PlayerTest, NewInstallIsANewPlayerAndAnOlderOneAnOldPlayer) {
    SetLocal(2026, 5, 1, 8);
    EXPECT_EQ(player().oldPlayerState(), 0);
    EXPECT_FALSE(player().isOldPlayer());
    EXPECT_EQ(player().firstPlayTime(), 1777622400);  // 2026-05-01 08:00 local seconds

    // Without the stored state the next player is classified afresh, and the much earlier first
    // day then makes it an old one. Reset is needed because the present player already has its
    // answer.
    PlayerPrefsMgr::DeleteKey("Player_oldPlayerState", false);
    PlayerPrefsMgr::SetInt("Player_FirstDay", 12345, true);
    DataMgr::S().Reset();
    EXPECT_TRUE(player().isOldPlayer());
}

TEST_F(PlayerTest, WithoutALevelTableNoPlayerIsClassified) {
    // An object instead of an array gives no level table. The bundle is replaced before the first
    // player() call, which is when the player is made.
    WriteBundle("datas/game", {{"LevelExp", R"({"Exp":1})"}});
    EXPECT_EQ(player().oldPlayerState(), -1);
    EXPECT_EQ(player().level(), 1);
}

TEST_F(PlayerTest, BackupSummaryNeedsCoinsAndExperience) {
    // Starting from -5 shows that both outputs are written even when the call returns false: the
    // coins found are reported and the level becomes 0.
    int coins = -5;
    int level = -5;
    const auto envelope = [](const char* text) { return *engine::json::Parse(text); };
    auto json = envelope(R"({"Player_coins":250})");
    EXPECT_FALSE(player().ParseBackedupData(&json, coins, level));
    EXPECT_EQ(coins, 250);
    EXPECT_EQ(level, 0);
    // With both members present the experience 650 is turned into level 4 by the fixture's table.
    json = envelope(R"({"Player_coins":250,"Player_totalExp":650})");
    EXPECT_TRUE(player().ParseBackedupData(&json, coins, level));
    EXPECT_EQ(level, 4);
    // A real would not restore as an integer (the backup's reader converts whole ones first).
    for (const char* text : {R"({"Player_coins":250.0,"Player_totalExp":650})",
                             R"({"Player_coins":250,"Player_totalExp":650.7})",
                             R"({"Player_coins":"250","Player_totalExp":650})"}) {
        json = envelope(text);
        EXPECT_FALSE(player().ParseBackedupData(&json, coins, level)) << text;
    }
    // A value that is not an object has no members, so the coins fall back to 0. The null pointer
    // below is refused in the same way.
    json = envelope(R"([1])");
    EXPECT_FALSE(player().ParseBackedupData(&json, coins, level));
    EXPECT_EQ(coins, 0);
    EXPECT_FALSE(player().ParseBackedupData(nullptr, coins, level));
}

TEST_F(PlayerTest, AccountIdIsMadeFromTheAdvertisingIdAndTheUnixTime) {
    SetLocal(2026, 1, 2, 3);
    player().LoadAccountId();
    // The id is the advertising id followed directly by the Unix seconds: "adid-1" and 1767322800,
    // which is 2 January 2026, 03:00.
    const std::string id = "adid-11767322800";
    EXPECT_EQ(player().account_id(), "adid-1" + std::string("1767322800"));
    EXPECT_EQ(Analytics("login"), (std::vector<std::string>{id}));
    DataMgr::S().taData().Users().Upload();
    EXPECT_EQ(Analytics("userSetOnce"),
              (std::vector<std::string>{
                  R"({"account_id":"adid-11767322800","register_time":"2026-01-02 03:00:00"})"}));
    ASSERT_EQ(Analytics("userSet").size(), 1u);
    EXPECT_NE(Analytics("userSet")[0].find(R"("device_id":"device-1")"), std::string::npos);

    analytics.clear();
    // The second load logs in again with the stored id and makes no new one.
    player().LoadAccountId();
    EXPECT_EQ(Analytics("login"), (std::vector<std::string>{id})) << "a stored id is kept";
}

TEST_F(PlayerTest, AccountIdWaitsForALateAttributionSubscribedOnce) {
    // An empty advertising id cannot make an account id, so the player subscribes to the
    // attribution event. A second load must not subscribe again.
    adid = std::string();
    player().LoadAccountId();
    player().LoadAccountId();
    EXPECT_EQ(SDKAdjust::eventAttributionChanged.Count(), 1u);
    EXPECT_EQ(player().account_id(), std::nullopt);
    SDKAdjust::Attribution attribution;
    attribution.adid = "late";
    SDKAdjust::eventAttributionChanged.Raise(attribution);
    // The player leaves the event once it has its id, so a later attribution cannot replace it.
    EXPECT_EQ(SDKAdjust::eventAttributionChanged.Count(), 0u);
    ASSERT_TRUE(player().account_id().has_value());
    // rfind with position 0 can match at the start only, so this tests for the prefix "late"; the
    // time part is left open.
    EXPECT_EQ(player().account_id()->rfind("late", 0), 0u);
}

TEST_F(PlayerTest, ADroppedPlayerNoLongerWaitsForTheAttribution) {
    adid = std::string();
    player().LoadAccountId();
    // Reset destroys the waiting player. Were it still subscribed, the next attribution would call
    // into an object that is gone.
    DataMgr::S().Reset();
    EXPECT_EQ(SDKAdjust::eventAttributionChanged.Count(), 0u);
}

}  // namespace
