// A window that keeps its frame draws again only the regions that changed, and the picture is the
// one a whole frame would give; a frame in which nothing changed draws nothing and takes no large
// block from the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

// Blocks at least this large are mapped apart from the heap by the game's start-up.
constexpr std::size_t kLargeBlock = 128 * 1024;
std::atomic<bool> g_countLarge{false};
std::atomic<int> g_largeBlocks{0};

}  // namespace

// Counts the large blocks taken while a test asks (the heap underneath is the usual one). GCC
// cannot see that these replace the global pair, so it takes free() for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (size >= kLargeBlock && g_countLarge.load()) {
        g_largeBlocks.fetch_add(1);
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace engine::testing {
namespace {

class ChangedRegionsTest : public UiTest {
protected:
    ChangedRegionsTest() : UiTest(240, 320), whole_(240, 320) {
        ui_.SetPresentOnlyChanges(true);
        ui_.SetClearColor({0.05f, 0.3f, 0.15f, 1});
        Canvas* canvas = MakeCanvas();
        texture_ = render::Texture::FromPixels(Checker(), "checker");
        sprite_ = Sprite::Create(texture_, {}, {0.5f, 0.5f}, {4, 4, 4, 4});
        auto* back = Make<Image>("Back", canvas->transform(), {0, 0}, {230, 310});
        back->SetSprite(sprite_.get());
        mover_ = Make<Image>("Mover", canvas->transform(), {-60, 40}, {37, 53});
        mover_->SetSprite(sprite_.get());
        mover_->SetType(ImageType::Sliced);
        mover_->SetColor({1, 0.6f, 0.6f, 0.8f});
        auto* label = Make<Text>("Label", canvas->transform(), {0, -120}, {200, 40});
        label->SetText("Regions");
        label->SetFontSize(24);
        // A masked list, as a scroll view draws one.
        auto* viewport = Make<Image>("Viewport", canvas->transform(), {50, 60}, {90, 70});
        viewport->gameObject()->AddComponent<RectMask2D>();
        inner_ = Make<Image>("Inner", viewport->transform(), {10, 0}, {120, 40});
        inner_->SetSprite(sprite_.get());
        // Dots over everything.
        GameObject* effect = MakeRect("Effect", canvas->transform(), {0, 0}, {0, 0})->gameObject();
        system_ = effect->AddComponent<ParticleSystem>();
        system_->settings.shape = ParticleShape::Box;
        system_->settings.shapeScale = {240, 320, 1};
        system_->settings.startSpeed = MinMaxCurve::Between(-40, -20);
        system_->settings.startSize = MinMaxCurve::Between(4, 12);
        system_->settings.startLifetime = 3;
        system_->settings.rateOverTime = 10;
        system_->settings.startColor = {1, 1, 1, 0.7f};
        system_->SetRandomSeed(3);
        effect->AddComponent<ParticleSystemRenderer>()->sprite = sprite_.get();
        host_.Step();
        system_->Emit(15);
        host_.Step();
    }

    static render::Image Checker() {
        render::Image image(16, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
                image.SetPixel(
                    x, y,
                    dark ? render::Rgba8{40, 40, 120, 255} : render::Rgba8{230, 200, 90, 200});
            }
        }
        return image;
    }

    // The number of pixels whose channels differ by more than `tolerance` between the kept
    // screen and the same frame drawn whole. A scaled picture drawn again from the resample
    // cache may differ by two levels from its first, uncached draw (fixed-point steps against
    // the plane), whichever way the frame is drawn.
    int PixelsUnlikeAWholeFrame(int tolerance = 2) {
        whole_.BeginFrame({0.05f, 0.3f, 0.15f, 1});
        ui_.DrawCanvases(whole_);
        const render::Image& kept = renderer_.screen();
        const render::Image& fresh = whole_.screen();
        int unlike = 0;
        for (int y = 0; y < kept.height(); ++y) {
            for (int x = 0; x < kept.width(); ++x) {
                const render::Rgba8 a = kept.Pixel(x, y);
                const render::Rgba8 b = fresh.Pixel(x, y);
                if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
                    std::abs(a.b - b.b) > tolerance) {
                    ++unlike;
                }
            }
        }
        return unlike;
    }

    render::SoftwareRenderer whole_;
    std::shared_ptr<render::Texture> texture_;
    std::unique_ptr<Sprite> sprite_;
    Image* mover_ = nullptr;
    Image* inner_ = nullptr;
    ParticleSystem* system_ = nullptr;
};

TEST_F(ChangedRegionsTest, RedrawnRegionsShowWhatAWholeFrameShows) {
    for (int frame = 1; frame <= 40; ++frame) {
        SCOPED_TRACE(frame);
        mover_->rectTransform()->SetAnchoredPosition({-60.0f + frame * 1.7f, 40.0f - frame});
        inner_->rectTransform()->SetAnchoredPosition({10.0f - frame * 2.0f, 0});
        if (frame == 20) {
            mover_->SetColor({0.2f, 1, 0.4f, 1});
            texture_->SetPixels(Checker().Grey());
        }
        const std::uint64_t before = renderer_.screenVersion();
        host_.Step();
        EXPECT_NE(renderer_.screenVersion(), before);
        // The movement here never covers half the screen: the frames are drawn in regions, but
        // for the one that changes the picture under everything, which is drawn whole.
        EXPECT_EQ(ui_.redrawnRegions().empty(), frame == 20);
        ASSERT_EQ(PixelsUnlikeAWholeFrame(), 0);
    }
    if (const char* folder = std::getenv("SPIDER_SHOTS")) {
        renderer_.screen().SavePng(std::string(folder) + "/changed_regions_dots.png");
    }
}

TEST_F(ChangedRegionsTest, UnchangedFrameDrawsNothingAndTakesNoLargeBlock) {
    system_->Stop(true);
    host_.Step(2);
    const render::Image shown = renderer_.screen();
    const std::uint64_t version = renderer_.screenVersion();
    g_largeBlocks = 0;
    g_countLarge = true;
    host_.Step(3);
    g_countLarge = false;
    EXPECT_EQ(g_largeBlocks.load(), 0);
    EXPECT_EQ(renderer_.screenVersion(), version);
    EXPECT_TRUE(host_.engine().frameUnchanged());
    EXPECT_EQ(PixelsUnlikeAWholeFrame(), 0);
    // The same table moving: drawing it still takes no large block once its buffers are made.
    mover_->rectTransform()->SetAnchoredPosition({0, 0});
    host_.Step();
    g_countLarge = true;
    for (int frame = 0; frame < 5; ++frame) {
        mover_->rectTransform()->SetAnchoredPosition({static_cast<float>(frame), 0});
        host_.Step();
    }
    g_countLarge = false;
    EXPECT_EQ(g_largeBlocks.load(), 0);
    EXPECT_NE(shown.Pixel(120, 160), render::Rgba8{});
}

// A card drawn over the falling dots, as the table lays them: opaque inside its rounded corners.
class DotsBehindACardTest : public ChangedRegionsTest {
protected:
    DotsBehindACardTest() {
        render::Image face(32, 48, {235, 235, 225, 255});
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {1, 0},
                                   {0, 1},
                                   {31, 0},
                                   {30, 0},
                                   {31, 1},
                                   {0, 47},
                                   {1, 47},
                                   {0, 46},
                                   {31, 47},
                                   {30, 47},
                                   {31, 46}}) {
            face.SetPixel(x, y, {});
        }
        cardTexture_ = render::Texture::FromPixels(std::move(face), "card");
        cardSprite_ = Sprite::Create(cardTexture_, {}, {0.5f, 0.5f}, {});
        card_ = Make<Image>("Card", mover_->transform()->parent(), {0, 0}, {150, 220});
        card_->SetSprite(cardSprite_.get());
        host_.Step();
    }

    // Regions redrawn over the next frames that lie well inside the card.
    int RegionsInsideTheCard(int frames) {
        // Screen pixels of the card (240x320 screen, the card 150x220 at its centre), less its
        // corners and a margin.
        const render::PixelRect inside{45 + 12, 50 + 4, 150 - 24, 220 - 8};
        int count = 0;
        for (int frame = 0; frame < frames; ++frame) {
            host_.Step();
            EXPECT_EQ(PixelsUnlikeAWholeFrame(), 0) << "frame " << frame;
            for (const render::PixelRect& region : ui_.redrawnRegions()) {
                count += region.Intersect(inside) == region ? 1 : 0;
            }
        }
        return count;
    }

    std::shared_ptr<render::Texture> cardTexture_;
    std::unique_ptr<Sprite> cardSprite_;
    Image* card_ = nullptr;
};

TEST_F(DotsBehindACardTest, ABadgeMovingOverTheCardIsRedrawnFromTheCardUp) {
    auto* badge = Make<Image>("Badge", mover_->transform()->parent(), {-30, 40}, {12, 12});
    badge->SetSprite(sprite_.get());
    badge->SetColor({1, 0.3f, 0.3f, 0.8f});
    host_.Step();
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        badge->rectTransform()->SetAnchoredPosition({-30.0f + frame * 2.5f, 40.0f - frame});
        host_.Step();
        ASSERT_EQ(PixelsUnlikeAWholeFrame(), 0);
    }
}

TEST_F(DotsBehindACardTest, DotsHiddenByAnOpaqueCardRedrawNothingThere) {
    mover_->gameObject()->SetActive(false);
    inner_->gameObject()->SetActive(false);
    host_.Step();
    EXPECT_EQ(RegionsInsideTheCard(30), 0);
    // Seen through a card that is not quite opaque, the same dots are redrawn.
    card_->SetColor({1, 1, 1, 0.9f});
    host_.Step();
    EXPECT_GT(RegionsInsideTheCard(30), 0);
}

}  // namespace
}  // namespace engine::testing
