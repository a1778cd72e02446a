/*
 * Checks small components that size, scale or place rectangles by the measures of their canvas or
 * parent. Most of them work in the Step after they are added, so their fields are set before it;
 * AutomaticLayout is run by a direct call instead. The dialog and the landscape pads also respond
 * to CheckOrientation, and those tests set the screen and the rectangles they depend on before
 * calling it.
 */
#include "framework/adapt/screen_fit.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "tests/framework/adapt/native_stand_in.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class ScreenFitTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(540, 960);
        canvas = Rect("Canvas", nullptr, {540, 960});
    }

    engine::RectTransform* Rect(const char* name, engine::Transform* parent, Vector2 size) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }

    void Turn(int width, int height) {
        engine::Screen::SetSize(width, height);
        AdaptMgr::S()->CheckOrientation(false);
    }

    NativeStandIn native;
    engine::RectTransform* canvas = nullptr;
};

TEST_F(ScreenFitTest, BackgroundCoversTheCanvas) {
    struct Case {
        Vector2 own;
        Vector2 expected;
    };
    // The result may overshoot the canvas on one axis but has to reach its edge on both: 1080 x
    // 480 doubles to 2160 x 960 over a canvas of 540 x 960.
    const Case cases[] = {
        {{540, 960}, {540, 960}},    // same size: times 1
        {{270, 240}, {1080, 960}},   // smaller both ways: times the larger ratio (4)
        {{1080, 480}, {2160, 960}},  // one ratio below 1: divided by the smaller ratio (0.5)
    };
    for (const Case& c : cases) {
        // A new rectangle for each case, since ScaleBg overwrites the size it starts from.
        engine::RectTransform* bg = Rect("Bg", canvas, c.own);
        bg->gameObject()->AddComponent<ScaleBg>();
        Step();
        EXPECT_EQ(bg->sizeDelta(), c.expected);
    }
}

TEST_F(ScreenFitTest, PercentAndContentModes) {
    engine::RectTransform* marker = Rect("Marker", canvas, {10, 10});
    // The 7 shows that y is left alone; x is the value replaced.
    marker->SetAnchoredPosition({0, 7});
    marker->gameObject()->AddComponent<PercentScreenX>()->standadX = 960;
    // The canvas is 540 / 270 = 2 times as wide and 960 / 240 = 4 times as high. ScaleToFill gives
    // each axis its own ratio, while ScaleAspectFit uses the smaller one for both.
    engine::RectTransform* fill = Rect("Fill", canvas, {270, 240});
    fill->gameObject()->AddComponent<ContentMode>()->contentMode =
        ContentMode::EnumContentMode::ScaleToFill;
    engine::RectTransform* fit = Rect("Fit", canvas, {270, 240});
    fit->gameObject()->AddComponent<ContentMode>()->contentMode =
        ContentMode::EnumContentMode::ScaleAspectFit;
    Step();
    EXPECT_EQ(marker->anchoredPosition(), (Vector2{270, 7}));
    EXPECT_EQ(fill->localScale(), (Vector3{2, 4, 1}));
    EXPECT_EQ(fit->localScale(), (Vector3{2, 2, 1}));
}

TEST_F(ScreenFitTest, AutomaticLayoutStepsFromTheCentre) {
    auto* layout = Rect("Hand", canvas, {100, 100})->gameObject()->AddComponent<AutomaticLayout>();
    layout->m_type = AutomaticLayout::LayoutType::Top;
    // The distance between neighbours. Top steps downwards from zero, so the third child lands at
    // -30 * 2 = -60.
    layout->m_offset = 30;
    engine::RectTransform* first = Rect("A", layout->transform(), {10, 10});
    Rect("B", layout->transform(), {10, 10});
    engine::RectTransform* third = Rect("C", layout->transform(), {10, 10});
    // An anchor away from the middle shows that SetLayout centres it; otherwise the positions
    // would be measured from another point.
    first->SetAnchorMin({0, 0});
    layout->SetLayout();
    EXPECT_EQ(first->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(first->anchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(third->anchoredPosition(), (Vector2{0, -60}));
}

TEST_F(ScreenFitTest, DialogSpansAShortLandscapeParent) {
    engine::RectTransform* parent = Rect("Dialogs", canvas, {960, 540});
    engine::RectTransform* dialog = Rect("Dialog", parent, {400, 480});
    auto* adapt = dialog->gameObject()->AddComponent<DialogAdapt>();
    int fitted = 0;
    adapt->onDialogAdapt = [&fitted] { ++fitted; };
    Step();
    EXPECT_EQ(dialog->sizeDelta(), (Vector2{400, 480}));  // portrait keeps the design height

    Turn(960, 540);  // 540 is less than 480 + 60? no: equal keeps the design height
    EXPECT_EQ(dialog->sizeDelta(), (Vector2{400, 480}));
    // Now 500 is less than 480 + 60, so the dialog is stretched between the parent's top and
    // bottom, less 60 units: 500 - 60 = 440 high.
    parent->SetSizeDelta({960, 500});
    // The screen has not turned since the last check; with true the dialog is fitted again all the
    // same.
    AdaptMgr::S()->CheckOrientation(true);
    EXPECT_EQ(dialog->anchorMin().y, 0);
    EXPECT_EQ(dialog->anchorMax().y, 1);
    EXPECT_EQ(dialog->sizeDelta(), (Vector2{400, -60}));
    // One call from the first Step and one from each check, including the check that left the size
    // as it was.
    EXPECT_EQ(fitted, 3);
}

TEST_F(ScreenFitTest, LandscapePadsDependOnTheCanvasHeight) {
    native.adHeight = 100;  // 50 canvas units on this 2-pixel-a-unit screen
    engine::Screen::SetSize(1920, 1080);
    canvas->SetSizeDelta({960, 540});
    engine::RectTransform* video = Rect("Video", canvas, {10, 10});
    engine::RectTransform* magic = Rect("Magic", canvas, {10, 10});
    // The 3 shows that raising the rectangle changes y and keeps x.
    video->SetAnchoredPosition({3, 0});
    engine::RectTransform* bottom = Rect("Bottom", canvas, {10, 10});
    auto* element = bottom->gameObject()->AddComponent<engine::LayoutElement>();
    engine::GameObject* host = engine::GameObject::Create("Pads");
    // Held inactive until the references and limits are in place, so that neither component starts
    // without them.
    host->SetActive(false);
    auto* controls = host->AddComponent<LandscapeControlPadAdapt>();
    controls->m_transVedio = video;
    controls->m_transMagic = magic;
    // The canvas height of 540 lies between this limit and the 600 of the table below: the
    // controls are raised by 50 units, while the table's bottom element is hidden.
    controls->m_maxWith = 500;
    auto* table = host->AddComponent<LandscapeTablePadAdapt>();
    table->m_bottom = element;
    table->m_maxWith = 600;
    host->SetActive(true);
    Step();
    EXPECT_EQ(video->anchoredPosition(), (Vector2{3, 50}));
    EXPECT_EQ(magic->anchoredPosition(), (Vector2{0, 50}));
    EXPECT_FALSE(bottom->gameObject()->activeSelf());

    // Back in portrait both stay where landscape put them.
    engine::Screen::SetSize(1080, 1920);
    canvas->SetSizeDelta({540, 960});
    AdaptMgr::S()->CheckOrientation(false);
    EXPECT_EQ(video->anchoredPosition(), (Vector2{3, 50}));
    EXPECT_FALSE(bottom->gameObject()->activeSelf());
}

}  // namespace
