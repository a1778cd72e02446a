/*
 * Draws the Spider table at chosen moments of its animations and saves each moment as a PNG. SetUp
 * builds the engine pieces, a root canvas with a background and a table bound to m_round; a test
 * then arranges the round's cards, starts an animation, steps frames to a point inside it and
 * saves. The pictures are not compared with anything: a test passes when the expected animation
 * tag is running and the file could be written. Without the packed card-face folder the tests are
 * skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "cards/data/data_mgr.h"
#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "native/desktop_native.h"
#include "shell/game/game_mgr.h"
#include "tests/cards/spider/view/play_table.h"
#include "tests/framework/engine_fixture.h"

namespace CardGame::Spider {
namespace {

// The table in motion, drawn with the packed theme art on a portrait software screen.
class TableMotionScreenshotTest : public PackedAssetsTest {
protected:
    // A skip or a failed assert returns early from here, but GoogleTest still calls TearDown,
    // which is why the table and root are checked for null there.
    void SetUp() override {
        PackedAssetsTest::SetUp();
        if (!std::filesystem::exists(std::string(SPIDER_STREAMING_ASSETS_DIR) + "/cardface")) {
            GTEST_SKIP() << "the theme bundles are not packed";
        }
        m_native = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder(), nullptr});
        engine::TweenManager::Clear();
        engine::TweenManager::InstallFrameStage(engine());
        m_renderer = std::make_unique<engine::render::SoftwareRenderer>(1080, 1920);
        engine::Screen::SetSize(1080, 1920);
        m_ui = std::make_unique<engine::UiSystem>(engine(), m_renderer.get());
        PrefabLibrary::S().Add(
            DataMgr::kDefinesPrefab,
            engine::Prefab::Load(std::string(SPIDER_SOURCE_DIR) +
                                 "/assets/bundles/prefabs/CardGameDefines.json"));
        GameMgr::FirstStepGuidePassed(true);
        GameMgr::FirstLevelGuidePassed(true);

        engine::GameObject* root = engine::GameObject::Create("Canvas");
        m_root = root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        engine::GameObject* background = engine::GameObject::Create("Background", m_root);
        auto* rect = background->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        if (const TableTheme* table = DataMgr::S().GetUsingTableTheme()) {
            // The image below gets a raw pointer to the picture, so this member keeps hold of it
            // for as long as frames are drawn.
            m_background = table->tableBg.bgResource();
        }
        background->AddComponent<engine::Image>()->SetSprite(m_background.get());

        m_table = SpiderTableCanvas::Create(m_root);
        ASSERT_TRUE(m_round.InitByDatas(testing::IdentityDeal(), GameMode::TwoSuit));
        m_table->SetGameRound(&m_round);
        Step(0.02);
    }

    void TearDown() override {
        if (m_table != nullptr) {
            // The table was given the address of m_round, so it is unbound before its object is
            // destroyed.
            m_table->SetGameRound(nullptr);
        }
        if (m_root != nullptr) {
            engine::Object::DestroyImmediate(m_root->gameObject());
        }
        engine::TweenManager::Clear();
        // The UI system was built on a raw pointer to the renderer, so it has to go first.
        m_ui.reset();
        m_renderer.reset();
        m_native.reset();
        PackedAssetsTest::TearDown();
    }

    // Coarse frames: every frame is drawn, and only the moment of the picture matters.
    void Play(double seconds) { Step(0.1, static_cast<int>(seconds / 0.1 + 0.5)); }

    // A relative name lands in the working directory, hence the absolute path in the output. A
    // failed assert leaves just this helper, not the calling test, though the test is still marked
    // as failed.
    void Save(const std::string& file) {
        ASSERT_TRUE(m_renderer->SavePng(file));
        std::cout << "wrote " << std::filesystem::absolute(file) << "\n";
    }

    // The table shown as a resumed round, its cards in place.
    void ShowSettled() {
        // The tests rearrange the round's table after SetUp has bound it, so this call also brings
        // the views in line with the new layout.
        m_table->ShowGame(false);
        Play(0.6);
    }

    std::unique_ptr<native::DesktopNative> m_native;
    std::unique_ptr<engine::render::SoftwareRenderer> m_renderer;
    std::unique_ptr<engine::UiSystem> m_ui;
    engine::RectTransform* m_root = nullptr;
    Picture m_background;
    Round m_round;
    SpiderTableCanvas* m_table = nullptr;
};

TEST_F(TableMotionScreenshotTest, MidDeal) {
    m_table->ShowGame(true);
    // 0.2 s before the deal starts; 30 cards have left after 0.9 s more.
    Play(1.1);
    ASSERT_EQ(m_table->tableAnimation()->tag(), "DealCards");
    Save("table_mid_deal.png");
}

TEST_F(TableMotionScreenshotTest, MidHint) {
    testing::LayOutPlayTable(*m_round.table()).Tableau(9, "dJS 4H").RestUnder(0);
    ShowSettled();
    m_table->Hint();
    // The 4.5 frames are rounded up to 5, so the picture is taken 0.5 s into the hint.
    Play(0.45);
    ASSERT_EQ(m_table->tableAnimation()->tag(), "Hint");
    Save("table_mid_hint.png");
}

TEST_F(TableMotionScreenshotTest, MidCollection) {
    testing::LayOutRunOneAceShort(*m_round.table());
    ShowSettled();
    m_table->OnCardDidClicked(
        m_table->GetPileUI(SpiderRegion::Type::Tableau, 1)->cardUIs().back().get());
    // The move takes 0.25 s; then the run flies.
    Play(0.5);
    ASSERT_EQ(m_table->tableAnimation()->tag(), "Collection");
    Save("table_mid_collection.png");
}

TEST_F(TableMotionScreenshotTest, MidWin) {
    testing::LayOutNearlyWonTable(*m_round.table());
    // The layout was written straight into the table, so the round has to work out its status
    // again before auto-completion is asked for.
    m_round.RefreshStatus(false);
    ShowSettled();
    m_table->AutoComplete();
    // How long the collecting moves take is not fixed here, so the loop polls every 0.1 s for the
    // win. The cap of 100 rounds, about 10 s, keeps a win that does not come from hanging the
    // test.
    for (int i = 0; i < 100 && (m_table->tableAnimation() == nullptr ||
                                m_table->tableAnimation()->tag() != "Win");
         ++i) {
        Play(0.1);
    }
    // The loop can also end with no animation at all, so the pointer is checked before its tag is
    // read.
    ASSERT_NE(m_table->tableAnimation(), nullptr);
    ASSERT_EQ(m_table->tableAnimation()->tag(), "Win");
    Play(1.5);
    Save("table_mid_win.png");
}

}  // namespace
}  // namespace CardGame::Spider
