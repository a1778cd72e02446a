#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/render/image.h"

namespace engine::render {

// A picture the renderers draw with. It keeps the pixels in memory; each back end makes its own
// copy from them when it first needs one (and again after they change). A render target is a
// texture the renderers can also draw into (see Renderer::SetTarget and Renderer::Blit).
//
// Textures are shared: back ends notice a texture that has gone and release their copies.
class Texture : public std::enable_shared_from_this<Texture> {
    struct Key {};

public:
    Texture(Key, Image pixels, std::string name, bool target);

    static std::shared_ptr<Texture> FromPixels(Image pixels, std::string name = {});
    // Decodes PNG bytes; logs an error and returns null when they cannot be read.
    static std::shared_ptr<Texture> FromPng(std::span<const std::uint8_t> bytes, std::string name);
    // Loads a PNG file; logs an error and returns null when it cannot be read.
    static std::shared_ptr<Texture> LoadPngFile(const std::filesystem::path& path);
    // A render target of the given size, transparent black at first.
    static std::shared_ptr<Texture> CreateTarget(int width, int height, std::string name = {});

    int width() const { return pixels_.width(); }
    int height() const { return pixels_.height(); }
    const std::string& name() const { return name_; }
    bool isTarget() const { return target_; }

    // Identity that is never reused, for the back ends' caches.
    std::uint64_t id() const { return id_; }
    // Changes whenever the pixels in memory change.
    std::uint64_t pixelsVersion() const { return pixelsVersion_; }
    // Changes whenever the content changes, in memory or by drawing into the target.
    std::uint64_t contentVersion() const { return contentVersion_; }

    // The pixels in memory. For a render target these are what the software back end drew;
    // the SDL back end reads its own copy back with Renderer::ReadPixels.
    const Image& pixels() const { return pixels_; }
    // The pixels turned to luminance, made once per change.
    const Image& greyPixels() const;

    void SetPixels(Image pixels);
    // Copies `part` into the pixels with its top-left corner at (x, y), cut at the edges.
    void UpdateRegion(int x, int y, const Image& part);

    // For back ends drawing into the texture.
    Image& pixelsForDrawing();
    void MarkDrawn();

private:
    void MarkPixelsChanged();

    Image pixels_;
    std::string name_;
    bool target_ = false;
    std::uint64_t id_ = 0;
    std::uint64_t pixelsVersion_ = 0;
    std::uint64_t contentVersion_ = 0;
    mutable Image grey_;
    mutable std::uint64_t greyVersion_ = ~std::uint64_t{0};
};

}  // namespace engine::render
