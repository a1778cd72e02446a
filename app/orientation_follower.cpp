/*
 * Compares the orientation the game requests with the last one acted on, once a frame, and hands a
 * change to the renderer. The frame stage calls back into this object, so the destructor removes
 * it, and the engine and renderer must outlive the follower.
 */
#include "app/orientation_follower.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace spider_app {
namespace {

// Before the stand-in reads the window's shape for the frame.
constexpr int kStageOrder = -200;

}  // namespace

// Starting from the current request means the first frame turns nothing; a later change does.
OrientationFollower::OrientationFollower(engine::Engine& engine, engine::render::Renderer& renderer)
    : engine_(engine), renderer_(renderer), followed_(engine::Screen::orientation()) {
    stage_ = engine_.AddFrameStage(engine::FrameStage::Input, kStageOrder, "orientation follower",
                                   [this] { Follow(); });
}

OrientationFollower::~OrientationFollower() {
    engine_.RemoveFrameStage(stage_);
}

void OrientationFollower::Follow() {
    using engine::ScreenOrientation;
    const ScreenOrientation requested = engine::Screen::orientation();
    if (requested == followed_) {
        return;
    }
    // Stored before the switch so that auto-rotation counts too: going from portrait to
    // auto-rotation and back asks the renderer for portrait again.
    followed_ = requested;
    switch (requested) {
        case ScreenOrientation::Portrait:
        case ScreenOrientation::PortraitUpsideDown:
            renderer_.RequestOrientation(engine::render::Orientation::Portrait);
            break;
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            renderer_.RequestOrientation(engine::render::Orientation::Landscape);
            break;
        case ScreenOrientation::AutoRotation:
            return;
    }
    engine::Screen::SetSize(renderer_.width(), renderer_.height());
}

}  // namespace spider_app
