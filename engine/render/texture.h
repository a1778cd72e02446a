#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/types.h"

namespace engine::render {

// A picture the renderers draw with. Each back end makes its own copy from the pixels when it first
// needs one (and again after they change). A render target is a texture the renderers can also
// draw into (see Renderer::SetTarget and Renderer::Blit).
//
// A texture made from PNG bytes keeps the bytes and decodes them when its pixels are first asked
// for; a back end that holds its own copy may drop the decoded pixels (DropDecodedPixels), which
// are decoded again if asked for later. A render target's pixels are made when first asked for.
//
// Textures are shared: back ends notice a texture that has gone and release their copies.
class Texture : public std::enable_shared_from_this<Texture> {
    struct Key {};

public:
    Texture(Key, Image pixels, std::string name, bool target);
    // Pixels made when first asked for: decoded from `png`, or transparent when it is empty.
    Texture(Key, int width, int height, std::vector<std::uint8_t> png, std::string name,
            bool target);

    static std::shared_ptr<Texture> FromPixels(Image pixels, std::string name = {});
    // A texture of PNG bytes, decoded when first drawn; logs an error and returns null when they
    // do not start as a PNG of a usable size. Bytes that fail to decode later give a transparent
    // picture of that size, with a logged error.
    static std::shared_ptr<Texture> FromPng(std::span<const std::uint8_t> bytes, std::string name);
    // Reads a PNG file as FromPng; logs an error and returns null when it cannot be read.
    static std::shared_ptr<Texture> LoadPngFile(const std::filesystem::path& path);
    // A render target of the given size, transparent black at first.
    static std::shared_ptr<Texture> CreateTarget(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    bool isTarget() const { return target_; }

    // Identity that is never reused, for the back ends' caches.
    std::uint64_t id() const { return id_; }
    // Changes whenever the pixels in memory change.
    std::uint64_t pixelsVersion() const { return pixelsVersion_; }
    // Changes whenever the content changes, in memory or by drawing into the target.
    std::uint64_t contentVersion() const { return contentVersion_; }

    // The pixels in memory, decoded or made first when they are not. For a render target these
    // are what the software back end drew; the SDL back end reads its own copy back with
    // Renderer::ReadPixels.
    const Image& pixels() const;
    // The pixels turned to luminance, made once per change.
    const Image& greyPixels() const;
    // False while the pixels are still to be decoded or made.
    bool pixelsInMemory() const { return pixelsMade_; }
    // A rectangle of texels, all opaque, about the centre of `area` (a card's face inside its
    // rounded corners, a picture packed in an atlas), or empty. Kept per area for each version of
    // the pixels; empty while the pixels are not in memory (nothing is decoded for it).
    PixelRect OpaqueTexelsAround(const PixelRect& area) const;
    // Forgets the decoded pixels and their grey copy when they can be decoded again from the PNG
    // bytes (the texture's pixels have not been changed since): for a back end that holds its own
    // copy. The content and its versions stay as they are.
    void DropDecodedPixels() const;

    void SetPixels(Image pixels);
    // Copies `part` into the pixels with its top-left corner at (x, y), cut at the edges.
    void UpdateRegion(int x, int y, const Image& part);

    // For back ends drawing into the texture.
    Image& pixelsForDrawing();
    void MarkDrawn();

private:
    void MarkPixelsChanged();
    // The pixels, made first when they are not, for changing them.
    Image& ownPixels();

    // The pixels and whether they are made; while not, they come from png_ (empty for a render
    // target, whose pixels start transparent).
    mutable Image pixels_;
    mutable bool pixelsMade_ = true;
    std::vector<std::uint8_t> png_;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    bool target_ = false;
    std::uint64_t id_ = 0;
    std::uint64_t pixelsVersion_ = 0;
    std::uint64_t contentVersion_ = 0;
    mutable Image grey_;
    mutable std::uint64_t greyVersion_ = ~std::uint64_t{0};
    mutable std::unordered_map<std::uint64_t, PixelRect> opaqueAreas_;
    mutable std::uint64_t opaqueVersion_ = ~std::uint64_t{0};
};

}  // namespace engine::render
