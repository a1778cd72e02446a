#include "engine/render/software_renderer.h"

#include "engine/render/rasterizer.h"

namespace engine::render {

SoftwareRenderer::SoftwareRenderer(int width, int height) : screen_(width, height) {}

void SoftwareRenderer::Resize(int width, int height) {
    screen_ = Image(width, height);
}

Image SoftwareRenderer::ReadPixels(const Texture* target) {
    return target ? target->pixels() : screen_;
}

void SoftwareRenderer::Submit(Texture* target, const Texture* texture, bool grey,
                              std::span<const Vertex> vertices, std::span<const int> indices,
                              BlendMode blend, PixelRect clip) {
    Image& into = target ? target->pixelsForDrawing() : screen_;
    const Image* source = nullptr;
    if (texture) {
        source = grey ? &texture->greyPixels() : &texture->pixels();
    }
    RasterizeTriangles(into, clip, source, vertices, indices, blend);
}

void SoftwareRenderer::ClearScreen(ColorF color) {
    screen_.Fill({ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b),
                  ChannelToByte(color.a)});
}

}  // namespace engine::render
