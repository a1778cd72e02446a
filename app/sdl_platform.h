#pragma once

#include <SDL.h>

#include "engine/host/host.h"

namespace spider_app {

// The desktop window's events: SDL events become engine input, screen size, focus, pause and
// quit; the screen saver follows the game's stay-awake setting. The window itself belongs to the
// renderer.
class SdlPlatform final : public engine::Platform {
public:
    SdlPlatform() = default;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Reads the events of `window` and takes the screen size from it.
    void Attach(SDL_Window* window);
    void PumpEvents(engine::Engine& engine) override;
    void WaitForEvent(double seconds) override;

    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    // The screen saver is off while the game asks the screen never to sleep.
    bool screenSaverOff_ = false;
};

}  // namespace spider_app
