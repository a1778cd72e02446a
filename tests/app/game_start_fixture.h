#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/app_start.h"
#include "bridge/platform.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/record.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/software_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "native/desktop_native.h"
#include "native/standin_settings.h"
#include "shell/bars/game_control_bar.h"
#include "shell/game/game_mgr.h"
#include "shell/round/game_page.h"
#include "shell/startup/loading_scene.h"
#include "shell/ui/ui_mgr.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/finger.h"

namespace spider_app {

// The real start-up path over the packed bundles, from the first scene to a dealt table in the
// game page. The native services start once per process; every test boots in a fresh folder.
class GameStartTest : public PackedAssetsTest {
protected:
    static constexpr double kFrame = 1.0 / 30;

    void SetUp() override {
        PackedAssetsTest::SetUp();
        std::filesystem::create_directories(dataFolder());
        engine::NativeMessages::InstallFrameStage(engine());
        engine::TweenManager::InstallFrameStage(engine());
        engine::Screen::SetSize(540, 960);
        m_input = std::make_unique<engine::InputSystem>(engine());
        Ostra::DynamicAtlasMgr::S().SetRenderer(&m_renderer);
        // Every boot here stands for a new process: the bridge starts again in this engine.
        Platform::isInited = false;
    }
    void TearDown() override {
        // The scene's dialogs report their closing to the native side: let them go while it
        // still answers.
        for (engine::GameObject* root :
             engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            engine::Object::DestroyImmediate(root);
        }
        m_desktop.reset();
        m_input.reset();
        PackedAssetsTest::TearDown();
    }

    void Boot(const std::string& nativeSettings = "{}") {
        if (m_experienceAsked) {
            // A player who answered the experience question before; the once-only wipe of old
            // versions' data is over too, or it would take the answer.
            PlayerPrefsMgr::SetInt("Player_playerAbility", 0, false);
            PlayerPrefsMgr::SetInt(LoadingScene::kUpdateFlagKey, 1, false);
        }
        std::ofstream(dataFolder() / native::StandInSettings::kFileName) << nativeSettings;
        m_desktop = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder(), nullptr});
        StartApp();
        StartGame();
    }

    // Steps frames until `done` answers true; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            Step(kFrame, 1);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    bool RunUntilScene(const std::string& name, double seconds) {
        return RunUntil([&] { return engine::SceneManager::GetActiveScene().name() == name; },
                        seconds);
    }
    static int Blockers() {
        return UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock);
    }
    // Boots and plays until the table is ready for the player's first touch.
    void BootToDealtTable(const std::string& nativeSettings = "{}") {
        Boot(nativeSettings);
        ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
        ASSERT_TRUE(RunUntil(TableReady, 8)) << Blockers();
    }
    // The deal has been dealt, input is free and the control bar has slid into view.
    static bool TableReady() {
        const GamePage* page = GamePage::S();
        const GameControlBar* bar = page ? page->m_gameControlBar.get() : nullptr;
        const engine::RectTransform* container = bar ? bar->m_rtContainerP.get() : nullptr;
        return container != nullptr && Blockers() == 0 && container->anchoredPosition().x == 0 &&
               container->anchoredPosition().y == 0;
    }
    static CardGame::Spider::Round* PlayingRound() { return GameMgr::S()->playingRound(); }
    // A won two-suit round as the last one, for the result dialog to show.
    static void RecordAWonRound() {
        Record& record = DataMgr::S().record();
        record.lastRound(1);
        Record::RoundRecord& round = record.GetRoundRecord(1);
        round.score = 620;
        round.moves = 140;
        round.time = 3725;
    }
    // Renders the screen through `ui` at this size (the popups fit it first), saved when
    // SPIDER_SHOTS names a folder.
    const engine::render::Image& RenderShot(engine::UiSystem& ui, const std::string& name,
                                            int width, int height) {
        if (engine::Screen::width() != width) {
            engine::Screen::SetSize(width, height);
            m_renderer.Resize(width, height);
            AdaptMgr::Existing()->CheckOrientation(false);
            Step(kFrame, 2);
        }
        ui.RenderFrame(m_renderer);
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            m_renderer.SavePng(std::string(folder) + "/" + name + ".png");
        }
        return m_renderer.screen();
    }

    // Turns the screen to portrait (540x960), then to landscape (960x540), lets the layout follow
    // and hands each picture drawn, with its size, to `check` (traced by the size). The pictures
    // are saved as "<name>_<width>.png" when SPIDER_SHOTS names a folder.
    void InBothOrientations(
        const std::string& name,
        const std::function<void(const engine::render::Image&, int width, int height)>& check) {
        std::optional<engine::UiSystem> own;
        engine::UiSystem& ui = RunningUi(engine(), own);
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            engine::Screen::SetSize(width, height);
            m_renderer.Resize(width, height);
            AdaptMgr::Existing()->CheckOrientation(false);
            Step(kFrame, 3);
            ui.UpdateCanvases();
            ui.RenderFrame(m_renderer);
            const engine::render::Image& shot = m_renderer.screen();
            if (const char* folder = std::getenv("SPIDER_SHOTS")) {
                shot.SavePng(std::string(folder) + "/" + name + "_" + std::to_string(width) +
                             ".png");
            }
            check(shot, width, height);
        }
    }

    // Taps the centre of `target` as a finger does, through the ray casts of the UI (one is made
    // for the tap when none runs), then runs `frames` frames. The test fails, naming what lies on
    // top, when the tap would not reach it.
    void Tap(const engine::GameObject* target, int frames = 2) {
        std::optional<engine::UiSystem> own;
        RunningUi(engine(), own);
        TapThrough(host(), target);
        Step(kFrame, frames);
    }
    // A tap at a point of the screen (pixels, origin bottom left) that goes to whatever lies on
    // top there (which must be `onTop` or one of its children, when given), then `frames`
    // frames.
    void TapAt(engine::Vector2 point, int frames = 2, const engine::GameObject* onTop = nullptr) {
        std::optional<engine::UiSystem> own;
        RunningUi(engine(), own);
        if (onTop != nullptr) {
            const engine::GameObject* top = engine::TestHost::TopHitAt(point);
            EXPECT_TRUE(top != nullptr && top->transform()->IsChildOf(onTop->transform()))
                << "a tap at " << point.x << "," << point.y << " meant for "
                << engine::TestHost::PathOf(*onTop) << " hits "
                << (top != nullptr ? engine::TestHost::PathOf(*top) : "nothing");
        }
        host().Tap(point);
        Step(kFrame, frames);
    }
    // Drags the scrolling list that holds `target` as a finger does until `target` lies whole
    // inside the list's visible area; fails when it never gets there.
    void ScrollIntoView(const engine::GameObject* target) {
        ASSERT_NE(target, nullptr);
        std::optional<engine::UiSystem> own;
        RunningUi(engine(), own);
        const auto* list = target->GetComponentInParent<engine::ScrollRect>();
        ASSERT_NE(list, nullptr) << engine::TestHost::PathOf(*target) << " scrolls in no list";
        const auto* rect = target->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        for (int drag = 0; drag < 8; ++drag) {
            engine::UiSystem::current()->UpdateCanvases();
            const auto view = list->viewport()->GetWorldCorners();
            const auto own = rect->GetWorldCorners();
            const float low = view[0].y, high = view[2].y;
            if (own[0].y >= low - 0.5f && own[2].y <= high + 0.5f) {
                return;
            }
            const float mid = (low + high) / 2;
            const float reach = (high - low) * 0.4f;
            const float want = own[0].y < low ? low - own[0].y + 8 : high - own[2].y - 8;
            const float by = std::clamp(want, -reach, reach);
            const float x = (view[0].x + view[2].x) / 2;
            host().Drag({x, mid - by / 2}, {x, mid + by / 2}, 16);
            Step(kFrame, 30);
        }
        ADD_FAILURE() << "no drag brings " << engine::TestHost::PathOf(*target) << " into view";
    }
    void Tap(const engine::Component* target, int frames = 2) {
        Tap(target != nullptr ? target->gameObject() : nullptr, frames);
    }
    // Taps as Tap does and checks that the player sees an answer: the screen drawn after the
    // frames differs from the one before in more than `share` of its pixels. Answers the picture
    // after.
    engine::render::Image TapAndSee(const engine::GameObject* target, int frames = 2,
                                    double share = 0.002) {
        std::optional<engine::UiSystem> own;
        engine::UiSystem& ui = RunningUi(engine(), own);
        if (m_renderer.width() != engine::Screen::width() ||
            m_renderer.height() != engine::Screen::height()) {
            m_renderer.Resize(engine::Screen::width(), engine::Screen::height());
        }
        ui.RenderFrame(m_renderer);
        const engine::render::Image before = m_renderer.screen();
        const std::string name = target != nullptr ? engine::TestHost::PathOf(*target) : "";
        Tap(target, frames);
        ui.UpdateCanvases();
        ui.RenderFrame(m_renderer);
        const double changed = ChangedShare(before, m_renderer.screen());
        EXPECT_GT(changed, share) << "the screen shows no answer to a tap on " << name;
        if (const char* folder = std::getenv("SPIDER_SHOTS");
            folder != nullptr && changed <= share) {
            before.SavePng(std::string(folder) + "/unanswered_tap_before.png");
            m_renderer.screen().SavePng(std::string(folder) + "/unanswered_tap_after.png");
        }
        return m_renderer.screen();
    }
    engine::render::Image TapAndSee(const engine::Component* target, int frames = 2,
                                    double share = 0.002) {
        return TapAndSee(target != nullptr ? target->gameObject() : nullptr, frames, share);
    }

    // False boots a player never asked the experience question, who is asked before the deal.
    bool m_experienceAsked = true;
    engine::render::SoftwareRenderer m_renderer{540, 960};
    std::unique_ptr<engine::InputSystem> m_input;
    std::unique_ptr<native::DesktopNative> m_desktop;
};

}  // namespace spider_app
