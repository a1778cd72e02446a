#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/renderer.h"
#include "engine/render/sdl_renderer.h"

struct SDL_Window;

namespace engine::render {

// How a window is drawn: with the software rasteriser into the window's surface (only the
// regions that change are drawn and shown; no OpenGL), or through SDL's OpenGL renderer.
enum class WindowBackEnd { Software, OpenGL };

// The default, chosen by measurement: on the machines we run on the only OpenGL is a software
// one, where the software back end costs a fraction of the processor time and memory.
inline constexpr WindowBackEnd kDefaultWindowBackEnd = WindowBackEnd::Software;

// "software" or "opengl"; nothing for any other name.
std::optional<WindowBackEnd> ParseWindowBackEnd(std::string_view name);

struct Window {
    std::unique_ptr<Renderer> renderer;
    SDL_Window* window = nullptr;
};

// Opens a window drawn by `backEnd`; logs an error and returns an empty one when there is no
// display.
Window OpenWindow(WindowBackEnd backEnd, const WindowOptions& options);

}  // namespace engine::render
