#pragma once

#include <SDL.h>

#include "engine/host/host.h"

namespace spider_app {

// The desktop window: SDL events become engine input, screen size, focus, pause and quit;
// until the renderer takes over, the render stage clears the window to the table's green.
class SdlPlatform final : public engine::Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window; false (with the SDL error logged) when it cannot.
    bool Open(engine::Engine& engine, int width, int height);
    void PumpEvents(engine::Engine& engine) override;

    SDL_Window* window() const { return window_; }

private:
    void Present();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int renderStage_ = 0;
};

}  // namespace spider_app
