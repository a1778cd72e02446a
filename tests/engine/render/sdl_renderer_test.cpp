/*
 * Draws the same scenes through SdlRenderer and SoftwareRenderer and compares the pixels read
 * back, so the software back end serves as the reference. Small differences in rounding are
 * allowed, while a wrong shape, clip or order gives large ones. A second test follows the memory
 * of textures: which decoded pixels are dropped after upload, and whether later draws still come
 * out right. Both tests skip themselves where no SDL renderer can be created.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/software_renderer.h"
#include "tests/engine/render/render_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::render {
namespace {

using testing::PngBytesOf;

// The GL driver keeps allocations until the process ends; they are not ours to report.
class DriverAllocationsIgnored {
public:
#if defined(__SANITIZE_ADDRESS__)
    // Allocations made on this thread from here until the matching enable are left out of the leak
    // report. Without the address sanitizer the class is empty.
    DriverAllocationsIgnored() {
        __lsan_disable();
    }
    ~DriverAllocationsIgnored() {
        __lsan_enable();
    }
#endif
};

// Red grows with x and green with y up to 240, and blue flips from texel to texel. Swapped axes,
// mirroring or a shift by one texel therefore change the picture.
std::shared_ptr<Texture> Gradient() {
    Image image(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            image.SetPixel(x, y,
                           {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16),
                            static_cast<std::uint8_t>((x ^ y) & 1 ? 255 : 0), 255});
        }
    }
    return Texture::FromPixels(std::move(image));
}

// One of everything, drawn the same way into whichever back end.
void DrawScene(Renderer& renderer, const std::shared_ptr<Texture>& texture,
               const std::shared_ptr<Texture>& page, Font* font) {
    renderer.BeginFrame({0.1f, 0.3f, 0.2f, 1});
    renderer.DrawSolidRect({10.3f, 10.6f, 50, 30}, {1, 0, 0, 0.6f});
    renderer.DrawQuad(texture.get(),
                      {{PointF{80, 20}, {150, 40}, {130, 110}, {60, 90}}, {0, 0, 1, 1}, {}, 0.8f});
    // The clip covers rows 120 to 159 and columns 0 to 99, so it cuts the top and bottom off the
    // fill, which spans rows 100 to 179.
    renderer.PushClip({0, 120, 100, 40});
    renderer.DrawFilled(texture.get(), {CornersOf({20, 100, 80, 80})},
                        {FillMethod::Radial360, FillOrigin::Top, 0.6f});
    renderer.PopClip();
    renderer.DrawSliced(texture.get(), {CornersOf({120, 120, 70, 30}), {0, 0, 1, 1}, {1, 1, 0, 1}},
                        {70, 30}, {4, 4, 4, 4});
    renderer.DrawQuad(texture.get(), {CornersOf({110, 160, 40, 40})}, Material::Grey);
    // The same texture blended and then copied, with no target change in between.
    renderer.DrawQuad(texture.get(), {CornersOf({0, 160, 30, 30}), {0, 0, 1, 1}, {}, 0.5f});
    // The copy overlaps the blended quad between (10, 170) and (30, 190), so a blend mode left
    // over from the draw before would show there.
    Mesh copy;
    AppendQuad(copy, {CornersOf({10, 170, 30, 30}), {0, 0, 1, 1}, {}, 0.5f});
    renderer.DrawMesh(texture.get(), copy, Material::Normal, BlendMode::Replace);
    // The page must be filled before the next line draws it as a texture. The 16 by 16 source
    // lands on 16 by 16 pixels, leaving a clear edge four pixels wide.
    renderer.Blit(page, texture.get(), {4, 4, 16, 16});
    renderer.DrawQuad(page.get(), {CornersOf({160, 170, 24, 24})});
    const PlacedGlyph run[] = {{U'S', {10, 190}}, {U'p', {24, 190}}, {U'7', {40, 190}}};
    renderer.DrawGlyphRun(font, run, {1, 1, 0.5f, 1});
}

// Assumes images of equal size, since only the bounds of `a` are used.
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

TEST(SdlRendererTest, DrawsWhatTheSoftwareBackEndDraws) {
    // Headless unless the caller chose a video driver (e.g. x11 under Xvfb).
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The last argument 0 keeps a value that is already set in the environment.
    SDL_setenv("LP_NUM_THREADS", "0", 0);
    // Declared before the renderer, so it is destroyed after it and also covers what is allocated
    // during shutdown.
    [[maybe_unused]] DriverAllocationsIgnored ignored;
    FontLibrary fonts;
    Font* font = fonts.Get("DejaVuSans", 20);
    auto sdl = SdlRenderer::Create({"test", 200, 200, false});
    if (!sdl) {
        GTEST_SKIP() << "no SDL video driver here";
    }
    ASSERT_EQ(sdl->width(), 200);
    ASSERT_EQ(sdl->height(), 200);
    SoftwareRenderer software(200, 200);
    const auto texture = Gradient();
    // One page for each back end, because DrawScene draws into the page and the results are
    // compared separately below.
    const auto sdlPage = Texture::CreateTarget(24, 24);
    const auto softwarePage = Texture::CreateTarget(24, 24);
    DrawScene(*sdl, texture, sdlPage, font);
    DrawScene(software, texture, softwarePage, font);

    const Image drawn = sdl->ReadPixels();
    ASSERT_EQ(drawn.width(), 200);
    // GPU and CPU round a little differently; shapes, clipping and order must agree.
    EXPECT_LE(LargestDifference(drawn, software.ReadPixels()), 8);
    EXPECT_LE(LargestDifference(sdl->ReadPixels(sdlPage.get()), softwarePage->pixels()), 8);
    sdl->Present();

    // Resizing the window changes the screen size.
    sdl->RequestOrientation(Orientation::Landscape);
    SDL_PumpEvents();
    // The window is square, so asking for landscape leaves its width alone.
    EXPECT_EQ(sdl->width(), 200);
    sdl->Resize(300, 150);
    SDL_PumpEvents();
    EXPECT_EQ(sdl->width(), 300);
    EXPECT_EQ(sdl->height(), 150);
}

TEST(SdlRendererTest, UploadedPicturesKeepNoDecodedPixelsAndTargetsNoneAtAll) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("LP_NUM_THREADS", "0", 0);
    [[maybe_unused]] DriverAllocationsIgnored ignored;
    auto sdl = SdlRenderer::Create({"test", 64, 64, false});
    if (!sdl) {
        GTEST_SKIP() << "no SDL video driver here";
    }
    Image picture(8, 8, {200, 40, 40, 255});
    // One texel of another colour, so the comparisons can notice a flipped picture.
    picture.SetPixel(0, 0, {10, 220, 30, 255});
    // Made from PNG bytes, so the texture can be decoded again after its pixels are dropped.
    const auto texture = Texture::FromPng(PngBytesOf(picture), "picture");
    const auto page = Texture::CreateTarget(8, 8);
    const auto draw = [&](Renderer& renderer) {
        renderer.BeginFrame({0, 0, 1, 1});
        renderer.DrawQuad(texture.get(), {CornersOf({0, 0, 32, 32})});
        renderer.DrawQuad(texture.get(), {CornersOf({32, 0, 32, 32})}, Material::Grey);
        renderer.DrawQuad(page.get(), {CornersOf({0, 32, 32, 32})});
    };
    draw(*sdl);
    EXPECT_FALSE(texture->pixelsInMemory());
    EXPECT_FALSE(page->pixelsInMemory());
    // The picture, its grey copy and the page.
    EXPECT_EQ(sdl->textureBytes(), std::size_t{3 * 8 * 8 * 4});
    const Image first = sdl->ReadPixels();
    // Drawn again from the copies alone, then by a back end that needs the pixels again.
    draw(*sdl);
    EXPECT_EQ(LargestDifference(sdl->ReadPixels(), first), 0);
    // Nothing was drawn into the page, so it must read back clear.
    EXPECT_EQ(LargestDifference(sdl->ReadPixels(page.get()), Image(8, 8)), 0);
    SoftwareRenderer software(64, 64);
    draw(software);
    // The software renderer reads texels on the CPU, so this draw makes the texture decode its
    // pixels again.
    EXPECT_LE(LargestDifference(software.ReadPixels(), first), 8);
    // The grey of (200, 40, 40) is 0.299 * 200 + 0.587 * 40 + 0.114 * 40 = 87.84, which rounds to
    // 88. The clear page, checked next, lets the blue background through.
    EXPECT_EQ(first.Pixel(48, 16), (Rgba8{88, 88, 88, 255}));
    EXPECT_EQ(first.Pixel(16, 48), (Rgba8{0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine::render
