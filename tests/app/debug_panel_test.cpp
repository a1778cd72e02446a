/*
 * Boots the app with and without two test switches and checks what the game scene then shows of
 * the debug panel and the frame-rate counter. Objects are looked up by path below the root named
 * Canvas and judged by their active state, their texts and, at a few points, the drawn pixels. The
 * second test takes one panel from open through a test button to close, so each of its steps needs
 * the state the step before it left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/debug/debug_mgr.h"
#include "framework/debug/fps_meters.h"
#include "shell/home/pause_panel.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

// The debug panel and the frame-rate counter of the game scene, by the stand-in's test switches.
class DebugPanelTest : public GameStartTest {
protected:
    // Finds inactive objects too, which the checks for a hidden panel rely on. Null means no root
    // has the name Canvas or nothing lies at `path` below it.
    static engine::GameObject* Find(const std::string& path) {
        for (engine::GameObject* root :
             engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            if (root->name() == "Canvas") {
                engine::Transform* found = root->transform()->Find(path);
                return found ? found->gameObject() : nullptr;
            }
        }
        return nullptr;
    }
    // `path` must lead to an existing object that carries a Text, as both lookups are used
    // directly.
    static std::string TextOf(const std::string& path) {
        return Find(path)->GetComponent<engine::Text>()->text();
    }
    // A player's tap on the button at `path`, which must change what the screen shows.
    void TapButton(const std::string& path) { TapAndSee(Find(path)); }
};

TEST_F(DebugPanelTest, WithoutTheSwitchesNeitherThePanelNorTheCounterShows) {
    BootToDealtTable();
    ASSERT_NE(Find("DebugPanel"), nullptr);
    EXPECT_FALSE(Find("DebugPanel")->activeSelf());
    EXPECT_FALSE(Find("FPSDisplay")->activeSelf());
}

TEST_F(DebugPanelTest, TheSwitchesShowTheBuildAndTheTestButtonsRun) {
    Boot(R"({"testSwitches": {"Debug": true, "Fps": true}})");
    ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
    // The scene turns active before its page is ready, and a tap needs the input blockers gone.
    ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
    ASSERT_TRUE(Find("DebugPanel")->activeSelf());
    EXPECT_TRUE(Find("DebugPanel/Open")->activeSelf());
    EXPECT_FALSE(Find("DebugPanel/Root")->activeSelf());
    EXPECT_FALSE(Find("DebugPanel/DebugUI")->activeSelf());

    TapButton("DebugPanel/Open");
    EXPECT_TRUE(Find("DebugPanel/Root")->activeSelf());
    EXPECT_FALSE(Find("DebugPanel/Open")->activeSelf());
    EXPECT_EQ(TextOf("DebugPanel/Root/Panel/BuildVersion"), "1.0.0");
    EXPECT_EQ(TextOf("DebugPanel/Root/Panel/BuildCode"), "14");
    EXPECT_EQ(TextOf("DebugPanel/Root/Panel/ABVersion"), DataMgr::S().gameInfo().abVersion());
    // The frames so far were stepped at kFrame, 1/30 s, hence 30. The comparison stops after six
    // characters, so any text that follows is free to vary.
    EXPECT_EQ(TextOf("FPSDisplay").substr(0, 6), "30 fps") << TextOf("FPSDisplay");

    engine::UiSystem ui(engine(), &m_renderer);
    Step(kFrame, 2);
    const engine::render::Image& shot = m_renderer.screen();
    if (const char* folder = std::getenv("SPIDER_SHOTS")) {
        shot.SavePng(std::string(folder) + "/debug_panel.png");
    }
    // `shot` refers to the renderer's own screen, so the pixels are read before the next tap draws
    // over it.
    const auto button = shot.Pixel(150, 455);
    EXPECT_GT(button.g, button.r + 30) << "the green test buttons on the panel";
    const auto paper = shot.Pixel(90, 415);
    EXPECT_GT(paper.r, 200) << "the panel's paper";
    int white = 0;
    // Looks at 118 pixels of one row near the bottom of the 960 high screen; more than five nearly
    // white ones count as text.
    for (int x = 2; x < 120; ++x) {
        const auto pixel = shot.Pixel(x, 950);
        white += pixel.r > 220 && pixel.g > 220 && pixel.b > 220 ? 1 : 0;
    }
    EXPECT_GT(white, 5) << "the white counter along the lower edge";

    DataMgr::S().player().totalWinCount(1);
    TapButton("DebugPanel/Root/Panel/TestA");
    EXPECT_NE(UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::PausePanel), nullptr)
        << "the pause panel";
    // The pause panel goes first, with two frames to do so: a tap fails when something else lies
    // over its target.
    PausePanel::SliderBackClose();
    Step(kFrame, 2);
    TapButton("DebugPanel/Root/Panel/Close");
    EXPECT_FALSE(Find("DebugPanel/Root")->activeSelf());
    EXPECT_TRUE(Find("DebugPanel/Open")->activeSelf());
}

}  // namespace
}  // namespace spider_app
