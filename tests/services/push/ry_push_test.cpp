/*
 * Checks the push switches and the counting of due reminders, both of which keep their state in
 * PlayerPrefsMgr. SetAwakenPushTime stores a due time for an id and sets its status to 0. A later
 * CheckRetain past that time writes a report to the log, sets the status to 1 and returns true;
 * after that the id is not counted again until a new time is set. Most checks pass in their own
 * current time, so the results do not depend on the clock.
 */
#include "services/push/ry_push.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "data/prefs/player_prefs_mgr.h"
#include "framework/date_time.h"
#include "framework/native_queries.h"
#include "framework/utils.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/log_capture.h"

namespace {

// Over the packed English texts, for the app's display name.
class RyPushTest : public PackedAssetsTest {
protected:
    // A Unix time in seconds. Being fixed, it makes the report text exact: a reminder due 1800 s
    // earlier prints as 1799998200.
    static constexpr double kNow = 1'800'000'000;
    static constexpr int kId = 11400;

    // Reads the stored status directly: 0 is waiting, 1 is counted, and -1 means nothing is stored
    // for the id.
    static int Status(int pushId) {
        return PlayerPrefsMgr::GetInt(RyPush::kAwakenStatus + std::to_string(pushId), -1);
    }
};

TEST_F(RyPushTest, AFreshInstallHasEverySwitchOnAndEachTurnsOffAndOnAloneAndBackedUp) {
    RyPush& push = RyPush::S();
    EXPECT_TRUE(push.basePushIsOpen());
    EXPECT_TRUE(push.rewardPushIsOpen());
    EXPECT_TRUE(push.commonPushIsOpen());

    push.rewardPushIsOpen(false);
    EXPECT_TRUE(push.basePushIsOpen());
    EXPECT_FALSE(push.rewardPushIsOpen());
    EXPECT_TRUE(push.commonPushIsOpen());
    // The fallback of -1 tells a stored 0 apart from a key that was not written.
    EXPECT_EQ(PlayerPrefsMgr::GetInt(RyPush::kRewardPushKey, -1), 0);
    push.basePushIsOpen(false);
    push.commonPushIsOpen(false);
    EXPECT_FALSE(push.basePushIsOpen());
    EXPECT_FALSE(push.commonPushIsOpen());
    push.rewardPushIsOpen(true);
    EXPECT_TRUE(push.rewardPushIsOpen());
    EXPECT_EQ(PlayerPrefsMgr::GetInt(RyPush::kRewardPushKey, -1), 1);
    // By now every one of the three switches has been written through its setter, so each key must
    // be in the backup map.
    for (const char* key : {RyPush::kBasePushKey, RyPush::kRewardPushKey, RyPush::kCommonPushKey}) {
        EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains(key)) << key;
    }
    PlayerPrefsMgr::SetInt(RyPush::kCommonPushKey, 2, true);
    EXPECT_FALSE(push.commonPushIsOpen()) << "on only for exactly 1";

    // The system's switch reads open whatever is written or stored under its name.
    PlayerPrefsMgr::SetInt("isSystemPushOpen", 0, true);
    push.isSystemPushOpen(false);
    push.OnQueryNoticeSetting(false);
    EXPECT_TRUE(push.isSystemPushOpen());
    EXPECT_EQ(PlayerPrefsMgr::GetInt("isSystemPushOpen", -1), 0) << "the stored value is untouched";
}

// The report carries the return time when the player came back within the hour, else 0.
TEST_F(RyPushTest, ADueReminderIsCountedOnceWhetherThePlayerCameBackSoonOrLate) {
    Vorn::NativeQueries::S().Install({
        .isTestOn = [](std::string_view key) { return key == "Debug"; },
        .deviceId = [] { return std::string(); },
    });
    RyPush& push = RyPush::S();
    struct Case {
        double dueAgo;
        const char* report;
    };
    for (const Case& c : {Case{1800, "kind 4, due 1799998200, returned 1800000000"},
                          Case{7200, "kind 4, due 1799992800, returned 0"}}) {
        SCOPED_TRACE(c.dueAgo);
        // A new capture for each case keeps the first case's report out of the second case's
        // count.
        LogCapture log;
        // Setting a time puts the status back to 0, which lets the second case reuse an id that
        // the first has already counted.
        push.SetAwakenPushTime(kId, kNow - c.dueAgo);
        EXPECT_EQ(Status(kId), 0);
        EXPECT_TRUE(push.CheckRetain(kId, VelSta::NoticeType::DailyTask, kNow));
        EXPECT_EQ(Status(kId), 1);
        EXPECT_TRUE(log.Contains(engine::LogType::Info, c.report));
        EXPECT_FALSE(push.CheckRetain(kId, VelSta::NoticeType::DailyTask, kNow + 10));
        EXPECT_EQ(std::count_if(log.entries.begin(), log.entries.end(),
                                [](const auto& entry) {
                                    return entry.message.starts_with("VelSta.ClientPushAwoke");
                                }),
                  1)
            << "reported once";
    }
    // The gap must be above zero and within the hour: 1800 s passes, while 7200 s and 0 s do not.
    EXPECT_TRUE(RyPush::IsRetain(kNow, kNow - 1800));
    EXPECT_FALSE(RyPush::IsRetain(kNow, kNow - 7200));
    EXPECT_FALSE(RyPush::IsRetain(kNow, kNow));
}

TEST_F(RyPushTest, NothingIsCountedBeforeItsTimeAfterACancelOrFromAnUnreadableTime) {
    RyPush& push = RyPush::S();
    // The due time must lie strictly before now, so the check fails at 60 s and passes at 61 s.
    // The two failed checks leave the record waiting, or the third could not succeed.
    push.SetAwakenPushTime(kId, kNow + 60);
    EXPECT_FALSE(push.CheckRetain(kId, VelSta::NoticeType::DailyTask, kNow));
    EXPECT_FALSE(push.CheckRetain(kId, VelSta::NoticeType::DailyTask, kNow + 60)) << "not later";
    EXPECT_TRUE(push.CheckRetain(kId, VelSta::NoticeType::DailyTask, kNow + 61));

    push.SetAwakenPushTime(kId, kNow - 60);
    push.CancelAwakenPush(kId);
    EXPECT_FALSE(push.CheckRetain(kId, VelSta::NoticeType::DailyTask, kNow));

    EXPECT_FALSE(push.CheckRetain(kId + 1, VelSta::NoticeType::DailyTask, kNow)) << "no record";
    // These texts go straight into the preferences because SetAwakenPushTime takes a number. "12x"
    // matters most: a parser that accepted the leading 12 would see a time long past and count it.
    for (const char* text : {"", "soon", "12x"}) {
        SCOPED_TRACE(text);
        PlayerPrefsMgr::SetInt(RyPush::kAwakenStatus + std::to_string(kId), 0, false);
        PlayerPrefsMgr::SetString(RyPush::kAwakenPushTime + std::to_string(kId), text, false);
        EXPECT_FALSE(push.CheckRetain(kId, VelSta::NoticeType::DailyTask, kNow));
        EXPECT_EQ(Status(kId), 0) << "the record stays as it was";
    }
}

TEST_F(RyPushTest, ANowOfZeroReadsTheClock) {
    RyPush& push = RyPush::S();
    // The margins of 100 s back and an hour ahead are wide enough that the time the test takes
    // cannot change the outcome.
    const double now = Utils::ConvertToUnixTimestamp(Vorn::DateTime::UtcNow());
    push.SetAwakenPushTime(kId, now - 100);
    EXPECT_TRUE(push.CheckRetain(kId, VelSta::NoticeType::Wakeup, 0));
    push.SetAwakenPushTime(kId, now + 3600);
    EXPECT_FALSE(push.CheckRetain(kId, VelSta::NoticeType::Wakeup, 0));
}

TEST_F(RyPushTest, TheAppsNameTakesThePlaceOfEveryPlaceholder) {
    EXPECT_EQ(RyPush::FormatPushStr("#BundleName# misses you. Play #BundleName#!"),
              "Spider Solitaire misses you. Play Spider Solitaire!");
    EXPECT_EQ(RyPush::FormatPushStr("Come back!"), "Come back!");
}

}  // namespace
