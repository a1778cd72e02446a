#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/sdl_renderer.h"
#include "engine/render/software_renderer.h"

struct SDL_Window;
struct SDL_Rect;

namespace engine::render {

// Draws with the software rasteriser into a picture kept in memory and shows it through the SDL
// window's own surface, copying only the regions redrawn: no OpenGL is loaded. Where the only
// OpenGL is a software one (a virtual X server, a machine without a driver) this costs far less
// processor time and memory than SdlRenderer.
class SdlSurfaceRenderer final : public SoftwareRenderer {
public:
    // Opens the window; logs an error and returns null when there is no display.
    static std::unique_ptr<SdlSurfaceRenderer> Create(const WindowOptions& options = {});
    ~SdlSurfaceRenderer() override;

    int width() const override;
    int height() const override;
    void Resize(int width, int height) override;
    void Present() override;
    void PresentRegions(std::span<const PixelRect> regions) override;

    SDL_Window* window() const { return window_; }

protected:
    void ClearScreen(ColorF color) override;

private:
    SdlSurfaceRenderer(SDL_Window* window, int width, int height);
    // Copies the regions of the picture into the window's surface; false when there is none.
    bool CopyToSurface(std::span<const PixelRect> regions);

    SDL_Window* window_ = nullptr;
    std::vector<SDL_Rect> rects_;
};

}  // namespace engine::render
