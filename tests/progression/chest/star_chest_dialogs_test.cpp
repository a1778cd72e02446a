/*
 * Plays the star chest's dialogs on the started game, from the reward shown after a win to the
 * opened chest, its claim and the warning in the menu. Tests put the task's counters in place,
 * trigger a dialog and step time until it changes. They check the texts, the booked coins and the
 * order in which dialogs close, and sample a few pixels to see that the art is drawn. The task is
 * the game's single instance, so it exists only after the boot.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "progression/chest/task_star_chest.h"
#include "shell/home/home_buttons.h"
#include "shell/home/home_dialog.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {
namespace {

// The star chest's dialogs over the real start-up, on a dealt table.
class StarChestDialogsTest : public DialogTest {
protected:
    void OnFlyThemeItem(int, const Vorn::EventParams&) { ++m_themeFlights; }
    // Counts the theme-item flights the chest announces.
    void ListenForThemeItems(bool listen) {
        // Built from the same object and method in both branches, so that UnRegister names the
        // listener that was registered. The event system must not keep it longer than the test
        // object lives.
        const Vorn::OnEvent listener(this, &StarChestDialogsTest::OnFlyThemeItem);
        if (listen) {
            Vorn::EventSystem::S().Register(UICommonMessage::FlyThemeItem, listener);
        } else {
            Vorn::EventSystem::S().UnRegister(UICommonMessage::FlyThemeItem, listener);
        }
    }
    // Dereferences the instance without a check, so it may be called only after the boot.
    static TaskStarChest& task() { return *TaskStarChest::S(); }
    static int Coins() { return DataMgr::S().player().coins(); }

    // Counts the calls of the closing callback, to show that it comes once and not merely at some
    // time.
    int m_closed = 0;
    int m_themeFlights = 0;
};

TEST_F(StarChestDialogsTest, AWinThatLeavesTheChestCollectingFillsTheBarByOneStarAndCloses) {
    BootToDealtTable();
    ASSERT_NE(TaskStarChest::S(), nullptr);
    // The win is booked before the dialog is shown: one real star, none displayed yet, which is
    // the step the bar then animates from 0 to 1 of 2.
    task().OnGameWin();
    task().ShowGameWinNotificationUI([this] { ++m_closed; });
    Step(kFrame, 2);
    ASSERT_NE(Dialog(UIDialogName::WinRewardDialog), nullptr);
    EXPECT_EQ(TextOf(UIDialogName::WinRewardDialog, "Dialog/Count"), "0 / 2");

    // Seventeen steps of 0.1 add up to 1.7, long enough for the bar to fill but short of the
    // dialog closing by itself.
    Step(0.1, 17);
    EXPECT_EQ(TextOf(UIDialogName::WinRewardDialog, "Dialog/Count"), "1 / 2");
    const float fill =
        Part(UIDialogName::WinRewardDialog, "Dialog/Bar")->GetComponent<engine::Slider>()->value();
    EXPECT_FLOAT_EQ(fill, 0.5F);
    const engine::render::Image shot = Shot("win_reward");
    // Both samples lie on the bar's row: x = 120 falls in the filled half and x = 290 beyond it.
    const auto filled = shot.Pixel(120, 425);
    EXPECT_GT(filled.r, 200) << "the bar's gold fill";
    EXPECT_GT(filled.r, filled.b + 120);
    const auto empty = shot.Pixel(290, 425);
    EXPECT_LT(empty.r, empty.b + 60) << "the trough beyond one star";

    ASSERT_TRUE(RunUntil([] { return Dialog(UIDialogName::WinRewardDialog) == nullptr; }, 2));
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(Dialog(UIDialogName::StarChest), nullptr) << "no chest opens";
    EXPECT_EQ(task().realStars(), 1);
}

TEST_F(StarChestDialogsTest, AWinThatFillsTheChestOpensItAndWaitsForTheClaim) {
    BootToDealtTable();
    ListenForThemeItems(true);
    // One star short of full, so the win on the next line fills the chest.
    task().realStars(task().targetStars() - 1);
    task().OnGameWin();
    // Read before the dialog, as the coins are booked when the chest opens and not at the win or
    // the claim.
    const int before = Coins();
    task().ShowGameWinNotificationUI([this] { ++m_closed; });
    ASSERT_TRUE(RunUntil([] { return Dialog(UIDialogName::StarChest) != nullptr; }, 1));
    EXPECT_EQ(task().openStarChestCount(), 1) << "opened as the chest dialog comes up";
    ASSERT_TRUE(task().GetRewardInfos());
    EXPECT_GT(Coins(), before) << "the coins are booked at the opening";

    // The claim button appears only after the opening animation, so the test waits for it before
    // reading the rewards on screen.
    ASSERT_TRUE(RunUntil([] { return Active(UIDialogName::StarChest, "Claim"); }, 5));
    // The win dialog still shows the chest that was just filled, although the opened count has
    // already moved on to the next one.
    EXPECT_EQ(TextOf(UIDialogName::WinRewardDialog, "Dialog/Count"), "2 / 2");
    const auto& rewards = *task().GetRewardInfos();
    // An instantiated prefab may carry the "(Clone)" suffix, so both names are tried.
    engine::GameObject* box = Part(UIDialogName::StarChest, "Pos/StarChest(Clone)");
    if (box == nullptr) {
        box = Part(UIDialogName::StarChest, "Pos/StarChest");
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(
        box->transform()->Find("Reward0/Name")->gameObject()->GetComponent<engine::Text>()->text(),
        "+" + std::to_string(rewards[0].coins));
    const engine::render::Image shot = Shot("star_chest");
    const auto slot = shot.Pixel(80, 330);
    // Purple has much red and blue and little green; a neutral grey gives equal sides and fails.
    EXPECT_GT(slot.r + slot.b, 2 * slot.g) << "a purple reward slot";
    const auto chest = shot.Pixel(270, 500);
    EXPECT_GT(chest.r + chest.g + chest.b, 150) << "the chest in the middle";

    Press(UIDialogName::StarChest, "Claim");
    ASSERT_TRUE(
        RunUntil([] { return Dialog(UIDialogName::StarChestClaimingDialog) != nullptr; }, 1));
    ASSERT_TRUE(RunUntil([] { return Dialog(UIDialogName::StarChest) == nullptr; }, 1));
    EXPECT_EQ(m_themeFlights, 1) << "the first chest holds theme items";
    // The win dialog outlasts the chest dialog and closes only when the claiming is done. The
    // callback therefore reaches the game flow after the last of the three has gone.
    EXPECT_NE(Dialog(UIDialogName::WinRewardDialog), nullptr) << "waits for the claiming";
    ASSERT_TRUE(RunUntil([] { return Dialog(UIDialogName::WinRewardDialog) == nullptr; }, 4));
    EXPECT_EQ(Dialog(UIDialogName::StarChestClaimingDialog), nullptr);
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(task().realStars(), 0);
    // Taken off before the fixture is destroyed, since the listener points to it.
    ListenForThemeItems(false);
}

TEST_F(StarChestDialogsTest, TheMenuButtonWarnsOfMissingStarsOrOpensAFullChest) {
    BootToDealtTable();
    // With three chests opened the next one needs 5 stars, so 4 stars leave exactly one missing.
    task().openStarChestCount(3);
    task().realStars(4);
    HomeDialog::Show(nullptr, nullptr);
    // Lets the menu's feature buttons appear before one is pressed.
    Step(0.25, 8);
    const std::string button = "Panel/Features/StarChest";
    ASSERT_TRUE(Active(UIDialogName::HomeDialog, button));
    EXPECT_EQ(TextOf(UIDialogName::HomeDialog, button + "/Collecting/Bar/Count"), "4/5");

    Press(UIDialogName::HomeDialog, button);
    ASSERT_NE(Dialog(UIDialogName::StarChestWarningDialog), nullptr);
    const std::string hint = TextOf(UIDialogName::StarChestWarningDialog, "Panel/Hint");
    // The hint is rich text, so the missing number is searched together with its size tag. The
    // next check covers the singular, "game" and not "games".
    EXPECT_NE(hint.find("<size=70>1</size>"), std::string::npos) << hint;
    EXPECT_NE(hint.find("</color> more game to open"), std::string::npos) << "one game: " << hint;
    const engine::render::Image shot = Shot("star_chest_warning");
    const auto chest = shot.Pixel(240, 440);
    EXPECT_GT(chest.r + chest.b, 2 * chest.g) << "the purple chest of the hint";
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(UIDialogName::StarChestWarningDialog), nullptr) << "the back key closes";

    // The menu stays open while the stars change; the same button now has to open the chest
    // instead of the warning, so it decides at the press.
    task().realStars(5);
    Press(UIDialogName::HomeDialog, button);
    EXPECT_EQ(Dialog(UIDialogName::StarChestWarningDialog), nullptr);
    ASSERT_TRUE(RunUntil([] { return Dialog(UIDialogName::StarChest) != nullptr; }, 1));
    EXPECT_EQ(task().openStarChestCount(), 4);
    // The stars are used up, and the chest after this one needs 5 as well.
    EXPECT_EQ(TextOf(UIDialogName::HomeDialog, button + "/Collecting/Bar/Count"), "0/5");
}

TEST_F(StarChestDialogsTest, TheWarningsPlayButtonDealsAndTheModeButtonExplainsTheChest) {
    BootToDealtTable();
    ASSERT_NE(ButtonMode::S(), nullptr);
    TapAndSee(ButtonMode::S(), 2);
    Step(0.25, 2);
    ASSERT_NE(Dialog(UIDialogName::StarChestDirectionDialog), nullptr);
    // Taken while the note is up, to be compared with a picture after the tap.
    const engine::render::Image note = Shot("star_chest_direction");
    // The shade around the note closes it: a tap near the top of the screen.
    TapAt({270, 930}, 2, Part(UIDialogName::StarChestDirectionDialog, "Shade"));
    // More than a twentieth of the picture must differ, which a note that closes without its shade
    // being redrawn would hardly reach.
    EXPECT_GT(ChangedShare(note, Shot("")), 0.05) << "the note and its shade go";
    EXPECT_EQ(Dialog(UIDialogName::StarChestDirectionDialog), nullptr);

    HomeDialog::Show(nullptr, nullptr);
    Step(0.25, 8);  // the feature buttons have popped in
    Press(UIDialogName::HomeDialog, "Panel/Features/StarChest");
    ASSERT_NE(Dialog(UIDialogName::StarChestWarningDialog), nullptr);
    // Kept only to compare addresses; it is not dereferenced after the deal replaces the page.
    const GamePage* page = GamePage::S();
    Press(UIDialogName::StarChestWarningDialog, "Panel/Play");
    EXPECT_EQ(Dialog(UIDialogName::StarChestWarningDialog), nullptr);
    EXPECT_EQ(Dialog(UIDialogName::HomeDialog), nullptr);
    // The page may be null during the change, so the wait asks for one that exists and is a
    // different object.
    ASSERT_TRUE(RunUntil([page] { return GamePage::S() != nullptr && GamePage::S() != page; }, 4))
        << "a new deal on a new page";
}

}  // namespace
}  // namespace spider_app
