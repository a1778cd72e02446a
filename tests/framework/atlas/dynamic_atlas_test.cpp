/*
 * Checks the atlas that copies small textures into shared 1024 x 1024 pages and reports where each
 * one went. SetTexture finds or makes the entry for a key and passes the page and its uv rectangle
 * to a rectangle callback; RemoveTexture gives one reference back, and the last one ends the
 * entry. The tests read pages through the renderer to compare real pixels with those rectangles.
 * The atlas is reached through singletons, so they are reset around each test that uses it, and a
 * renderer is supplied before the first request unless its absence is being tested.
 */
#include "framework/atlas/dynamic_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/sdl_renderer.h"
#include "engine/render/software_renderer.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/singleton.h"
#include "tests/framework/log_capture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Ostra {
namespace {

using engine::Rect;
using engine::render::Image;
using engine::render::Rgba8;
using engine::render::Texture;

// Has to equal the page size of the Size_1024 group, because PixelsOf uses it to turn uv values
// back into pixels.
constexpr int kPage = 1024;

// A texture whose every pixel tells its position and the texture's tag.
std::shared_ptr<Texture> Pattern(int width, int height, std::uint8_t tag = 1) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each coordinate is kept in one byte, so the pattern repeats every 256 pixels; the
            // tag in blue tells two textures apart at the same spot.
            image.SetPixel(x, y,
                           {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), tag, 255});
        }
    }
    return Texture::FromPixels(std::move(image), "pattern");
}

std::shared_ptr<Texture> Blank(int width, int height) {
    return Texture::FromPixels(Image(width, height, {255, 255, 255, 255}), "blank");
}

// What a rectangle callback received.
struct Delivery {
    int calls = 0;
    std::shared_ptr<Texture> texture;
    Rect rect;

    // The function keeps a pointer to this object, so the Delivery has to outlive the request. The
    // texture is kept as a shared owner and the rectangle as a copy.
    OnCallBackTexRect Callback() {
        return [this](const std::shared_ptr<Texture>& tex, Rect uv) {
            ++calls;
            texture = tex;
            rect = uv;
        };
    }
};

// The pixel rectangle a uv rectangle covers in a page.
IntegerRectangle PixelsOf(Rect uv) {
    // Cutting off the fraction loses nothing here: whole pixels divided by 1024, a power of two,
    // are exact in a float, so 2 / 1024 comes back as 2.
    return {static_cast<int>(uv.x * kPage), static_cast<int>(uv.y * kPage),
            static_cast<int>(uv.width * kPage), static_cast<int>(uv.height * kPage)};
}

class DynamicAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops pages and references left by an earlier test, so placement starts on an empty
        // first page.
        Vorn::Singletons::ResetAll();
        DynamicAtlasMgr::S().SetRenderer(&m_renderer);
    }
    // Runs while m_renderer still exists, so the atlas is gone before the renderer it was given.
    void TearDown() override { Vorn::Singletons::ResetAll(); }

    DynamicAtlas& atlas() {
        return DynamicAtlasMgr::S().GetDynamicAtlas(DynamicAtlasGroup::Size_1024);
    }
    Image PagePixels(int page = 0) {
        return m_renderer.ReadPixels(
            atlas().pages()[static_cast<std::size_t>(page)]->texture().get());
    }
    // Places a texture under `key` and answers where its pixels went.
    Rect Place(const std::shared_ptr<Texture>& texture, const std::string& key) {
        // This ends with the function, so the callback has to arrive inside SetTexture, which the
        // count of 1 confirms. The source texture may go afterwards as well, since its pixels are
        // already in the page.
        Delivery delivery;
        atlas().SetTexture(texture.get(), key, delivery.Callback());
        EXPECT_EQ(delivery.calls, 1);
        return delivery.rect;
    }

    // The 8 x 8 size does not limit the pages, which are textures of their own size.
    engine::render::SoftwareRenderer m_renderer{8, 8};
};

TEST_F(DynamicAtlasTest, FreshPageFillsColumnsFromTheOrigin) {
    std::vector<IntegerRectangle> cells;
    for (int i = 0; i < 10; ++i) {
        const std::string key = "card" + std::to_string(i);
        Place(Blank(100, 100), key);
        cells.push_back(atlas().FindEntry(key)->used_area);
    }
    for (int i = 0; i < 9; ++i) {
        // A cell is 100 + 2 * 2 = 104 pixels with its border, and a gap of 4 follows, so cells
        // start 108 apart. The ninth ends at 864 + 104 = 968; a tenth would end at 1076, past
        // 1024, and so starts the next column at x = 108.
        EXPECT_EQ(cells[static_cast<std::size_t>(i)], (IntegerRectangle{0, 108 * i, 104, 104}))
            << i;
    }
    EXPECT_EQ(cells[9], (IntegerRectangle{108, 0, 104, 104}));

    const SaveTextureData& first = *atlas().FindEntry("card0");
    EXPECT_EQ(first.texIndex, 0);
    // The uv values leave out the 2-pixel border, so drawing with them shows the texture alone.
    // uv_rect holds origin and size, while uv_vector holds the two corners, 2 and 102.
    EXPECT_FLOAT_EQ(first.uv_rect.x, 2.0f / kPage);
    EXPECT_FLOAT_EQ(first.uv_rect.y, 2.0f / kPage);
    EXPECT_FLOAT_EQ(first.uv_rect.width, 100.0f / kPage);
    EXPECT_FLOAT_EQ(first.uv_rect.height, 100.0f / kPage);
    EXPECT_EQ(first.uv_vector,
              (Vector4{2.0f / kPage, 2.0f / kPage, 102.0f / kPage, 102.0f / kPage}));
    // Clearing covers the border too: 0 to 104 instead of 2 to 102.
    EXPECT_EQ(first.clear_vector, (Vector4{0, 0, 104.0f / kPage, 104.0f / kPage}));
    EXPECT_EQ(atlas().pages().size(), 1u);
    EXPECT_EQ(atlas().pages()[0]->texture()->name(), "DynamicAtlasRT-1024*1024-0");
}

TEST_F(DynamicAtlasTest, PixelsAreCopiedIntoTheirRectangleWithATransparentBorder) {
    const auto first = Pattern(30, 20, 7);
    const auto second = Pattern(12, 40, 9);
    const IntegerRectangle a = PixelsOf(Place(first, "a"));
    const IntegerRectangle b = PixelsOf(Place(second, "b"));

    const Image page = PagePixels();
    for (const auto& [where, texture] : {std::pair{a, first}, std::pair{b, second}}) {
        ASSERT_EQ(where.width, texture->width());
        ASSERT_EQ(where.height, texture->height());
        // Starts 2 pixels outside and ends 2 pixels beyond, so the whole border is compared as
        // well; it has to be fully transparent or a neighbour's colour could bleed in.
        for (int y = -2; y < where.height + 2; ++y) {
            for (int x = -2; x < where.width + 2; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < where.width && y < where.height;
                const Rgba8 expected = inside ? texture->pixels().Pixel(x, y) : Rgba8{};
                ASSERT_EQ(page.Pixel(where.x + x, where.y + y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(DynamicAtlasTest, SharedKeyIsCopiedOnceAndClearedByTheLastRelease) {
    const auto texture = Pattern(40, 40, 3);
    Delivery first;
    Delivery second;
    atlas().SetTexture(texture.get(), "back", first.Callback());
    // Different pixels under the same key: the entry is shared, nothing is copied again.
    const auto other = Pattern(40, 40, 200);
    atlas().SetTexture(other.get(), "back", second.Callback());

    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.texture, first.texture);
    EXPECT_EQ(second.texture, atlas().pages()[0]->texture());
    EXPECT_FLOAT_EQ(second.rect.x, first.rect.x);
    EXPECT_FLOAT_EQ(second.rect.y, first.rect.y);
    EXPECT_EQ(atlas().FindEntry("back")->referenceCount, 2);
    const IntegerRectangle where = PixelsOf(first.rect);
    // The 3 in blue is the first texture's tag. A second copy would have left 200 here.
    EXPECT_EQ(PagePixels().Pixel(where.x + 5, where.y + 6), (Rgba8{5, 6, 3, 255}));

    // Taken before both releases, so the growth by one below shows that just the last release
    // returns the cell.
    const std::size_t freeAreasBefore = atlas().pages()[0]->freeAreasList().size();
    atlas().RemoveTexture("back", true);
    EXPECT_EQ(atlas().FindEntry("back")->referenceCount, 1);
    EXPECT_EQ(PagePixels().Pixel(where.x + 5, where.y + 6), (Rgba8{5, 6, 3, 255}));

    atlas().RemoveTexture("back", true);
    EXPECT_EQ(atlas().FindEntry("back"), nullptr);
    EXPECT_EQ(PagePixels().Pixel(where.x + 5, where.y + 6), Rgba8{});
    const auto& freeAreas = atlas().pages()[0]->freeAreasList();
    ASSERT_EQ(freeAreas.size(), freeAreasBefore + 1);
    // The cell comes back with its border, 40 + 2 * 2 = 44 on each side, but without the 4-pixel
    // gap beyond it.
    EXPECT_EQ(freeAreas.back(), (IntegerRectangle{0, 0, 44, 44}));

    // The freed cell is the leftmost room again.
    Place(Blank(40, 40), "again");
    EXPECT_EQ(atlas().FindEntry("again")->used_area, (IntegerRectangle{0, 0, 44, 44}));
}

TEST_F(DynamicAtlasTest, ReleaseWithoutClearingKeepsPixelsAndRetiresTheCell) {
    const IntegerRectangle where = PixelsOf(Place(Pattern(20, 20, 5), "face"));
    // A copy rather than a reference, so it still shows the list as it was before the release.
    const auto freeAreas = atlas().pages()[0]->freeAreasList();
    atlas().RemoveTexture("face", false);

    EXPECT_EQ(atlas().FindEntry("face"), nullptr);
    EXPECT_EQ(PagePixels().Pixel(where.x + 1, where.y + 1), (Rgba8{1, 1, 5, 255}));
    EXPECT_EQ(atlas().pages()[0]->freeAreasList(), freeAreas);
    Place(Blank(20, 20), "next");
    // The old cell at y = 0 is not offered again. The new one follows it at 20 + 4 + 4 = 28.
    EXPECT_EQ(atlas().FindEntry("next")->used_area, (IntegerRectangle{0, 28, 24, 24}));
}

TEST_F(DynamicAtlasTest, ReferencesTakenByEachKindOfRequest) {
    const auto texture = Blank(10, 10);
    // A new key gets its entry and one reference even though no callback is given. The type of the
    // empty callback picks the overload.
    atlas().SetTexture(texture.get(), "key", OnCallBackTexRect{});
    EXPECT_EQ(atlas().FindEntry("key")->referenceCount, 1);

    // A known key without a callback adds nothing.
    atlas().SetTexture(texture.get(), "key", OnCallBackTexRect{});
    atlas().SetTexture(texture.get(), "key", OnCallBackSprite{});
    EXPECT_EQ(atlas().FindEntry("key")->referenceCount, 1);

    // A sprite callback takes a reference but is never called on success.
    int spriteCalls = 0;
    const OnCallBackSprite onSprite = [&](engine::Sprite*) { ++spriteCalls; };
    // The request counts although the callback stays silent, so it has to be matched by a
    // RemoveTexture like any other reference.
    atlas().SetTexture(texture.get(), "key", onSprite);
    atlas().SetTexture(texture.get(), "sprite", onSprite);
    EXPECT_EQ(atlas().FindEntry("key")->referenceCount, 2);
    EXPECT_EQ(atlas().FindEntry("sprite")->referenceCount, 1);
    EXPECT_EQ(spriteCalls, 0);

    // Releasing a key with no entry changes nothing.
    atlas().RemoveTexture("unknown", true);
    EXPECT_EQ(atlas().FindEntry("key")->referenceCount, 2);
}

TEST_F(DynamicAtlasTest, RefusedTexturesReachTheCallbackEmpty) {
    struct Case {
        int width;
        int height;
        const char* message;
    };
    // With 2 pixels of border on each side, 1020 is the largest size that fits: 1020 + 4 = 1024,
    // while 1021 + 4 = 1025 does not. The case with width 0 passes a null texture.
    const Case cases[] = {
        {0, 0, "Texture is Null"},        {1021, 10, "Texture is too big"},
        {10, 1021, "Texture is too big"}, {1024, 1024, "Texture is too big"},
        {1025, 1, "Texture is too big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto texture = c.width > 0 ? Blank(c.width, c.height) : nullptr;
        // Created anew for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        Delivery delivery;
        // Filled with values that are not empty, so the checks below prove that the callback
        // really delivered empty ones.
        delivery.texture = Blank(1, 1);
        delivery.rect = {1, 1, 1, 1};
        atlas().SetTexture(texture.get(), "refused", delivery.Callback());
        EXPECT_EQ(delivery.calls, 1);
        EXPECT_EQ(delivery.texture, nullptr);
        EXPECT_EQ(delivery.rect.width, 0);
        EXPECT_EQ(delivery.rect.x, 0);

        int spriteCalls = 0;
        atlas().SetTexture(texture.get(), "refused", OnCallBackSprite([&](engine::Sprite* sprite) {
                               ++spriteCalls;
                               EXPECT_EQ(sprite, nullptr);
                           }));
        EXPECT_EQ(spriteCalls, 1);
        EXPECT_TRUE(log.Contains(engine::LogType::Info, c.message));
        EXPECT_EQ(atlas().FindEntry("refused"), nullptr);
    }
    // The refusals used no room: the page is still one free area of full size.
    EXPECT_EQ(atlas().pages()[0]->freeAreasList(),
              (std::vector<IntegerRectangle>{{0, 0, 1024, 1024}}));
}

TEST_F(DynamicAtlasTest, FullPageOpensTheNextOne) {
    // The largest texture allowed takes the whole page with its border and leaves no free area.
    Place(Pattern(1020, 1020, 1), "whole");
    EXPECT_EQ(atlas().FindEntry("whole")->used_area, (IntegerRectangle{0, 0, 1024, 1024}));
    EXPECT_TRUE(atlas().pages()[0]->freeAreasList().empty());

    LogCapture log;
    const auto small = Pattern(8, 8, 2);
    const Rect uv = Place(small, "small");
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "No Free Area----Create New Page"));
    ASSERT_EQ(atlas().pages().size(), 2u);
    const auto& page1 = atlas().pages()[1]->texture();
    EXPECT_EQ(page1->name(), "DynamicAtlasRT-1024*1024-1");
    EXPECT_EQ(atlas().FindEntry("small")->texIndex, 1);
    EXPECT_EQ(atlas().FindEntry("small")->texture, page1);
    EXPECT_EQ(PixelsOf(uv), (IntegerRectangle{2, 2, 8, 8}));
    // Both textures have the colour {7, 3} at this spot, so the tag tells the pages apart: 2 on
    // the new page, and still 1 on the old one.
    EXPECT_EQ(PagePixels(1).Pixel(2 + 7, 2 + 3), (Rgba8{7, 3, 2, 255}));
    EXPECT_EQ(PagePixels(0).Pixel(2 + 7, 2 + 3), (Rgba8{7, 3, 1, 255}));
}

// The strip left above a 1020 x 1000 texture is 16 pixels high: a 16-pixel texture needs 20
// with its padding, so it opens a new page instead of running off the top of this one.
TEST_F(DynamicAtlasTest, TextureNeverGoesWhereItsPaddingDoesNotFit) {
    Place(Blank(1020, 1000), "tall");
    // The cell is 1000 + 4 = 1004 high and the gap of 4 follows, so the strip starts at 1008 and
    // has 1024 - 1008 = 16 left.
    ASSERT_EQ(atlas().pages()[0]->freeAreasList(),
              (std::vector<IntegerRectangle>{{0, 1008, 1024, 16}}));
    Place(Blank(100, 16), "strip");
    EXPECT_EQ(atlas().FindEntry("strip")->texIndex, 1);
    // 12 + 4 = 16 fills the strip exactly. It lands at y = 1008, so the first page is still
    // searched after a second one has been opened.
    Place(Blank(100, 12), "fits");
    EXPECT_EQ(atlas().FindEntry("fits")->used_area, (IntegerRectangle{0, 1008, 104, 16}));
}

TEST_F(DynamicAtlasTest, CallbacksMayRequestAndReleaseTextures) {
    const auto outer = Blank(10, 10);
    const auto inner = Blank(20, 20);
    Delivery innerDelivery;
    // The entry and its reference have to be in place before this callback runs, because it
    // releases them itself.
    atlas().SetTexture(outer.get(), "outer", [&](const std::shared_ptr<Texture>&, Rect) {
        // Adds an entry while the outer request is still running, so SetTexture must not depend on
        // the entries staying unchanged across the callback.
        atlas().SetTexture(inner.get(), "inner", innerDelivery.Callback());
        atlas().RemoveTexture("outer", true);
    });
    EXPECT_EQ(innerDelivery.calls, 1);
    EXPECT_EQ(atlas().FindEntry("outer"), nullptr);
    EXPECT_EQ(atlas().FindEntry("inner")->referenceCount, 1);
}

// Random requests and releases never let the pixels of two live textures overlap or leave
// their page.
TEST_F(DynamicAtlasTest, LiveTexturesNeverOverlap) {
    // The fixed seed repeats the same sequence on each run with the same library, so a failure can
    // be reproduced.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> size(4, 300);
    std::vector<std::string> live;
    for (int step = 0; step < 400; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t victim = random() % live.size();
            // About one release in four skips the clearing, which mixes retired cells with reused
            // ones. Each key is used once, so a single release ends its entry.
            atlas().RemoveTexture(live[victim], random() % 4 != 0);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(victim));
        } else {
            const std::string key = "t" + std::to_string(step);
            Place(Blank(size(random), size(random)), key);
            live.push_back(key);
        }
    }
    // Guards the test itself: with a single page the sequence would not cover the choice between
    // pages.
    ASSERT_GT(atlas().pages().size(), 1u);
    for (std::size_t i = 0; i < live.size(); ++i) {
        const SaveTextureData& a = *atlas().FindEntry(live[i]);
        const IntegerRectangle pa = PixelsOf(a.uv_rect);
        ASSERT_TRUE((IntegerRectangle{0, 0, kPage, kPage}).Contains(pa)) << pa.ToString();
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            const SaveTextureData& b = *atlas().FindEntry(live[j]);
            const IntegerRectangle pb = PixelsOf(b.uv_rect);
            // The right and top edges lie just outside a rectangle, so two that merely touch count
            // as apart. Different pages cannot overlap whatever their coordinates.
            const bool apart = a.texIndex != b.texIndex || pa.right() <= pb.x ||
                               pb.right() <= pa.x || pa.top() <= pb.y || pb.top() <= pa.y;
            ASSERT_TRUE(apart) << pa.ToString() << " and " << pb.ToString();
        }
    }
}

// Places two textures and clears one on a fresh atlas drawn by `renderer`; answers the page.
Image PackedPage(engine::render::Renderer& renderer) {
    // Starts from nothing, so both back ends get the same sequence on an empty page and place
    // everything at the same spots.
    Vorn::Singletons::ResetAll();
    DynamicAtlasMgr::S().SetRenderer(&renderer);
    DynamicAtlas& atlas = DynamicAtlasMgr::S().GetDynamicAtlas(DynamicAtlasGroup::Size_1024);
    const auto kept = Pattern(50, 40, 11);
    const auto cleared = Pattern(30, 30, 22);
    // Placed first, at the origin, in a cell of 34 x 34. The kept texture goes above it at 34 + 4
    // = 38, so its pixels cover y 40 to 79.
    atlas.SetTexture(cleared.get(), "cleared", OnCallBackTexRect{});
    atlas.SetTexture(kept.get(), "kept", OnCallBackTexRect{});
    atlas.RemoveTexture("cleared", true);
    // Read into an image of its own before the reset below takes the page away.
    Image page = renderer.ReadPixels(atlas.pages()[0]->texture().get());
    // Gives up the atlas while the caller's renderer is still alive.
    Vorn::Singletons::ResetAll();
    return page;
}

// The variables are set without overwriting, so values from the environment win. They have to be
// set before the renderer is created, when the video driver is chosen.
TEST(DynamicAtlasSdlTest, PagesDrawnByTheWindowBackEndMatchTheSoftwareOnes) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("LP_NUM_THREADS", "0", 0);
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps allocations until the process ends.
    __lsan_disable();
#endif
    // A null result means that no window could be opened, and the test is then skipped rather than
    // failed.
    auto sdl = engine::render::SdlRenderer::Create({"atlas", 64, 64, false});
    const bool windowed = sdl != nullptr;
    if (windowed) {
        engine::render::SoftwareRenderer software(8, 8);
        const Image expected = PackedPage(software);
        const Image drawn = PackedPage(*sdl);
        ASSERT_EQ(drawn.width(), kPage);
        int largest = 0;
        // The first 160 x 160 pixels hold everything drawn: both cells end below 90 on either
        // axis, and the rest shows that the empty part stays empty.
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 160; ++x) {
                const Rgba8 p = drawn.Pixel(x, y);
                const Rgba8 q = expected.Pixel(x, y);
                // The byte channels are widened to int before the subtraction, so a negative
                // difference is kept and abs gives its true size.
                largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g),
                                    std::abs(p.b - q.b), std::abs(p.a - q.a)});
            }
        }
        // Back ends may round colours differently, so each channel may differ by up to 8 of 255. A
        // misplaced or flipped texture would differ by far more.
        EXPECT_LE(largest, 8);
        // Destroyed before leak tracking is turned back on, so what the driver allocates while
        // closing is ignored too.
        sdl.reset();
    }
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    // Comes after leak tracking is restored, because GTEST_SKIP leaves the function at once.
    if (!windowed) {
        GTEST_SKIP() << "no SDL video driver here";
    }
}

TEST(IntegerRectangleTest, TextForm) {
    // top is y + height, 2 + 40 = 42, and right is x + width, 1 + 30 = 31. The text is compared
    // character by character, so its uneven colons count.
    EXPECT_EQ((IntegerRectangle{1, 2, 30, 40}).ToString(),
              "x1_y:2_width:30_height40_top:42_right31");
}

TEST(DynamicAtlasWithoutRendererTest, LogsInsteadOfDrawing) {
    // This test stands outside the fixture, which would supply a renderer. The reset also drops
    // one left by an earlier test.
    Vorn::Singletons::ResetAll();
    LogCapture log;
    const auto texture = Blank(10, 10);
    DynamicAtlas& atlas = DynamicAtlasMgr::S().GetDynamicAtlas(DynamicAtlasGroup::Size_1024);
    // The request has to return normally here: the lack of a renderer is reported through the log
    // alone.
    atlas.SetTexture(texture.get(), "key", OnCallBackTexRect{});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no renderer"));
    Vorn::Singletons::ResetAll();
}

}  // namespace
}  // namespace Ostra
