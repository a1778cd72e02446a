/*
 * Checks how FixIphoneX moves, shrinks or extends a rectangle by the margins around the safe area.
 * The fixture sets a screen, its safe area and the native bottom strip, then builds a canvas;
 * tests add panels with MakeFix and read their offsets back. A panel is fixed by the first Step
 * after it is made, so the screen values have to be set before that Step. Later changes reach it
 * through CheckOrientation or a direct call of OnOrientationChanged.
 */
#include "framework/adapt/fix_iphone_x.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "tests/framework/adapt/native_stand_in.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::Screen;
using engine::Vector2;
using Kind = FixIphoneX::FixType;

class FixIphoneXTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A 1080 x 1920 phone drawn on a 540 x 960 canvas (2 pixels a unit), with a notch of
        // 100 px at the top, 60 px on the left and 40 px at the bottom.
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea({60, 40, 1020, 1780});
        // The strip is in pixels and adds to the 40 px under the safe area: 40 + 20 = 60 px, the
        // 30-unit bottom inset used below.
        native.safeAreaBottom = 20;
        canvas = MakeRect("Canvas", nullptr);
        canvas->SetSizeDelta({540, 960});
    }

    engine::RectTransform* MakeRect(const char* name, engine::Transform* parent) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        return object->AddComponent<engine::RectTransform>();
    }

    // A rectangle stretched over the canvas, fixed when the next frame starts it.
    FixIphoneX* MakeFix(Kind kind) {
        engine::RectTransform* rect = MakeRect("Panel", canvas);
        // With the anchors on the parent's corners and no extra size, both offsets start at zero,
        // so a test reads the applied inset straight from them.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        auto* fix = rect->gameObject()->AddComponent<FixIphoneX>();
        // Setting this after AddComponent is early enough, because the fix waits for the next
        // Step.
        fix->m_fixType = kind;
        return fix;
    }

    static engine::RectTransform* RectOf(FixIphoneX* fix) {
        return fix->GetComponent<engine::RectTransform>();
    }

    NativeStandIn native;
    engine::RectTransform* canvas = nullptr;
};

TEST_F(FixIphoneXTest, SafeAreaHasEqualSideMarginsAndLosesTheExtraStrip) {
    const engine::Rect safe = FixIphoneX::safeArea();
    EXPECT_FLOAT_EQ(safe.x, 30);  // the left 30 units, and the right made equal to it
    // Measured from the top: 50 + 880 = 930, which leaves the 30-unit bottom inset of 960.
    EXPECT_FLOAT_EQ(safe.y, 50);
    EXPECT_FLOAT_EQ(safe.width, 480);
    EXPECT_FLOAT_EQ(safe.height, 880);  // (1780 - 20) / 2
}

// The offsets expected for one kind. The same change to both corners is a move; different changes
// alter the size, as with Full, which goes from 960 to 960 - 50 - 30 = 880 units high.
struct KindCase {
    Kind kind;
    Vector2 offsetMin;
    Vector2 offsetMax;
};

// Insets on this screen: top 50, bottom 30 (with the extra strip), left and right 30.
const std::vector<KindCase> kKinds = {
    {Kind::Bottom, {0, 30}, {0, 30}},   {Kind::Top, {0, -50}, {0, -50}},
    {Kind::Full, {0, 30}, {0, -50}},    {Kind::TopFill, {0, 0}, {0, 50}},
    {Kind::TopFull, {0, 0}, {0, -50}},  {Kind::Left, {30, 0}, {30, 0}},
    {Kind::Right, {-30, 0}, {-30, 0}},  {Kind::LeftFill, {-30, 0}, {0, 0}},
    {Kind::RightFill, {0, 0}, {30, 0}}, {Kind::AllFull, {30, 30}, {-30, -50}},
};

TEST_F(FixIphoneXTest, EachKindMovesShrinksOrExtendsTheRectangle) {
    std::vector<FixIphoneX*> fixes;
    for (const KindCase& c : kKinds) {
        fixes.push_back(MakeFix(c.kind));
    }
    Step();
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(kKinds[i].kind));
        EXPECT_EQ(RectOf(fixes[i])->offsetMin(), kKinds[i].offsetMin);
        EXPECT_EQ(RectOf(fixes[i])->offsetMax(), kKinds[i].offsetMax);
    }
}

TEST_F(FixIphoneXTest, TurningUndoesTheOldInsetsBeforeFixingAgain) {
    std::vector<FixIphoneX*> fixes;
    for (const KindCase& c : kKinds) {
        fixes.push_back(MakeFix(c.kind));
    }
    AdaptMgr::S();
    Step();
    // Turned to landscape, with a 40-unit notch now on the left.
    Screen::SetSize(1920, 1080);
    Screen::SetSafeArea({80, 0, 1840, 1080});
    native.safeAreaBottom = 0;
    canvas->SetSizeDelta({960, 540});
    // No Step follows, so the panels are restored and fixed again within this call. A leftover
    // from portrait would show as 30 instead of 0 for Bottom.
    AdaptMgr::S()->CheckOrientation(false);
    // The portrait insets are taken back exactly; only the new left and right insets remain.
    const std::vector<KindCase> landscape = {
        {Kind::Bottom, {0, 0}, {0, 0}},     {Kind::Top, {0, 0}, {0, 0}},
        {Kind::Full, {0, 0}, {0, 0}},       {Kind::TopFill, {0, 0}, {0, 0}},
        {Kind::TopFull, {0, 0}, {0, 0}},    {Kind::Left, {40, 0}, {40, 0}},
        {Kind::Right, {-40, 0}, {-40, 0}},  {Kind::LeftFill, {-40, 0}, {0, 0}},
        {Kind::RightFill, {0, 0}, {40, 0}}, {Kind::AllFull, {40, 0}, {-40, 0}},
    };
    for (std::size_t i = 0; i < landscape.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(landscape[i].kind));
        EXPECT_EQ(RectOf(fixes[i])->offsetMin(), landscape[i].offsetMin);
        EXPECT_EQ(RectOf(fixes[i])->offsetMax(), landscape[i].offsetMax);
    }
}

TEST_F(FixIphoneXTest, InsetsDropTheirFraction) {
    Screen::SetSize(540, 960);
    // One pixel is one unit here, so the top inset is 12.9; it is cut to 12, not rounded to 13.
    Screen::SetSafeArea({0, 0, 540, 960 - 12.9f});
    native.safeAreaBottom = 0;
    FixIphoneX* fix = MakeFix(Kind::Top);
    Step();
    EXPECT_EQ(RectOf(fix)->anchoredPosition(), (Vector2{0, -12}));
}

TEST_F(FixIphoneXTest, WholeScreenSafeAreaChangesNothing) {
    Screen::ClearSafeArea();
    native.safeAreaBottom = 0;
    FixIphoneX* fix = MakeFix(Kind::AllFull);
    Step();
    EXPECT_EQ(RectOf(fix)->offsetMin(), (Vector2{0, 0}));
    EXPECT_EQ(RectOf(fix)->offsetMax(), (Vector2{0, 0}));
}

TEST_F(FixIphoneXTest, WithoutACanvasNothingMoves) {
    // The parent keeps its size and the insets still exist; losing the name Canvas is enough to
    // stop the fix.
    canvas->gameObject()->SetName("Root");
    FixIphoneX* fix = MakeFix(Kind::Bottom);
    Step();
    EXPECT_EQ(RectOf(fix)->anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(FixIphoneXTest, SizeChangeRestoresDefaultsThenFixesALittleLater) {
    FixIphoneX* fix = MakeFix(Kind::Bottom);
    Step();
    ASSERT_EQ(RectOf(fix)->anchoredPosition(), (Vector2{0, 30}));
    native.safeAreaBottom = 60;  // bottom inset 30 + 20 more
    // Unlike the turn above, this call leaves the panel at its default offsets and fixes it after
    // a delay: a step of 0.05 is too short, 0.15 in total is enough.
    fix->OnOrientationChanged(true);
    EXPECT_EQ(RectOf(fix)->anchoredPosition(), (Vector2{0, 0}));
    Step(0.05);
    EXPECT_EQ(RectOf(fix)->anchoredPosition(), (Vector2{0, 0}));
    Step(0.1);
    EXPECT_EQ(RectOf(fix)->anchoredPosition(), (Vector2{0, 50}));
}

}  // namespace
