/*
 * These tests check that a live OrientationFollower turns the renderer's window when the requested
 * orientation does not fit its shape, and that the engine's Screen takes the new size. They make a
 * request through Screen, run a frame, then compare both sizes. The fixture starts both upright at
 * 540 by 960 with auto rotation, so a later change comes from a request or an explicit resize.
 */
#include "app/orientation_follower.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "engine/core/screen.h"
#include "engine/native/native_registry.h"
#include "engine/render/software_renderer.h"
#include "native/desktop_native.h"
#include "tests/framework/engine_fixture.h"

namespace spider_app {
namespace {

using engine::Screen;
using engine::ScreenOrientation;

class OrientationFollowerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(540, 960);
        Screen::SetOrientation(ScreenOrientation::AutoRotation);
    }

    std::pair<int, int> Window() const { return {renderer_.width(), renderer_.height()}; }

    engine::render::SoftwareRenderer renderer_{540, 960};
};

TEST_F(OrientationFollowerTest, ARequestTheWindowDoesNotMatchSwapsItsSides) {
    const OrientationFollower follower(engine(), renderer_);
    // The rows share one window, so their order matters: LandscapeLeft swaps 540 by 960,
    // LandscapeRight and AutoRotation then leave 960 by 540 alone, and PortraitUpsideDown swaps it
    // back.
    const struct {
        ScreenOrientation requested;
        std::pair<int, int> window;
    } steps[] = {
        {ScreenOrientation::LandscapeLeft, {960, 540}},
        {ScreenOrientation::LandscapeRight, {960, 540}},
        {ScreenOrientation::AutoRotation, {960, 540}},
        {ScreenOrientation::PortraitUpsideDown, {540, 960}},
        {ScreenOrientation::Portrait, {540, 960}},
    };
    for (const auto& step : steps) {
        Screen::SetOrientation(step.requested);
        Step(1.0 / 60);
        EXPECT_EQ(Window(), step.window) << static_cast<int>(step.requested);
        EXPECT_EQ(std::pair(Screen::width(), Screen::height()), step.window)
            << "the engine's screen takes the window's size";
    }

    // Portrait is still the last request here, so a follower that compared shapes on every frame
    // would turn this window back within the three steps.
    renderer_.Resize(960, 540);
    Screen::SetSize(960, 540);
    Step(1.0 / 60, 3);
    EXPECT_EQ(Window(), std::pair(960, 540)) << "a player's resize is not undone";
}

// What the orientation manager reads after asking for landscape on an upright window.
TEST_F(OrientationFollowerTest, AskingForLandscapeTurnsTheWindowAndTheDeviceTheStandInReports) {
    const native::DesktopNative desktop(
        {dataFolder(), [] { return std::pair(Screen::width(), Screen::height()); }});
    const OrientationFollower follower(engine(), renderer_);
    Step(1.0 / 60);
    EXPECT_EQ(Screen::deviceOrientation(), engine::DeviceOrientation::Portrait);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Step(1.0 / 60);
    EXPECT_EQ(Window(), std::pair(960, 540));
    EXPECT_EQ(Screen::deviceOrientation(), engine::DeviceOrientation::LandscapeLeft);
    // Asks through the native class instead of Screen, so the turn has to show on both routes.
    EXPECT_EQ(engine::NativeClassHandle("com.nexo.velmo.NexoSystem")
                  .CallStatic<std::int32_t>("getOSSetting", engine::NativeText("user_rotation")),
              1);
}

}  // namespace
}  // namespace spider_app
