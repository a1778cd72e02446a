/*
 * Checks TaskDailyGoals without its dialogs: counting, claiming, storing, the new day and the pay
 * of each claim. The fixture owns the task and can replace it over the same settings, so that only
 * what was stored under "Progress" survives. The stored text holds one record per goal, joined by
 * commas, as id, progress and claimed flag: "1-2-0" is goal 1 at two, not claimed. Most checks
 * compare that text or the counts derived from it.
 */
#include "progression/goals/task_daily_goals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "shell/notifications/notification_mgr.h"
#include "tests/framework/engine_fixture.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using Type = TaskDailyGoals::DailyGoalType;

// The task over the packed goal table and fresh settings, started as the task engine would.
class TaskDailyGoalsTest : public PackedAssetsTest {
protected:
    void SetUp() override {
        // The base comes first, because the task reads the goal table and the settings when it
        // starts.
        PackedAssetsTest::SetUp();
        Restart();
    }
    // A new task object over the stored settings, as after a restart.
    void Restart() {
        // The old task is destroyed here, so goals fetched before a restart must be fetched again
        // through Goal().
        m_task = std::make_unique<TaskDailyGoals>();
        m_task->OnStart();
    }
    TaskDailyGoals& task() { return *m_task; }
    TaskDailyGoals::Goal& Goal(Type type) { return *task().GetDailyGoalByType(type); }
    std::string Stored() const { return m_task->GetSettingString("Progress", "", false); }
    // Writes under the key that Stored() reads; a running task takes the text up only after
    // Restart().
    void Store(const std::string& text) { m_task->SetSettingString("Progress", text, false, true); }

    std::unique_ptr<TaskDailyGoals> m_task;
};

TEST_F(TaskDailyGoalsTest, TheTableHoldsOneGoalOfEachTypeInRowOrder) {
    const auto& goals = task().GetAllDailyGoals();
    ASSERT_EQ(goals.size(), 3u);
    int row = 1;
    for (const auto& [type, goal] : goals) {
        EXPECT_EQ(static_cast<int>(type), row);
        EXPECT_EQ(goal->goalID, row) << "the dialog finds a goal's row at its id";
        EXPECT_GE(goal->conditionValue, 1);
        EXPECT_FALSE(goal->title.empty());
        ++row;
    }
    EXPECT_EQ(Goal(Type::Play).conditionValue, 3);
    // None has no goal and gives null, so Goal() must not be called with it.
    EXPECT_EQ(task().GetDailyGoalByType(Type::None), nullptr);
}

TEST_F(TaskDailyGoalsTest, WinsAndAChallengeCountAndTheRecordsAreStored) {
    task().OnGameWin();
    task().AddChallengeProgress();
    task().OnGameWin();
    Goal(Type::Challenge).isClaimed(true);
    Goal(Type::PlayOrWatchVideo).isClaimed(true);
    // Goal 1 stands at two wins, unclaimed; goals 2 and 3 are at their target of 1 and claimed,
    // which makes the count below 2.
    EXPECT_EQ(Stored(), "1-2-0,2-1-1,3-1-1");
    EXPECT_EQ(task().finishedAndClaimedCount(), 2);

    task().OnGameWin();
    EXPECT_TRUE(Goal(Type::Play).isFinished()) << "the third win finishes it";
    // A fourth win: the progress stays at the target of 3, and so does the stored record.
    task().OnGameWin();
    EXPECT_EQ(Goal(Type::Play).progress(), 3) << "a finished goal ignores further counts";
    EXPECT_EQ(Stored(), "1-3-0,2-1-1,3-1-1");
    // Compares addresses, so the list must hold the task's own goals and not copies.
    EXPECT_THAT(task().unclaimedDailyGoals(), ElementsAre(&Goal(Type::Play)));

    // From "1-3-0" the new task must see progress 3 against target 3 and report Play as finished
    // but unclaimed.
    Restart();
    EXPECT_TRUE(Goal(Type::Play).isFinished()) << "a finished record holds its target";
    EXPECT_TRUE(Goal(Type::Challenge).isFinishedAndClaimed());
    EXPECT_EQ(task().unclaimedCount(), 1);
}

TEST_F(TaskDailyGoalsTest, ProgressWritesRestartOnlyWithZeroAndAVideoFinishesAtOnce) {
    TaskDailyGoals::Goal& play = Goal(Type::Play);
    // Above the target of 3, which also counts as finished.
    play.progress(5);
    EXPECT_TRUE(play.isFinished());
    // A lower value does not undo a finished goal; only the 0 below starts it again.
    play.progress(1);
    EXPECT_TRUE(play.isFinished());
    play.progress(0);
    EXPECT_EQ(play.progress(), 0);
    EXPECT_FALSE(play.isFinished());

    task().OnWatchVideo();
    EXPECT_TRUE(Goal(Type::PlayOrWatchVideo).isFinished());
    // Play was put back to 0 above, and the video must not count towards it.
    EXPECT_FALSE(Goal(Type::Play).isFinished());
}

TEST_F(TaskDailyGoalsTest, StoredRecordsAreReadBackAndBadOnesSkippedOrReset) {
    struct Case {
        const char* stored;
        const char* read;
    };
    // Each pair is the stored text and the records after a restart. All three goals come back in
    // table order, and one without a usable record starts at 0, unclaimed.
    const Case cases[] = {
        {"1-2-0,2-1-1,3-0-0", "1-2-0,2-1-1,3-0-0"},
        // A goal the table no longer holds is skipped; the others are kept.
        {"7-1-1,2-1-1,3-1-0", "1-0-0,2-1-1,3-1-0"},
        {"x-1-1,1-1-0", "1-1-0,2-0-0,3-0-0"},
        // Not three parts, or unreadable numbers: the goal starts again.
        {"1-2,2-1-1-1,3-a-1", "1-0-0,2-0-0,3-0-0"},
        {"", "1-0-0,2-0-0,3-0-0"},
    };
    for (const Case& stored : cases) {
        // Stored before the restart, because the records are read when the new task starts.
        Store(stored.stored);
        Restart();
        std::string read;
        for (const auto& [type, goal] : task().GetAllDailyGoals()) {
            read += (read.empty() ? "" : ",") + goal->record();
        }
        EXPECT_EQ(read, stored.read) << stored.stored;
    }
}

TEST_F(TaskDailyGoalsTest, ANewDayStartsAgainAndQueuesTheToastForAReturningPlayer) {
    task().OnGameWin();
    task().OnWatchVideo();
    Goal(Type::PlayOrWatchVideo).isClaimed(true);
    // Noon without a zone offset keeps the local date clear of any day boundary.
    host().SetUtcOffset(0s);
    host().SetLocalTime(std::chrono::local_days{std::chrono::year{2026} / 12 / 20} + 12h);
    ASSERT_EQ(DataMgr::S().player().days(), 0);
    task().OnNewDay();
    EXPECT_EQ(Stored(), "1-0-0,2-0-0,3-0-0");
    EXPECT_EQ(task().finishedAndClaimedCount(), 0);
    EXPECT_FALSE(NotificationMgr::S().IsQueued(NotificationID::DailyGoals))
        << "no toast on the first day";

    // Nine days later. Only the clock moves, and days() must follow it, since a count of 0 means
    // the first day and queues no toast.
    host().SetLocalTime(std::chrono::local_days{std::chrono::year{2026} / 12 / 29} + 12h);
    ASSERT_GT(DataMgr::S().player().days(), 0);
    task().OnNewDay();
    EXPECT_TRUE(NotificationMgr::S().IsQueued(NotificationID::DailyGoals));
    EXPECT_FALSE(task().hasShowNotification()) << "no round is being played";
}

TEST_F(TaskDailyGoalsTest, EachRowShowsWhatItsClaimWillPayWhateverTheOrderOfClaiming) {
    EXPECT_THAT(task().ClaimRewards(), ElementsAre(50, 50, 50)) << "any goal claimed first pays 50";
    task().OnWatchVideo();
    // The finished video goal would be claimed now, for 50. The two unfinished rows can only come
    // after it, as the second claim, so each shows 100.
    EXPECT_THAT(task().ClaimRewards(), ElementsAre(100, 100, 50));
    Goal(Type::PlayOrWatchVideo).isClaimed(true);
    task().AddChallengeProgress();
    task().OnGameWin();
    task().OnGameWin();
    task().OnGameWin();
    // The claimed row shows 0. The two waiting rows take the second and third places, 50 x 2 and
    // 50 x 3.
    EXPECT_THAT(task().ClaimRewards(), ElementsAre(100, 150, 0))
        << "the third row was claimed first; the others follow in row order";
    // The argument is the place of the claim in the day, starting at 1.
    EXPECT_EQ(TaskDailyGoals::ClaimReward(2) + TaskDailyGoals::ClaimReward(3), 250);
}

TEST_F(TaskDailyGoalsTest, WithNothingToClaimTheWinFlowGoesOnAtOnce) {
    int calls = 0;
    task().ShowGameWinNotificationUI([&] { ++calls; });
    // Checked without stepping a frame: the callback must run before the call returns, or the win
    // flow would hang.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(task().bProcessing());
}

}  // namespace
