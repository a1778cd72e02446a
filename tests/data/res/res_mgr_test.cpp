/*
 * Checks that assets are read from bundles on disk, whether enciphered or plain, and what happens
 * when a bundle cannot be opened. The first tests write their own bundles into the fixture's
 * folder and read them back through ResMgr; the last ones look at the bundles the build has
 * packed. ResMgr keeps a bundle it has opened but not a failure, so several tests depend on
 * whether a file is written before or after the first load.
 */
#include "data/res/res_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/json/json.h"
#include "tests/data/res/bundle_fixture.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/log_capture.h"

namespace {

using ResMgrTest = BundleTest;

// Folds a failed load into nullopt, so a test can compare text and absence in one expectation.
std::optional<std::string> Text(const std::string& bundle, const std::string& asset) {
    const auto loaded = ResMgr::S().LoadAsset<TextAsset>(bundle, asset);
    return loaded ? std::optional(loaded->text) : std::nullopt;
}

TEST_F(ResMgrTest, ReadsEncipheredAndPlainBundlesByTheirNames) {
    // The install folder's path holds "datas"; only the bundle names decide.
    WriteBundle("datas/game", {{"LevelExp", "[1,2,3]"}});
    WriteBundle("data/dailychallenge", {{"DailyChallengeThemeData", "themes"}});
    const auto enciphered = std::filesystem::file_size(streamingFolder() / "datas/game");
    // The plain reader must fail on this file, or the reads below would not show that anything was
    // deciphered.
    ASSERT_FALSE(engine::AssetBundle::LoadFromFile(streamingFolder() / "datas/game"))
        << enciphered << " bytes read plain";

    EXPECT_EQ(Text("datas/game", "LevelExp"), "[1,2,3]");
    EXPECT_EQ(Text("data/dailychallenge", "DailyChallengeThemeData"), "themes");
    EXPECT_EQ(Text("datas/game", "NoSuchAsset"), std::nullopt);
    // The asset exists, but as a text; asking for it as another type gives nothing.
    EXPECT_FALSE(ResMgr::S().LoadAsset<DataAsset>("datas/game", "LevelExp"));
}

TEST_F(ResMgrTest, KeepsAnOpenedBundleForTheProcess) {
    WriteBundle("datas/ad", {{"AdType", "a"}});
    ASSERT_EQ(Text("datas/ad", "AdType"), "a");
    // This replaces the file after the bundle was opened, so the old text below can come only from
    // the kept bundle.
    WriteBundle("datas/ad", {{"AdType", "b"}});
    EXPECT_EQ(Text("datas/ad", "AdType"), "a");
}

TEST_F(ResMgrTest, AFailedBundleIsLoggedAnsweredNoneAndTriedAgain) {
    // The third case is enciphered with this salt but stored as datas/game, so it is deciphered
    // with a different one.
    const std::string otherSalt = "datas/other";
    const auto good = BundleBytes("datas/game", {{"DailyGoals", "goals"}});
    const struct {
        const char* what;
        std::optional<std::vector<std::byte>> file;
        const char* logged;
    } cases[] = {
        {"missing", std::nullopt, "www.error:"},
        {"truncated", std::vector<std::byte>(good.begin(), good.begin() + 20), "www.error:"},
        {"deciphers to garbage", BundleBytes("datas/game", {{"DailyGoals", "x"}}, &otherSalt),
         "www.error:"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The case before ended with the good bundle open, and that would be answered here without
        // a look at the file.
        Vorn::Singletons::ResetAll();
        std::filesystem::remove(streamingFolder() / "datas/game");
        if (test.file) {
            WriteBundleFile("datas/game", *test.file);
        }
        {
            // The capture ends with this block, before the good file is written and read.
            LogCapture log;
            EXPECT_EQ(Text("datas/game", "DailyGoals"), std::nullopt);
            EXPECT_TRUE(log.Contains(engine::LogType::Error, test.logged));
        }
        // No reset comes between the failure and this file, so the next read succeeds only if the
        // failure was not remembered.
        WriteBundleFile("datas/game", good);
        EXPECT_EQ(Text("datas/game", "DailyGoals"), "goals");
    }
}

TEST_F(ResMgrTest, AMissingPlainBundleIsLoggedAndTriedAgain) {
    LogCapture log;
    EXPECT_EQ(Text("data/dailychallenge", "DailyChallengeThemeData"), std::nullopt);
    // For a plain bundle the logged error names the bundle.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "data/dailychallenge"));
    WriteBundle("data/dailychallenge", {{"DailyChallengeThemeData", "t"}});
    EXPECT_EQ(Text("data/dailychallenge", "DailyChallengeThemeData"), "t");
}

// The bundles the build packs into the streaming-assets folder.
using PackedBundlesTest = PackedAssetsTest;

TEST_F(PackedBundlesTest, GameBundleIsEncipheredAndHoldsTheABConfiguration) {
    const std::filesystem::path file =
        std::filesystem::path(SPIDER_STREAMING_ASSETS_DIR) / "datas/game";
    ASSERT_TRUE(std::filesystem::exists(file));
    // A bundle that opened here without deciphering would mean the build had packed it plain.
    EXPECT_FALSE(engine::AssetBundle::LoadFromFile(file));
    const auto config = Text("datas/game", "ABTestConfig");
    ASSERT_TRUE(config);
    const auto json = engine::json::Parse(*config);
    ASSERT_TRUE(json && json->is_array());
}

TEST_F(PackedBundlesTest, LocalizationBundleIsPlainAndHoldsEnglish) {
    // This opens the file directly, without ResMgr, which works only while the bundle is packed
    // plain.
    const auto bundle = engine::AssetBundle::LoadFromFile(
        std::filesystem::path(SPIDER_STREAMING_ASSETS_DIR) / "localization");
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("English"));
}

}  // namespace
