/*
 * Draws triangles into a picture that stays in memory from frame to frame, and counts frames to
 * decide which textures may lose their decoded pixels. Submit stamps a texture with the current
 * frame when its texels are read. A present marks the frame as done, and the next clear calls
 * NextFrame, which moves the resample cache on and checks the stamps.
 */
#include "engine/render/software_renderer.h"

#include <cstdint>
#include <memory>

#include "engine/render/rasterizer.h"

namespace engine::render {

SoftwareRenderer::SoftwareRenderer(int width, int height) : screen_(width, height) {}

void SoftwareRenderer::Resize(int width, int height) {
    screen_ = Image(width, height);
}

Image SoftwareRenderer::ReadPixels(const Texture* target) {
    if (target) {
        return target->pixels();
    }
    // A window has no alpha: the screen reads back opaque, as the SDL back end's does.
    Image shown = screen_;
    for (int y = 0; y < shown.height(); ++y) {
        std::uint8_t* row = shown.data() + static_cast<std::size_t>(y) * shown.pitch();
        for (int x = 0; x < shown.width(); ++x) {
            // Alpha is the fourth byte of each texel; only the copy is changed, so screen() keeps
            // the alpha as drawn.
            row[x * 4 + 3] = 255;
        }
    }
    return shown;
}

void SoftwareRenderer::Submit(Texture* target, const Texture* texture, bool grey,
                              std::span<const Vertex> vertices, std::span<const int> indices,
                              BlendMode blend, PixelRect clip) {
    // Taking a target's pixels raises its versions, so a later draw that samples the target passes
    // a new pixelsVersion to the cache.
    Image& into = target ? target->pixelsForDrawing() : screen_;
    if (texture == nullptr) {
        RasterizeTriangles(into, clip, nullptr, vertices, indices, blend);
        return;
    }
    const TexelSource source(*texture, grey);
    const ResampleSource cached{&resampled_, texture->id(), texture->pixelsVersion(), grey};
    RasterizeTriangles(into, clip, &source, vertices, indices, blend, &cached);
    if (source.read()) {
        Sampled& sampled = sampled_[texture->id()];
        // The weak pointer of a new entry counts as expired, so the first read fills it in.
        if (sampled.texture.expired()) {
            sampled.texture = texture->weak_from_this();
        }
        sampled.lastRead = frame_;
    }
}

void SoftwareRenderer::NextFrame() {
    resampled_.NextFrame();
    frameDone_ = false;
    ++frame_;
    std::erase_if(sampled_, [this](const auto& entry) {
        const Sampled& sampled = entry.second;
        // A texture last read in frame 10 is kept in frame 99 (89 frames) and dropped in frame 100
        // (90 frames).
        if (frame_ - sampled.lastRead < kUnreadFrames) {
            return false;
        }
        if (const std::shared_ptr<const Texture> texture = sampled.texture.lock()) {
            texture->DropDecodedPixels();
        }
        return true;
    });
}

void SoftwareRenderer::PresentRegions(std::span<const PixelRect> regions) {
    static_cast<void>(regions);
    frameDone_ = true;
}

void SoftwareRenderer::ClearScreen(ColorF color) {
    NextFrame();
    screen_.Fill({ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b),
                  ChannelToByte(color.a)});
}

void SoftwareRenderer::ClearScreenRegion(const PixelRect& region, ColorF color) {
    // One frame may clear several regions. Only the first such clear after a present starts a new
    // frame; otherwise the unread count would run too fast.
    if (frameDone_) {
        NextFrame();
    }
    screen_.FillRect(region.x, region.y, region.width, region.height,
                     {ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b),
                      ChannelToByte(color.a)});
}

}  // namespace engine::render
