/*
 * Checks which stored versions count as old, and what the migration does to the preferences of an
 * old, a current and a new install. Each migration test puts values in place through a
 * DesktopNative on its own data folder, calls MigrateOldData and reads the values back through
 * PlayerPrefsMgr or the store beneath it. The update flag has to be set whether or not anything
 * was wiped. A last test covers the statistics text, which depends on the number of wins.
 */
#include "shell/startup/loading_scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/json/json.h"
#include "engine/storage/preference_store.h"
#include "framework/stored_prefs.h"
#include "native/desktop_native.h"
#include "services/ab/ab_test_mgr.h"
#include "services/analytics/ta_data.h"
#include "tests/framework/engine_fixture.h"

namespace {

class LoadingSceneTest : public PackedAssetsTest {};

TEST_F(LoadingSceneTest, OnlyEmptyVersionsAndThoseUpToThirteenAreWiped) {
    struct Case {
        const char* version;
        bool wiped;
    };
    // A leading number up to 13 is wiped and 14 or more is kept. Text that does not start with a
    // number and a dot, such as "KR1_14.0.3_B", "13a.0" or even "test_13.1", is kept too.
    const Case cases[] = {
        {"", true},           {"13.2.1", true},    {"13.", true}, {"9.0", true},
        {"14.0.0", false},    {"14.0.3_B", false}, {"15", false}, {"KR1_14.0.3_B", false},
        {"test_13.1", false}, {"13a.0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadingScene::IsWipedVersion(c.version), c.wiped) << c.version;
    }
}

TEST_F(LoadingSceneTest, MigrationWipesAnOldInstallOnceKeepsTheVersionAndSetsTheFlag) {
    struct Case {
        const char* version;
        bool wiped;
    };
    for (const Case c : {Case{"13.5.0", true}, Case{"14.0.1", false}, Case{"", true}}) {
        SCOPED_TRACE(c.version);
        // An old version's store on disk, opened by this process afterwards.
        Vorn::Singletons::ResetAll();
        // With the singletons reset and the folder emptied, nothing from the previous case can
        // leak into this one.
        std::filesystem::remove_all(dataFolder());
        std::filesystem::create_directories(dataFolder());
        {
            // The block ends the old store's life before DesktopNative is built on the same
            // folder.
            engine::PreferenceStore old(dataFolder());
            // An empty version is represented by no stored key at all, which GetString below reads
            // back as "".
            if (*c.version != '\0') {
                old.SetString(ABTestMgr::kStoredKey, c.version);
            }
            old.SetInt("Player_coins", 480);
            // The list holds a name and a number for each key; Player_coins, stored as an int,
            // goes with 1.
            old.SetString(PlayerPrefsMgr::kCachedKeysKey, "ab_version,2,Player_coins,1,");
        }
        const native::DesktopNative desktop({dataFolder(), nullptr});
        PlayerPrefsMgr::SetInt(TAData::kFirstLoginKey, 1, false);

        LoadingScene::MigrateOldData();
        EXPECT_EQ(PlayerPrefsMgr::HasKey("Player_coins"), !c.wiped);
        // The default of 1 matters: had the wipe merely erased the key, this would read 1, so 0
        // has to be written explicitly.
        EXPECT_EQ(PlayerPrefsMgr::GetInt(TAData::kFirstLoginKey, 1), c.wiped ? 0 : 1)
            << "a wiped install is no first log-in";
        EXPECT_EQ(PlayerPrefsMgr::GetString(ABTestMgr::kStoredKey), c.version);
        EXPECT_EQ(Vorn::StoredPrefs::Store().GetInt(LoadingScene::kUpdateFlagKey), 1);
        PlayerPrefsMgr::DataBackupProcess();
        const std::string listed = PlayerPrefsMgr::GetString(PlayerPrefsMgr::kCachedKeysKey);
        EXPECT_NE(listed.find("ab_version,2,"), std::string::npos) << listed;
        EXPECT_EQ(listed.find("Player_coins,1,") != std::string::npos, !c.wiped)
            << listed << ": a wiped key leaves the key list";

        PlayerPrefsMgr::SetInt("Player_coins", 7, true);
        // An empty version would be wiped on a first run, so the coins staying at 7 shows that the
        // second call does not go by the version again.
        PlayerPrefsMgr::SetString(ABTestMgr::kStoredKey, "", true);
        LoadingScene::MigrateOldData();
        EXPECT_EQ(PlayerPrefsMgr::GetInt("Player_coins"), 7) << "never a second time";
    }
}

TEST_F(LoadingSceneTest, AFreshInstallHasNothingToMigrate) {
    std::filesystem::create_directories(dataFolder());
    const native::DesktopNative desktop({dataFolder(), nullptr});
    ASSERT_TRUE(Vorn::StoredPrefs::OpenedEmpty());
    // What a first launch writes before the migration: the fallback A/B version of the app's
    // "1.0.0", the background choice.
    PlayerPrefsMgr::SetString(ABTestMgr::kStoredKey, "1.0.0_failedGroup", true);
    PlayerPrefsMgr::SetInt("Player_is_green_bg", 1, true);
    LoadingScene::MigrateOldData();
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Player_is_green_bg"), 1);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(TAData::kFirstLoginKey, 1), 1) << "still a first log-in";
    EXPECT_EQ(Vorn::StoredPrefs::Store().GetInt(LoadingScene::kUpdateFlagKey), 1);
}

TEST_F(LoadingSceneTest, StatisticsExtraNamesTheSystemOnlyUpToOneWin) {
    EXPECT_EQ(LoadingScene::StatisticsExtra(2), "");
    // Zero and one win give a JSON object with both keys, while two wins give an empty string, not
    // an empty object.
    for (const int wins : {0, 1}) {
        const auto extra = engine::json::Parse(LoadingScene::StatisticsExtra(wins));
        ASSERT_TRUE(extra.has_value());
        EXPECT_TRUE(extra->contains("os_info") && extra->contains("os_type")) << wins;
    }
}

}  // namespace
