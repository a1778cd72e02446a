#pragma once

#include "engine/core/screen.h"

namespace engine {
class Engine;
namespace render {
class Renderer;
}
}  // namespace engine

namespace spider_app {

// Turns the window as a phone turns its screen: when the orientation the game asks for
// (engine::Screen::orientation) changes to a portrait or landscape one that the window's shape
// does not match, the window's sides are swapped, and the engine's screen takes the new size.
// Auto-rotation leaves the window as the player shaped it; so does a player's resize while the
// request stays the same. Checked at the start of every frame.
class OrientationFollower {
public:
    OrientationFollower(engine::Engine& engine, engine::render::Renderer& renderer);
    ~OrientationFollower();
    OrientationFollower(const OrientationFollower&) = delete;
    OrientationFollower& operator=(const OrientationFollower&) = delete;

private:
    void Follow();

    engine::Engine& engine_;
    engine::render::Renderer& renderer_;
    engine::ScreenOrientation followed_;
    int stage_ = 0;
};

}  // namespace spider_app
