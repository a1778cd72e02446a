/*
 * Feeds the notification queue with entries whose readiness is a flag and whose show stays open
 * until the test calls the stored finish callback, then advances time by hand. A check looks at
 * the head of the queue, shows it if its test agrees, and holds everything behind it until the
 * show is finished. The manager is a singleton, so the tests reset it and set it running first.
 */
#include "shell/notifications/notification_mgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class NotificationMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        NotificationMgr::S().Reset();
        NotificationMgr::S().isRunning(true);
    }
    void TearDown() override { Vorn::Singletons::ResetAll(); }

    // Queues an entry whose test reads *ready and whose show is logged and kept unfinished.
    void Queue(NotificationID id, const bool* ready) {
        // The flag is read through the pointer at the time of a check, so it must outlive the
        // queued entry; the fixture's yes and no do.
        NotificationMgr::S().SetNotification(
            id, [ready] { return *ready; },
            [this, id](std::function<void()> finished) {
                shown.push_back(static_cast<int>(id));
                // Each show overwrites the last callback, so a test that needs an older one must
                // copy it before the next show.
                finish = std::move(finished);
            });
    }
    void Tick(float seconds = NotificationMgr::kCheckPeriod) {
        NotificationMgr::S().Update(seconds);
    }

    std::vector<int> shown;
    std::function<void()> finish;
    bool yes = true;
    bool no = false;
};

TEST_F(NotificationMgrTest, ShowsOneEntryAtATimeInOrderEveryTenthOfASecond) {
    Queue(NotificationID::DailyGoals, &yes);
    Queue(NotificationID::Challenge, &yes);
    Tick(0.0f);  // the first tick after a reset checks at once
    EXPECT_EQ(shown, std::vector<int>{0});
    Tick();
    Tick();
    EXPECT_EQ(shown, std::vector<int>{0}) << "nothing else is asked while one shows";
    finish();
    // Half a period shows nothing; the second 0.05 s completes the tenth of a second and lets
    // Challenge, id 1, through.
    Tick(0.05f);
    EXPECT_EQ(shown, std::vector<int>{0}) << "the period restarts after a check";
    Tick(0.05f);
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
}

TEST_F(NotificationMgrTest, OneEntryPerIdAndARefusingHeadBlocksTheQueueUntilCancelled) {
    Queue(NotificationID::DailyGoals, &no);
    Queue(NotificationID::DailyGoals, &yes);  // ignored: the id is queued
    Queue(NotificationID::Challenge, &yes);
    // Challenge is ready through all five periods but stands behind a head that refuses. Had the
    // second DailyGoals replaced the first, 0 would have been shown here.
    for (int i = 0; i < 5; ++i) {
        Tick();
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(NotificationMgr::S().isShowing());
    NotificationMgr::S().CancelNotification(NotificationID::DailyGoals);
    Tick();
    EXPECT_EQ(shown, std::vector<int>{1});
}

TEST_F(NotificationMgrTest, CancelDuringAShowLeavesItAndAStaleFinishEndsNoLaterShow) {
    Queue(NotificationID::DailyGoals, &yes);
    Tick();
    std::function<void()> first = finish;
    // Cancelling does not close a show that is already up; just its finish callback does that.
    NotificationMgr::S().CancelNotification(NotificationID::DailyGoals);
    EXPECT_TRUE(NotificationMgr::S().isShowing());
    first();
    Queue(NotificationID::Challenge, &yes);
    Tick();
    ASSERT_EQ(shown, (std::vector<int>{0, 1}));
    // The callback belongs to the first show, which is over, so calling it again must not free the
    // queue while Challenge is showing.
    first();  // called twice by a careless shower
    EXPECT_TRUE(NotificationMgr::S().isShowing()) << "the second show is still up";
}

TEST_F(NotificationMgrTest, StoppedQuitOrResetQueuesCheckNothing) {
    const std::vector<std::function<void()>> stops = {
        [] { NotificationMgr::S().isRunning(false); },
        [] { NotificationMgr::S().OnApplicationQuit(); },
        [] { NotificationMgr::S().Reset(); },
    };
    for (const auto& stop : stops) {
        // Gives each way of stopping the same start, with no entry left over from the pass before.
        NotificationMgr::S().Reset();
        NotificationMgr::S().isRunning(true);
        shown.clear();
        Queue(NotificationID::Challenge, &yes);
        stop();
        Tick();
        Tick();
        EXPECT_TRUE(shown.empty());
    }
    // A reset forgets the showing entry: its late finish is harmless and the queue is free.
    NotificationMgr::S().isRunning(true);
    // The last pass ended in a Reset. Running again and showing nothing proves that its Challenge
    // entry was dropped and not merely held back.
    Tick();
    ASSERT_TRUE(shown.empty());
    Queue(NotificationID::DailyGoals, &yes);
    Tick();
    std::function<void()> stale = finish;
    NotificationMgr::S().Reset();
    NotificationMgr::S().isRunning(true);
    Queue(NotificationID::Challenge, &yes);
    Tick();
    // The callback dates from the show before the reset, so the Challenge show must stay up.
    stale();
    EXPECT_TRUE(NotificationMgr::S().isShowing());
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
}

}  // namespace
