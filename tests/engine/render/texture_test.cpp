/*
 * Checks how a texture holds its pixels: decoded late from PNG bytes, given directly as an image,
 * or absent in a fresh target. Pixels that come from a PNG can be dropped and decoded again, but
 * once changed they have to stay in memory. A version number moves when the contents change, and
 * what is worked out from the pixels, the grey copy and the opaque area, has to follow.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/render_test_support.h"

namespace engine::render {
namespace {

using testing::kBlue;
using testing::kRed;
using testing::LogCatcher;
using testing::PngBytesOf;

TEST(TextureTest, LoadsPngBytesWithTheirSizeAndPixels) {
    Image image(3, 2, kRed);
    image.SetPixel(2, 1, {1, 2, 3, 4});
    const auto texture = Texture::FromPng(PngBytesOf(image), "picture");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->name(), "picture");
    EXPECT_FALSE(texture->isTarget());
    EXPECT_EQ(texture->pixels().Pixel(0, 0), kRed);
    EXPECT_EQ(texture->pixels().Pixel(2, 1), (Rgba8{1, 2, 3, 4}));
}

TEST(TextureTest, UnreadablePngsAreLoggedAndGiveNoTexture) {
    LogCatcher log;
    const std::vector<std::uint8_t> garbage{0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_EQ(Texture::FromPng(garbage, "broken"), nullptr);
    EXPECT_EQ(Texture::FromPng({}, "empty"), nullptr);
    EXPECT_EQ(Texture::LoadPngFile("/nonexistent/card.png"), nullptr);
    // A header asking for a picture too large to make is refused before anything is decoded.
    std::vector<std::uint8_t> huge = PngBytesOf(Image(1, 1));
    // A PNG header keeps the width as a big-endian number in bytes 16 to 19. Setting the top byte
    // to 0x7F turns the width of 1 into 0x7F000001, which is 2130706433.
    huge[16] = 0x7F;
    EXPECT_EQ(Texture::FromPng(huge, "huge"), nullptr);
    // One error for each refusal above: bad bytes, no bytes, no file, too large.
    EXPECT_EQ(log.Count(LogType::Error), 4);
}

TEST(TextureTest, PngPixelsAreDecodedWhenAskedForAndAgainAfterADrop) {
    Image image(3, 2, kRed);
    image.SetPixel(1, 1, kBlue);
    const auto texture = Texture::FromPng(PngBytesOf(image), "picture");
    ASSERT_TRUE(texture);
    // FromPng has to leave the pixels undecoded; pixels() and greyPixels() bring them in on
    // demand.
    EXPECT_FALSE(texture->pixelsInMemory());
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->pixels().Pixel(1, 1), kBlue);
    // Grey is weighted, not averaged: full red gives 0.299 x 255 = 76, where an average would give
    // 85.
    EXPECT_EQ(texture->greyPixels().Pixel(0, 0), (Rgba8{76, 76, 76, 255}));
    EXPECT_TRUE(texture->pixelsInMemory());

    // A drop changes where the pixels are kept, not what they show, so the version must stay.
    const auto version = texture->pixelsVersion();
    texture->DropDecodedPixels();
    EXPECT_FALSE(texture->pixelsInMemory());
    EXPECT_EQ(texture->pixelsVersion(), version);
    EXPECT_EQ(texture->greyPixels().Pixel(1, 1), (Rgba8{29, 29, 29, 255}));
    EXPECT_EQ(texture->pixels().Pixel(2, 0), kRed);

    // Changed pixels are not the PNG's any more: they stay.
    texture->UpdateRegion(0, 0, Image(1, 1, kBlue));
    texture->DropDecodedPixels();
    EXPECT_TRUE(texture->pixelsInMemory());
    EXPECT_EQ(texture->pixels().Pixel(0, 0), kBlue);
}

TEST(TextureTest, PngThatBreaksWhileDecodingGivesATransparentPictureOfItsSize) {
    std::vector<std::uint8_t> bytes = PngBytesOf(Image(4, 3, kRed));
    // 40 bytes hold the signature (8) and the header chunk (25), but only 7 bytes of what follows.
    // The size can be read, so a texture is made; the pixels cannot.
    bytes.resize(40);
    LogCatcher log;
    const auto texture = Texture::FromPng(bytes, "cut");
    ASSERT_TRUE(texture);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(texture->pixels().width(), 4);
    EXPECT_EQ(texture->pixels().height(), 3);
    EXPECT_EQ(texture->pixels().Pixel(2, 1), (Rgba8{0, 0, 0, 0}));
    // The failure is logged when the pixels are first used, and the later pixels() calls must not
    // log it again.
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST(TextureTest, RegionUpdatesAreCutAtTheEdgesAndChangeTheVersion) {
    auto texture = Texture::FromPixels(Image(4, 4, kBlue));
    const auto before = texture->pixelsVersion();
    // The image covers x 2 to 6 and y -1 to 1. Only x 2 to 3 and y 0 to 1 lie inside the texture,
    // so (2, 2) stays blue.
    texture->UpdateRegion(2, -1, Image(5, 3, kRed));
    EXPECT_GT(texture->pixelsVersion(), before);
    EXPECT_EQ(texture->pixels().Pixel(2, 0), kRed);
    EXPECT_EQ(texture->pixels().Pixel(3, 1), kRed);
    EXPECT_EQ(texture->pixels().Pixel(1, 0), kBlue);
    EXPECT_EQ(texture->pixels().Pixel(2, 2), kBlue);
    const auto after = texture->pixelsVersion();
    // This region lies wholly outside, so no pixel changes and the version must not move.
    texture->UpdateRegion(10, 10, Image(2, 2, kRed));
    EXPECT_EQ(texture->pixelsVersion(), after);
}

TEST(TextureTest, GreyCopyFollowsChanges) {
    auto texture = Texture::FromPixels(Image(1, 1, kRed));
    EXPECT_EQ(texture->greyPixels().Pixel(0, 0), (Rgba8{76, 76, 76, 255}));
    texture->SetPixels(Image(1, 1, {0, 0, 255, 7}));
    EXPECT_EQ(texture->greyPixels().Pixel(0, 0), (Rgba8{29, 29, 29, 7}));
}

TEST(TextureTest, IdsAreNeverShared) {
    const auto a = Texture::FromPixels(Image(1, 1));
    const auto b = Texture::CreateTarget(1, 1);
    EXPECT_NE(a->id(), b->id());
    EXPECT_TRUE(b->isTarget());
    EXPECT_FALSE(b->pixelsInMemory());
    EXPECT_EQ(b->pixels().Pixel(0, 0), (Rgba8{0, 0, 0, 0}));
}

// Two pictures packed side by side, as in an atlas: a card with clear corners, and a glass pane.
TEST(TextureTest, OpaqueTexelsAroundAnAreaKeepInsideItsOpaquePart) {
    Image atlas(20, 10, kRed);
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 0}, {0, 9}, {9, 9}}) {
        atlas.SetPixel(x, y, {});
    }
    for (int y = 0; y < 10; ++y) {
        for (int x = 10; x < 20; ++x) {
            atlas.SetPixel(x, y, {0, 0, 255, 200});
        }
    }
    const auto made = Texture::FromPixels(atlas, "atlas");
    // Leaving out columns 0 and 9 avoids the four clear corners. Leaving out rows 0 and 9 would
    // also keep 80 texels, but the full-height choice is expected.
    EXPECT_EQ(made->OpaqueTexelsAround({0, 0, 10, 10}), (PixelRect{1, 0, 8, 10}));
    // At alpha 200 no texel of the pane is fully opaque, so the answer is empty.
    EXPECT_EQ(made->OpaqueTexelsAround({10, 0, 10, 10}), PixelRect{});
    // The area is first cut to x and y 0 to 4, where (0, 0) is the one clear corner.
    EXPECT_EQ(made->OpaqueTexelsAround({-5, -5, 10, 10}), (PixelRect{1, 0, 4, 5}));

    // Not decoded yet: nothing is decoded for it. Once decoded, the answer outlives a drop.
    const auto png = Texture::FromPng(PngBytesOf(atlas), "packed");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->OpaqueTexelsAround({0, 0, 10, 10}), PixelRect{});
    EXPECT_FALSE(png->pixelsInMemory());
    png->pixels();
    EXPECT_EQ(png->OpaqueTexelsAround({0, 0, 10, 10}), (PixelRect{1, 0, 8, 10}));
    png->DropDecodedPixels();
    EXPECT_EQ(png->OpaqueTexelsAround({0, 0, 10, 10}), (PixelRect{1, 0, 8, 10}));
    EXPECT_FALSE(png->pixelsInMemory());

    // New pixels give a new answer.
    made->SetPixels(Image(20, 10, {0, 0, 0, 128}));
    EXPECT_EQ(made->OpaqueTexelsAround({0, 0, 10, 10}), PixelRect{});
}

}  // namespace
}  // namespace engine::render
