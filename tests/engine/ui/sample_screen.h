#pragma once

#include <memory>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/sprite.h"

namespace engine::testing {

// A settings dialog built in code on a 1080 x 1920 reference canvas: a sliced panel, a title,
// two toggles, a slider, a clipped list in a vertical layout and two buttons, one with a coin
// picture in its label.
class SampleScreen {
public:
    SampleScreen();
    Canvas* canvas() const { return canvas_; }

private:
    std::vector<std::unique_ptr<Sprite>> sprites_;
    Canvas* canvas_ = nullptr;
};

}  // namespace engine::testing
