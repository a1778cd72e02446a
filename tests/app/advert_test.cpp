/*
 * Drives the advert code through the public managers over a booted game and checks what the player
 * would see, by object state, time scale and pixels. The overlay tests open it directly through
 * CommonUIMgr, while the last test reaches it by giving up a round. Time moves only when a test
 * steps it, so the step sizes are chosen to fall before or after a lock. Tests that read pixels
 * keep a UiSystem on the fixture's renderer for their whole length.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bridge/tor_jni.h"
#include "cards/spider/round.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "framework/common_ui_mgr.h"
#include "native/ad_break_screen.h"
#include "services/ads/ad_mgr.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

// Adverts over a booted game: the ad-break overlay and an interstitial played by the desktop
// stand-in's own break.
class AdvertTest : public GameStartTest {
protected:
    static engine::GameObject* Overlay() {
        return UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::ADBreak);
    }
    static bool OverlayShowing() {
        // A closed overlay may remain as an inactive object, so finding it is not enough.
        engine::GameObject* overlay = Overlay();
        return overlay != nullptr && overlay->activeSelf();
    }
    static engine::Button* OverlayButton() {
        return Overlay() != nullptr ? Overlay()->GetComponent<engine::Button>() : nullptr;
    }
    static bool StandInBreakShowing() {
        return engine::GameObject::Find(native::AdBreakScreen::kObjectName) != nullptr;
    }
    void Back() {
        host().PressKey(engine::KeyCode::Escape);
        // The back chain runs when the key is released, so frames are stepped before the test
        // looks at the result.
        Step(kFrame, 2);
    }
};

TEST_F(AdvertTest, TheOverlayLocksThenFreezesAndATapTakesItAway) {
    BootToDealtTable();
    engine::UiSystem ui(engine(), &m_renderer);
    // The brightness of a corner of the table as drawn now.
    const auto corner = [&] {
        // Each reading first steps a frame, so it shows the current state but also moves the game
        // on by that frame.
        Step(kFrame, 1);
        const auto p = m_renderer.screen().Pixel(20, 940);
        return p.r + p.g + p.b;
    };
    const int table = corner();
    int cancels = 0;
    // Two openings are made on purpose: the overlay is counted, and the taps further down have to
    // undo them one by one.
    CommonUIMgr::S().ShowADBreak(true, 0.8F, [&cancels] { ++cancels; });
    CommonUIMgr::S().ShowADBreak(true, 0.8F, [&cancels] { ++cancels; });
    Step(kFrame, 2);
    // An assertion rather than an expectation, because the button of the overlay is used without a
    // null check below.
    ASSERT_TRUE(OverlayShowing());
    EXPECT_TRUE(ADMgr::S().m_adIsPresenting);
    EXPECT_FALSE(OverlayButton()->interactable());
    Tap(Overlay());  // before the lock: nothing
    EXPECT_TRUE(OverlayShowing());
    // The overlay should leave about a quarter of the brightness. For a table sum of 120 that is
    // 30, well under the limit of 120 / 3 + 10 = 50.
    EXPECT_LT(corner(), table / 3 + 10) << "still drawn over the table";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

    // Two steps of half a second make 1.0 second, past the lock of 0.8. Only then does the button
    // accept taps and the game freeze.
    Step(0.5, 2);
    EXPECT_TRUE(OverlayButton()->interactable());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    Back();  // the back key does nothing while it shows
    EXPECT_TRUE(OverlayShowing());
    // Neither the overlay nor the pause panel may react: the key must be swallowed, not passed on
    // to the next taker.
    EXPECT_EQ(UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::PausePanel), 0);

    Tap(Overlay());  // opened twice: one tap closes one opening
    EXPECT_TRUE(OverlayShowing());
    // Both openings brought a callback, yet the total is 1 after the first tap and stays 1 after
    // the second.
    EXPECT_EQ(cancels, 1);
    EXPECT_LT(corner(), table / 3 + 10);
    Tap(Overlay());
    EXPECT_FALSE(OverlayShowing());
    EXPECT_GT(corner(), table - 10) << "the table is drawn bright again";
    EXPECT_EQ(cancels, 1);
    // Closing the last opening has to restore all the shared state: the presenting flag, the time
    // scale and the back key.
    EXPECT_FALSE(ADMgr::S().m_adIsPresenting);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(UIMgr::S().enableExitBack);
}

TEST_F(AdvertTest, OpeningWhileFrozenRunsTheGameAgainUntilTheNewLockPasses) {
    BootToDealtTable();
    CommonUIMgr::S().ShowADBreak(true, 0.3F, {});
    // Three steps of 0.25 make 0.75 seconds, past the first lock of 0.3, so the game is frozen
    // when the overlay is opened again.
    Step(0.25, 3);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0);
    CommonUIMgr::S().ShowADBreak(true, 0.8F, {});
    Step(kFrame, 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(OverlayButton()->interactable());
    // A full second passes the new lock of 0.8 and freezes the game once more.
    Step(0.25, 4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(AdvertTest, TheOverlayDarkensTheTableAndShowsTheLoadingPicture) {
    BootToDealtTable();
    engine::UiSystem ui(engine(), &m_renderer);
    Step(kFrame, 2);
    // Held by value, so the frames drawn after the overlay opens cannot change it.
    const engine::render::Image before = m_renderer.screen();
    CommonUIMgr::S().ShowADBreak(true, 0.8F, {});
    // Half a second stays inside the 0.8 lock, so this is the overlay before it freezes the game.
    Step(0.25, 2);
    const engine::render::Image& shot = m_renderer.screen();
    // The picture is saved only when the environment names a folder; the checks do not depend on
    // it.
    if (const char* folder = std::getenv("SPIDER_SHOTS")) {
        shot.SavePng(std::string(folder) + "/ad_break.png");
    }
    // A corner of the table, three quarters darker.
    const auto table = before.Pixel(20, 940);
    const auto dark = shot.Pixel(20, 940);
    EXPECT_LT(dark.r + dark.g + dark.b, (table.r + table.g + table.b) / 3 + 10);
    // Guards the comparison above: on a black table the dark limit would be met even with no
    // overlay.
    EXPECT_GT(table.r + table.g + table.b, 60);
    // The white disc of the loading picture in the middle, above the text.
    const auto disc = shot.Pixel(270 - 20, 480 - 30);
    EXPECT_GT(disc.r, 200);
    EXPECT_GT(disc.g, 200);
    EXPECT_GT(disc.b, 200);
}

TEST_F(AdvertTest, TheBannerShowsAlongTheBottomAndHidesWhilePaused) {
    BootToDealtTable();
    engine::UiSystem ui(engine(), &m_renderer);
    DataMgr::S().player().totalWinCount(5);
    ASSERT_TRUE(ADMgr::S().AskForABanner(1, false));
    ADMgr::S().ShowBanner(1);
    Step(kFrame, 2);
    const engine::render::Image shown = m_renderer.screen();
    if (const char* folder = std::getenv("SPIDER_SHOTS")) {
        shown.SavePng(std::string(folder) + "/banner.png");
    }
    // The light strip at the bottom edge, the table above it.
    const auto strip = shown.Pixel(20, 950);
    EXPECT_GT(strip.r + strip.g + strip.b, 600);
    const auto table = shown.Pixel(20, 700);
    EXPECT_LT(table.r + table.g + table.b, 400);

    // Pauses are counted. After two pauses and one resume the banner must still be hidden, and the
    // second resume brings it back.
    ADMgr::S().PauseBanner();
    ADMgr::S().PauseBanner();
    ADMgr::S().ResumeBanner();
    Step(kFrame, 2);
    const auto paused = m_renderer.screen().Pixel(20, 950);
    EXPECT_LT(paused.r + paused.g + paused.b, 400);
    ADMgr::S().ResumeBanner();
    Step(kFrame, 2);
    const auto back = m_renderer.screen().Pixel(20, 950);
    EXPECT_GT(back.r + back.g + back.b, 600);
}

TEST_F(AdvertTest, AGiveUpInterstitialPlaysTheStandInsBreakAndTheRoundGoesOn) {
    BootToDealtTable();
    DataMgr::S().player().totalWinCount(5);
    // The round in play, touched and played for more than a minute.
    ASSERT_NE(PlayingRound(), nullptr);
    PlayingRound()->OnPileClick();
    // The round's time cannot simply be waited for, so its saved form is parsed, given 75 seconds
    // and loaded into a new round.
    CardGame::Spider::SavedRound record =
        *CardGame::Spider::SavedRound::Parse(PlayingRound()->jsonString());
    record.m_timePassed = 75;
    auto played = std::make_unique<CardGame::Spider::Round>();
    played->InitDataBySavedObj(record);
    // Ownership moves to GameMgr on the next line. This pointer is kept only to compare addresses
    // and is not followed afterwards.
    const CardGame::Spider::Round* givenUp = played.get();
    GameMgr::S()->SetPlayingRound(std::move(played));
    ASSERT_GT(PlayingRound()->timePassed(), 59);

    GameMgr::S()->StartGradedGame();
    ASSERT_NE(PlayingRound(), nullptr);
    EXPECT_NE(PlayingRound(), givenUp);
    // The overlay has to come up before the break itself, so the two are awaited in that order.
    ASSERT_TRUE(RunUntil(OverlayShowing, 1));
    EXPECT_TRUE(ADMgr::S().m_adIsPresenting);
    ASSERT_TRUE(RunUntil(StandInBreakShowing, 2));
    // The break pauses the app as a phone does; it ends, the dismissal closes the overlay, and
    // the coming back is not taken for the player leaving.
    ASSERT_TRUE(RunUntil([] { return !StandInBreakShowing() && !OverlayShowing(); }, 10));
    Step(kFrame, 3);
    EXPECT_FALSE(ADMgr::S().m_adIsPresenting);
    EXPECT_FALSE(TorJni::sIsPausedByApp);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // A pause panel here would mean the return from the break had been treated as the player
    // coming back to the app.
    EXPECT_EQ(UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::PausePanel), 0);
    ASSERT_NE(PlayingRound(), nullptr);
    // The next deal takes a move.
    PlayingRound()->OnPileClick();
    EXPECT_EQ(PlayingRound()->status(), CardGame::Spider::RoundStatus::Playing);
}

}  // namespace
}  // namespace spider_app
