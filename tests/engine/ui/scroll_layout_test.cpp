#include <gtest/gtest.h>

#include <functional>

#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

// A 100 x 100 viewport in the middle of the screen with a 100 x 300 content anchored at its top.
class ScrollTest : public UiTest {
protected:
    ScrollTest() {
        Canvas* canvas = MakeCanvas();
        auto* view = Make<Image>("Scroll", canvas->transform(), {0, 0}, {100, 100});
        view->SetColor(Color::black());
        view->gameObject()->AddComponent<RectMask2D>();
        content_ = Make<Image>("Content", view->transform(), {0, 0}, {100, 300});
        content_->SetColor(Color::green());
        content_->rectTransform()->SetAnchorMin({0.5f, 1});
        content_->rectTransform()->SetAnchorMax({0.5f, 1});
        content_->rectTransform()->SetPivot({0.5f, 1});
        scroll_ = view->gameObject()->AddComponent<ScrollRect>();
        scroll_->SetContent(content_->rectTransform());
        scroll_->SetHorizontal(false);
        host_.Step();
    }

    // Presses at the centre and moves up `step` pixels a frame for `frames` frames, then lets go;
    // answers the offset just before letting go.
    float Fling(float step, int frames) {
        Vector2 at{100, 100};
        host_.PointerDown(at);
        host_.Step();
        for (int i = 0; i < frames; ++i) {
            at.y += step;
            host_.PointerMove(at);
            host_.Step();
        }
        const float dragged = offset();
        host_.PointerUp(at);
        host_.Step();
        return dragged;
    }

    float offset() const { return content_->rectTransform()->anchoredPosition().y; }

    Image* content_ = nullptr;
    ScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollTest, DragMovesTheContentAndInertiaCarriesItOn) {
    scroll_->SetMovementType(MovementType::Unrestricted);
    // The first 12 pixels only start the drag.
    EXPECT_FLOAT_EQ(Fling(6, 6), 24);
    const float released = offset();
    EXPECT_GT(scroll_->velocity().y, 100);
    host_.Step(10);
    const float glided = offset();
    EXPECT_GT(glided, released + 10);
    host_.StepSeconds(10);
    EXPECT_EQ(scroll_->velocity().y, 0);
    scroll_->StopMovement();
    // The deceleration rate slows the glide: a faster rate goes further.
    EXPECT_LT(offset(), released + 400);
}

TEST_F(ScrollTest, ClampedContentStopsAtItsEnds) {
    scroll_->SetMovementType(MovementType::Clamped);
    Fling(40, 8);
    host_.StepSeconds(2);
    EXPECT_FLOAT_EQ(offset(), 200);
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0, 1e-4);
    // The content's bottom now shows; nothing is drawn outside the viewport.
    EXPECT_TRUE(Near(PixelAt(100, 55), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(100, 40), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(100, 160), {0, 0, 0, 255}));
}

TEST_F(ScrollTest, ElasticContentSpringsBack) {
    Fling(-10, 6);
    EXPECT_LT(offset(), 0);
    host_.StepSeconds(2);
    EXPECT_NEAR(offset(), 0, 0.5f);
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(ScrollTest, NormalizedPositionMovesTheContentAndReportsChanges) {
    std::vector<Vector2> reported;
    scroll_->onValueChanged().AddListener([&](Vector2 v) { reported.push_back(v); });
    scroll_->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(offset(), 150);
    host_.Step();
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 0.25f, 1e-4);
    TweenManager::InstallFrameStage(host_.engine());
    TweenVerticalNormalizedPos(scroll_, 1, 0.5f);
    host_.StepSeconds(0.6);
    EXPECT_NEAR(offset(), 0, 0.01f);
}

class LayoutTest : public UiTest {
protected:
    LayoutTest() : UiTest(400, 400) {
        canvas_ = MakeCanvas();
        group_ = MakeRect("Group", canvas_->transform(), {0, 0}, {300, 100});
    }

    RectTransform* Child(float preferredWidth, float preferredHeight) {
        auto* child = MakeRect("Child", group_, {0, 0}, {20, 20});
        auto* element = child->gameObject()->AddComponent<LayoutElement>();
        element->SetPreferredWidth(preferredWidth);
        element->SetPreferredHeight(preferredHeight);
        return child;
    }

    // The child's left and top edges from the group's top-left corner, and its size.
    static Rect Placed(const RectTransform& group, const RectTransform& child) {
        const auto g = group.GetWorldCorners();
        const auto c = child.GetWorldCorners();
        return {c[1].x - g[1].x, g[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
    }

    Canvas* canvas_ = nullptr;
    RectTransform* group_ = nullptr;
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenByTheStandardRules) {
    struct Case {
        bool expandWidth;
        TextAnchor alignment;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {false, TextAnchor::UpperLeft, {{10, 10, 50, 80}, {65, 10, 60, 80}, {130, 10, 70, 80}}},
        {false, TextAnchor::MiddleCenter, {{55, 10, 50, 80}, {110, 10, 60, 80}, {175, 10, 70, 80}}},
        {true, TextAnchor::UpperLeft, {{10, 10, 80, 80}, {95, 10, 90, 80}, {190, 10, 100, 80}}},
    };
    auto* group = group_->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(5);
    const std::vector<RectTransform*> children{Child(50, 30), Child(60, 30), Child(70, 30)};
    for (const Case& c : cases) {
        group->SetChildForceExpandWidth(c.expandWidth);
        group->SetChildAlignment(c.alignment);
        LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Placed(*group_, *children[i]), c.expected[i]);
        }
    }
}

TEST_F(LayoutTest, VerticalGroupWithoutSizeControlAlignsInTheCell) {
    auto* group = group_->gameObject()->AddComponent<VerticalLayoutGroup>();
    group_->SetSizeDelta({100, 300});
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::UpperRight);
    group->SetSpacing(10);
    auto* first = MakeRect("A", group_, {0, 0}, {40, 50});
    auto* ignored = Child(10, 10);
    ignored->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto* second = MakeRect("B", group_, {0, 0}, {60, 20});
    LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
    EXPECT_EQ(Placed(*group_, *first), (Rect{60, 0, 40, 50}));
    EXPECT_EQ(Placed(*group_, *second), (Rect{40, 60, 60, 20}));
    EXPECT_FLOAT_EQ(group->preferredHeight(), 80);
}

TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
    auto* grid = group_->gameObject()->AddComponent<GridLayoutGroup>();
    group_->SetSizeDelta({200, 200});
    grid->SetCellSize({40, 30});
    grid->SetSpacing({5, 5});
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(MakeRect("Cell", group_, {0, 0}, {1, 1}));
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
    EXPECT_EQ(Placed(*group_, *cells[0]), (Rect{0, 0, 40, 30}));
    EXPECT_EQ(Placed(*group_, *cells[2]), (Rect{90, 0, 40, 30}));
    EXPECT_EQ(Placed(*group_, *cells[4]), (Rect{45, 35, 40, 30}));
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 65);

    grid->SetStartCorner(GridCorner::LowerRight);
    grid->SetChildAlignment(TextAnchor::MiddleCenter);
    LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
    // 130 x 65 of cells centred in 200 x 200, the first at the bottom right.
    EXPECT_EQ(Placed(*group_, *cells[0]), (Rect{125, 102.5f, 40, 30}));
    EXPECT_EQ(Placed(*group_, *cells[3]), (Rect{125, 67.5f, 40, 30}));
}

TEST_F(LayoutTest, SizeFittersFollowTheirContentEachFrame) {
    auto* list = group_->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->SetChildForceExpandHeight(false);
    auto* fitter = group_->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(FitMode::PreferredSize);
    Child(100, 40);
    Child(100, 25);
    host_.Step();
    EXPECT_FLOAT_EQ(group_->rect().height, 65);

    auto* label = Make<Text>("Label", canvas_->transform(), {0, 0}, {10, 10});
    label->SetText("A longer line");
    label->SetFontSize(20);
    label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    auto* labelFitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    labelFitter->SetHorizontalFit(FitMode::PreferredSize);
    labelFitter->SetVerticalFit(FitMode::PreferredSize);
    host_.Step();
    const Rect size = label->rectTransform()->rect();
    EXPECT_NEAR(size.width, label->preferredWidth(), 0.01f);
    EXPECT_GT(size.width, 100);
    EXPECT_GT(size.height, 20);
    EXPECT_LT(size.height, 30);
}

// Each frame lays out only what changed; every kind of change must still be seen. The oracle is
// a full rebuild: after the frame it must move nothing.
TEST_F(LayoutTest, FramesLayOutEveryKindOfChange) {
    using Children = std::vector<RectTransform*>;
    struct Case {
        const char* change;
        std::function<void(Children&)> apply;
    };
    const Case cases[] = {
        {"child added", [this](Children& children) { children.push_back(Child(40, 30)); }},
        {"child deactivated",
         [](Children& children) { children[0]->gameObject()->SetActive(false); }},
        {"children reordered", [](Children& children) { children[2]->SetAsFirstSibling(); }},
        {"child destroyed",
         [](Children& children) {
             Object::DestroyImmediate(children[1]->gameObject());
             children.erase(children.begin() + 1);
         }},
        {"group resized by its parent's anchors",
         [this](Children&) {
             group_->SetAnchorMin({0, 0});
             group_->SetAnchorMax({1, 1});
         }},
        {"layout element changed",
         [](Children& children) {
             children[0]->gameObject()->GetComponent<LayoutElement>()->SetPreferredWidth(90);
         }},
        {"child ignores layout",
         [](Children& children) {
             children[1]->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
         }},
        {"text of a child changed",
         [](Children& children) {
             children[3]->gameObject()->GetComponent<Text>()->SetText("a much longer label");
         }},
        {"group setting changed",
         [this](Children&) {
             group_->gameObject()->GetComponent<HorizontalLayoutGroup>()->SetSpacing(12);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        group_ = MakeRect("Group", canvas_->transform(), {0, 0}, {300, 100});
        auto* group = group_->gameObject()->AddComponent<HorizontalLayoutGroup>();
        group->SetChildForceExpandWidth(false);
        std::vector<RectTransform*> children{Child(50, 30), Child(60, 30), Child(70, 30)};
        auto* label = Make<Text>("Label", group_, {0, 0}, {10, 10});
        label->SetText("label");
        children.push_back(label->rectTransform());
        host_.Step();
        std::vector<Rect> before;
        for (const RectTransform* child : children) {
            before.push_back(Placed(*group_, *child));
        }
        c.apply(children);
        host_.Step();
        std::vector<Rect> framed;
        for (const RectTransform* child : children) {
            framed.push_back(Placed(*group_, *child));
        }
        EXPECT_NE(framed, before);
        LayoutRebuilder::ForceRebuildLayoutImmediate(group_);
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Placed(*group_, *children[i]), framed[i]);
        }
        Object::DestroyImmediate(group_->gameObject());
    }
}

}  // namespace
}  // namespace engine::testing
