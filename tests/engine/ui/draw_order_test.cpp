// The drawing order is kept between frames: every change that decides what lies on top must
// reach the next ray cast and the next drawing, even within the same frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

class DrawOrderTest : public UiTest {
protected:
    // A canvas with two overlapping images, the later one on top.
    void Build() {
        canvas_ = MakeCanvas();
        below_ = Make<Image>("Below", canvas_->transform(), {0, 0}, {100, 100});
        below_->SetColor(Color::red());
        above_ = Make<Image>("Above", canvas_->transform(), {0, 0}, {100, 100});
        above_->SetColor(Color::blue());
    }

    // The top-most hit at the screen's centre, by name ("" for none).
    static std::string TopAtCentre() {
        const auto hits = Raycaster::RaycastAll({100, 100});
        return hits.empty() ? "" : hits.front().gameObject->name();
    }

    Canvas* canvas_ = nullptr;
    Image* below_ = nullptr;
    Image* above_ = nullptr;
    // Extra root objects a case makes, removed after it.
    std::vector<GameObject*> extraRoots_;
};

TEST_F(DrawOrderTest, ChangesReachTheNextRayCastWithoutAFrame) {
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"sibling order", [this] { below_->transform()->SetAsLastSibling(); }},
        {"deactivated", [this] { above_->gameObject()->SetActive(false); }},
        {"graphic disabled", [this] { above_->SetEnabled(false); }},
        {"group stops blocking",
         [this] { above_->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
        {"moved under a later canvas",
         [this] {
             Canvas* top = MakeCanvas("Top");
             top->SetSortingOrder(5);
             extraRoots_.push_back(top->gameObject());
             below_->transform()->SetParent(top->transform(), false);
         }},
        {"nested canvas overrides sorting",
         [this] {
             auto* nested = below_->gameObject()->AddComponent<Canvas>();
             nested->SetSortingOrder(3);
             nested->SetOverrideSorting(true);
         }},
        {"clipped away by a mask",
         [this] {
             auto* mask = MakeRect("Mask", canvas_->transform(), {80, 80}, {20, 20});
             mask->gameObject()->AddComponent<RectMask2D>();
             above_->transform()->SetParent(mask, true);
         }},
        {"destroyed", [this] { Object::DestroyImmediate(above_->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Build();
        host_.Step();
        ASSERT_EQ(TopAtCentre(), "Above");
        c.apply();
        EXPECT_EQ(TopAtCentre(), "Below");
        host_.Step();
        EXPECT_EQ(TopAtCentre(), "Below");
        Object::DestroyImmediate(canvas_->gameObject());
        for (GameObject* root : extraRoots_) {
            Object::DestroyImmediate(root);
        }
        extraRoots_.clear();
        ASSERT_EQ(TopAtCentre(), "");
    }
}

TEST_F(DrawOrderTest, DrawingFollowsTheOrderAndTheGroupsAsTheyStandNow) {
    Build();
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), {0, 0, 255, 255}));
    below_->transform()->SetAsLastSibling();
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), {255, 0, 0, 255}));
    // A fade needs no new order: the group's alpha is read as the frame is drawn.
    auto* group = below_->gameObject()->AddComponent<CanvasGroup>();
    host_.Step();
    group->SetAlpha(0);
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine::testing
