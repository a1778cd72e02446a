#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::render {

struct WindowOptions {
    std::string title = "Spider";
    int width = 540;
    int height = 960;
    bool vsync = true;
};

// Draws into a resizable SDL window with SDL_RenderGeometry; the window's drawable size is the
// screen size. Textures are uploaded when first drawn and again after their pixels change, and
// then keep no decoded pixels in memory; render targets are SDL target textures.
class SdlRenderer final : public Renderer {
public:
    // Opens the window; logs an error and returns null when there is no display.
    static std::unique_ptr<SdlRenderer> Create(const WindowOptions& options = {});
    ~SdlRenderer() override;

    int width() const override;
    int height() const override;
    void Resize(int width, int height) override;
    void Present() override;
    // Reads the frame drawn so far (call it before Present) or a render target.
    Image ReadPixels(const Texture* target = nullptr) override;

    SDL_Window* window() const { return window_; }
    // Bytes of the pixels that the driver keeps for this back end's textures.
    std::size_t textureBytes() const;

protected:
    void Submit(Texture* target, const Texture* texture, bool grey,
                std::span<const Vertex> vertices, std::span<const int> indices, BlendMode blend,
                PixelRect clip) override;
    void ClearScreen(ColorF color) override;

private:
    struct Copy {
        std::weak_ptr<const Texture> owner;
        SDL_Texture* normal = nullptr;
        std::uint64_t normalVersion = 0;
        bool normalFailed = false;  // for normalVersion; not tried again until the pixels change
        SDL_Texture* grey = nullptr;
        std::uint64_t greyVersion = 0;
    };

    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer);

    Copy& CopyOf(const Texture& texture);
    SDL_Texture* NewTexture(int width, int height, bool target);
    SDL_Texture* Upload(const Image& pixels, bool target);
    // A render target of the size, cleared to transparent black.
    SDL_Texture* ClearTarget(int width, int height);
    SDL_Texture* NormalCopy(const Texture& texture);
    SDL_Texture* GreyCopy(const Texture& texture);
    bool Use(Texture* target);
    Image Read(SDL_Texture* target, int width, int height);
    void ReleaseGoneTextures();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<std::uint64_t, Copy> copies_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine::render
