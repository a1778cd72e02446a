#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/resample_cache.h"

namespace engine::render {

// Draws into an RGBA8 picture in memory; render targets are drawn in their own pixels. The
// picture is kept between frames, so a frame may redraw only regions of it.
//
// A texture whose texels no draw has read for kUnreadFrames frames (its draws all copied from the
// resample cache, or none at all) has its decoded pixels dropped; they are decoded again when a
// draw samples it.
class SoftwareRenderer : public Renderer {
public:
    static constexpr long long kUnreadFrames = 90;

    SoftwareRenderer(int width, int height);

    int width() const override { return screen_.width(); }
    int height() const override { return screen_.height(); }
    // Resizing drops the picture: the screen is transparent black until the next frame.
    void Resize(int width, int height) override;
    void Present() override { frameDone_ = true; }
    bool keepsFrame() const override { return true; }
    void PresentRegions(std::span<const PixelRect> regions) override;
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
    void ClearScreenRegion(const PixelRect& region, ColorF color) override;
    Image& mutableScreen() { return screen_; }

private:
    // Starts a frame for the resample cache and drops the pictures left unread.
    void NextFrame();

    struct Sampled {
        std::weak_ptr<const Texture> texture;
        long long lastRead = 0;
    };

    Image screen_;
    // Set once a frame is shown: the next clear starts a new frame for the resample cache.
    bool frameDone_ = true;
    ResampleCache resampled_;
    // Textures whose texels draws have read, by identity.
    std::unordered_map<std::uint64_t, Sampled> sampled_;
    long long frame_ = 0;
};

}  // namespace engine::render
