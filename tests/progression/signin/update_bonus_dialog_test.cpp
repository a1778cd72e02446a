/*
 * Runs the update bonus dialog in a booted game, from the launch flow to the claim. The task opens
 * the dialog, the coins are booked while it is still open, and the claim closes it and lets the
 * flow go on. Between those steps the test draws the screen and samples a few pixels to see that
 * the main parts appear.
 */
#include "progression/signin/update_bonus_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"
#include "progression/signin/task_update_bonus.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

class UpdateBonusDialogTest : public GameStartTest {
protected:
    static engine::GameObject* Dialog() {
        return UIMgr::S().GetOpenedUIDialogByName(UIDialogName::UpdateBonusDialog);
    }
    // Gives null both when the dialog is not open and when the path finds nothing, so it can be
    // called after the dialog has closed.
    static engine::GameObject* Part(const std::string& path) {
        engine::Transform* found =
            Dialog() != nullptr ? Dialog()->transform()->Find(path) : nullptr;
        return found != nullptr ? found->gameObject() : nullptr;
    }
};

TEST_F(UpdateBonusDialogTest, TheLaunchFlowShowsTheBonusWhichIsBookedAtOnceAndClaimedOnce) {
    BootToDealtTable();
    TaskUpdateBonus* task = TaskUpdateBonus::S();
    ASSERT_NE(task, nullptr);
    // Marks the bonus as due by hand, so no version change has to be staged.
    task->hasUpdateBonus(true);
    const int before = DataMgr::S().player().coins();
    int finished = 0;
    task->ShowAppLaunchNotificationUI([&] { ++finished; });
    Step(kFrame, 2);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(task->hasUpdateBonus()) << "the next launch flow passes it over";
    EXPECT_EQ(Part("Panel/Value")->GetComponent<engine::Text>()->text(), "+150");
    EXPECT_EQ(DataMgr::S().player().coins(), before + 150) << "booked before the claim";
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    ASSERT_NE(Dialog(), nullptr) << "the bonus must be claimed";

    // The dialog is drawn only for the picture checks; two frames are stepped before the screen is
    // read.
    engine::UiSystem ui(engine(), &m_renderer);
    Step(kFrame, 2);
    const engine::render::Image& shot = m_renderer.screen();
    // A picture file is written only when SPIDER_SHOTS names a folder; the pixel checks run either
    // way.
    if (const char* folder = std::getenv("SPIDER_SHOTS")) {
        shot.SavePng(std::string(folder) + "/update_bonus.png");
    }
    // Positions are fractions of a 540 by 960 screen, so (0.5, 0.66) reads pixel (270, 633).
    const auto at = [&](double x, double y) {
        return shot.Pixel(static_cast<int>(540 * x), static_cast<int>(960 * y));
    };
    const auto corner = at(0.02, 0.98);
    EXPECT_LT(corner.r + corner.g + corner.b, 200) << "the dark backdrop";
    const auto coin = at(0.398, 0.494);
    EXPECT_GT(coin.r, coin.b + 80) << "the gold coin";
    const auto claim = at(0.5, 0.66);
    EXPECT_GT(claim.g, claim.r + 40) << "the green claim button";

    Tap(Part("Panel/Claim"));
    EXPECT_EQ(Dialog(), nullptr);
    // The flow's callback ran exactly once, by the time the claim had closed the dialog.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(DataMgr::S().player().coins(), before + 150) << "the claim only flies them";
}

}  // namespace
}  // namespace spider_app
