#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_start.h"
#include "bridge/platform.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/language/languages_dialog.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/software_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/common_ui_mgr.h"
#include "framework/debug_logger.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "native/desktop_native.h"
#include "native/standin_settings.h"
#include "services/analytics/ta_data.h"
#include "shell/game/game_mgr.h"
#include "shell/round/game_page.h"
#include "shell/startup/loading_scene.h"
#include "shell/ui/ui_mgr.h"
#include "tests/app/game_start_fixture.h"
#include "tests/framework/engine_fixture.h"

namespace spider_app {
namespace {

using CardGame::Spider::Round;

// Records the ids of the messages it listens to.
struct MessageLog {
    static inline std::vector<int> ids;
    static void On(int key, const Vorn::EventParams&) { ids.push_back(key); }
};

TEST_F(GameStartTest, BootsThroughLoadingToTheGameWithEverySeamWired) {
    Boot(R"({"testSwitches": {"DebuggerLog": true}})");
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

    ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr; }, 2));
    ASSERT_NE(PlayingRound(), nullptr);
    EXPECT_NE(PlayingRound()->table(), nullptr) << "a dealt round";
}

TEST_F(GameStartTest, DeclinedConsentStillReachesTheGame) {
    Boot(R"({"consentNeeded": true, "consentChoice": false})");
    ASSERT_TRUE(RunUntilScene("loading", 2));
    EXPECT_TRUE(RunUntilScene(LoadingScene::kNextScene, 10));
}

TEST_F(GameStartTest, TheFirstPageShowsTheBarsAfterTheDealWithoutWaitingForTheLaunchFlow) {
    MessageLog::ids.clear();
    Vorn::EventSystem::S().Register(UICommonMessage::GameToolBarShow, &MessageLog::On);
    BootToDealtTable();
    EXPECT_FALSE(DataMgr::S().gameInfo().firstAppLaunch) << "the first page clears it";
    EXPECT_TRUE(RunUntil([] { return !MessageLog::ids.empty(); }, 0.5));
    Vorn::EventSystem::S().UnRegister(UICommonMessage::GameToolBarShow, &MessageLog::On);
}

TEST_F(GameStartTest, APageReplacedMidDealLeavesTheInputBlockerBalanced) {
    BootToDealtTable();
    for (int i = 0; i < 2; ++i) {
        Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
        // Replace the new page while its deal animation still runs.
        ASSERT_TRUE(RunUntil([] { return Blockers() > 0; }, 1));
        Step(kFrame, 6);
        ASSERT_GT(Blockers(), 0) << "mid-deal";
    }
    EXPECT_TRUE(RunUntil([] { return Blockers() == 0; }, 8)) << Blockers();
    Step(0.5, 4);
    EXPECT_EQ(Blockers(), 0);
    EXPECT_FALSE(UIMgr::S().isflyEffectDisplay()) << "the back key works again";
}

TEST_F(GameStartTest, EscapeAsksTheQuitQuestionAndAnotherEscapeCancelsIt) {
    BootToDealtTable();
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    ASSERT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog), nullptr);
    const int clock = PlayingRound()->timePassed();
    Step(0.5, 6);
    EXPECT_EQ(PlayingRound()->timePassed(), clock) << "the round's clock stops";

    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog), nullptr);
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog), nullptr)
        << "asked again";
}

TEST_F(GameStartTest, TheAlertShowsItsTextsAndRunsOnlyTheLatestDoneActionOnce) {
    BootToDealtTable();
    int first = 0;
    int second = 0;
    CommonUIMgr::S().ShowAlert(
        "NoSuchTerm_Key", "No video", "", [&] { ++first; }, false);
    CommonUIMgr::S().ShowAlert(
        "", "Try later", "Fine", [&] { ++second; }, false);
    Step(kFrame, 2);
    ASSERT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert), nullptr);
    const auto part = [&](const std::string& path) {
        engine::GameObject* open = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert);
        engine::Transform* found = open ? open->transform()->Find("Panel/" + path) : nullptr;
        return found ? found->gameObject() : nullptr;
    };
    const auto text = [&](const char* path) {
        engine::GameObject* label = part(path);
        return label ? label->GetComponent<engine::Text>()->text() : std::string("(none)");
    };
    EXPECT_EQ(text("Header/Title"), "");
    EXPECT_EQ(text("Content"), "Try later");
    EXPECT_EQ(text("Done/Label"), "Fine");
    part("Done")->GetComponent<engine::Button>()->Press();
    Step(kFrame, 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert), nullptr);

    CommonUIMgr::S().ShowAlert(
        "NoSuchTerm_Key", "Gone", "", [&] { ++first; }, false);
    Step(kFrame, 2);
    EXPECT_EQ(text("Header/Title"), "NoSuchTerm_Key") << "an untranslated key shows itself";
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert), nullptr);
    EXPECT_EQ(first, 0) << "the back key closes without the done action";
}

TEST_F(GameStartTest, AWonRoundGoesOnToTheNextDealInANewPage) {
    BootToDealtTable();
    const GamePage* firstPage = GamePage::S();
    const int wins = DataMgr::S().player().totalWinCount();
    GameMgr::S()->playingTableUI->TestWinDirectly();
    ASSERT_TRUE(
        RunUntil([&] { return GamePage::S() != nullptr && GamePage::S() != firstPage; }, 30));
    EXPECT_EQ(DataMgr::S().player().totalWinCount(), wins + 1);
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 8));
    ASSERT_NE(PlayingRound(), nullptr);
    EXPECT_EQ(PlayingRound()->status(), Round::Status::Playing) << "a fresh deal";
    EXPECT_EQ(PlayingRound()->moves(), 0);
}

}  // namespace
}  // namespace spider_app
