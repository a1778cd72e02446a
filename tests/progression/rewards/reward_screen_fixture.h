#pragma once

#include <cmath>
#include <string>

#include "engine/render/image.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {

// The reward screens over the real start-up, with the stand-in's adverts cut short.
class RewardScreenTest : public DialogTest {
protected:
    void BootForRewards(const std::string& native = R"({"adBreakSeconds": 0.5})") {
        BootToDealtTableWith(native);
    }
    void Back() {
        host().PressKey(engine::KeyCode::Escape);
        Step(kFrame, 2);
    }
    static bool Shown(const engine::Component* part) {
        return part != nullptr && part->gameObject()->activeInHierarchy();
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
