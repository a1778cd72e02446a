/*
 * Shows a picture drawn in memory by the software renderer, copying it into the window's SDL
 * surface and asking SDL to put it on screen. The base class does the drawing and owns the
 * picture; this class owns the window and keeps the two sizes in step. Clearing the screen adopts
 * a new window size, and presenting copies either the whole picture or just the given regions.
 * While the sizes differ, only the area common to both is copied.
 */
#include "engine/render/sdl_surface_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/log.h"

namespace engine::render {

std::unique_ptr<SdlSurfaceRenderer> SdlSurfaceRenderer::Create(const WindowOptions& options) {
    // The window's surface in the window system's own memory, never a texture of a GL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    const int width = std::max(1, options.width);
    const int height = std::max(1, options.height);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Asked for here so that a window without a usable surface fails at creation. The surface
    // belongs to the window and is never freed separately.
    if (SDL_GetWindowSurface(window) == nullptr) {
        Log::Error(std::string("Cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlSurfaceRenderer>(new SdlSurfaceRenderer(window, width, height));
}

SdlSurfaceRenderer::SdlSurfaceRenderer(SDL_Window* window, int width, int height)
    : SoftwareRenderer(width, height), window_(window) {}

SdlSurfaceRenderer::~SdlSurfaceRenderer() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Reports the live window size, which can differ from screen() until the next ClearScreen: a
// window widened from 540 to 600 in mid-frame gives 600 here while the picture is still 540 wide.
int SdlSurfaceRenderer::width() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int SdlSurfaceRenderer::height() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void SdlSurfaceRenderer::Resize(int width, int height) {
    // Only the window changes here; the picture is left alone until ClearScreen compares the
    // sizes.
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
}

void SdlSurfaceRenderer::ClearScreen(ColorF color) {
    // The picture follows the window's size at the start of each whole frame.
    if (screen().width() != width() || screen().height() != height()) {
        // The base version is named explicitly because this class's own Resize would resize the
        // window and not the picture.
        SoftwareRenderer::Resize(width(), height());
    }
    SoftwareRenderer::ClearScreen(color);
}

void SdlSurfaceRenderer::Present() {
    const PixelRect whole{0, 0, screen().width(), screen().height()};
    // If the copy finds no surface, nothing is sent to the window, yet the base class is still
    // told that the frame ended.
    if (CopyToSurface({&whole, 1}) && SDL_UpdateWindowSurface(window_) != 0) {
        Log::Error(std::string("Cannot show the window's surface: ") + SDL_GetError());
    }
    SoftwareRenderer::Present();
}

void SdlSurfaceRenderer::PresentRegions(std::span<const PixelRect> regions) {
    if (CopyToSurface(regions)) {
        rects_.clear();
        for (const PixelRect& region : regions) {
            rects_.push_back({region.x, region.y, region.width, region.height});
        }
        // With no regions there is nothing to show, so SDL is not called.
        if (!rects_.empty() && SDL_UpdateWindowSurfaceRects(window_, rects_.data(),
                                                            static_cast<int>(rects_.size())) != 0) {
            Log::Error(std::string("Cannot show the window's surface: ") + SDL_GetError());
        }
    }
    SoftwareRenderer::PresentRegions(regions);
}

bool SdlSurfaceRenderer::CopyToSurface(std::span<const PixelRect> regions) {
    // Fetched anew for each call, because resizing the window invalidates a surface obtained
    // earlier.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return false;
    }
    const Image& picture = screen();
    // A 540 by 960 picture and a 600 by 900 surface share 540 by 900, so neither buffer is read or
    // written past its end.
    const PixelRect inside = PixelRect{0, 0, picture.width(), picture.height()}.Intersect(
        {0, 0, surface->w, surface->h});
    if (SDL_MUSTLOCK(surface)) {
        SDL_LockSurface(surface);
    }
    for (const PixelRect& region : regions) {
        // With that shared area, a region starting at x 500 and 100 wide is cut to 40 columns.
        const PixelRect r = region.Intersect(inside);
        if (r.empty()) {
            continue;
        }
        // Rows are stepped by pitch, which may exceed the visible width. The picture has 4 bytes
        // per pixel, so x 10 lies 40 bytes in, while the surface uses its own pixel size.
        const std::uint8_t* from = picture.data() +
                                   static_cast<std::size_t>(r.y) * picture.pitch() +
                                   static_cast<std::size_t>(r.x) * 4;
        auto* into = static_cast<std::uint8_t*>(surface->pixels) +
                     static_cast<std::size_t>(r.y) * surface->pitch +
                     static_cast<std::size_t>(r.x) * surface->format->BytesPerPixel;
        const std::uint32_t format = surface->format->format;
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
            // The usual X11 surface: a word of 0xAARRGGBB. SDL's own conversion sets up a blit
            // for each call, which costs more than the few pixels of a small region.
            for (int row = 0; row < r.height; ++row) {
                const std::uint8_t* source = from + static_cast<std::size_t>(row) * picture.pitch();
                auto* target = reinterpret_cast<std::uint32_t*>(
                    into + static_cast<std::size_t>(row) * surface->pitch);
                for (int x = 0; x < r.width; ++x, source += 4) {
                    // The bytes 11, 22, 33, FF (r, g, b, a in hex) become 0xFF112233; in the
                    // RGB888 format the top byte is unused.
                    target[x] = std::uint32_t{source[3]} << 24 | std::uint32_t{source[0]} << 16 |
                                std::uint32_t{source[1]} << 8 | source[2];
                }
            }
            continue;
        }
        // Other formats go through SDL, which handles the differing pixel size and channel order.
        SDL_ConvertPixels(r.width, r.height, SDL_PIXELFORMAT_RGBA32, from, picture.pitch(), format,
                          into, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return true;
}

}  // namespace engine::render
