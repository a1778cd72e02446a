/*
 * Runs the app from its first scene to a dealt table and on through quitting, winning, giving up
 * and changing scenes. Each test boots through the fixture, acts by taps, keys, events or direct
 * calls, and then steps frames until the expected state appears. The time limits count stepped
 * seconds, not real ones, so a slow machine does not change a result. Most state is read from
 * process-wide singletons such as UIMgr, GameMgr and GamePage; the page among them is replaced
 * with each new deal, so tests fetch it again after one. A blocker count of zero is the usual sign
 * that a deal has ended and input is free.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/software_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/common_ui_mgr.h"
#include "framework/debug_logger.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "native/desktop_native.h"
#include "native/standin_settings.h"
#include "services/ab/ab_test_mgr.h"
#include "services/analytics/ta_data.h"
#include "shell/game/game_mgr.h"
#include "shell/round/game_page.h"
#include "shell/startup/loading_indicator.h"
#include "shell/startup/loading_scene.h"
#include "shell/startup/loading_transition.h"
#include "shell/ui/ui_mgr.h"
#include "tests/app/game_start_fixture.h"
#include "tests/app/win_flow_steps.h"
#include "tests/framework/engine_fixture.h"

namespace spider_app {
namespace {

using CardGame::Spider::Round;

// Draws a frame of the UI into `renderer` and writes it next to the test binary.
const engine::render::Image& Render(engine::Engine& engine,
                                    engine::render::SoftwareRenderer& renderer,
                                    const std::string& file) {
    // This UI system has no renderer of its own, so the frame is drawn by the explicit call. The
    // returned picture belongs to `renderer`: it outlives `ui`, but the next draw replaces its
    // contents.
    engine::UiSystem ui(engine, nullptr);
    ui.RenderFrame(renderer);
    EXPECT_TRUE(renderer.SavePng(file));
    return renderer.screen();
}

// Records the ids of the messages it listens to.
struct MessageLog {
    // Static because the handler is registered as a plain function and has no object to write to.
    // The list outlasts a test, so a test clears it before listening.
    static inline std::vector<int> ids;
    static void On(int key, const Vorn::EventParams&) { ids.push_back(key); }
};

TEST_F(GameStartTest, BootsThroughLoadingToTheGameWithEverySeamWired) {
    Boot(R"({"testSwitches": {"DebuggerLog": true}})");
    // A portrait screen already matches the stored portrait mode: no turning wait.
    ASSERT_TRUE(RunUntilScene("loading", 0.2));
    ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 5));

    // Start-up fills these hooks along the way, so they are read only after the scene that follows
    // loading is active.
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

    // The page may appear some frames after its scene does. The wait is fatal on failure because
    // the round is reached through the page's game.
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
    // Registered before the boot so that a message sent at any point of it is caught.
    Vorn::EventSystem::S().Register(UICommonMessage::GameToolBarShow, &MessageLog::On);
    BootToDealtTable();
    EXPECT_FALSE(DataMgr::S().gameInfo().firstAppLaunch) << "the first page clears it";
    EXPECT_TRUE(RunUntil([] { return !MessageLog::ids.empty(); }, 0.5));
    // The event system is shared by the whole process, so the handler is taken off again before
    // the test ends.
    Vorn::EventSystem::S().UnRegister(UICommonMessage::GameToolBarShow, &MessageLog::On);
}

TEST_F(GameStartTest, APageReplacedMidDealLeavesTheInputBlockerBalanced) {
    BootToDealtTable();
    // The first pass starts a deal and leaves it running, and the second pass replaces that page.
    // Six frames at 1/30 s put each check 0.2 s after a blocker was seen, and the count must still
    // be above zero there, or the replacement would not fall in mid-deal.
    for (int i = 0; i < 2; ++i) {
        Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
        // Replace the new page while its deal animation still runs.
        ASSERT_TRUE(RunUntil([] { return Blockers() > 0; }, 1));
        Step(kFrame, 6);
        ASSERT_GT(Blockers(), 0) << "mid-deal";
    }
    // Only the last page gets to finish its deal. A blocker that a replaced page opened and did
    // not close would hold the count above zero until the limit.
    EXPECT_TRUE(RunUntil([] { return Blockers() == 0; }, 8)) << Blockers();
    // Two more seconds, 4 steps of 0.5 s, give a late callback of a replaced page the time to
    // upset the count.
    Step(0.5, 4);
    EXPECT_EQ(Blockers(), 0);
    EXPECT_FALSE(UIMgr::S().isflyEffectDisplay()) << "the back key works again";
}

TEST_F(GameStartTest, EscapeAsksTheQuitQuestionAndAnotherEscapeCancelsIt) {
    BootToDealtTable();
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    ASSERT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog), nullptr);
    const engine::render::Image& shot = Render(engine(), m_renderer, "exit_ask_dialog.png");
    const auto centre = shot.Pixel(100, 620);
    EXPECT_GT(centre.r, 200) << "the cream panel";
    EXPECT_GT(centre.g, 180);
    const auto corner = shot.Pixel(10, 950);
    EXPECT_LT(corner.g, 80) << "the table is shaded behind the question";
    // The clock counts whole seconds, so the wait is 6 x 0.5 = 3 s: a clock still running would
    // have moved on by then.
    const int clock = PlayingRound()->timePassed();
    Step(0.5, 6);
    EXPECT_EQ(PlayingRound()->timePassed(), clock) << "the round's clock stops";

    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog), nullptr);
    // A third press must open the dialog again, which shows that the cancel left no state behind
    // that blocks the question.
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog), nullptr)
        << "asked again";
}

TEST_F(GameStartTest, TheAlertShowsItsTextsAndRunsOnlyTheLatestDoneActionOnce) {
    BootToDealtTable();
    int first = 0;
    int second = 0;
    // Two alerts are requested before any frame runs. The texts and the action of the second must
    // replace those of the first, down to its empty title.
    CommonUIMgr::S().ShowAlert(
        "NoSuchTerm_Key", "No video", "", [&] { ++first; }, false);
    CommonUIMgr::S().ShowAlert(
        "", "Try later", "Notice_noad", [&] { ++second; }, false);
    Step(kFrame, 2);
    ASSERT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert), nullptr);
    // Looks the open dialog up on each call, so the helper still works after the alert has closed
    // and opened again. It answers null when the alert is closed or lacks the part.
    const auto part = [&](const std::string& path) {
        engine::GameObject* open = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert);
        engine::Transform* found = open ? open->transform()->Find("Panel/" + path) : nullptr;
        return found ? found->gameObject() : nullptr;
    };
    // A missing label gives "(none)", which fails the comparison with a readable text instead of
    // ending the test run.
    const auto text = [&](const char* path) {
        engine::GameObject* label = part(path);
        return label ? label->GetComponent<engine::Text>()->text() : std::string("(none)");
    };
    EXPECT_EQ(text("Header/Title"), "");
    EXPECT_EQ(text("Content"), "Try later");
    EXPECT_EQ(text("Done/Label"), "Notice_noad") << "the button's text is used as given";
    const auto panel = Render(engine(), m_renderer, "common_alert_dialog.png").Pixel(100, 600);
    EXPECT_GT(panel.r, 200) << "the cream panel";
    // One tap must run the second action once, leave the replaced first one alone and close the
    // dialog.
    TapAndSee(part("Done"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CommonAlert), nullptr);

    // The action adds to `first`, which is still 0 here, so a wrong call on Escape would show in
    // the last check.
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
    // Kept only to compare addresses; the page it points to is gone once the next one stands.
    const GamePage* firstPage = GamePage::S();
    const int wins = DataMgr::S().player().totalWinCount();
    GameMgr::S()->playingTableUI->TestWinDirectly();
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition also acts: it runs after each frame and taps on through the win
            // dialogs as they come up. Between the two pages there may be none, hence the null
            // check beside the comparison.
            TapThroughWinDialogs(host());
            return GamePage::S() != nullptr && GamePage::S() != firstPage;
        },
        30));
    EXPECT_EQ(DataMgr::S().player().totalWinCount(), wins + 1);
    // The new page exists before its cards are dealt, so the round is examined only after the
    // blockers are gone.
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 8));
    ASSERT_NE(PlayingRound(), nullptr);
    EXPECT_EQ(PlayingRound()->status(), Round::Status::Playing) << "a fresh deal";
    EXPECT_EQ(PlayingRound()->moves(), 0);
}

TEST_F(GameStartTest, AFreshInstallGetsTheTutorialDealThenTheNewPlayerPoolThenGradedDeals) {
    BootToDealtTable();
    std::vector<std::string> pools;
    // The pool is the part of the game id before the first underscore, and the whole id if there
    // is none. It is noted before each win, so entry n is the pool dealt after n wins.
    for (int win = 0; win < 8; ++win) {
        const std::string id = GameMgr::S()->GameID();
        pools.push_back(id.substr(0, id.find('_')));
        const GamePage* page = GamePage::S();
        GameMgr::S()->playingTableUI->TestWinDirectly();
        ASSERT_TRUE(RunUntil(
            [&] {
                // Waits for the blockers as well as for the new page, so that the next forced win
                // meets a finished deal.
                TapThroughWinDialogs(host());
                return GamePage::S() != page && GamePage::S() != nullptr && Blockers() == 0;
            },
            30));
    }
    // The deal after the eighth win makes nine entries: Guide at 0, NewPlayer at 1 to 4, Easy at
    // 5, Standard at 6 and 7, and Easy again at 8.
    const std::string id = GameMgr::S()->GameID();
    pools.push_back(id.substr(0, id.find('_')));
    // Five wins on the new-player pool, then two standard deals after every easy one.
    EXPECT_EQ(pools,
              (std::vector<std::string>{"Guide", "NewPlayer", "NewPlayer", "NewPlayer", "NewPlayer",
                                        "Easy", "Standard", "Standard", "Easy"}));
}

TEST_F(GameStartTest, AFreshInstallKeepsWhatItsFirstLaunchStored) {
    // Must come before Boot, which otherwise stores an experience answer and the update flag
    // itself. The flag checked below would then prove nothing about the app.
    m_experienceAsked = false;
    Boot();
    ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
    Step(kFrame, 2);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(LoadingScene::kUpdateFlagKey), 1);
    EXPECT_TRUE(PlayerPrefsMgr::HasKey("Player_is_green_bg")) << "the background choice stays";
    EXPECT_TRUE(PlayerPrefsMgr::HasKey(ABTestMgr::kStoredKey));
    // Every backed-up key is one the store holds.
    PlayerPrefsMgr::DataBackupProcess();
    for (const auto& [key, type] : PlayerPrefsMgr::backupKeyMap().entries()) {
        EXPECT_TRUE(PlayerPrefsMgr::HasKey(key)) << key << " is listed but gone";
    }
}

TEST_F(GameStartTest, AGiveUpAfterAMinuteOfPlayReachesTheInterstitialStep) {
    BootToDealtTable();
    Round* round = PlayingRound();
    auto* table = GameMgr::S()->playingTableUI.get();
    // Clicks the top card of one pile after another until a click makes a move, since the deal is
    // not known in advance. A move made on the last pile is seen by the assertion after the loop.
    for (const auto& pile : round->table()->tableau.piles) {
        if (round->isDirty()) {
            break;
        }
        table->OnCardDidClicked(table->GetCardUI(pile->Top()->cardID));
        RunUntil([] { return Blockers() == 0; }, 2);
    }
    ASSERT_TRUE(round->isDirty()) << "a move was made";
    // Long frames keep the minute short to simulate: 185 steps of 1/3 s make about 61.7 s, just
    // over the 60 checked below, where frames of 1/30 s would take 1850.
    host().SetFrameDelta(1.0 / 3);
    host().Step(185);
    ASSERT_GT(PlayingRound()->timePassed(), 60);

    // A player past the placement's opening level: the give-up's interstitial shows its break.
    DataMgr::S().player().totalWinCount(5);
    // With a move made, asking for a new game counts as giving up the current one. The win count
    // has to be set by now, as it decides whether the break shows.
    Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
    EXPECT_TRUE(RunUntil(
        [] { return UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ADBreak) > 0; },
        1));
}

TEST_F(GameStartTest, TheBusyIndicatorIsOneDialogThatFadesInAndLoopsItsSuits) {
    BootToDealtTable();
    LoadingIndicator::Dismiss();  // none open: nothing happens
    LoadingIndicator* first = LoadingIndicator::Show("Saving");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->status(), LoadingIndicator::Status::Appearing);
    // Four steps of 0.25 s give the fade one second to finish.
    Step(0.25, 4);
    EXPECT_EQ(first->status(), LoadingIndicator::Status::Showing);
    // A second call while the dialog is open returns the same object with the new text, and the
    // status stays Showing, so the fade does not start over.
    EXPECT_EQ(LoadingIndicator::Show("Restoring"), first) << "reused";
    EXPECT_EQ(first->m_textLoading->text(), "Restoring");
    EXPECT_EQ(first->status(), LoadingIndicator::Status::Showing);
    EXPECT_NEAR(first->m_maskImage->color().a, 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(first->m_lines.front()->fillAmount(), 1);

    LoadingIndicator::Dismiss();
    // The dialog gets two frames to go. After that `first` is no longer used; the checks ask the
    // managers instead.
    Step(kFrame, 2);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::LoadingIndicator), nullptr);
    EXPECT_EQ(LoadingIndicator::openingIndicator(), nullptr);
}

TEST_F(GameStartTest, TheSceneCurtainShowsWhileOneSceneLoadsAndThenGoes) {
    BootToDealtTable();
    int builds = 0;
    // The scene's builder only counts its runs, so `builds` tells how many loads really went
    // through.
    engine::SceneManager::RegisterScene("next", [&builds] { ++builds; });
    for (const bool faded : {false, true}) {
        SCOPED_TRACE(faded);
        builds = 0;
        // Both loaders share one signature, so the same steps cover the plain and the faded
        // change.
        const auto load =
            faded ? &LoadingTransition::LoadSceneAsyncFaded : &LoadingTransition::LoadSceneAsync;
        load("next");
        load("next");  // while it loads: no second load
        const auto curtain = [] {
            return UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::SceneTransition);
        };
        // No frame has run since the calls, so the curtain must go up within the call itself.
        EXPECT_GT(curtain(), 0);
        ASSERT_TRUE(RunUntil([&] { return curtain() == 0; }, 2));
        // Checked after the curtain has gone, when a second load, had it been queued, would have
        // shown as 2.
        EXPECT_EQ(builds, 1);
    }
}

}  // namespace
}  // namespace spider_app
