#pragma once

#include <span>

#include "engine/render/image.h"
#include "engine/render/resample_cache.h"
#include "engine/render/types.h"

namespace engine::render {

class Texture;

// A picture to sample. Its size is known up front and its texels are read only when a draw needs
// them (a draw repeated from the resample cache does not), so that a texture whose decoded pixels
// were dropped is decoded again only when it is sampled.
class TexelSource {
public:
    explicit TexelSource(const Image& image);
    // The texture's pixels, or their grey copy.
    TexelSource(const Texture& texture, bool grey);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // The texels, decoded or made first when they are not in memory.
    const Image& texels() const;
    // Whether texels() was called.
    bool read() const { return image_ != nullptr && texture_ != nullptr; }

private:
    int width_ = 0;
    int height_ = 0;
    mutable const Image* image_ = nullptr;
    const Texture* texture_ = nullptr;
    bool grey_ = false;
};

// The texture being drawn, as the resample cache knows it.
struct ResampleSource {
    ResampleCache* cache = nullptr;
    std::uint64_t texture = 0;
    std::uint64_t version = 0;
    bool grey = false;
};

// Fills triangles into an RGBA8 picture the way the GPU back end does: pixels are covered when
// their centre is inside a triangle, with the top-left rule for centres on an edge (so triangles
// sharing an edge never touch a pixel twice); uv and colour are interpolated linearly; textures
// are sampled bilinearly with clamped edges and texel centres at half-texel offsets; the texel is
// multiplied by the vertex colour (quantised to 8 bits a channel, as the GPU back end sends it)
// and blended with straight-alpha "over" or written as it is.
//
// `texture` null draws the vertex colour alone. Only pixels inside `clip` and the target change.
// Axis-aligned triangles read an unscaled texture directly; scaled ones keep their resampled
// texels in `cached` when it is given, so the same draw again is a copy.
void RasterizeTriangles(Image& target, PixelRect clip, const TexelSource* texture,
                        std::span<const Vertex> vertices, std::span<const int> indices,
                        BlendMode blend, const ResampleSource* cached = nullptr);

// A colour channel 0..1 as the byte both back ends send.
std::uint8_t ChannelToByte(float channel);

}  // namespace engine::render
