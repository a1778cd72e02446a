/*
 * Checks, one table row at a time, how DesktopScreen::SafeAreaOf cuts a device's insets out of a
 * window, and which sides they fall on when the window is not taller than it is wide.
 */
#include "native/desktop_screen.h"

#include <gtest/gtest.h>

namespace native {
namespace {

TEST(DesktopScreenTest, SafeAreaIsTheWindowLessInsetsThatTurnWithTheDevice) {
    const SafeAreaInsets notch{.top = 80, .bottom = 20, .left = 5, .right = 10};
    const struct {
        const char* what;
        int width;
        int height;
        SafeAreaInsets insets;
        // The y value counts from the bottom edge: in the portrait row it is the bottom inset, 20,
        // with a height of 960 - 80 - 20 = 860. Neither size falls below zero.
        engine::Rect area;
    } cases[] = {
        {"no insets", 540, 960, {}, {0, 0, 540, 960}},
        {"portrait", 540, 960, notch, {5, 20, 525, 860}},
        // Top on the left, left at the bottom, bottom on the right, right at the top.
        {"landscape", 960, 540, notch, {80, 5, 860, 525}},
        {"square counts as landscape", 500, 500, notch, {80, 5, 400, 485}},
        {"insets larger than the window", 100, 200, {.top = 150, .bottom = 150}, {0, 150, 100, 0}},
        {"minimised", 0, 0, notch, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const engine::Rect area = DesktopScreen::SafeAreaOf(c.width, c.height, c.insets);
        EXPECT_EQ(area.x, c.area.x) << c.what;
        EXPECT_EQ(area.y, c.area.y) << c.what;
        EXPECT_EQ(area.width, c.area.width) << c.what;
        EXPECT_EQ(area.height, c.area.height) << c.what;
    }
}

}  // namespace
}  // namespace native
