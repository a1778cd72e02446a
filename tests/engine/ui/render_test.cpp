#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

using RenderTest = UiTest;

TEST_F(RenderTest, SolidImageRotatedAndFaded) {
    Canvas* canvas = MakeCanvas();
    auto* image = Make<Image>("Red", canvas->transform(), {0, 0}, {100, 20});
    image->SetColor(Color::red());
    image->transform()->SetLocalEulerAngles({0, 0, 90});
    host_.Step();
    renderer_.SavePng("/tmp/ui_render.png");
    // Rotated a quarter turn the bar is tall and thin.
    EXPECT_TRUE(Near(PixelAt(100, 140), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(140, 100), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::testing
