#pragma once

#include <span>

#include "engine/render/image.h"
#include "engine/render/resample_cache.h"
#include "engine/render/types.h"

namespace engine::render {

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
void RasterizeTriangles(Image& target, PixelRect clip, const Image* texture,
                        std::span<const Vertex> vertices, std::span<const int> indices,
                        BlendMode blend, const ResampleSource* cached = nullptr);

// A colour channel 0..1 as the byte both back ends send.
std::uint8_t ChannelToByte(float channel);

}  // namespace engine::render
