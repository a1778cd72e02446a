#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/engine/render/render_test_support.h"

namespace engine::render {
namespace {

using testing::kBlue;
using testing::kRed;
using testing::LogCatcher;

std::vector<std::uint8_t> PngBytesOf(const Image& image) {
    const auto path = std::filesystem::temp_directory_path() / "texture_test.png";
    EXPECT_TRUE(image.SavePng(path));
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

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
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

TEST(TextureTest, RegionUpdatesAreCutAtTheEdgesAndChangeTheVersion) {
    auto texture = Texture::FromPixels(Image(4, 4, kBlue));
    const auto before = texture->pixelsVersion();
    texture->UpdateRegion(2, -1, Image(5, 3, kRed));
    EXPECT_GT(texture->pixelsVersion(), before);
    EXPECT_EQ(texture->pixels().Pixel(2, 0), kRed);
    EXPECT_EQ(texture->pixels().Pixel(3, 1), kRed);
    EXPECT_EQ(texture->pixels().Pixel(1, 0), kBlue);
    EXPECT_EQ(texture->pixels().Pixel(2, 2), kBlue);
    const auto after = texture->pixelsVersion();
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
    EXPECT_EQ(b->pixels().Pixel(0, 0), (Rgba8{0, 0, 0, 0}));
}

}  // namespace
}  // namespace engine::render
