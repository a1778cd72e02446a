/*
 * Loads the packed game scene on a software renderer and checks how the scene, the round manager
 * and the table work together: handing over the canvases, dealing, resuming, drawing, and
 * answering settings and theme messages. SetUp loads the scene and plays a second of it, so a test
 * begins with the first round already on the table. Changes are then sent through the shared event
 * system or the settings, and the result is read from the manager, the table or the card game's
 * own copy of the settings.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/setting.h"
#include "cards/spider/view/spider_piles.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "cards/themes/card_game_defines.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "data/defines/game_defines.h"
#include "data/theme/theme_item.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/type_info.h"
#include "engine/i18n/localize.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "framework/adapt/adapt_bg.h"
#include "framework/adapt/orientation_listeners.h"
#include "framework/debug/debug_mgr.h"
#include "framework/debug/fps_meters.h"
#include "framework/event_system.h"
#include "shell/game/game_scene.h"
#include "shell/game/shell_game_types.h"
#include "shell/ui/ui_mgr.h"
#include "shell/widgets/shell_widget_types.h"
#include "tests/shell/game/round_fixture.h"

namespace {

using CardGame::Setting;
using CardGame::Spider::SpiderTableCanvas;
using ItemType = ThemeItem::ItemType;

// The scene "game" loaded from the packed bundles, with the game defines the loading scene
// would have made.
class GameSceneTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        LoadGameScene();
    }

    void TearDown() override {
        // Running tweens go first, as they may still point at objects of the scene. The UI system
        // follows before the renderer, whose raw pointer it holds, and both go before the engine
        // they were built on.
        engine::TweenManager::Clear();
        m_ui.reset();
        m_renderer.reset();
        RoundTest::TearDown();
    }

    // Killed (no quit message) and started again on the same data folder.
    void RestartGame() {
        // Same order as in TearDown. Pointers to the round, the table or the scene taken before
        // this call are stale afterwards.
        engine::TweenManager::Clear();
        m_ui.reset();
        m_renderer.reset();
        StopEngine();
        StartEngine();
        // Nothing is carried over by hand: renderer, UI, defines and scene are built again, and
        // only what reached the data folder returns.
        LoadGameScene();
    }

    void LoadGameScene() {
        // The renderer and the Screen must have the same size, since the layout follows the one
        // and the pixels are read from the other.
        m_renderer = std::make_unique<engine::render::SoftwareRenderer>(540, 960);
        engine::Screen::SetSize(540, 960);
        m_ui = std::make_unique<engine::UiSystem>(host().engine(), m_renderer.get());
        // The types have to be known before the prefab is instantiated and the scene loaded,
        // because both build their components from stored data.
        engine::RegisterUiTypes();
        engine::RegisterType<engine::Localize>();
        engine::RegisterType<OrientatableCanvas>();
        engine::RegisterType<AdaptBg>();
        engine::RegisterType<GameDefines>();
        CardGame::CardGameDefines::RegisterTypes();
        RegisterShellWidgetTypes();
        RegisterShellGameTypes();
        // The scene's debug panel and frame-rate meters.
        engine::RegisterType<DebugMgr>();
        engine::RegisterType<FPSDisplay>();
        engine::RegisterType<CalculateFPS>();
        engine::TweenManager::Clear();
        // The stage belongs to one engine, so it is installed again after each restart.
        engine::TweenManager::InstallFrameStage(host().engine());
        // Marks both guides as passed before the scene starts its round. This does not change the
        // choice of the deal: the first round still comes from the guide pool.
        GameMgr::FirstStepGuidePassed(true);
        GameMgr::FirstLevelGuidePassed(true);
        const auto defines = PrefabLibrary::S().Get("GameDefines");
        ASSERT_NE(defines, nullptr);
        engine::GameObject* object = defines->Instantiate();
        ASSERT_NE(object, nullptr);
        // GameDefines is found by this name, which the instance does not necessarily get from its
        // prefab.
        object->SetName(GameDefines::kObjectName);
        // Without this, loading the scene below would destroy the defines together with the old
        // scene.
        engine::Object::DontDestroyOnLoad(object);
        // Clears the round in memory but not the stored one; the restart test passes through here
        // and still resumes its round.
        mgr().ResetGame();
        engine::SceneManager::LoadScene(GameScene::kSceneName);
        // Gives the scene the frames it needs to start and put the first round on the table.
        Play(1);
    }

    // Looked up on each call, as a restart replaces the scene object; null when there is none.
    GameScene* scene() {
        engine::GameObject* object = host().Find("GameScene");
        return object != nullptr ? object->GetComponent<GameScene>() : nullptr;
    }
    SpiderTableCanvas* table() { return mgr().playingTableUI.get(); }

    static void Send(DatasChangedMessage message, const Vorn::EventParams& param = {}) {
        Vorn::EventSystem::S().Send(message, param);
    }

    // Declared before m_ui so that, if TearDown does not get to them, the UI system is still
    // destroyed first.
    std::unique_ptr<engine::render::SoftwareRenderer> m_renderer;
    std::unique_ptr<engine::UiSystem> m_ui;
};

TEST_F(GameSceneTest, TheSceneHandsOverItsCanvasesAndStartsTheFirstRound) {
    ASSERT_NE(scene(), nullptr);
    engine::GameObject* ui = host().Find("Canvas/UI");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(UIMgr::S().uiCanvas.get(), ui->GetComponent<engine::Canvas>());
    ASSERT_NE(table(), nullptr);
    // The manager and the scene must share one table, or rounds would be dealt onto a table that
    // is not on screen.
    EXPECT_EQ(table(), scene()->m_tableUI.get());
    EXPECT_TRUE(table()->playExternalAnimationDelegate);
    EXPECT_TRUE(table()->stopExternalAnimationDelegate);
    ASSERT_NE(mgr().playingRound(), nullptr);
    EXPECT_EQ(table()->gameRound(), mgr().playingRound());
    EXPECT_FALSE(mgr().isResumedRound());
    // Nothing has been played yet and the mode is one suit, so the guide deal is chosen. rfind
    // with position 0 tests the prefix alone, as the seed and the wins follow it.
    EXPECT_EQ(mgr().GameID().rfind("Guide_", 0), 0u) << mgr().GameID();
    // The round is stored as soon as it starts, without waiting for a move.
    EXPECT_TRUE(mgr().HasSave());
}

TEST_F(GameSceneTest, ANewGameMessageDealsTheNextGradedRoundOnTheTable) {
    GameMgr::Round* first = mgr().playingRound();
    first->OnPileClick();

    Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
    Play(0.5);

    ASSERT_NE(mgr().playingRound(), nullptr);
    // The guide deal has been used by the round left behind, which also counts as a play, so the
    // next one comes from the new-player pool.
    EXPECT_EQ(mgr().GameID().rfind("NewPlayer_", 0), 0u) << mgr().GameID();
    EXPECT_EQ(table()->gameRound(), mgr().playingRound());
    EXPECT_EQ(DataMgr::S().player().totalPlayCount(), 1);
}

TEST_F(GameSceneTest, TheRoundSurvivesARestartWithItsTableAndScore) {
    GameMgr::Round& round = *mgr().playingRound();
    ASSERT_NE(round.OnPileClick(), nullptr);
    // The restart sends no quit message, so nothing saves the round later; this save and the
    // frames after it must bring the move to the disk.
    mgr().SaveGame(false);
    Play(2);  // the deferred flush
    // Taken as values, because the round itself is gone after the restart.
    const std::string tableText = round.table()->Serialize();
    const int score = round.score();
    const int moves = round.moves();

    RestartGame();

    GameMgr::Round* resumed = mgr().playingRound();
    ASSERT_NE(resumed, nullptr);
    EXPECT_TRUE(mgr().isResumedRound());
    EXPECT_EQ(resumed->table()->Serialize(), tableText);
    EXPECT_EQ(resumed->score(), score);
    EXPECT_EQ(resumed->moves(), moves);
    EXPECT_EQ(table()->gameRound(), resumed);
}

TEST_F(GameSceneTest, TheTableIsDrawnOverTheThemeBackground) {
    table()->ShowGame(false);
    Play(1);
    const auto file = folder() / "game_scene.png";
    ASSERT_TRUE(m_renderer->SavePng(file));
    const engine::render::Image& screen = m_renderer->screen();
    // The table background between the columns' top cards and the bottom edge.
    const engine::render::Rgba8 background = screen.Pixel(270, 600);
    EXPECT_GT(background.g, background.r + 30);
    EXPECT_GT(background.g, background.b + 30);
    // The face of the first column's top card, below the face-down cards.
    const engine::render::Rgba8 face = screen.Pixel(10, 215);
    EXPECT_GT(face.r, 200);
    EXPECT_GT(face.g, 200);
    EXPECT_GT(face.b, 180);
}

TEST_F(GameSceneTest, SettingsMessagesCopyThePlayersSettingsIntoTheTable) {
    Settings& player = DataMgr::S().settings();
    Setting& copied = CardGame::DataMgr::S().settings();
    // Back to the defaults before each message, so that what differs afterwards was copied by that
    // message and not by an earlier one or by the setters below.
    const auto reset = [&copied] { copied = Setting{}; };
    // The three values differ from the defaults: they arrive as Large cards, Fast animation and
    // the Left hand.
    player.fontSize(true);
    player.animationSpeed(2);
    player.handMode(false);

    reset();
    // A message that names a kind copies that kind alone: the hand changes, while the card size
    // and the speed keep their defaults.
    Send(DatasChangedMessage::RefreshSettings, {static_cast<int>(Setting::Type::Hand)});
    EXPECT_EQ(copied.hand, Setting::Hand::Left);
    EXPECT_EQ(copied.cardSize, Setting::CardSize::Medium);
    EXPECT_EQ(copied.animationSpeed, Setting::AnimationSpeed::Normal);

    reset();
    Send(DatasChangedMessage::RefreshSettings, {static_cast<int>(Setting::Type::Hint)});
    // Right is the default, so a message about hints has left the hand alone.
    EXPECT_EQ(copied.hand, Setting::Hand::Right);

    reset();
    // Without a parameter all three settings are copied.
    Send(DatasChangedMessage::RefreshSettings);
    EXPECT_EQ(copied.hand, Setting::Hand::Left);
    EXPECT_EQ(copied.cardSize, Setting::CardSize::Large);
    EXPECT_EQ(copied.animationSpeed, Setting::AnimationSpeed::Fast);
}

TEST_F(GameSceneTest, SwitchingAutomaticHintsOffCancelsTheTablesGuideHint) {
    int stopped = 0;
    table()->guideHintStopCallback.Add([&stopped] { ++stopped; });

    // The setter alone has to reach the table, as no message is sent here. Switching on must not
    // stop a hint; switching off stops it once.
    DataMgr::S().settings().autoHint(true);
    EXPECT_EQ(stopped, 0);
    DataMgr::S().settings().autoHint(false);
    EXPECT_EQ(stopped, 1);
}

TEST_F(GameSceneTest, ThemeMessagesReloadWhatTheirKindTouches) {
    engine::Transform* effects =
        host().Find("Canvas/Table/SpiderTableCanvas/TableEffect")
            ? host().Find("Canvas/Table/SpiderTableCanvas/TableEffect")->transform()
            : nullptr;
    ASSERT_NE(effects, nullptr);
    auto* tableau = dynamic_cast<CardGame::Spider::SpiderTableauPile*>(
        table()->GetPileUI(CardGame::Spider::SpiderRegion::Type::Tableau, 0));
    ASSERT_NE(tableau, nullptr);
    ASSERT_NE(tableau->areaBg(), nullptr);

    // The flags tell whether the message reloads the table effects and whether it reloads the pile
    // background.
    struct Case {
        std::vector<std::any> param;
        bool effect;
        bool background;
    };
    // Unlike the settings message, one without a parameter touches neither. The win animation and
    // the card back leave both alone as well, and AllThemes reloads both.
    for (const Case& c :
         {Case{{}, false, false}, Case{{static_cast<int>(ItemType::WinAnimation)}, false, false},
          Case{{static_cast<int>(ItemType::CardBack)}, false, false},
          Case{{static_cast<int>(ItemType::Effect)}, true, false},
          Case{{static_cast<int>(ItemType::Background)}, false, true},
          Case{{static_cast<int>(ItemType::AllThemes)}, true, true}}) {
        // any_cast needs the exact type, which is why the cases store the kinds as int and not as
        // the enum.
        SCOPED_TRACE(c.param.empty() ? -1 : std::any_cast<int>(c.param[0]));
        // A reload of the effects empties their parent, so a marker no longer under it shows that
        // the reload took place.
        engine::GameObject* marker = engine::GameObject::Create("Marker", effects);
        // Red is a colour the reload does not leave: a background set up anew is white, an
        // untouched one stays red.
        tableau->areaBg()->SetColor(engine::Color{1, 0, 0, 1});

        Send(DatasChangedMessage::RefreshTheme, c.param);

        EXPECT_EQ(marker->transform()->parent() != effects, c.effect);
        EXPECT_EQ(tableau->areaBg()->color() == engine::Color::white(), c.background);
        // Removed at once, so that a marker which survived its case does not stay under the
        // effects for the next.
        engine::Object::DestroyImmediate(marker);
    }
}

TEST_F(GameSceneTest, OnlyTheMagicAnimationIsPlayedByTheScene) {
    int finished = 0;
    const auto count = [&finished] { ++finished; };

    // Returning false means the scene has not taken the animation, and then it must not call the
    // callback either.
    EXPECT_FALSE(scene()->PlayExternalAnimation("Hint", count, {}));
    EXPECT_FALSE(scene()->PlayExternalAnimation("Win", count, {}));
    EXPECT_EQ(finished, 0);

    EXPECT_TRUE(scene()->PlayExternalAnimation("Magic", count, {}));
    // Without a strike point there is nothing to wait for, so the callback runs within the call
    // and no wand effect is requested.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Logged("MagicWandEffect"));

    // With the strike point the wand effect is asked for; without its types here it cannot
    // open, and the table goes on at once.
    EXPECT_TRUE(scene()->PlayExternalAnimation("Magic", count, {engine::Vector3{1, 2, 0}}));
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(Logged("MagicWandEffect: the effect could not open"));
}

}  // namespace
