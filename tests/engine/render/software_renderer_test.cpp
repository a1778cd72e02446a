/*
 * Draws small shapes with SoftwareRenderer and checks single pixels or pixel counts against values
 * worked out by hand. Most tests share a fixture that has already begun a black 40 by 40 frame;
 * draws change that surface and the checks read it straight back. A test that draws several
 * pictures begins a new frame where earlier ink would spoil a count. Draws also depend on state
 * the renderer holds, the clip stack and the current target, so tests that change it check that it
 * is restored. Refused calls are seen through LogCatcher.
 */
#include "engine/render/software_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/engine/render/render_test_support.h"

namespace engine::render {
namespace {

using testing::CountPixels;
using testing::kBlack;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::LogCatcher;
using testing::PngBytesOf;

// Draw calls take float colours, while pixels read back are compared with the byte colours from
// the support header.
constexpr ColorF kOpaqueRed{1, 0, 0, 1};
constexpr ColorF kOpaqueBlack{0, 0, 0, 1};

std::shared_ptr<Texture> SolidTexture(int width, int height, Rgba8 color) {
    return Texture::FromPixels(Image(width, height, color));
}

// Left half red, right half blue.
std::shared_ptr<Texture> HalvesTexture() {
    // Only four texels wide, so enlarged draws show a blended band around the middle. Checks for a
    // pure colour have to stay clear of it.
    Image image(4, 1, kRed);
    image.SetPixel(2, 0, kBlue);
    image.SetPixel(3, 0, kBlue);
    return Texture::FromPixels(std::move(image));
}

// The frame is begun in the constructor, so a test can draw at once onto opaque black. Each test
// gets a new renderer, with an empty clip stack and the screen as its target.
class SoftwareRendererTest : public ::testing::Test {
protected:
    SoftwareRendererTest() : renderer_(40, 40) { renderer_.BeginFrame(kOpaqueBlack); }

    // Reads the stored pixel with its real alpha, unlike ReadPixels, which returns the screen as
    // opaque.
    Rgba8 At(int x, int y) const { return renderer_.screen().Pixel(x, y); }

    SoftwareRenderer renderer_;
};

// `covered` is the part left on the screen, so a rectangle that starts at -5 and is 8 wide covers
// three columns from 0.
struct EdgeCase {
    RectF rect;
    PixelRect covered;
};

TEST_F(SoftwareRendererTest, SolidRectCoversThePixelsWhoseCentresItHolds) {
    // A pixel's centre lies at its index plus a half. From 10.4 to 13.4 the centres 10.5, 11.5 and
    // 12.5 are inside, so column 10 is first; from 10.6 to 13.6 it is column 11. From 12 to 12.2
    // there is no centre, and nothing is drawn.
    const EdgeCase cases[] = {
        {{10, 10, 20, 10}, {10, 10, 20, 10}},
        {{10.4f, 5.4f, 3, 2}, {10, 5, 3, 2}},
        {{10.6f, 5.6f, 3, 2}, {11, 6, 3, 2}},
        // A centre on the left or top edge is inside, one on the right or bottom edge is not.
        {{10.5f, 5.5f, 1, 1}, {10, 5, 1, 1}},
        {{-5, -5, 8, 8}, {0, 0, 3, 3}},
        {{38, 38, 10, 10}, {38, 38, 2, 2}},
        {{12, 12, 0.2f, 5}, {12, 12, 0, 0}},
    };
    for (const auto& c : cases) {
        renderer_.BeginFrame(kOpaqueBlack);
        renderer_.DrawSolidRect(c.rect, kOpaqueRed);
        const int expected = c.covered.width * c.covered.height;
        // The count and the loop below together prove the exact set: the right number of red
        // pixels, with those expected among them.
        EXPECT_EQ(CountPixels(renderer_.screen(), kRed), expected) << c.rect.x << "," << c.rect.y;
        for (int y = c.covered.y; y < c.covered.yMax(); ++y) {
            for (int x = c.covered.x; x < c.covered.xMax(); ++x) {
                ASSERT_EQ(At(x, y), kRed) << x << "," << y;
            }
        }
    }
}

// Half-clear white over black gives 128 when a pixel is drawn once. A pixel drawn twice would come
// out near 192, and a gap along the shared edge inside the shape would show as 0, which this check
// lets pass.
TEST_F(SoftwareRendererTest, TrianglesSharingAnEdgeBlendEveryPixelOnce) {
    auto expectOneLayer = [this](const char* what) {
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const int r = At(x, y).r;
                ASSERT_TRUE(r == 0 || r == 128) << what << " " << x << "," << y << ": " << r;
            }
        }
    };
    const ColorF half{1, 1, 1, 0.5f};
    renderer_.DrawSolidQuad({PointF{3.3f, 2.1f}, {35.7f, 9.2f}, {30.1f, 37.6f}, {1.2f, 30.4f}},
                            half);
    expectOneLayer("quad at an angle");
    renderer_.BeginFrame(kOpaqueBlack);
    renderer_.DrawSolidRect({20.5f, 0, 4.2f, 40}, half);
    renderer_.DrawSolidRect({24.7f, 0, 4, 40}, half);
    expectOneLayer("neighbours");
    // The first rectangle holds the centres 20.5 to 24.5, five columns, and the second 25.5 to
    // 28.5, four more. The total of nine also catches a gap where they meet at 24.7.
    EXPECT_EQ(CountPixels(renderer_.screen(), {128, 128, 128, 255}), 9 * 40);
}

TEST_F(SoftwareRendererTest, BlendsStraightAlphaOverAndMultipliesTheTint) {
    renderer_.DrawSolidRect({0, 0, 10, 10}, {0, 0, 1, 1});
    renderer_.DrawSolidRect({0, 0, 10, 10}, {1, 0, 0, 0.5f});
    // Red at half strength gives 127.5, rounded to 128, and the blue beneath keeps the remaining
    // 127.
    EXPECT_EQ(At(5, 5), (Rgba8{128, 0, 127, 255}));

    auto texture = SolidTexture(2, 2, {200, 100, 50, 255});
    renderer_.DrawQuad(texture.get(), {CornersOf({20, 0, 10, 10}), {0, 0, 1, 1}, {0.5f, 1, 1, 1}});
    EXPECT_EQ(At(25, 5), (Rgba8{100, 100, 50, 255}));

    // Texel alpha, tint alpha and the alpha parameter all multiply.
    auto translucent = SolidTexture(2, 2, {255, 255, 255, 128});
    renderer_.DrawQuad(translucent.get(),
                       {CornersOf({0, 20, 10, 10}), {0, 0, 1, 1}, {1, 1, 1, 1}, 0.5f});
    // 128 / 255 from the texel times 0.5 from the quad is about a quarter, so white over black
    // gives 64.
    EXPECT_EQ(At(5, 25), (Rgba8{64, 64, 64, 255}));
    renderer_.DrawQuad(texture.get(), {CornersOf({20, 20, 10, 10}), {0, 0, 1, 1}, {}, 0});
    EXPECT_EQ(At(25, 25), kBlack);
}

TEST_F(SoftwareRendererTest, RotatedQuadHasItsCornersWhereTheyWereGiven) {
    // A square turned by 45 degrees about (20, 20), corners 15 pixels from the centre.
    const float r = 15;
    Corners corners;
    for (int i = 0; i < 4; ++i) {
        // The first corner is at 45 - 135 = -90 degrees, which is the top of the screen, (20, 5),
        // because y grows downwards. The others follow clockwise: (35, 20), (20, 35) and (5, 20).
        const float angle = (45 + 90 * i) * 3.14159265f / 180 - 3.14159265f * 3 / 4;
        corners[i] = {20 + r * std::cos(angle), 20 + r * std::sin(angle)};
    }
    renderer_.DrawSolidQuad(corners, kOpaqueRed);
    // Inside is |dx| + |dy| < 15 from the centre, in pixel centres.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const float distance = std::abs(x + 0.5f - 20) + std::abs(y + 0.5f - 20);
            // Some pixel centres lie exactly on the edge, such as (20.5, 5.5) at a distance of 15.
            // Rounding of the corners can put them on either side, so they are left out.
            if (std::abs(distance - r) > 0.01f) {
                EXPECT_EQ(At(x, y) == kRed, distance < r) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(At(20, 6), kRed);    // near the top corner
    EXPECT_EQ(At(20, 4), kBlack);  // just beyond it
    EXPECT_EQ(At(33, 20), kRed);   // near the right corner
}

// Corners are given as top-left, top-right, bottom-right, bottom-left of the picture. Swapping
// left and right mirrors it, and the reversed winding must not make the quad vanish.
TEST_F(SoftwareRendererTest, SquashedQuadShowsAFlippingCard) {
    auto texture = HalvesTexture();
    // Turned about the vertical axis: 40 wide squashed to 8, keeping its centre at x = 20.
    renderer_.DrawQuad(texture.get(), {CornersOf({16, 0, 8, 10})});
    EXPECT_EQ(At(15, 5), kBlack);
    EXPECT_EQ(At(16, 5), kRed);
    EXPECT_EQ(At(23, 5), kBlue);
    EXPECT_EQ(At(24, 5), kBlack);
    // Past the half turn the picture comes back mirrored.
    const RectF back{16, 20, 8, 10};
    renderer_.DrawQuad(texture.get(), {{PointF{back.xMax(), back.y},
                                        {back.x, back.y},
                                        {back.x, back.yMax()},
                                        {back.xMax(), back.yMax()}}});
    EXPECT_EQ(At(16, 25), kBlue);
    EXPECT_EQ(At(23, 25), kRed);
}

TEST_F(SoftwareRendererTest, ClipStackIntersectsAndRestores) {
    renderer_.PushClip({5, 5, 20, 20});
    renderer_.PushClip({15.4f, 0, 100, 10.6f});
    renderer_.DrawSolidRect({0, 0, 40, 40}, kOpaqueRed);
    // The second clip meets the first in x from 15.4 to 25 and y from 5 to 10.6. By the
    // pixel-centre rule that is columns 15 to 24 and rows 5 to 10, ten by six.
    EXPECT_EQ(CountPixels(renderer_.screen(), kRed), 10 * 6);
    EXPECT_EQ(At(15, 5), kRed);
    EXPECT_EQ(At(24, 10), kRed);
    EXPECT_EQ(At(25, 10), kBlack);
    EXPECT_EQ(At(15, 11), kBlack);
    renderer_.PopClip();
    renderer_.DrawSolidRect({0, 0, 40, 40}, {0, 0, 1, 1});
    // After one pop the first clip holds again: 20 by 20 pixels, red ones included, turn blue.
    EXPECT_EQ(CountPixels(renderer_.screen(), kBlue), 20 * 20);
    renderer_.PopClip();
    EXPECT_EQ(renderer_.clipDepth(), 0u);

    // Clips that do not meet leave nothing to draw into.
    renderer_.PushClip({0, 0, 5, 5});
    renderer_.PushClip({30, 30, 5, 5});
    renderer_.DrawSolidRect({0, 0, 40, 40}, {0, 1, 0, 1});
    // An empty intersection must stay a clip that lets nothing through. Treating it as no clip at
    // all would fill the screen with green.
    EXPECT_EQ(CountPixels(renderer_.screen(), kGreen), 0);
}

TEST_F(SoftwareRendererTest, UnbalancedPopIsLoggedAndIgnored) {
    LogCatcher log;
    renderer_.PopClip();
    EXPECT_EQ(log.Count(LogType::Error), 1);
    renderer_.DrawSolidRect({0, 0, 40, 40}, kOpaqueRed);
    // The extra pop must leave the clip at the whole screen, so the next draw still reaches all
    // 1600 pixels.
    EXPECT_EQ(CountPixels(renderer_.screen(), kRed), 40 * 40);
}

// 9 x 9 texels: a red frame three texels wide around a blue centre.
std::shared_ptr<Texture> FrameTexture() {
    Image image(9, 9, kRed);
    for (int y = 3; y < 6; ++y) {
        for (int x = 3; x < 6; ++x) {
            image.SetPixel(x, y, kBlue);
        }
    }
    return Texture::FromPixels(std::move(image));
}

// The picture is cut into nine cells. Corners keep their size and edges stretch along one axis
// only, so with borders of 3 the red frame stays three pixels wide while the centre takes up the
// rest.
TEST_F(SoftwareRendererTest, NineSliceKeepsItsBordersAtSize) {
    auto texture = FrameTexture();
    const Borders borders{3, 3, 3, 3};
    renderer_.DrawSliced(texture.get(), {CornersOf({0, 0, 40, 20})}, {40, 20}, borders);
    for (int x : {0, 2, 37, 39}) {
        EXPECT_EQ(At(x, 10), kRed) << x;
    }
    for (int y : {0, 2, 17, 19}) {
        EXPECT_EQ(At(20, y), kRed) << y;
    }
    // The centre stretches; next to the cuts bilinear sampling mixes both sides.
    for (int x : {9, 20, 30}) {
        // The centre's three texels spread over 34 pixels, columns 3 to 36. Column 9 samples texel
        // position 3 + 6.5 / 34 * 3 = 3.57, just past the middle of the first blue texel at 3.5,
        // so no red is mixed in.
        EXPECT_EQ(At(x, 10), kBlue) << x;
    }
    // Two screen pixels a texel: borders six pixels wide.
    renderer_.DrawSliced(texture.get(), {CornersOf({0, 20, 40, 20})}, {40, 20}, borders, 2);
    EXPECT_EQ(At(4, 30), kRed);
    // Columns 6 to 33 now show the centre. Column 11 samples position 3 + 5.5 / 28 * 3 = 3.59,
    // again pure blue.
    EXPECT_EQ(At(11, 30), kBlue);
    // Smaller than its borders: they shrink in proportion and nothing else is drawn.
    renderer_.BeginFrame(kOpaqueBlack);
    renderer_.DrawSliced(texture.get(), {CornersOf({10, 10, 4, 4})}, {4, 4}, borders);
    // Two borders of 3 do not fit into 4 pixels, so they shrink to 2 each. Exactly 16 pixels may
    // be inked; borders kept at full size would spill out of the rectangle.
    EXPECT_EQ(CountPixels(renderer_.screen(), kBlack), 40 * 40 - 16);
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(13, 13), kRed);
    // Without the centre.
    renderer_.BeginFrame(kOpaqueBlack);
    renderer_.DrawSliced(texture.get(), {CornersOf({0, 0, 40, 40})}, {40, 40}, borders, 1, false);
    EXPECT_EQ(At(20, 20), kBlack);
    EXPECT_EQ(At(1, 20), kRed);
}

// A fill to draw over the whole screen and the quadrants it should reach. The fills used with it
// cut along quadrant edges, so one pixel speaks for its quadrant.
struct FillCase {
    const char* name;
    Fill fill;
    // Expected colour of the centre pixel of each quadrant: top-left, top-right, bottom-right,
    // bottom-left.
    std::array<bool, 4> filled;
};

TEST_F(SoftwareRendererTest, FilledImagesShowTheirAmount) {
    // Radial fills run clockwise from the origin unless told otherwise, so a quarter from the top
    // shows the top-right quadrant. Anticlockwise from the left goes down first, and a half shows
    // the bottom two. Amounts above 1 count as full, and 0 draws nothing.
    const FillCase cases[] = {
        {"left half", {FillMethod::Horizontal, FillOrigin::Left, 0.5f}, {1, 0, 0, 1}},
        {"right half", {FillMethod::Horizontal, FillOrigin::Right, 0.5f}, {0, 1, 1, 0}},
        {"bottom half", {FillMethod::Vertical, FillOrigin::Bottom, 0.5f}, {0, 0, 1, 1}},
        {"top half", {FillMethod::Vertical, FillOrigin::Top, 0.5f}, {1, 1, 0, 0}},
        {"none", {FillMethod::Horizontal, FillOrigin::Left, 0}, {0, 0, 0, 0}},
        {"over full", {FillMethod::Vertical, FillOrigin::Top, 1.5f}, {1, 1, 1, 1}},
        {"radial quarter", {FillMethod::Radial360, FillOrigin::Top, 0.25f}, {0, 1, 0, 0}},
        {"radial three quarters", {FillMethod::Radial360, FillOrigin::Top, 0.75f}, {0, 1, 1, 1}},
        {"radial from left anticlockwise",
         {FillMethod::Radial360, FillOrigin::Left, 0.5f, false},
         {0, 0, 1, 1}},
        {"radial from bottom", {FillMethod::Radial360, FillOrigin::Bottom, 0.25f}, {0, 0, 0, 1}},
        {"radial full", {FillMethod::Radial360, FillOrigin::Right, 1}, {1, 1, 1, 1}},
    };
    auto texture = SolidTexture(4, 4, kRed);
    for (const auto& c : cases) {
        renderer_.BeginFrame(kOpaqueBlack);
        renderer_.DrawFilled(texture.get(), {CornersOf({0, 0, 40, 40})}, c.fill);
        // The sample points go round in the same order as `filled`, starting at the top left.
        const std::array<Rgba8, 4> seen{At(10, 10), At(30, 10), At(30, 30), At(10, 30)};
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(seen[q], c.filled[q] ? kRed : kBlack) << c.name << " quadrant " << q;
        }
    }
    // Horizontal amounts cut at the matching column.
    renderer_.BeginFrame(kOpaqueBlack);
    renderer_.DrawFilled(texture.get(), {CornersOf({0, 0, 40, 40})},
                         {FillMethod::Horizontal, FillOrigin::Left, 0.3f});
    // 0.3 of 40 pixels is 12 full columns. The picture is cut there, not squeezed into them.
    EXPECT_EQ(CountPixels(renderer_.screen(), kRed), 12 * 40);
    // A radial quarter from the top stops exactly at the right edge's middle.
    renderer_.BeginFrame(kOpaqueBlack);
    renderer_.DrawFilled(texture.get(), {CornersOf({0, 0, 40, 40})},
                         {FillMethod::Radial360, FillOrigin::Top, 0.25f});
    // One whole quadrant: 20 by 20 pixels, with no stray ones along the two edges that meet at the
    // centre.
    EXPECT_EQ(CountPixels(renderer_.screen(), kRed), 20 * 20);
}

TEST_F(SoftwareRendererTest, GreyMaterialDrawsLuminance) {
    auto texture = SolidTexture(2, 2, kRed);
    renderer_.DrawQuad(texture.get(), {CornersOf({0, 0, 10, 10})}, Material::Grey);
    // Luminance weighs the channels 0.299, 0.587 and 0.114. Full red gives 76, full green 150 and
    // full blue 29.
    EXPECT_EQ(At(5, 5), (Rgba8{76, 76, 76, 255}));
    renderer_.DrawSolidQuad(CornersOf({10, 0, 10, 10}), {0, 1, 0, 1}, Material::Grey);
    EXPECT_EQ(At(15, 5), (Rgba8{150, 150, 150, 255}));
    // Tint and texel both turn grey; their luminances multiply.
    auto white = SolidTexture(2, 2, {255, 255, 255, 255});
    renderer_.DrawQuad(white.get(), {CornersOf({20, 0, 10, 10}), {0, 0, 1, 1}, {0, 0, 1, 1}},
                       Material::Grey);
    EXPECT_EQ(At(25, 5), (Rgba8{29, 29, 29, 255}));
    // The texture itself keeps its colours for normal draws.
    renderer_.DrawQuad(texture.get(), {CornersOf({30, 0, 10, 10})});
    // The grey draw above used this same texture, so a grey version that replaced the original
    // would show here.
    EXPECT_EQ(At(35, 5), kRed);
}

TEST_F(SoftwareRendererTest, UvRectangleSelectsPartOfTheTexture) {
    auto texture = HalvesTexture();
    // The uv rectangle is given as x, y, width and height, so this one covers texels 2 and 3, the
    // blue half.
    renderer_.DrawQuad(texture.get(), {CornersOf({0, 0, 40, 10}), {0.5f, 0, 0.5f, 1}});
    // Bilinear sampling blends across the rectangle's edge only in the first few pixels.
    EXPECT_EQ(At(10, 5), kBlue);
    // Forty pixels cover two texels. Column 10 samples position 2 + 10.5 / 20 = 2.525, just past
    // the middle of texel 2, and is pure blue. Column 0 samples 2.025 and still mixes in the red
    // texel to its left.
    EXPECT_EQ(At(39, 5), kBlue);
    EXPECT_NE(At(0, 5), kBlue);
}

TEST_F(SoftwareRendererTest, RenderTargetsTakeBlitsAndDraws) {
    auto page = Texture::CreateTarget(8, 8, "page");
    auto source = SolidTexture(3, 3, {10, 20, 30, 255});
    // A clip this small would hold back nearly the whole blit if it applied to the page. The blit
    // must ignore it and still leave it on the stack.
    renderer_.PushClip({0, 0, 1, 1});
    renderer_.Blit(page, source.get(), {2, 2, 4, 4}, {1, 1, 1, 0.5f});
    EXPECT_EQ(renderer_.clipDepth(), 1u);
    renderer_.PopClip();
    const Image pixels = renderer_.ReadPixels(page.get());
    EXPECT_EQ(pixels.Pixel(2, 2), (Rgba8{10, 20, 30, 128}));  // replaced, not blended
    EXPECT_EQ(pixels.Pixel(5, 5), (Rgba8{10, 20, 30, 128}));
    // The destination covers pixels 2 to 5 both ways, so (1, 1) and (6, 6) lie just outside and
    // must stay clear.
    EXPECT_EQ(pixels.Pixel(1, 1), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(pixels.Pixel(6, 6), (Rgba8{0, 0, 0, 0}));
    // The whole source lands in the rectangle.
    renderer_.Blit(page, HalvesTexture().get(), {0, 7, 8, 1});
    EXPECT_EQ(renderer_.ReadPixels(page.get()).Pixel(0, 7), kRed);
    EXPECT_EQ(renderer_.ReadPixels(page.get()).Pixel(7, 7), kBlue);

    // A blit without a source clears to the colour.
    renderer_.Blit(page, nullptr, {2, 2, 2, 2}, {0, 0, 0, 0});
    EXPECT_EQ(renderer_.ReadPixels(page.get()).Pixel(3, 3), (Rgba8{0, 0, 0, 0}));
    // The clear covers only pixels 2 and 3, so (4, 4) keeps what the first blit wrote.
    EXPECT_EQ(renderer_.ReadPixels(page.get()).Pixel(4, 4), (Rgba8{10, 20, 30, 128}));

    // Draws go into the target until the screen is chosen again, and the page draws like any
    // texture.
    renderer_.SetTarget(page);
    renderer_.DrawSolidRect({0, 0, 1, 1}, kOpaqueRed);
    renderer_.SetTarget(nullptr);
    EXPECT_EQ(renderer_.ReadPixels(page.get()).Pixel(0, 0), kRed);
    EXPECT_EQ(At(0, 0), kBlack);
    renderer_.DrawQuad(page.get(), {CornersOf({0, 0, 8, 8})});
    EXPECT_EQ(At(0, 0), kRed);
    // The page still holds (10, 20, 30) at alpha 128 here, which over black comes to half of each
    // channel.
    EXPECT_EQ(At(5, 5), (Rgba8{5, 10, 15, 255}));
}

// Three calls are refused, each with one logged error: choosing a plain texture as target,
// blitting into it, and drawing a page into itself. A refused SetTarget leaves the screen as the
// target, and the refused blit leaves the texture's pixels alone.
TEST_F(SoftwareRendererTest, RefusesTargetsThatCannotTakeDraws) {
    LogCatcher log;
    auto plain = SolidTexture(4, 4, kBlue);
    renderer_.SetTarget(plain);
    EXPECT_EQ(renderer_.target(), nullptr);
    renderer_.Blit(plain, nullptr, {0, 0, 4, 4}, kOpaqueRed);
    EXPECT_EQ(plain->pixels().Pixel(0, 0), kBlue);
    auto page = Texture::CreateTarget(4, 4);
    renderer_.SetTarget(page);
    renderer_.DrawQuad(page.get(), {CornersOf({0, 0, 4, 4})});
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

// Null textures, a null font, textures without texels and a zero size must be passed over quietly,
// because one black screen is checked at the end for the whole list.
TEST_F(SoftwareRendererTest, MissingTexturesAndEmptySizesDrawNothing) {
    renderer_.DrawQuad(nullptr, {CornersOf({0, 0, 40, 40})});
    renderer_.DrawSliced(nullptr, {CornersOf({0, 0, 40, 40})}, {40, 40}, {1, 1, 1, 1});
    renderer_.DrawFilled(nullptr, {CornersOf({0, 0, 40, 40})}, {});
    renderer_.DrawGlyphRun(nullptr, {}, {});
    auto empty = Texture::FromPixels(Image(0, 0));
    renderer_.DrawQuad(empty.get(), {CornersOf({0, 0, 40, 40})});
    renderer_.DrawSliced(empty.get(), {CornersOf({0, 0, 40, 40})}, {40, 40}, {1, 1, 1, 1});
    renderer_.DrawSliced(SolidTexture(2, 2, kRed).get(), {CornersOf({0, 0, 40, 40})}, {0, 0},
                         {1, 1, 1, 1});
    // Corners that are not finite numbers make the whole quad vanish, rather than the part that
    // could still be drawn.
    renderer_.DrawSolidQuad({PointF{NAN, 0}, {40, 0}, {40, 40}, {0, INFINITY}}, kOpaqueRed);
    EXPECT_EQ(CountPixels(renderer_.screen(), kBlack), 40 * 40);
}

// The texture has one colour, so any texel that is read gives red. The check is then only about
// coverage and about reading inside the texture when positions reach into the billions.
TEST_F(SoftwareRendererTest, ExtremeGeometryIsDrawnWithoutOverflow) {
    auto texture = SolidTexture(2, 2, kRed);
    renderer_.DrawQuad(texture.get(),
                       {CornersOf({-1e9f, -1e9f, 2e9f, 2e9f}), {-1e6f, -1e6f, 2e6f, 2e6f}});
    EXPECT_EQ(CountPixels(renderer_.screen(), kRed), 40 * 40);
    // A sliver whose uv runs wild across it.
    renderer_.BeginFrame(kOpaqueBlack);
    Mesh sliver;
    sliver.vertices = {
        {{0, 0}, {0, 0}, {}}, {{40, 0.01f}, {1e9f, 0}, {}}, {{0, 40}, {0, -1e9f}, {}}};
    sliver.indices = {0, 1, 2};
    renderer_.DrawMesh(texture.get(), sliver);
    // The texture coordinates change by a billion across 40 pixels. The pixel must still be drawn
    // with a real texel.
    EXPECT_EQ(At(1, 1), kRed);
}

// Goes through clipping, drawing, blitting, turning and saving with no pixels to work on. Reading
// gives an empty image, saving reports failure, and the whole sequence logs exactly one error.
TEST(SoftwareRendererSizeTest, ZeroSizedScreensAndTargetsAreHarmless) {
    LogCatcher log;
    SoftwareRenderer renderer(0, 0);
    renderer.BeginFrame(kOpaqueRed);
    renderer.PushClip({0, 0, 10, 10});
    renderer.DrawSolidRect({0, 0, 10, 10}, kOpaqueRed);
    renderer.DrawFilled(SolidTexture(1, 1, kRed).get(), {CornersOf({0, 0, 10, 10})},
                        {FillMethod::Radial360, FillOrigin::Top, 0.3f});
    renderer.PopClip();
    auto page = Texture::CreateTarget(0, 0);
    renderer.Blit(page, SolidTexture(1, 1, kRed).get(), {0, 0, 5, 5});
    renderer.RequestOrientation(Orientation::Landscape);
    EXPECT_TRUE(renderer.ReadPixels().empty());
    EXPECT_FALSE(renderer.SavePng(std::filesystem::temp_directory_path() / "empty.png"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

// A 540 by 960 screen is already portrait, so the first request changes nothing. Landscape swaps
// the sides to 960 by 540, and portrait swaps them back.
TEST(SoftwareRendererSizeTest, OrientationSwapsTheSidesWhenTheShapeDiffers) {
    SoftwareRenderer renderer(540, 960);
    renderer.RequestOrientation(Orientation::Portrait);
    EXPECT_EQ(renderer.width(), 540);
    renderer.RequestOrientation(Orientation::Landscape);
    EXPECT_EQ(renderer.width(), 960);
    EXPECT_EQ(renderer.height(), 540);
    renderer.RequestOrientation(Orientation::Portrait);
    EXPECT_EQ(renderer.height(), 960);
}

TEST_F(SoftwareRendererTest, ScreenReadsBackOpaqueLikeAWindow) {
    Mesh mesh;
    AppendQuad(mesh, {CornersOf({0, 0, 10, 10}), {}, {1, 0, 0, 0.5f}});
    renderer_.DrawMesh(nullptr, mesh, Material::Normal, BlendMode::Replace);
    // Replace writes the colour and its alpha as they are, without mixing or scaling red by the
    // alpha. ReadPixels then changes only the alpha, so the colour reads back as full red rather
    // than a darker one.
    EXPECT_EQ(At(5, 5), (Rgba8{255, 0, 0, 128}));
    EXPECT_EQ(renderer_.ReadPixels().Pixel(5, 5), kRed);
}

TEST_F(SoftwareRendererTest, SavedPngReadsBackPixelForPixel) {
    auto texture = HalvesTexture();
    // A tilted, partly clear quad fills the screen with mixed colours, so a swapped channel or a
    // shifted row shows up.
    renderer_.DrawQuad(texture.get(),
                       {{PointF{5, 2}, {38, 9}, {30, 37}, {1, 30}}, {0, 0, 1, 1}, {1, 1, 1, 0.7f}});
    const auto path = std::filesystem::temp_directory_path() / "render_round_trip.png";
    ASSERT_TRUE(renderer_.SavePng(path));
    const auto loaded = Image::LoadPngFile(path);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->width(), 40);
    ASSERT_EQ(loaded->height(), 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(loaded->Pixel(x, y), At(x, y)) << x << "," << y;
        }
    }
}

// A texture drawn scaled, frame after frame, is copied from the resample cache: its decoded
// pixels are dropped once no draw has read them for a while, and decoded again, unchanged, when a
// draw needs them. A texture made from pixels cannot be decoded again and keeps them.
TEST_F(SoftwareRendererTest, PicturesNoDrawReadsLetTheirDecodedPixelsGo) {
    const auto png = Texture::FromPng(PngBytesOf(Image(4, 4, kRed)), "scaled");
    const auto made = SolidTexture(4, 4, kBlue);
    ASSERT_TRUE(png);
    // One whole frame, from BeginFrame to Present. The red picture goes where the caller says; the
    // blue one stays put, clear of both red rectangles used here, so the counts do not disturb
    // each other.
    const auto frame = [&](const RectF& where) {
        renderer_.BeginFrame(kOpaqueBlack);
        renderer_.DrawQuad(png.get(), {CornersOf(where), {0, 0, 1, 1}, {1, 1, 1, 1}});
        renderer_.DrawQuad(made.get(), {CornersOf({30, 30, 8, 8}), {0, 0, 1, 1}, {1, 1, 1, 1}});
        renderer_.Present();
    };
    const RectF large{2, 2, 24, 24};
    // Sampled twice, then copied from the cache.
    frame(large);
    frame(large);
    long long unread = 0;
    // The limit ends the loop even if the pixels are never dropped, and the next check then fails
    // instead of the test hanging.
    while (png->pixelsInMemory() && unread < 10 * SoftwareRenderer::kUnreadFrames) {
        frame(large);
        ++unread;
    }
    // The two frames before the loop read the decoded pixels, so counting starts at the first
    // frame served from the cache. Dropping them a frame early or late fails here.
    EXPECT_EQ(unread, SoftwareRenderer::kUnreadFrames);
    EXPECT_TRUE(made->pixelsInMemory());
    // The last frames were drawn from the kept copy alone, and the picture must still be complete.
    EXPECT_EQ(CountPixels(renderer_.screen(), kRed), 24 * 24);
    EXPECT_EQ(CountPixels(renderer_.screen(), kBlue), 8 * 8);

    // Drawn at another size, it is sampled again.
    frame({4, 4, 20, 20});
    // The kept copy fits only the old size, so this draw has to decode the PNG again and holds the
    // pixels once more.
    EXPECT_TRUE(png->pixelsInMemory());
    EXPECT_EQ(CountPixels(renderer_.screen(), kRed), 20 * 20);
}

}  // namespace
}  // namespace engine::render
