#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/app_start.h"
#include "data/blocks/game_info.h"
#include "data/language/languages_dialog.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/native/native_messages.h"
#include "engine/tween/tween_manager.h"
#include "framework/debug_logger.h"
#include "native/desktop_native.h"
#include "native/standin_settings.h"
#include "services/analytics/ta_data.h"
#include "shell/game/game_mgr.h"
#include "shell/startup/loading_scene.h"
#include "shell/ui/ui_mgr.h"
#include "tests/framework/engine_fixture.h"

namespace spider_app {
namespace {

// The real start-up path over the packed bundles and scene files. The native services start
// once per process, so this binary boots once per test in a fresh data folder.
class GameStartTest : public PackedAssetsTest {
protected:
    void SetUp() override {
        PackedAssetsTest::SetUp();
        std::filesystem::create_directories(dataFolder());
        engine::NativeMessages::InstallFrameStage(engine());
        engine::TweenManager::InstallFrameStage(engine());
    }

    // Steps frames of 1/30 s until the scene is active; false after `seconds`.
    bool RunUntilScene(const std::string& name, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            Step(1.0 / 30, 1);
            if (engine::SceneManager::GetActiveScene().name() == name) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GameStartTest, BootsThroughLoadingToTheGameWithEverySeamWired) {
    std::ofstream(dataFolder() / native::StandInSettings::kFileName)
        << R"({"testSwitches": {"DebuggerLog": true}})";
    const native::DesktopNative desktop({dataFolder(), nullptr});
    engine::Log::SetEchoLevel(engine::LogType::Info);
    StartApp();
    StartGame();
    ASSERT_TRUE(engine::SceneManager::HasScene("game"));
    ASSERT_TRUE(RunUntilScene("loading", 2));
    ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 5));

    EXPECT_TRUE(LoadingScene::servicesStarted());
    EXPECT_TRUE(LanguagesDialog::saveGameBeforeReload);
    EXPECT_TRUE(UIMgr::S().onExitAsk);
    EXPECT_TRUE(GameInfo::sendStatisticsUserData);
    const TAData::LoginSources& sources = TAData::Sources();
    EXPECT_TRUE(sources.countryCode && sources.hasValidSocialLogin && sources.languageEnName &&
                sources.openStarChestCount && sources.selectedBackgroundThemeIndex &&
                sources.isPortrait);
    EXPECT_TRUE(sources.isPortrait()) << "a desktop window is never turned: rotation 0";
    ASSERT_NE(Vorn::DebugLogger::S(), nullptr);
    EXPECT_FALSE(Vorn::DebugLogger::S()->outPath().empty()) << "the DebuggerLog capture runs";
}

}  // namespace
}  // namespace spider_app
