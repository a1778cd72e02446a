/*
 * Checks what the shell does when the app is paused, loses focus, quits, comes back or gets the
 * back key. The test host plays the part of the device: pause, focus, keys and the clock are all
 * set by hand. Time is moved on between pausing and resuming, because the length of the absence
 * decides which steps run on the return.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/input_events.h"
#include "engine/input/input_system.h"
#include "progression/challenge/task_daily_challenge.h"
#include "shell/notifications/notification_mgr.h"
#include "shell/ui/ui_mgr.h"
#include "tests/shell/game/round_fixture.h"

namespace {

// The first two fields describe the pause, the other three the steps expected after it.
struct ComeBackCase {
    double seconds;
    bool pausedByApp;
    bool pausePanel;
    bool challengeBanner;
    bool relaunch;
};

class ComeBackTest : public RoundTest, public ::testing::WithParamInterface<ComeBackCase> {
protected:
    void TearDown() override {
        // The flag is static; a test that stops before its return would hand it on to the next
        // one.
        TorJni::sIsPausedByApp = false;
        RoundTest::TearDown();
    }
};

TEST_P(ComeBackTest, TheStepsOfComingBackFollowThePause) {
    const ComeBackCase c = GetParam();
    TaskDailyChallenge& challenge = *TaskDailyChallenge::S();
    challenge.RefreshRecord();
    // The banner needs both a chosen challenge and a round in play, so the challenge is set first
    // and the round started next.
    challenge.playingChallenge(challenge.currentMonthlyRecord()->selectedDailyRecord()->challenges);
    mgr().StartChallengeGame(false);
    host().Step();
    TorJni::sIsPausedByApp = c.pausedByApp;

    host().SetPaused(true);
    host().AdvanceRealTime(c.seconds);
    host().SetPaused(false);

    // The return uses the flag up, so it covers one pause only.
    EXPECT_FALSE(TorJni::sIsPausedByApp);
    EXPECT_EQ(UIMgr::S().enableSlideBack, c.pausePanel) << "the pause panel was asked for";
    EXPECT_EQ(NotificationMgr::S().IsQueued(NotificationID::Challenge), c.challengeBanner);
    EXPECT_EQ(Tracked("app_launch").size(), c.relaunch ? 1u : 0u);
}

// The steps add up with the length: 3 s brings the pause panel, 10 s also the challenge banner,
// 200 s also a new app_launch event. A pause caused by the app itself drops the panel and the
// banner but keeps the launch event.
INSTANTIATE_TEST_SUITE_P(Pauses, ComeBackTest,
                         ::testing::Values(ComeBackCase{3, false, true, false, false},
                                           ComeBackCase{10, false, true, true, false},
                                           ComeBackCase{200, false, true, true, true},
                                           ComeBackCase{200, true, false, false, true}),
                         [](const ::testing::TestParamInfo<ComeBackCase>& info) {
                             // Test names must be unique and may not hold a dot. The cast turns
                             // 200.0 into "200", and the suffix separates the two cases of 200 s.
                             return std::to_string(static_cast<int>(info.param.seconds)) +
                                    (info.param.pausedByApp ? "SecondsByTheApp" : "Seconds");
                         });

using AppLifeTest = RoundTest;

TEST_F(AppLifeTest, NoChallengeBannerWithoutARoundInPlay) {
    TaskDailyChallenge& challenge = *TaskDailyChallenge::S();
    challenge.RefreshRecord();
    challenge.playingChallenge(challenge.currentMonthlyRecord()->selectedDailyRecord()->challenges);
    // The manager is there but no round is started, which is the one thing that differs from the
    // 10 s case above.
    mgr();
    host().Step();
    host().SetPaused(true);
    host().AdvanceRealTime(10);
    host().SetPaused(false);

    EXPECT_TRUE(UIMgr::S().enableSlideBack) << "the pause panel was asked for";
    EXPECT_FALSE(NotificationMgr::S().IsQueued(NotificationID::Challenge));
}

TEST_F(AppLifeTest, PauseFocusLossAndQuitSaveTheRoundInPlay) {
    mgr().StartGradedGame();
    GameMgr::Round& round = *mgr().playingRound();
    round.OnPileClick();
    const std::string moved = round.jsonString();

    // The save is read while the app is still paused, so it cannot come from the return.
    host().SetPaused(true);
    EXPECT_EQ(PlayerPrefsMgr::GetString(GameMgr::kSaveKey), moved);
    host().SetPaused(false);

    // Another move before each event makes the earlier save out of date, so a match proves that
    // this event saved anew.
    round.OnPileClick();
    host().SetFocused(false);
    EXPECT_EQ(PlayerPrefsMgr::GetString(GameMgr::kSaveKey), round.jsonString());
    host().SetFocused(true);

    round.OnPileClick();
    // Copied because the round does not outlive the engine. The restart makes the comparison read
    // what reached the disk.
    const std::string atQuit = round.jsonString();
    host().engine().SendApplicationQuit();
    StopEngine();
    StartEngine();
    EXPECT_EQ(PlayerPrefsMgr::GetString(GameMgr::kSaveKey), atQuit) << "on disk after the quit";
}

TEST_F(AppLifeTest, TheFramesAndTheComingBackRunTheDataManagersNewDayCheck) {
    mgr();
    // Settles the current day first, so that the resets below come from the day that passes.
    DataMgr::S().CheckNewDay();
    Player& player = DataMgr::S().player();

    player.dailyPlayCount(3);
    host().AdvanceRealTime(24 * 3600);
    Play(1.5);
    EXPECT_EQ(player.dailyPlayCount(), 0) << "the per-frame step";

    player.dailyPlayCount(3);
    host().SetPaused(true);
    host().AdvanceRealTime(24 * 3600);
    // No frames are played after this, so the reset can only come from the return itself.
    host().SetPaused(false);
    EXPECT_EQ(player.dailyPlayCount(), 0) << "the coming back";
}

TEST_F(AppLifeTest, TheBackKeyAsksTheQuitQuestionWhenReleased) {
    const engine::InputSystem input(host().engine());
    int asked = 0;
    UIMgr::S().onExitAsk = [&asked] { ++asked; };
    mgr();
    host().Step();

    host().KeyDown(engine::KeyCode::Escape);
    host().Step();
    EXPECT_EQ(asked, 0);
    host().KeyUp(engine::KeyCode::Escape);
    host().Step();
    EXPECT_EQ(asked, 1);
}

}  // namespace
