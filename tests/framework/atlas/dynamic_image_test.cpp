/*
 * Tests the UI images that take their pictures from a 1024-texel atlas. SetImage turns a bundle
 * and a texture name into a key, the atlas places the pixels in a cell of a page and counts the
 * images holding it, and the raw image shows that part of the page. The tests check this by asking
 * the atlas for the entry under a key and by reading page pixels back from the renderer. Pictures
 * are computed from a seed, so an expected colour can be worked out by hand. The last test
 * compares whole screens with and without the atlas.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "framework/atlas/dynamic_atlas_mgr.h"
#include "framework/atlas/dynamic_image.h"
#include "framework/atlas/dynamic_raw_image.h"
#include "framework/singleton.h"

namespace Ostra {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::render::Image;
using engine::render::Rgba8;
using engine::render::Texture;

// Side of an atlas page in texels. It is a float so that expected values such as 2 / kPage are not
// cut to zero by integer division.
constexpr float kPage = 1024;

// A named picture with a pattern of its own, partly transparent when `holes` is set.
std::shared_ptr<Texture> Picture(const std::string& name, int width, int height, int seed,
                                 bool holes = false) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Every fifth diagonal is transparent: with seed 2 the texel (0, 3) is a hole and (0,
            // 0) is not. A hole keeps its colour and loses only its alpha.
            const bool hole = holes && (x + y + seed) % 5 == 0;
            // The casts wrap at 256, so seed 7 gives a blue of 280 - 256 = 24.
            image.SetPixel(
                x, y,
                {static_cast<std::uint8_t>(x * 7 + seed),
                 static_cast<std::uint8_t>(y * 5 + seed * 3), static_cast<std::uint8_t>(seed * 40),
                 hole ? std::uint8_t{0} : std::uint8_t{255}});
        }
    }
    return Texture::FromPixels(std::move(image), name);
}

// A headless engine whose UI system draws into a software screen; the atlas draws its pages
// with the same renderer, found through the UI system.
class DynamicImageTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        // Entries and reference counts left by an earlier test would upset the exact counts
        // checked below.
        Vorn::Singletons::ResetAll();
        m_host = std::make_unique<engine::TestHost>();
        engine::Screen::SetSize(kWidth, kHeight);
        m_ui = std::make_unique<engine::UiSystem>(m_host->engine(), &m_renderer);
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        m_canvas = root->AddComponent<engine::Canvas>();
    }

    void TearDown() override {
        // The images give their keys back while the atlas and its renderer are still there.
        engine::Object::DestroyImmediate(m_canvas->gameObject());
        // The UI system was built on the host's engine, so it goes before the host.
        m_ui.reset();
        m_host.reset();
        Vorn::Singletons::ResetAll();
    }

    // A null `parent` means the canvas. The active flag is set before the caller can add an image,
    // so with `active` false an image can be set up first and wakes only at SetActive(true).
    GameObject* MakeObject(const std::string& name, engine::Transform* parent, Vector2 center,
                           Vector2 size, bool active = true) {
        GameObject* object = GameObject::Create(name, parent ? parent : m_canvas->transform());
        object->SetActive(active);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(center);
        rect->SetSizeDelta(size);
        return object;
    }
    DynamicRawImage* MakeRaw(const std::string& name = "Raw") {
        return MakeObject(name, nullptr, {0, 0}, {40, 40})->AddComponent<DynamicRawImage>();
    }

    // The atlas that the images use by default; FixedRawImageNeverUsesTheAtlas compares the two
    // pointers.
    DynamicAtlas& atlas() {
        return DynamicAtlasMgr::S().GetDynamicAtlas(DynamicAtlasGroup::Size_1024);
    }
    // Reads the first page back from the renderer. A page must exist already, so call it only
    // after some image has been placed.
    Image Page() { return m_renderer.ReadPixels(atlas().pages()[0]->texture().get()); }
    // Returns the screen by value, so a picture kept from one frame is not changed by the next.
    Image Frame() {
        m_host->Step();
        return m_renderer.screen();
    }

    // Declared ahead of the host and the UI system so that it is destroyed after them; the UI
    // system is given a pointer to it.
    engine::render::SoftwareRenderer m_renderer{kWidth, kHeight};
    std::unique_ptr<engine::TestHost> m_host;
    std::unique_ptr<engine::UiSystem> m_ui;
    engine::Canvas* m_canvas = nullptr;
};

// The cell starts at (2, 2) from the page's top left, while UVs count from the bottom. The
// picture's lower edge lies 2 + 30 = 32 rows down, hence uv.y = 1 - 32 / 1024 = 0.96875.
TEST_F(DynamicImageTest, RawImageShowsItsPageRectangleCountedFromTheBottom) {
    DynamicRawImage* image = MakeRaw();
    image->SetImage(Picture("back", 40, 30, 1), "cards");

    EXPECT_EQ(image->textureName(), "cards/back");
    EXPECT_EQ(image->rawImage()->texture(), atlas().pages()[0]->texture());
    const Rect uv = image->rawImage()->uvRect();
    EXPECT_FLOAT_EQ(uv.x, 2 / kPage);
    EXPECT_FLOAT_EQ(uv.y, 1 - 32 / kPage);
    EXPECT_FLOAT_EQ(uv.width, 40 / kPage);
    EXPECT_FLOAT_EQ(uv.height, 30 / kPage);
    EXPECT_EQ(Page().Pixel(2 + 3, 2 + 4), (Rgba8{3 * 7 + 1, 4 * 5 + 3, 40, 255}));

    // The same texture and bundle again changes nothing.
    image->SetImage(Picture("back", 40, 30, 1), "cards");
    // Picture made a new texture object for the second call, so the match rests on the key. A
    // count of 2 would mean one image holding two references.
    EXPECT_EQ(atlas().FindEntry("cards/back")->referenceCount, 1);
}

// The key joins bundle and name with a slash, and an empty bundle adds no leading slash. The same
// texture name under two bundles therefore gives two entries.
TEST_F(DynamicImageTest, KeyIsTheBundleAndTheTextureName) {
    struct Case {
        const char* bundle;
        const char* expected;
    };
    for (const Case& c : {Case{"", "face"}, Case{"cards/classic", "cards/classic/face"}}) {
        DynamicRawImage* image = MakeRaw();
        image->SetImage(Picture("face", 8, 8, 2), c.bundle);
        EXPECT_EQ(image->textureName(), c.expected);
        EXPECT_NE(atlas().FindEntry(c.expected), nullptr);
    }
}

// Two images with one key share a cell with a count of 2. Destroying the first only lowers the
// count, and the texel (5, 5) stays at 5 * 7 + 3 = 38 red; destroying the second removes the entry
// and clears its pixels to zero.
TEST_F(DynamicImageTest, SharedCellOutlivesAllButItsLastImage) {
    const auto texture = Picture("suit", 20, 20, 3);
    DynamicRawImage* first = MakeRaw("First");
    DynamicRawImage* second = MakeRaw("Second");
    first->SetImage(texture, "");
    second->SetImage(texture, "");
    EXPECT_EQ(atlas().FindEntry("suit")->referenceCount, 2);
    EXPECT_EQ(first->rawImage()->uvRect().y, second->rawImage()->uvRect().y);

    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(atlas().FindEntry("suit")->referenceCount, 1);
    EXPECT_EQ(Page().Pixel(2 + 5, 2 + 5), (Rgba8{38, 34, 120, 255}));

    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(atlas().FindEntry("suit"), nullptr);
    EXPECT_EQ(Page().Pixel(2 + 5, 2 + 5), Rgba8{});
}

// OnDestroy runs only for components that woke; an image set up on a hidden object must not
// hold its cell for good.
TEST_F(DynamicImageTest, ImageThatNeverWokeGivesItsKeyBack) {
    // The object is inactive before the component is added, so the image never wakes, yet SetImage
    // already takes a reference.
    GameObject* hidden = MakeObject("Hidden", nullptr, {0, 0}, {10, 10}, false);
    hidden->AddComponent<DynamicRawImage>()->SetImage(Picture("back", 10, 10, 1), "");
    EXPECT_EQ(atlas().FindEntry("back")->referenceCount, 1);

    engine::Object::DestroyImmediate(hidden);
    EXPECT_EQ(atlas().FindEntry("back"), nullptr);
}

TEST_F(DynamicImageTest, SwitchingPictureFreesTheOldCellBeforePlacingTheNew) {
    DynamicRawImage* image = MakeRaw();
    image->SetImage(Picture("two", 40, 40, 4), "");
    // Copied by value, because the entry it comes from is gone after the next SetImage.
    const IntegerRectangle oldCell = atlas().FindEntry("two")->used_area;
    image->SetImage(Picture("three", 40, 40, 5), "");

    EXPECT_EQ(atlas().FindEntry("two"), nullptr);
    // Both pictures are 40 by 40. If the new one were placed before the old cell was freed, it
    // would land somewhere else.
    EXPECT_EQ(atlas().FindEntry("three")->used_area, oldCell);
    EXPECT_EQ(Page().Pixel(2, 2), (Rgba8{5, 15, 200, 255}));
}

// In UI mode SetImage bypasses the atlas and shows the given texture with the full 0 to 1 UV
// range. The earlier key and its reference stay held, so "back" keeps a count of 1. The 300 by 200
// preview would fit a page, so its missing entry is not a refusal for size.
TEST_F(DynamicImageTest, UiModeShowsTheTextureWholeAndKeepsTheKey) {
    DynamicRawImage* image = MakeRaw();
    image->SetImage(Picture("back", 10, 10, 1), "");
    image->SetUseUI(true);
    const auto preview = Picture("preview", 300, 200, 6);
    image->SetImage(preview, "");

    EXPECT_EQ(image->rawImage()->texture(), preview);
    const Rect uv = image->rawImage()->uvRect();
    EXPECT_EQ((std::array{uv.x, uv.y, uv.width, uv.height}), (std::array{0.f, 0.f, 1.f, 1.f}));
    EXPECT_EQ(image->textureName(), "back");
    EXPECT_EQ(atlas().FindEntry("back")->referenceCount, 1);
    EXPECT_EQ(atlas().FindEntry("preview"), nullptr);
}

TEST_F(DynamicImageTest, RefusedTextureBlanksTheImageAndKeepsTheKey) {
    DynamicRawImage* image = MakeRaw();
    image->SetImage(Picture("small", 10, 10, 1), "");
    // One texel wider than the page, so the atlas cannot take it. The old reference is given back
    // all the same, and the refused name becomes the current key.
    image->SetImage(Picture("huge", 1025, 4, 1), "");

    EXPECT_EQ(image->rawImage()->texture(), nullptr);
    EXPECT_EQ(image->textureName(), "huge");
    EXPECT_EQ(atlas().FindEntry("small"), nullptr);
}

TEST_F(DynamicImageTest, FixedRawImageNeverUsesTheAtlas) {
    // Created inactive so that the fixed flag and name are in place before the image wakes.
    GameObject* object = MakeObject("Fixed", nullptr, {0, 0}, {10, 10}, false);
    auto* raw = object->AddComponent<engine::RawImage>();
    raw->SetTexture(Picture("logo", 10, 10, 1));
    auto* image = object->AddComponent<DynamicRawImage>();
    image->isFixedImage = true;
    image->fixedName = "logo";
    object->SetActive(true);

    // Waking still finds the atlas, but neither the fixed name nor a later SetImage creates an
    // entry, and the raw image keeps its own texture.
    EXPECT_EQ(image->atlas(), &atlas());
    image->SetImage(Picture("other", 10, 10, 2), "");
    EXPECT_EQ(atlas().FindEntry("logo"), nullptr);
    EXPECT_EQ(atlas().FindEntry("other"), nullptr);
    EXPECT_EQ(raw->texture()->name(), "logo");
}

TEST_F(DynamicImageTest, ClickImagePlacesItsSpriteUnderClickAndKeepsShowingIt) {
    const auto texture = Picture("pressed", 16, 16, 7);
    auto sprite = engine::Sprite::Create(texture);
    GameObject* object = MakeObject("Button", nullptr, {0, 0}, {16, 16}, false);
    auto* image = object->AddComponent<DynamicClick>();
    // The sprite has to be set before activation, since waking is what places it in the atlas.
    image->SetSprite(sprite.get());
    object->SetActive(true);

    EXPECT_TRUE(image->isFixedImage);
    // The key is the constant "click", not the texture's name "pressed".
    EXPECT_EQ(atlas().FindEntry("click")->referenceCount, 1);
    EXPECT_EQ(image->sprite(), sprite.get());
    EXPECT_EQ(image->defaultSprite(), sprite.get());
    // The cell starts at (2, 2), so texel (1, 2) of the picture is found at (3, 4) on the page.
    EXPECT_EQ(Page().Pixel(2 + 1, 2 + 2), texture->pixels().Pixel(1, 2));
}

// An accepted sprite takes an entry in the atlas while the image goes on showing the same sprite
// object. The 2048-wide one exceeds the page, so the sprite becomes null although the refused key
// is still recorded.
TEST_F(DynamicImageTest, SpriteImageLosesItsSpriteOnlyWhenRefused) {
    auto fits = engine::Sprite::Create(Picture("fits", 16, 16, 1));
    auto huge = engine::Sprite::Create(Picture("huge", 2048, 2, 1));
    auto* image = MakeObject("Sprite", nullptr, {0, 0}, {16, 16})->AddComponent<DynamicDisable>();
    image->SetSprite(fits.get());

    image->SetImage(fits.get(), "ui");
    EXPECT_EQ(image->sprite(), fits.get());
    EXPECT_EQ(atlas().FindEntry("ui/fits")->referenceCount, 1);

    image->SetImage(huge.get(), "ui");
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(image->spriteName(), "ui/huge");
}

// A face-up and a face-down card drawn from atlas pages look exactly like the same cards drawn
// from their own textures.
TEST_F(DynamicImageTest, CardFromAtlasImagesLooksLikeOneFromPlainTextures) {
    struct Part {
        const char* name;
        Vector2 center;
        std::shared_ptr<Texture> texture;
    };
    // Added to the card in this order, the front before the symbols that overlap it. Centres are
    // relative to the card's centre.
    const Part faceUp[] = {
        {"front", {0, 0}, Picture("front", 60, 84, 1)},
        {"number", {-20, 28}, Picture("number", 12, 16, 2, true)},
        {"subSuit", {-20, 12}, Picture("subSuit", 10, 10, 3, true)},
        {"mainSuit", {0, -10}, Picture("mainSuit", 30, 30, 4, true)},
    };
    const Part back{"back", {0, 0}, Picture("back", 60, 84, 5)};

    // Builds the same object tree both ways; only the component that shows the texture differs.
    // Each part is as large as its texture, so one texel covers one pixel.
    auto build = [&](bool fromAtlas) {
        GameObject* cards = MakeObject("Cards", nullptr, {0, 0}, {kWidth, kHeight});
        GameObject* up = MakeObject("FaceUp", cards->transform(), {-40, 0}, {60, 84});
        GameObject* down = MakeObject("FaceDown", cards->transform(), {40, 0}, {60, 84});
        auto place = [&](const Part& part, GameObject* card) {
            GameObject* object = MakeObject(part.name, card->transform(), part.center,
                                            {static_cast<float>(part.texture->width()),
                                             static_cast<float>(part.texture->height())});
            if (fromAtlas) {
                object->AddComponent<DynamicRawImage>()->SetImage(part.texture, "cards");
            } else {
                object->AddComponent<engine::RawImage>()->SetTexture(part.texture);
            }
        };
        for (const Part& part : faceUp) {
            place(part, up);
        }
        place(back, down);
        return cards;
    };

    GameObject* plain = build(false);
    const Image expected = Frame();
    // Removed at once, or the plain cards would be drawn in the second frame too.
    engine::Object::DestroyImmediate(plain);
    build(true);
    const Image actual = Frame();
    EXPECT_EQ(atlas().pages().size(), 1u);

    // Sampling a texel of a 1024-pixel page and of a small texture may round differently by one
    // level in fixed point; anything more is a misplaced or bleeding picture.
    auto near = [](Rgba8 a, Rgba8 b) {
        // The 8-bit channels are promoted to int before subtracting, so 0 - 255 gives -255 and not
        // a wrapped value.
        return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 &&
               std::abs(a.a - b.a) <= 1;
    };
    // Counting gives one failure with a total instead of up to 160 * 120 = 19200 separate ones.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differing += near(actual.Pixel(x, y), expected.Pixel(x, y)) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    // The cards are really there: the back's corner texel sits at the face-down card's corner.
    EXPECT_EQ(actual.Pixel(90, 102 - 1), back.texture->pixels().Pixel(0, 83));
    // HasFailure also covers the earlier checks of this test, so the pictures are saved when only
    // the page count or the corner is wrong.
    if (differing != 0 || HasFailure()) {
        actual.SavePng(::testing::TempDir() + "card_from_atlas.png");
        expected.SavePng(::testing::TempDir() + "card_from_textures.png");
    }
}

}  // namespace
}  // namespace Ostra
