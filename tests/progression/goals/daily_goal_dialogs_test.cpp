/*
 * Drives the daily goals' screens after a full boot and checks part texts, coins and a few drawn
 * pixels. The tests push progress straight into the running TaskDailyGoals, then either call
 * ProcessDailyGoals, which claims what is finished and opens the dialog, or show the dialog, the
 * menu or the toast themselves. Frames are stepped by hand between an action and its checks, so
 * the steps are part of what is tested. Callbacks handed over raise m_closed, which tells a proper
 * ending from a dialog that merely vanished.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "progression/goals/daily_goal_dialog.h"
#include "progression/goals/task_daily_goals.h"
#include "shell/home/home_dialog.h"
#include "shell/notifications/daily_goal_notification.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {
namespace {

using Type = TaskDailyGoals::DailyGoalType;

// The daily goals' dialogs, home button and toast over the real start-up, on a dealt table.
class DailyGoalDialogsTest : public DialogTest {
protected:
    // The rows, in table order, below the dialog's panel.
    static std::vector<engine::GameObject*> Rows() {
        std::vector<engine::GameObject*> rows;
        // Part answers null while the dialog is closed, so the list is then empty; check its size
        // before indexing it.
        engine::GameObject* content = Part(UIDialogName::DailyGoalDialog, "Panel/Rows");
        if (content != nullptr) {
            for (int i = 0; i < content->transform()->childCount(); ++i) {
                rows.push_back(content->transform()->GetChild(i)->gameObject());
            }
        }
        return rows;
    }
    // The path is relative to the row. A missing child gives "(none)", but a child that is found
    // must carry a Text, as its component is used unchecked.
    static std::string RowText(engine::GameObject* row, const std::string& path) {
        engine::Transform* found = row->transform()->Find(path);
        return found != nullptr ? found->gameObject()->GetComponent<engine::Text>()->text()
                                : "(none)";
    }
    // False for a missing part as well as a hidden one, and also when only a parent of the part is
    // switched off.
    static bool RowActive(engine::GameObject* row, const std::string& path) {
        engine::Transform* found = row->transform()->Find(path);
        return found != nullptr && found->gameObject()->activeInHierarchy();
    }
    // The task exists only once the game has started, so call this and Goal() after
    // BootToDealtTable.
    static TaskDailyGoals& task() { return *TaskDailyGoals::S(); }
    static TaskDailyGoals::Goal& Goal(Type type) { return *task().GetDailyGoalByType(type); }
    static int Coins() { return DataMgr::S().player().coins(); }
    // Waits for the next chest reward dialog and answers its amount after tapping Done; with a
    // file name it also looks at the chest.
    std::string ClaimNextChest(const std::string& shot = {}) {
        // Giving up with a text instead of an assertion lets the caller's comparison fail with a
        // readable value.
        if (!RunUntil([] { return Dialog(UIDialogName::DailyGoalRewardDialog) != nullptr; }, 4)) {
            return "(no chest)";
        }
        // Half a second in two steps, so that the chest and its amount have come in before they
        // are read.
        Step(0.25, 2);
        // Read before Done is tapped, because the dialog may be gone afterwards.
        const std::string amount =
            TextOf(UIDialogName::DailyGoalRewardDialog, "Panel/Chest/Reward/Amount");
        if (!shot.empty()) {
            const engine::render::Image picture = Shot(shot);
            const auto lock = picture.Pixel(268, 432);
            // Gold has far more red than blue, while a grey or white pixel has equal channels and
            // fails.
            EXPECT_GT(lock.r, lock.b + 60) << "the gold lock of the claim's chest";
        }
        Press(UIDialogName::DailyGoalRewardDialog, "Panel/Done");
        return amount;
    }

    // The fixture is built anew for each test, so the count starts at 0 every time.
    int m_closed = 0;
};

// The third row is claimed first by hand, which leaves the first two rows as the second and third
// claims of the day: 50 x 2 = 100 and 50 x 3 = 150, together 250.
TEST_F(DailyGoalDialogsTest, GoalsClaimedOutOfRowOrderPayFiftyTimesTheirPlaceInTheDay) {
    BootToDealtTable();
    ASSERT_NE(TaskDailyGoals::S(), nullptr);
    task().OnWatchVideo();
    Goal(Type::PlayOrWatchVideo).isClaimed(true);
    for (int win = 0; win < 3; ++win) {
        task().OnGameWin();
    }
    task().AddChallengeProgress();
    // The video goal is finished too, but it is already claimed and so not counted.
    ASSERT_EQ(task().unclaimedCount(), 2);
    // Taken after the claim by hand, so that only the two claims below can change the difference.
    const int before = Coins();

    task().ProcessDailyGoals(0, [this] { ++m_closed; });
    Step(kFrame, 2);
    ASSERT_NE(Dialog(UIDialogName::DailyGoalDialog), nullptr);
    // The whole sum is in the balance before the first chest is opened; the chests only show it.
    EXPECT_EQ(Coins(), before + 250) << "50 x (2 + 3), booked at once";
    EXPECT_EQ(task().finishedAndClaimedCount(), 3);
    EXPECT_FALSE(Active(UIDialogName::DailyGoalDialog, "Panel/Close")) << "automatic mode";
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(RowText(rows[0], "Reward/Amount"), "+100");
    EXPECT_EQ(RowText(rows[1], "Reward/Amount"), "+150");
    EXPECT_FALSE(RowActive(rows[2], "Reward/Amount")) << "claimed earlier today";
    EXPECT_TRUE(RowActive(rows[2], "Finish"));
    EXPECT_FALSE(RowActive(rows[0], "Go"));
    EXPECT_EQ(RowText(rows[0], "Bar/Count"), "3/3");
    EXPECT_EQ(RowText(rows[0], "Content"), "Win 3 games");
    // In automatic mode the dialog must survive the back key, or the claims still to be shown
    // would be cut off.
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_NE(Dialog(UIDialogName::DailyGoalDialog), nullptr) << "the back key waits";

    const engine::render::Image shot = Shot("daily_goals_claiming");
    const auto panel = shot.Pixel(270, 700);
    EXPECT_GT(panel.r, 180) << "the paper of the panel";
    const auto closedChest = shot.Pixel(316, 283);
    EXPECT_GT(closedChest.r + closedChest.g + closedChest.b, 200) << "the day's chests";

    // The chests come in row order, one dialog after the other, so the second call waits for a new
    // one.
    EXPECT_EQ(ClaimNextChest("daily_goals_chest"), "+100");
    EXPECT_EQ(ClaimNextChest(), "+150");
    ASSERT_TRUE(RunUntil([] { return Dialog(UIDialogName::DailyGoalDialog) == nullptr; }, 5));
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(Coins(), before + 250) << "the closing payout only animates";
    EXPECT_FALSE(task().bProcessing());

    // No frame is stepped before the check: with nothing to claim the callback must run inside the
    // call.
    task().ProcessDailyGoals(0, [this] { ++m_closed; });
    EXPECT_EQ(m_closed, 2) << "nothing left to claim";
}

// The dialog is closed through UIMgr, past its own closing, while the task is still in the middle
// of a round. The next ProcessDailyGoals must start a new round all the same.
TEST_F(DailyGoalDialogsTest, AClaimDialogGoneWithoutItsCloseStepDoesNotBlockTheNextClaims) {
    BootToDealtTable();
    task().OnWatchVideo();
    task().ProcessDailyGoals(0, [this] { ++m_closed; });
    Step(kFrame, 2);
    ASSERT_NE(Dialog(UIDialogName::DailyGoalDialog), nullptr);
    UIMgr::S().CloseUIDialog(UIDialogName::DailyGoalDialog);
    Step(kFrame, 2);
    // Three wins are the Play goal's target, which gives the second round something to claim.
    for (int win = 0; win < 3; ++win) {
        task().OnGameWin();
    }
    task().ProcessDailyGoals(0, [this] { ++m_closed; });
    Step(kFrame, 2);
    EXPECT_NE(Dialog(UIDialogName::DailyGoalDialog), nullptr) << "the Play goal is claimed";
    EXPECT_TRUE(Goal(Type::Play).isClaimed());
}

TEST_F(DailyGoalDialogsTest, WithNothingToClaimTheDialogListsTheGoalsAndTheBackKeyCloses) {
    BootToDealtTable();
    // Opened with false, the dialog shows its close button, unlike the one ProcessDailyGoals
    // opens.
    DailyGoalDialog::Show(false, 0, [this] { ++m_closed; });
    Step(kFrame, 2);
    ASSERT_TRUE(Active(UIDialogName::DailyGoalDialog, "Panel/Close"));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (engine::GameObject* row : rows) {
        // No goal is claimed yet, so each row offers the price of a first claim.
        EXPECT_EQ(RowText(row, "Reward/Amount"), "+50") << "whichever is claimed first pays 50";
        EXPECT_TRUE(RowActive(row, "Go"));
        EXPECT_FALSE(RowActive(row, "Finish"));
    }
    EXPECT_EQ(RowText(rows[0], "Bar/Count"), "0/3");
    const engine::render::Image shot = Shot("daily_goals");
    const auto go = shot.Pixel(385, 455);
    EXPECT_GT(go.g, go.r) << "the green Go button of the first row";
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(UIDialogName::DailyGoalDialog), nullptr);
    EXPECT_EQ(m_closed, 1);

    DailyGoalDialog::Show(false, 0, [this] { ++m_closed; });
    Step(kFrame, 2);
    // The old page is remembered because a check for any page would pass at once; only a different
    // one proves a new deal.
    const GamePage* page = GamePage::S();
    // The path is built from the first row's own name, so the test does not depend on how rows are
    // named.
    Press(UIDialogName::DailyGoalDialog, "Panel/Rows/" + Rows()[0]->name() + "/Go");
    EXPECT_EQ(Dialog(UIDialogName::DailyGoalDialog), nullptr);
    EXPECT_EQ(m_closed, 1) << "Go leaves without the close callback";
    ASSERT_TRUE(RunUntil([page] { return GamePage::S() != nullptr && GamePage::S() != page; }, 4))
        << "the Play row deals";
}

TEST_F(DailyGoalDialogsTest, TheMenuButtonCountsTheClaimedGoals) {
    BootToDealtTable();
    HomeDialog::Show(nullptr, nullptr);
    Step(0.25, 8);
    const std::string button = "Panel/Features/DailyGoal";
    ASSERT_TRUE(Active(UIDialogName::HomeDialog, button));
    // The claimed number sits inside a colour tag, so the markup is part of the expected text.
    EXPECT_EQ(TextOf(UIDialogName::HomeDialog, button + "/Count"), "<color=#F5FF78>0</color> / 3");
    EXPECT_TRUE(Active(UIDialogName::HomeDialog, button + "/ImageNewTag"));
    // Closed here so that the second Show has to fill in the button from the new state.
    UIMgr::S().CloseUIDialog(UIDialogName::HomeDialog);

    task().OnWatchVideo();
    task().OnGameWin();
    task().OnGameWin();
    task().OnGameWin();
    task().AddChallengeProgress();
    // All three goals are finished above before they are marked as claimed.
    for (const auto& [type, goal] : task().GetAllDailyGoals()) {
        goal->isClaimed(true);
    }
    HomeDialog::Show(nullptr, nullptr);
    Step(0.25, 8);
    EXPECT_EQ(TextOf(UIDialogName::HomeDialog, button + "/Count"), "<color=#F5FF78>3</color> / 3");
    EXPECT_FALSE(Active(UIDialogName::HomeDialog, button + "/ImageNewTag"));
    for (int check = 0; check < 3; ++check) {
        EXPECT_TRUE(Active(UIDialogName::HomeDialog, button + "/Check" + std::to_string(check)));
    }
    // Only the saved picture matters here; the returned image is not looked at.
    Shot("daily_goal_button");
    Press(UIDialogName::HomeDialog, button);
    EXPECT_NE(Dialog(UIDialogName::DailyGoalDialog), nullptr);
}

TEST_F(DailyGoalDialogsTest, TheToastSlidesInFliesAwayAndEndsWhenADialogOpens) {
    BootToDealtTable();
    // Asks anew on each call, so it can serve as a condition while frames run.
    const auto toast = [] {
        return UIMgr::S().GetOpenedUINotificationByName(UINotificationName::DailyGoalNotification);
    };
    DailyGoalNotification::Show([this] { ++m_closed; }, 0.3F);
    Step(0.25, 4);
    ASSERT_NE(toast(), nullptr);
    const engine::render::Image shot = Shot("daily_goal_toast");
    const auto banner = shot.Pixel(460, 75);
    EXPECT_GT(banner.r, 180) << "the banner at the top";
    // Both conditions are needed, since the callback comes later than the toast's end.
    ASSERT_TRUE(RunUntil([&] { return toast() == nullptr && m_closed == 1; }, 6))
        << "the game screen's daily button hands the callback on after its pulse";

    DailyGoalNotification::Show([this] { ++m_closed; }, 0.3F);
    Step(0.25, 2);
    // The dialog gets no callback of its own, so the rise of m_closed from 1 to 2 can only come
    // from the toast.
    DailyGoalDialog::Show(false, 0, nullptr);
    Step(kFrame, 2);
    EXPECT_EQ(toast(), nullptr) << "a dialog ends the toast at once";
    EXPECT_EQ(m_closed, 2);
}

}  // namespace
}  // namespace spider_app
