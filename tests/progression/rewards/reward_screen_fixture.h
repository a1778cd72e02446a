#pragma once

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {

// The reward screens over the real start-up, with the stand-in's adverts cut short and the
// screen rendered on demand.
class RewardScreenTest : public GameStartTest {
protected:
    void BootForRewards(const std::string& native = R"({"adBreakSeconds": 0.5})") {
        Boot(native);
        ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
        ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
    }
    void Back() {
        host().PressKey(engine::KeyCode::Escape);
        Step(kFrame, 2);
    }
    static bool Shown(const engine::Component* part) {
        return part != nullptr && part->gameObject()->activeInHierarchy();
    }
    // Renders the next frame (drawing only then keeps the other frames quick); kept as a PNG
    // in $SPIDER_SHOTS when set.
    engine::render::Image Shot(const std::string& name) {
        engine::UiSystem ui(engine(), &m_renderer);
        Step(kFrame, 1);
        engine::render::Image shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/" + name + ".png");
        }
        return shot;
    }
    // A pixel by its place in the 1080 x 1920 canvas, from the centre, y up.
    static engine::render::Rgba8 At(const engine::render::Image& shot, double x, double y) {
        return shot.Pixel(static_cast<int>(std::lround(270 + x / 2)),
                          static_cast<int>(std::lround(480 - y / 2)));
    }
    // A pixel at an offset in canvas units from a part's pivot (world units are screen pixels,
    // y up; the canvas is twice the screen).
    static engine::render::Rgba8 Near(const engine::render::Image& shot,
                                      const engine::Transform* part, double dx, double dy) {
        const engine::Vector3 p = part->position();
        return shot.Pixel(static_cast<int>(std::lround(p.x + dx / 2)),
                          shot.height() - 1 - static_cast<int>(std::lround(p.y + dy / 2)));
    }
};

}  // namespace spider_app
