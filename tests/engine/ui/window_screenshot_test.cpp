#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/sdl_renderer.h"
#include "engine/render/sdl_surface_renderer.h"
#include "tests/engine/ui/sample_screen.h"
#include "tests/engine/ui/ui_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::testing {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// The GL driver keeps allocations until the process ends; they are not ours to report.
class DriverAllocationsIgnored {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationsIgnored() {
        __lsan_disable();
    }
    ~DriverAllocationsIgnored() {
        __lsan_enable();
    }
#endif
};

class SampleScreenTest : public UiTest {
protected:
    SampleScreenTest() : UiTest(kWidth, kHeight) {}
};

TEST_F(SampleScreenTest, HeadlessRenderShowsTheDialog) {
    SampleScreen screen;
    host_.Step();
    ASSERT_TRUE(renderer_.SavePng("sample_screen_headless.png"));
    // The shade darkens the black clear colour to black; the panel's centre is light.
    EXPECT_TRUE(Near(PixelAt(kWidth / 2, kHeight / 2 + 150), {250, 244, 228, 255}, 8));
    EXPECT_TRUE(Near(PixelAt(5, 5), {0, 0, 0, 255}));
}

// Its CTest entry runs it on a virtual X server (scripts/with-xvfb); without a display it skips.
TEST_F(SampleScreenTest, WindowScreenshotMatchesTheHeadlessOne) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no X display (CTest runs this on a virtual one)";
    }
    [[maybe_unused]] DriverAllocationsIgnored ignored;
    auto window = render::SdlRenderer::Create({"UI test", kWidth, kHeight, false});
    ASSERT_NE(window, nullptr) << "a window on the display";
    if (window->width() != kWidth || window->height() != kHeight) {
        GTEST_SKIP() << "the window manager gave another size";
    }
    SampleScreen screen;
    host_.Step();
    const render::Image headless = renderer_.ReadPixels();

    window->BeginFrame({0, 0, 0, 1});
    ui_.DrawCanvases(*window);
    const render::Image shown = window->ReadPixels();
    window->Present();
    ASSERT_EQ(shown.width(), headless.width());
    ASSERT_EQ(shown.height(), headless.height());
    shown.SavePng("sample_screen_window.png");

    int different = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const render::Rgba8 a = headless.Pixel(x, y);
            const render::Rgba8 b = shown.Pixel(x, y);
            different +=
                std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24;
        }
    }
    // Edges may round differently; the picture is the same.
    EXPECT_LT(different, kWidth * kHeight / 100);
}

// The surface back end's window shows exactly the headless picture, and showing regions copies
// only those.
TEST_F(SampleScreenTest, WindowSurfaceShowsTheHeadlessPictureAndOnlyTheRegionsAsked) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no X display (CTest runs this on a virtual one)";
    }
    auto window = render::SdlSurfaceRenderer::Create({"UI test", kWidth, kHeight, false});
    ASSERT_NE(window, nullptr);
    if (window->width() != kWidth || window->height() != kHeight) {
        GTEST_SKIP() << "the window manager gave another size";
    }
    const auto shownPixel = [&](int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window->window());
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return render::Rgba8{r, g, b, 255};
    };
    SampleScreen screen;
    host_.Step();
    const render::Image headless = renderer_.ReadPixels();
    window->BeginFrame({0, 0, 0, 1});
    ui_.DrawCanvases(*window);
    window->Present();
    int different = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            different += !(shownPixel(x, y) == headless.Pixel(x, y));
        }
    }
    EXPECT_EQ(different, 0);

    // A white frame drawn whole, then shown in one region only.
    window->BeginFrame({1, 1, 1, 1});
    const render::PixelRect region{10, 20, 30, 40};
    window->PresentRegions({&region, 1});
    EXPECT_EQ(shownPixel(10, 20), (render::Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(shownPixel(39, 59), (render::Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(shownPixel(40, 20), headless.Pixel(40, 20));
    EXPECT_EQ(shownPixel(kWidth / 2, kHeight / 2), headless.Pixel(kWidth / 2, kHeight / 2));
}

}  // namespace
}  // namespace engine::testing
