// A window draws and presents a frame only when it differs from the one shown last.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

// Each test starts from one drawn frame with a green 80 by 80 picture at its centre and drawing on
// change switched on.
class PresentOnlyChangesTest : public UiTest {
protected:
    PresentOnlyChangesTest() {
        ui_.SetPresentOnlyChanges(true);
        Canvas* canvas = MakeCanvas();
        image_ = Make<Image>("Picture", canvas->transform(), {0, 0}, {80, 80});
        texture_ = render::Texture::FromPixels(render::Image(4, 4, {0, 200, 0, 255}), "green");
        sprite_ = Sprite::Create(texture_);
        image_->SetSprite(sprite_.get());
        // The first frame is drawn here, so that the tests have a shown frame to compare with.
        host_.Step();
    }
    // One test's tween holds references to a local float of that test; killing it here keeps it
    // from running on into a later test.
    ~PresentOnlyChangesTest() override { TweenManager::KillAll(); }

    // Puts a white dot in the screen's corner, runs a frame and tells whether it was drawn over.
    bool FrameDrawn() {
        // The dot bypasses the canvas, so a skipped frame leaves it white, while a drawn one
        // clears the corner, which the centred picture does not reach.
        renderer_.DrawSolidRect({0, 0, 1, 1}, {1, 1, 1, 1});
        host_.Step();
        return FramePixel(0, 0) != render::Rgba8{255, 255, 255, 255};
    }

    Image* image_ = nullptr;
    std::shared_ptr<render::Texture> texture_;
    std::shared_ptr<Sprite> sprite_;
};

TEST_F(PresentOnlyChangesTest, DrawsOnlyWhenWhatItShowsChanges) {
    struct Case {
        std::string what;
        std::function<void()> change;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a colour",
         [this] {
             image_->SetColor({1, 0, 0, 1});
         },
         true},
        {"a position",
         [this] {
             image_->rectTransform()->SetAnchoredPosition({3, 0});
         },
         true},
        {"the texture's pixels",
         [this] {
             texture_->SetPixels(render::Image(4, 4, {0, 0, 200, 255}));
         },
         true},
        {"a hidden object", [this] { image_->gameObject()->SetActive(false); }, true},
        {"the clear colour",
         [this] {
             ui_.SetClearColor({0.2f, 0.2f, 0.2f, 1});
         },
         true},
        {"an exposed window", [this] { ui_.RequestRedraw(); }, true},
    };
    // Changes pile up from case to case: once hidden, the picture stays hidden, so the cases that
    // alter it have to come before that one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDrawn();  // settles what an earlier case left
        c.change();
        EXPECT_EQ(FrameDrawn(), c.drawn);
        EXPECT_EQ(host_.engine().frameUnchanged(), !c.drawn);
    }
}

TEST_F(PresentOnlyChangesTest, SkippedFrameStillShowsTheLastOne) {
    // Half of the texture's green of 200 gives the 100 expected below. The second step changes
    // nothing, so it is the skipped one.
    image_->SetColor({1, 0.5f, 1, 1});
    host_.Step();
    host_.Step();
    EXPECT_TRUE(host_.engine().frameUnchanged());
    EXPECT_TRUE(Near(PixelAt(100, 100), {0, 100, 0, 255}));
}

TEST_F(PresentOnlyChangesTest, RunningTweenKeepsFullRateThoughNothingMoves) {
    float value = 0;
    // Only a local float changes, so the dot survives, yet frameUnchanged() must stay false while
    // a tween runs: it is not simply the opposite of "drawn".
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
    EXPECT_FALSE(FrameDrawn());
    EXPECT_FALSE(host_.engine().frameUnchanged());
}

TEST_F(PresentOnlyChangesTest, OffByDefaultEveryFrameIsDrawn) {
    // The fixture switched the mode on, so it is switched off here; then even a frame without
    // changes is drawn.
    ui_.SetPresentOnlyChanges(false);
    EXPECT_TRUE(FrameDrawn());
    EXPECT_FALSE(host_.engine().frameUnchanged());
}

}  // namespace
}  // namespace engine::testing
