/*
 * Tests the question about the player's experience that a new install gets before its first round.
 * Boot runs until the question is open, the test answers it through the pointer, and the round may
 * start only after that. The answer sets the stored ability and decides whether the first guides
 * count as passed.
 */
#include "progression/skill/ability_enquiry_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/ui/ui_system.h"
#include "shell/game/game_mgr.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {
namespace {

class AbilityEnquiryDialogTest : public OneDialogTest<UIDialogName::AbilityEnquiryDialog> {
protected:
    void SetUp() override {
        OneDialogTest::SetUp();
        // Cleared after the base set-up, so that Boot meets a player who has not been asked yet.
        m_experienceAsked = false;
    }
    static engine::GameObject* Question() { return Dialog(); }
    // Taps an answer through the pointer; the question goes from the screen.
    void Answer(const std::string& button) { Press(button, 0.05); }
    static bool RoundStarted() {
        // The game manager may not exist yet while booting, so it is checked before its round.
        return GameMgr::S() != nullptr && GameMgr::S()->playingRound() != nullptr;
    }
};

TEST_F(AbilityEnquiryDialogTest, ANewInstallIsAskedBeforeItsFirstRoundAndIsDrawn) {
    Boot();
    // The question opens some time into the boot, so the test waits for it within a bound; going
    // on without it would make the checks below meaningless.
    ASSERT_TRUE(RunUntil([] { return Question() != nullptr; }, 16));
    Step(kFrame, 10);
    EXPECT_FALSE(RoundStarted()) << "the round waits for the answer";
    EXPECT_EQ(Blockers(), 0) << "the player can answer";
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    ASSERT_NE(Question(), nullptr) << "the back key does nothing";

    Step(kFrame, 1);
    const engine::render::Image shot = Shot("ability_enquiry");
    // Samples by fractions of a 540 by 960 picture: (0.5, 0.36) is pixel (270, 345).
    const auto at = [&](double x, double y) {
        return shot.Pixel(static_cast<int>(540 * x), static_cast<int>(960 * y));
    };
    const auto corner = at(0.02, 0.98);
    EXPECT_LT(corner.r + corner.g + corner.b, 200) << "the dark backdrop";
    const auto paper = at(0.5, 0.36);
    EXPECT_GT(paper.r, 180) << "the panel's paper";
    const auto often = at(0.3, 0.655);
    EXPECT_GT(often.r, often.b + 80) << "the orange answer";

    Answer("Panel/IHave");
    EXPECT_EQ(Question(), nullptr);
    // An experienced player is stored as ability 1 and both guides are marked passed; the beginner
    // in the next test stays at 0 with both guides still ahead.
    EXPECT_EQ(DataMgr::S().player().playerAbility(), 1);
    EXPECT_TRUE(GameMgr::FirstLevelGuidePassed());
    EXPECT_TRUE(GameMgr::FirstStepGuidePassed());
    EXPECT_TRUE(RunUntil([] { return RoundStarted() && GamePage::S() != nullptr; }, 8));
}

TEST_F(AbilityEnquiryDialogTest, ABeginnerKeepsTheGuides) {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Question() != nullptr; }, 16));
    Answer("Panel/Never");
    EXPECT_TRUE(RunUntil([] { return RoundStarted() && GamePage::S() != nullptr; }, 8));
    EXPECT_EQ(DataMgr::S().player().playerAbility(), 0);
    EXPECT_FALSE(GameMgr::FirstLevelGuidePassed());
    EXPECT_FALSE(GameMgr::FirstStepGuidePassed());
}

}  // namespace
}  // namespace spider_app
