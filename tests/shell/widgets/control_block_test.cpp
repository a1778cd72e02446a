/*
 * Checks that a blocker over the screen keeps taps from a button beneath it, that each Show needs
 * a Hide of its own, and that the newest Show decides what a tap on the blocker does. SetUp puts
 * the button on the canvas; the tests then open and close the blocker through ControlBlock or
 * UIMgr, tap one fixed point and read two counters. A tap that raises buttonClicks got through,
 * one that raises blockerTaps was caught and reported, and one that raises neither was swallowed.
 */
#include "shell/ui/control_block.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "shell/widgets/shell_widget_types.h"
#include "tests/shell/widgets/shell_widget_fixture.h"

namespace {

// The blocker's template as the game ships it.
const std::string kBlocker =
    std::string(SPIDER_SOURCE_DIR) + "/assets/bundles/prefabs/ControlBlock.json";

const engine::Vector2 kCentre{100, 100};

// The blocker over a button of the game's own camera canvas.
class ControlBlockTest : public ShellWidgetTest {
protected:
    void SetUp() override {
        // The base SetUp goes first, because it makes the canvas and the records object that
        // AddTemplate and Make use below.
        ShellWidgetTest::SetUp();
        RegisterShellWidgetTypes();
        AddTemplate<UIGlobalControlNameGroup>(UIGlobalControlName::ControlBlock,
                                              engine::Prefab::Load(kBlocker));
        canvas->gameObject()->GetComponent<engine::Canvas>()->SetRenderMode(
            engine::RenderMode::ScreenSpaceCamera);
        auto* button =
            Make<engine::Image>("Deal", canvas)->gameObject()->AddComponent<engine::Button>();
        button->onClick().AddListener([this] { ++buttonClicks; });
    }

    void Tap() {
        host().Tap(kCentre);
        // Runs one frame after the tap, so its effects are in place before the counters are read.
        Step(1.0 / 60);
    }

    static int Openings() {
        return UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::ControlBlock);
    }
    static bool BlockerShown() {
        engine::GameObject* blocker =
            UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::ControlBlock);
        // The manager gives null when no blocker is open, so the pointer is tested before its
        // active state.
        return blocker != nullptr && blocker->activeInHierarchy();
    }

    int buttonClicks = 0;
    int blockerTaps = 0;
};

TEST_F(ControlBlockTest, TapRunsTheCallbackOfTheLastShowAndTheBlockerStays) {
    ControlBlock::Show([this] { ++blockerTaps; });
    Step(1.0 / 60);
    Tap();
    EXPECT_EQ(blockerTaps, 1);
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_TRUE(BlockerShown());

    // A later Show without a callback replaces it.
    ControlBlock::Show();
    Tap();
    EXPECT_EQ(blockerTaps, 1);
    EXPECT_EQ(buttonClicks, 0);
}

TEST_F(ControlBlockTest, EveryShowNeedsItsHide) {
    ControlBlock::Show([this] { ++blockerTaps; });
    ControlBlock::Show([this] { ++blockerTaps; });
    Step(1.0 / 60);
    ControlBlock::Hide();
    EXPECT_EQ(Openings(), 1);
    EXPECT_TRUE(BlockerShown());
    // The first Hide already drops the tap callback.
    Tap();
    EXPECT_EQ(blockerTaps, 0);
    EXPECT_EQ(buttonClicks, 0);

    ControlBlock::Hide();
    EXPECT_EQ(Openings(), 0);
    EXPECT_FALSE(BlockerShown());
    Tap();
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(ControlBlockTest, HideWithoutShowNeverCountsBelowZero) {
    ControlBlock::Hide();
    EXPECT_EQ(Openings(), 0);
    Tap();
    EXPECT_EQ(buttonClicks, 1);

    ControlBlock::Show();
    ControlBlock::Hide();
    // One Hide too many: the count goes 1, 0, 0. Had it gone to -1, the next Show would reach 0
    // and the check for 1 would fail.
    ControlBlock::Hide();
    EXPECT_EQ(Openings(), 0);
    ControlBlock::Show([this] { ++blockerTaps; });
    EXPECT_EQ(Openings(), 1);
    Step(1.0 / 60);
    Tap();
    EXPECT_EQ(blockerTaps, 1);
    ControlBlock::Hide();
    EXPECT_FALSE(BlockerShown());
}

TEST_F(ControlBlockTest, TheManagersBlockIsAShowWithoutCallback) {
    ControlBlock::Show([this] { ++blockerTaps; });
    UIMgr::S().BlockControl(true);
    Step(1.0 / 60);
    // One opening from Show and one from BlockControl(true), which also replaced the callback, so
    // the tap below raises nothing.
    EXPECT_EQ(Openings(), 2);
    Tap();
    EXPECT_EQ(blockerTaps, 0);

    UIMgr::S().BlockControl(false);
    ControlBlock::Hide();
    EXPECT_FALSE(BlockerShown());
}

}  // namespace
