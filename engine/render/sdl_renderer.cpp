/*
 * Draws through SDL's renderer and keeps driver-side copies of each texture it is given, found by
 * texture id. Submit first brings the source copy up to date, then selects the target, and only
 * then sets clip and blend state and sends the triangles. That order matters because making or
 * reading a copy can switch the render target back to the screen. Copies hold only weak references
 * to their textures, and clearing the screen frees those whose texture has gone.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/rasterizer.h"

namespace engine::render {

std::unique_ptr<SdlRenderer> SdlRenderer::Create(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                                          std::max(1, options.height), SDL_WINDOW_RESIZABLE);
    if (!window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const Uint32 flags =
        SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // An accelerated driver is tried first; if there is none, the second attempt accepts whatever
    // SDL offers with the same target and vsync flags.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, flags);
    }
    if (!renderer) {
        Log::Error(std::string("Cannot create an SDL renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(window, renderer));
}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {}

SdlRenderer::~SdlRenderer() {
    // Textures belong to the renderer and the renderer draws into the window, so they are
    // destroyed in that order; destroying the renderer first would leave the pointers in copies_
    // dangling.
    for (auto& [id, copy] : copies_) {
        SDL_DestroyTexture(copy.normal);
        SDL_DestroyTexture(copy.grey);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window's drawable size (the renderer's output size would be the target's while one is set).
int SdlRenderer::width() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return h;
}

void SdlRenderer::Resize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
}

void SdlRenderer::Present() {
    SDL_RenderPresent(renderer_);
}

Image SdlRenderer::ReadPixels(const Texture* target) {
    if (!target) {
        SDL_SetRenderTarget(renderer_, nullptr);
        return Read(nullptr, width(), height());
    }
    auto found = copies_.find(target->id());
    // Without a driver copy nothing has been drawn into the target here, and an ordinary texture
    // is never drawn into, so in both cases the texture's own pixels are the answer.
    if (!target->isTarget() || found == copies_.end() || !found->second.normal) {
        return target->pixels();
    }
    return Read(found->second.normal, target->width(), target->height());
}

Image SdlRenderer::Read(SDL_Texture* target, int width, int height) {
    Image image(width, height);
    // A minimised window can have a zero size, which leaves nothing to read.
    if (image.empty()) {
        return image;
    }
    SDL_SetRenderTarget(renderer_, target);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(),
                             image.pitch()) != 0) {
        Log::Error(std::string("Cannot read pixels back: ") + SDL_GetError());
    }
    // The screen is left as the target whatever was selected before, so a caller that wants to
    // draw elsewhere must select its target after this call.
    SDL_SetRenderTarget(renderer_, nullptr);
    return image;
}

std::size_t SdlRenderer::textureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, copy] : copies_) {
        for (SDL_Texture* texture : {copy.normal, copy.grey}) {
            int width = 0;
            int height = 0;
            if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) == 0) {
                // Four bytes per pixel, as NewTexture makes only RGBA32 textures: a 540 by 960
                // copy counts as 2,073,600 bytes.
                bytes += static_cast<std::size_t>(width) * height * 4;
            }
        }
    }
    return bytes;
}

SdlRenderer::Copy& SdlRenderer::CopyOf(const Texture& texture) {
    // Creates an empty record on first use. References into the map survive later insertions, so
    // callers may hold one while other textures are added.
    Copy& copy = copies_[texture.id()];
    if (copy.owner.expired()) {
        // The weak reference lets ReleaseGoneTextures notice the texture's end without this record
        // keeping it alive.
        copy.owner = texture.weak_from_this();
    }
    return copy;
}

SDL_Texture* SdlRenderer::NewTexture(int width, int height, bool target) {
    SDL_Texture* texture = SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_RGBA32,
        target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Error(std::string("Cannot create an SDL texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* SdlRenderer::Upload(const Image& pixels, bool target) {
    SDL_Texture* texture = NewTexture(pixels.width(), pixels.height(), target);
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, pixels.data(), pixels.pitch());
    }
    return texture;
}

SDL_Texture* SdlRenderer::ClearTarget(int width, int height) {
    SDL_Texture* texture = NewTexture(width, height, true);
    if (texture) {
        // A new target texture has undefined contents, so it is cleared at once; the screen
        // becomes the target again afterwards.
        SDL_SetRenderTarget(renderer_, texture);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    return texture;
}

SDL_Texture* SdlRenderer::NormalCopy(const Texture& texture) {
    Copy& copy = CopyOf(texture);
    // The version alone does not decide: a fresh record holds version 0, which could match a
    // texture that was never uploaded. A failed attempt also counts as settled for its version and
    // returns null, so the creation error is not logged again on every draw.
    if ((copy.normal || copy.normalFailed) && copy.normalVersion == texture.pixelsVersion()) {
        return copy.normal;
    }
    if (copy.normal) {
        // The existing SDL texture is overwritten in place, so pointers to it stay good and a
        // render target remains one.
        SDL_UpdateTexture(copy.normal, nullptr, texture.pixels().data(), texture.pixels().pitch());
    } else if (texture.isTarget() && !texture.pixelsInMemory()) {
        // Nothing drawn into it in memory: the copy starts transparent, as the pixels would.
        copy.normal = ClearTarget(texture.width(), texture.height());
    } else {
        copy.normal = Upload(texture.pixels(), texture.isTarget());
    }
    copy.normalVersion = texture.pixelsVersion();
    copy.normalFailed = !copy.normal;
    // The decoded pixels are given up only once the driver holds them; after a failure they stay
    // available in memory.
    if (copy.normal) {
        texture.DropDecodedPixels();
    }
    return copy.normal;
}

SDL_Texture* SdlRenderer::GreyCopy(const Texture& texture) {
    // The normal copy comes first, since a render target's grey version is computed from it.
    SDL_Texture* normal = NormalCopy(texture);
    if (!normal) {
        return nullptr;
    }
    Copy& copy = CopyOf(texture);
    // Compared with contentVersion rather than pixelsVersion, unlike the normal copy, which for a
    // target is itself what gets drawn into.
    if (copy.grey && copy.greyVersion == texture.contentVersion()) {
        return copy.grey;
    }
    // What was drawn into a target exists only in the driver, so it is read back before being
    // turned grey. This leaves the screen selected, one reason why Submit calls Use afterwards.
    const Image grey = texture.isTarget() ? Read(normal, texture.width(), texture.height()).Grey()
                                          : texture.greyPixels();
    if (copy.grey) {
        SDL_UpdateTexture(copy.grey, nullptr, grey.data(), grey.pitch());
    } else {
        copy.grey = Upload(grey, false);
    }
    copy.greyVersion = texture.contentVersion();
    texture.DropDecodedPixels();
    return copy.grey;
}

bool SdlRenderer::Use(Texture* target) {
    SDL_Texture* into = target ? NormalCopy(*target) : nullptr;
    // A target without a copy must not fall through to null, because null would select the screen
    // and the draw would land there.
    if (target && !into) {
        return false;
    }
    return SDL_SetRenderTarget(renderer_, into) == 0;
}

void SdlRenderer::Submit(Texture* target, const Texture* texture, bool grey,
                         std::span<const Vertex> vertices, std::span<const int> indices,
                         BlendMode blend, PixelRect clip) {
    SDL_Texture* source = nullptr;
    if (texture) {
        // The source is prepared before Use, as both helpers may change the render target on the
        // way.
        source = grey ? GreyCopy(*texture) : NormalCopy(*texture);
        if (!source) {
            return;
        }
    }
    if (!Use(target)) {
        return;
    }
    const SDL_Rect rect{clip.x, clip.y, clip.width, clip.height};
    // Set after the target, because switching targets replaces the clip rectangle that SDL
    // applies.
    SDL_RenderSetClipRect(renderer_, &rect);
    const SDL_BlendMode mode = blend == BlendMode::Over ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    // SDL takes the blend mode from the texture when there is one and from the renderer's draw
    // state otherwise.
    if (source) {
        SDL_SetTextureBlendMode(source, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    // The buffer is a member so that its capacity carries over from one draw to the next.
    vertices_.clear();
    vertices_.reserve(vertices.size());
    for (const Vertex& v : vertices) {
        vertices_.push_back(SDL_Vertex{{v.position.x, v.position.y},
                                       {ChannelToByte(v.color.r), ChannelToByte(v.color.g),
                                        ChannelToByte(v.color.b), ChannelToByte(v.color.a)},
                                       {v.uv.x, v.uv.y}});
    }
    if (SDL_RenderGeometry(renderer_, source, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices.data(), static_cast<int>(indices.size())) != 0) {
        Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    }
}

void SdlRenderer::ClearScreen(ColorF color) {
    // Clearing is a point where no copy is in use by a draw, so the copies of vanished textures
    // can be destroyed here.
    ReleaseGoneTextures();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ChannelToByte(color.r), ChannelToByte(color.g),
                           ChannelToByte(color.b), ChannelToByte(color.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::ReleaseGoneTextures() {
    std::erase_if(copies_, [](const auto& entry) {
        const Copy& copy = entry.second;
        if (!copy.owner.expired()) {
            return false;
        }
        // Both copies go before the record is erased, since the raw pointers in it are the only
        // hold on them.
        SDL_DestroyTexture(copy.normal);
        SDL_DestroyTexture(copy.grey);
        return true;
    });
}

}  // namespace engine::render
