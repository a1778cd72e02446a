/*
 * Turns a back end's name, matched exactly, into its enum value, and opens a window with the
 * chosen renderer; if that fails, both fields of the result stay null.
 */
#include "engine/render/window_renderer.h"

#include "engine/render/sdl_surface_renderer.h"

namespace engine::render {

std::optional<WindowBackEnd> ParseWindowBackEnd(std::string_view name) {
    if (name == "software") {
        return WindowBackEnd::Software;
    }
    if (name == "opengl") {
        return WindowBackEnd::OpenGL;
    }
    return std::nullopt;
}

Window OpenWindow(WindowBackEnd backEnd, const WindowOptions& options) {
    Window opened;
    if (backEnd == WindowBackEnd::Software) {
        if (auto surface = SdlSurfaceRenderer::Create(options)) {
            // Read before the move, which leaves surface null.
            opened.window = surface->window();
            opened.renderer = std::move(surface);
        }
    } else if (auto gl = SdlRenderer::Create(options)) {
        opened.window = gl->window();
        opened.renderer = std::move(gl);
    }
    return opened;
}

}  // namespace engine::render
