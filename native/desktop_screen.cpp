/*
 * Tells the engine the window's orientation and safe area, once on construction and then from a
 * stage in each frame. The two static functions work from a size and insets alone, and Update
 * hands their results to engine::Screen. The stage captures this object, so the destructor takes
 * it out again.
 */
#include "native/desktop_screen.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace native {
namespace {

// Before the input and the game's updates of the frame.
constexpr int kStageOrder = -100;

}  // namespace

DesktopScreen::DesktopScreen(SafeAreaInsets insets) : insets_(insets) {
    // With no engine running, engine_ stays null and the destructor has nothing to undo.
    if (!engine::Engine::HasCurrent()) {
        return;
    }
    engine_ = &engine::Engine::Current();
    stage_ = engine_->AddFrameStage(engine::FrameStage::Input, kStageOrder, "desktop screen",
                                    [this] { Update(); });
    // Sets the values now, without waiting for the next frame's stage.
    Update();
}

DesktopScreen::~DesktopScreen() {
    // A stage number belongs to the engine that gave it, so another current engine is left alone.
    if (engine_ != nullptr && engine::Engine::HasCurrent() &&
        &engine::Engine::Current() == engine_) {
        engine_->RemoveFrameStage(stage_);
    }
}

// A square window counts as landscape.
engine::DeviceOrientation DesktopScreen::OrientationOf(int width, int height) {
    return width < height ? engine::DeviceOrientation::Portrait
                          : engine::DeviceOrientation::LandscapeLeft;
}

engine::Rect DesktopScreen::SafeAreaOf(int width, int height, const SafeAreaInsets& insets) {
    SafeAreaInsets on = insets;
    if (OrientationOf(width, height) == engine::DeviceOrientation::LandscapeLeft) {
        // In 1920x1080, insets of top 90 and bottom 40 become left 90 and right 40, leaving a
        // width of 1790.
        on = {
            .top = insets.right, .bottom = insets.left, .left = insets.top, .right = insets.bottom};
    }
    const float left = static_cast<float>(std::min(on.left, width));
    const float bottom = static_cast<float>(std::min(on.bottom, height));
    const float safeWidth = std::max(0.0f, static_cast<float>(width) - left - on.right);
    const float safeHeight = std::max(0.0f, static_cast<float>(height) - bottom - on.top);
    return {left, bottom, safeWidth, safeHeight};
}

void DesktopScreen::Update() const {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    engine::Screen::SetDeviceOrientation(OrientationOf(width, height));
    if (!insets_.none()) {
        engine::Screen::SetSafeArea(SafeAreaOf(width, height, insets_));
    }
}

}  // namespace native
