#pragma once

#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/resample_cache.h"

namespace engine::render {

// Draws into an RGBA8 picture in memory; render targets are drawn in their own pixels.
class SoftwareRenderer final : public Renderer {
public:
    SoftwareRenderer(int width, int height);

    int width() const override { return screen_.width(); }
    int height() const override { return screen_.height(); }
    // Resizing drops the picture: the screen is transparent black until the next frame.
    void Resize(int width, int height) override;
    void Present() override {}
    // The screen reads back opaque, as a window shows it.
    Image ReadPixels(const Texture* target = nullptr) override;

    // The screen as drawn, alpha included (Replace draws can leave it below 255).
    const Image& screen() const { return screen_; }
    // Memory held by resampled pictures kept for the next frame.
    std::size_t cachedBytes() const { return resampled_.bytes(); }

protected:
    void Submit(Texture* target, const Texture* texture, bool grey,
                std::span<const Vertex> vertices, std::span<const int> indices, BlendMode blend,
                PixelRect clip) override;
    void ClearScreen(ColorF color) override;

private:
    Image screen_;
    ResampleCache resampled_;
};

}  // namespace engine::render
