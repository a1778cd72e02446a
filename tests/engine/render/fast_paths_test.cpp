// Axis-aligned draws read an unscaled texture directly and keep scaled or tinted texels in the
// resample cache; both must draw what sampling every pixel draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/geometry.h"
#include "engine/render/rasterizer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"

namespace engine::render {
namespace {

// Colours that change from texel to texel, with see-through and opaque parts.
Image Pattern(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row 0 and columns 0 and 1 are clear, column 2 is half clear below row 0, and the
            // rest is opaque. So texel (2, 5) has alpha 128 and texel (5, 3) has alpha 255.
            const auto a = static_cast<std::uint8_t>(x < 2 || y == 0 ? 0 : x == 2 ? 128 : 255);
            image.SetPixel(
                x, y,
                {static_cast<std::uint8_t>(x * 37 % 256), static_cast<std::uint8_t>(y * 53 % 256),
                 static_cast<std::uint8_t>((x + y) * 11 % 256), a});
        }
    }
    return image;
}

// Opaque, with red following x and blue following y, so a texel drawn one pixel off changes the
// result. Sizes up to 64 fit in a byte: 63 * 4 is 252, and 64 * 4 would wrap to 0.
Image Backdrop(int size) {
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.SetPixel(
                x, y,
                {static_cast<std::uint8_t>(x * 4), 90, static_cast<std::uint8_t>(y * 4), 255});
        }
    }
    return image;
}

// Draws the texture `times` times onto one backdrop that is not cleared in between, so partly
// clear texels build up. Results can only be compared when they were drawn the same number of
// times. A null cache passes no resample source, which gives the sampled reference.
Image Draw(const Image& texture, const RectF& rect, ColorF tint, PixelRect clip,
           ResampleCache* cache, int times = 1) {
    Mesh mesh;
    AppendQuad(mesh, {CornersOf(rect), {0, 0, 1, 1}, tint, 1});
    Image target = Backdrop(48);
    const ResampleSource source{cache, 7, 1, false};
    const TexelSource texels(texture);
    for (int i = 0; i < times; ++i) {
        if (cache != nullptr) {
            // Makes the repeated draw count as a new frame. A draw is kept only once it has been
            // seen before, so with times = 1 the cache stays empty.
            cache->NextFrame();
        }
        RasterizeTriangles(target, clip, &texels, mesh.vertices, mesh.indices, BlendMode::Over,
                           cache != nullptr ? &source : nullptr);
    }
    return target;
}

// The greatest difference in one channel of one pixel, alpha included. Both images must have the
// same size, because the bounds of `a` also index `b`.
int LargestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Rgba8 p = a.Pixel(x, y);
            const Rgba8 q = b.Pixel(x, y);
            largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g),
                                std::abs(p.b - q.b), std::abs(p.a - q.a)});
        }
    }
    return largest;
}

TEST(FastPathsTest, CachedDrawsMatchSamplingEveryPixel) {
    const Image texture = Pattern(40, 32);
    const PixelRect whole{0, 0, 48, 48};
    struct Case {
        std::string what;
        RectF rect;
        ColorF tint;
        PixelRect clip;
    };
    // The texture is 40 by 32, so 44 by 40 enlarges it and 23 by 19 shrinks it. The unscaled cases
    // leave the direct copy in two ways: one by a fractional position, the other by its tint.
    const Case cases[] = {
        {"scaled up", {3, 4, 44, 40}, {1, 1, 1, 1}, whole},
        {"scaled down", {5.3f, 2.7f, 23, 19}, {1, 1, 1, 1}, whole},
        {"unscaled between pixels", {4.5f, 6.25f, 40, 32}, {1, 1, 1, 1}, whole},
        {"tinted and unscaled", {4, 6, 40, 32}, {1, 0.5f, 0.25f, 0.8f}, whole},
        {"clipped", {3, 4, 44, 40}, {1, 1, 1, 1}, {10, 9, 9, 7}},
        {"past the screen's edge", {-9, 30, 30, 24}, {0.9f, 1, 1, 1}, whole},
        {"small and fading", {10.3f, 12.6f, 11, 9}, {1, 1, 1, 0.7f}, whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drawn in two frames: the second draw comes from the cache.
        const Image sampled = Draw(texture, c.rect, c.tint, c.clip, nullptr, 2);
        ResampleCache cache;
        // The reference was drawn twice too, since the second pass blends over the first and would
        // otherwise differ at the half-clear column.
        const Image cached = Draw(texture, c.rect, c.tint, c.clip, &cache, 2);
        EXPECT_EQ(cache.size(), 1u);
        // Over a long span the cache's fixed-point steps and the sampled plane can part by two
        // levels.
        EXPECT_LE(LargestDifference(cached, sampled), 2);
        // Without this, a case that drew nothing on either path would pass with a difference of 0.
        EXPECT_NE(LargestDifference(sampled, Backdrop(48)), 0) << "the case draws something";
    }
}

// The rectangle has the texture's size and a whole-pixel origin, so screen pixel (25, 33) less the
// origin (20, 30) is texel (5, 3), and the last texel (9, 7) lands on (29, 37).
TEST(FastPathsTest, UnscaledDrawOnWholePixelsCopiesTheTexels) {
    const Image texture = Pattern(10, 8);
    ResampleCache cache;
    const Image drawn = Draw(texture, {20, 30, 10, 8}, {1, 1, 1, 1}, {0, 0, 48, 48}, &cache);
    EXPECT_EQ(cache.size(), 0u) << "a first draw is not kept";
    EXPECT_EQ(Draw(texture, {20, 30, 10, 8}, {1, 1, 1, 1}, {0, 0, 48, 48}, &cache, 2).Pixel(25, 33),
              texture.Pixel(5, 3))
        << "the kept copy is the same";
    EXPECT_EQ(drawn.Pixel(25, 33), texture.Pixel(5, 3));
    EXPECT_EQ(drawn.Pixel(29, 37), texture.Pixel(9, 7));
    // Clear texels leave the backdrop; the half-clear column blends.
    EXPECT_EQ(drawn.Pixel(20, 35), Backdrop(48).Pixel(20, 35));
    // Texel (2, 5) has alpha 128, so a plain copy here would mean that blending was skipped.
    EXPECT_NE(drawn.Pixel(22, 35), texture.Pixel(2, 5));
}

TEST(FastPathsTest, RendererCacheFollowsTexturePixelsAndForgetsUnusedDraws) {
    SoftwareRenderer renderer(40, 40);
    auto texture = Texture::FromPixels(Image(4, 4, {200, 0, 0, 255}), "red");
    const ImageQuad quad{CornersOf({5, 5, 20, 20}), {0, 0, 1, 1}, {1, 1, 1, 1}, 1};
    // Draws the quad in a new frame and reads pixel (15, 15), the middle of its 20 by 20
    // rectangle.
    auto frame = [&] {
        renderer.BeginFrame({0, 0, 0, 1});
        renderer.DrawQuad(texture.get(), quad);
        return renderer.screen().Pixel(15, 15);
    };
    EXPECT_EQ(frame(), (Rgba8{200, 0, 0, 255}));
    EXPECT_EQ(renderer.cachedBytes(), 0u) << "a draw seen once may be moving";
    EXPECT_EQ(frame(), (Rgba8{200, 0, 0, 255}));
    EXPECT_GT(renderer.cachedBytes(), 0u);
    // Same size, same place, new pixels: a cache that looked only at the texture and the rectangle
    // would still show red.
    texture->SetPixels(Image(4, 4, {0, 0, 200, 255}));
    EXPECT_EQ(frame(), (Rgba8{0, 0, 200, 255}));
    // Frames that draw nothing drop the kept texels.
    renderer.BeginFrame({0, 0, 0, 1});
    // The first call ends the frame that drew the quad; this one ends a frame without draws.
    renderer.BeginFrame({0, 0, 0, 1});
    EXPECT_EQ(renderer.cachedBytes(), 0u);
}

}  // namespace
}  // namespace engine::render
