#include "shell/startup/loading_scene.h"

#include <gtest/gtest.h>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/json/json.h"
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
    const Case cases[] = {
        {"", true},           {"13.2.1", true},    {"13.", true}, {"9.0", true},
        {"14.0.0", false},    {"14.0.3_B", false}, {"15", false}, {"KR1_14.0.3_B", false},
        {"test_13.1", false}, {"13a.0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadingScene::IsWipedVersion(c.version), c.wiped) << c.version;
    }
}

TEST_F(LoadingSceneTest, MigrationWipesOnceKeepsTheVersionAndSetsTheFlag) {
    struct Case {
        const char* version;
        bool wiped;
    };
    std::filesystem::create_directories(dataFolder());
    const native::DesktopNative desktop({dataFolder(), nullptr});
    for (const Case c : {Case{"13.5.0", true}, Case{"14.0.1", false}}) {
        Vorn::StoredPrefs::Store().DeleteAll();
        PlayerPrefsMgr::SetString(ABTestMgr::kStoredKey, c.version, true);
        PlayerPrefsMgr::SetInt("Player_coins", 480, true);
        PlayerPrefsMgr::SetInt(TAData::kFirstLoginKey, 1, false);

        LoadingScene::MigrateOldData();
        EXPECT_EQ(PlayerPrefsMgr::HasKey("Player_coins"), !c.wiped) << c.version;
        EXPECT_EQ(PlayerPrefsMgr::GetInt(TAData::kFirstLoginKey, 1), c.wiped ? 0 : 1)
            << "a wiped install is no first log-in";
        EXPECT_EQ(PlayerPrefsMgr::GetString(ABTestMgr::kStoredKey), c.version);
        EXPECT_EQ(Vorn::StoredPrefs::Store().GetInt(LoadingScene::kUpdateFlagKey), 1);

        PlayerPrefsMgr::SetInt("Player_coins", 7, true);
        PlayerPrefsMgr::SetString(ABTestMgr::kStoredKey, "", true);
        LoadingScene::MigrateOldData();
        EXPECT_EQ(PlayerPrefsMgr::GetInt("Player_coins"), 7) << "never a second time";
    }
}

TEST_F(LoadingSceneTest, StatisticsExtraNamesTheSystemOnlyUpToOneWin) {
    EXPECT_EQ(LoadingScene::StatisticsExtra(2), "");
    for (const int wins : {0, 1}) {
        const auto extra = engine::json::Parse(LoadingScene::StatisticsExtra(wins));
        ASSERT_TRUE(extra.has_value());
        EXPECT_TRUE(extra->contains("os_info") && extra->contains("os_type")) << wins;
    }
}

}  // namespace
