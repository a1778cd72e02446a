/*
 * Spins the lucky wheel, leaves it claimed or unclaimed, and checks the coins, the stored claim
 * count and the drawn wheel itself. The claim count in player prefs selects the row of weights,
 * and the guide's state decides whether a claim needs a video, so tests that depend on them set
 * both before the dialog opens. From there the order is StartSpin, RunUntilResult, then a claim or
 * a way out. The prize is already drawn while the wheel still turns, which lets a test compare
 * bonusIndex with the segment that ends under the pointer.
 */
#include "progression/rewards/lucky_spin_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "native/ad_break_screen.h"
#include "progression/rewards/lucky_spin_guide.h"
#include "progression/rewards/lucky_spin_prizes.h"
#include "tests/progression/rewards/reward_screen_fixture.h"

namespace spider_app {
namespace {

// The wheel's segment colours as drawn, in segment order.
constexpr std::array<std::array<int, 3>, 5> kSegmentInk{
    {{237, 77, 71}, {250, 179, 46}, {61, 158, 230}, {92, 189, 92}, {158, 107, 219}}};

// A point of the wheel 20 degrees clockwise of the pointer, in the light band between the coins
// and the rim, in canvas units from the wheel's centre.
constexpr double kProbeAngle = 20;
constexpr double kProbeRadius = 285;
// Height of the wheel's centre on the canvas. With it the probe point comes out at about (97,
// 378): 285 * sin 20 is 97.5 and 110 + 285 * cos 20 is 377.8.
constexpr double kWheelY = 110;

class LuckySpinDialogTest : public RewardScreenTest {
protected:
    static LuckySpinDialog* Spin() {
        engine::GameObject* open =
            UIMgr::S().GetOpenedUIDialogByName(UIDialogName::InGameSpinDialog);
        return open != nullptr ? open->GetComponent<LuckySpinDialog>() : nullptr;
    }
    // The segment of the drawn wheel nearest in colour to the probe point.
    int SegmentUnderProbe(const engine::render::Image& shot) {
        const double rad = kProbeAngle * M_PI / 180;
        const auto p =
            At(shot, kProbeRadius * std::sin(rad), kWheelY + kProbeRadius * std::cos(rad));
        int best = -1;
        int bestDistance = std::numeric_limits<int>::max();
        // The band is drawn lighter than the segment, and the stop's lights lighten it more.
        for (int k = 0; k < 5; ++k) {
            for (const double light : {0.0, 0.25, 0.5, 0.65}) {
                const auto& ink = kSegmentInk[static_cast<std::size_t>(k)];
                int d = 0;
                for (int c = 0; c < 3; ++c) {
                    const double want = ink[static_cast<std::size_t>(c)] +
                                        (255 - ink[static_cast<std::size_t>(c)]) * light;
                    const int got = c == 0 ? p.r : (c == 1 ? p.g : p.b);
                    d += static_cast<int>(std::abs(got - want));
                }
                if (d < bestDistance) {
                    best = k;
                    bestDistance = d;
                }
            }
        }
        // Some segment is always nearest, so this limit is what rejects a pixel that is no segment
        // at all; 120 allows an average error of 40 per channel.
        EXPECT_LT(bestDistance, 120)
            << "not a segment colour: " << int(p.r) << "," << int(p.g) << "," << int(p.b);
        return best;
    }
    // The segment the turned wheel holds at the probe, from its angle (counter-clockwise).
    static int SegmentAtAngle(float z) {
        const double local = std::fmod(-kProbeAngle - z + 3600.0 * 4, 360.0);
        return static_cast<int>(std::lround(local / 72)) % 5;
    }
    void StartSpin() {
        ASSERT_NE(Spin(), nullptr);
        Step(kFrame, 6);
        ASSERT_TRUE(Shown(Spin()->m_buttonSpinNow.get()));
        Tap(Spin()->m_buttonSpinNow, 1);
    }
    // The leave callback is the way out under test. No frames are stepped after it, so it has to
    // bring the dialog all the way to its close by itself. A claim count of 2 goes in, which fixes
    // the weights to row 2, and must come out unchanged.
    void ExpectUnclaimedSpin(const std::function<void()>& leave) {
        PlayerPrefsMgr::SetInt(LuckySpinPrizes::kClaimCountKey, 2, true);
        // Past the guided free claim: claiming needs a video.
        LuckySpinGuide::ForceFinish();
        int closed = 0;
        LuckySpinDialog::Show(40, [&closed] { ++closed; });
        ASSERT_NE(Spin(), nullptr);
        EXPECT_EQ(Spin()->weights(), LuckySpinPrizes::kWeights[2]);
        StartSpin();
        ASSERT_TRUE(RunUntilResult());
        const int before = DataMgr::S().player().coins();
        leave();
        EXPECT_EQ(Spin(), nullptr);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(DataMgr::S().player().coins(), before);
        EXPECT_EQ(PlayerPrefsMgr::GetInt(LuckySpinPrizes::kClaimCountKey, 0), 2);
    }
    // Takes the close button as the sign that the wheel has stopped, because it stays hidden while
    // the wheel turns.
    bool RunUntilResult() {
        return RunUntil([] { return Shown(Spin()->m_buttonClose.get()); }, 12);
    }
    static bool VideoShowing() {
        return engine::GameObject::Find(native::AdBreakScreen::kObjectName) != nullptr;
    }
    // Spins a wheel past the guided free claim and taps the claim, which plays the stand-in's
    // video; `watched` lets it run to its end, otherwise its close is tapped at once. Answers the
    // coins before the claim and the drawn prize.
    std::pair<int, int> ClaimByVideo(bool watched) {
        PlayerPrefsMgr::SetInt(LuckySpinPrizes::kClaimCountKey, 2, true);
        LuckySpinGuide::ForceFinish();
        LuckySpinDialog::Show(40, [this] { ++m_closed; });
        StartSpin();
        EXPECT_TRUE(RunUntilResult());
        const int amount =
            LuckySpinPrizes::kBonusNum[static_cast<std::size_t>(Spin()->bonusIndex())];
        const int before = DataMgr::S().player().coins();
        Tap(Spin()->m_buttonBonus, 1);
        EXPECT_TRUE(RunUntil(VideoShowing, 2)) << "the claim plays a video";
        EXPECT_EQ(DataMgr::S().player().coins(), before) << "nothing before the video ends";
        EXPECT_FALSE(Spin()->isWatchedVideo);
        if (watched) {
            EXPECT_TRUE(RunUntil([] { return !VideoShowing(); }, 6));
        } else {
            Tap(host().Find(std::string(native::AdBreakScreen::kObjectName) + "/Close"));
        }
        return {before, amount};
    }

    // A member and not a local of ClaimByVideo, because the dialog can close and call back after
    // that helper has returned.
    int m_closed = 0;
};

TEST_F(LuckySpinDialogTest, TheWheelStopsOnTheDrawnSegmentAndTheGuidedClaimPaysTwiceItFree) {
    BootForRewards();
    engine::Random::InitState(2026);
    int closed = 0;
    LuckySpinDialog::Show(38, [&closed] { ++closed; });
    StartSpin();
    Back();
    ASSERT_NE(Spin(), nullptr) << "the back key waits for the end of the spin";

    Step(kFrame, 45);  // mid-turn
    LuckySpinDialog* spin = Spin();
    EXPECT_EQ(spin->wheelStatus(), LuckySpinDialog::WheelStatus::SpeedUp);
    const int k = spin->bonusIndex();
    ASSERT_GE(k, 0);
    EXPECT_GT(spin->weights()[static_cast<std::size_t>(k)], 0);
    const engine::render::Image turning = Shot("lucky_spin_turning");
    const float turned = spin->m_rotate->localEulerAngles().z;
    // Checks the drawing against the wheel's angle, whatever the prize is; the check against k has
    // to wait until the wheel stands still.
    EXPECT_EQ(SegmentUnderProbe(turning), SegmentAtAngle(turned)) << "angle " << turned;
    EXPECT_FALSE(Shown(spin->m_buttonClose.get()));
    EXPECT_FALSE(Shown(spin->m_buttonBonus.get()));

    ASSERT_TRUE(RunUntilResult());
    EXPECT_EQ(spin->wheelStatus(), LuckySpinDialog::WheelStatus::Stop);
    const engine::render::Image stopped = Shot("lucky_spin_prize");
    EXPECT_EQ(SegmentUnderProbe(stopped), k) << "the drawn segment is under the pointer";
    const int amount = LuckySpinPrizes::kBonusNum[static_cast<std::size_t>(k)];
    EXPECT_EQ(spin->m_textDisplayCoin->text(), std::to_string(amount));
    const auto award = At(stopped, 70, kWheelY);
    EXPECT_GT(award.r, 150) << "the prize panel over the wheel";

    const int before = DataMgr::S().player().coins();
    Tap(spin->m_buttonBonus, 1);
    // The first half of the condition ends the wait without touching a null dialog, and the
    // assertion after it then reports that the dialog closed too soon.
    ASSERT_TRUE(RunUntil([] { return Spin() == nullptr || Spin()->isWatchedVideo; }, 8));
    ASSERT_NE(Spin(), nullptr);
    EXPECT_EQ(DataMgr::S().player().coins(), before + 2 * amount) << "paid at once";
    EXPECT_EQ(PlayerPrefsMgr::GetInt(LuckySpinPrizes::kClaimCountKey, 0), 1);
    Step(kFrame, 40);
    ASSERT_NE(Spin(), nullptr);
    EXPECT_EQ(Spin()->m_textDisplayCoin->text(), std::to_string(2 * amount)) << "counted up";
    ASSERT_TRUE(RunUntil([] { return Spin() == nullptr; }, 8)) << "closes after the coin flight";
    EXPECT_EQ(closed, 1);
    // Checked again after the coin flight, which must not pay a second time.
    EXPECT_EQ(DataMgr::S().player().coins(), before + 2 * amount);
}

TEST_F(LuckySpinDialogTest, AClaimByAWatchedVideoPaysTwiceThePrize) {
    // A break of 3 seconds is long enough to see the video running and short enough for it to end
    // within the wait in ClaimByVideo.
    BootForRewards(R"({"adBreakSeconds": 3})");
    const auto [before, amount] = ClaimByVideo(true);
    ASSERT_TRUE(RunUntil([] { return Spin() == nullptr || Spin()->isWatchedVideo; }, 2));
    ASSERT_NE(Spin(), nullptr);
    EXPECT_EQ(DataMgr::S().player().coins(), before + 2 * amount) << "paid when it ends";
    EXPECT_EQ(PlayerPrefsMgr::GetInt(LuckySpinPrizes::kClaimCountKey, 0), 3);
    ASSERT_TRUE(RunUntil([] { return Spin() == nullptr; }, 8)) << "closes after the coin flight";
    EXPECT_EQ(m_closed, 1);
}

TEST_F(LuckySpinDialogTest, AClaimByAVideoClosedEarlyPaysNothing) {
    BootForRewards(R"({"adBreakSeconds": 3})");
    const auto [before, amount] = ClaimByVideo(false);
    ASSERT_TRUE(RunUntil([] { return Spin() == nullptr; }, 4)) << "the wheel closes";
    EXPECT_FALSE(VideoShowing());
    EXPECT_EQ(m_closed, 1);
    // More frames pass after the close, so that a payment arriving late would still be caught.
    Step(kFrame, 30);
    EXPECT_EQ(DataMgr::S().player().coins(), before) << amount << " not paid";
    EXPECT_EQ(PlayerPrefsMgr::GetInt(LuckySpinPrizes::kClaimCountKey, 0), 2);
}

// An unclaimed spin, left by the back key or for want of a video, pays nothing and leaves the
// claim count, so the next wheel has the same weights.
TEST_F(LuckySpinDialogTest, TheBackKeyAfterTheSpinClosesWithoutAPrize) {
    BootForRewards();
    ExpectUnclaimedSpin([this] { Back(); });
}

TEST_F(LuckySpinDialogTest, AClaimWithoutAVideoClosesWithoutAPrize) {
    // With no rewarded video to be had, the tap on the claim is itself the way out: it must close
    // the wheel without paying.
    BootForRewards(R"({"adBreakSeconds": 0.5, "adFill": {"rewardedvideo": false}})");
    ExpectUnclaimedSpin([this] { Tap(Spin()->m_buttonBonus); });
}

// In landscape the wheel shrinks to the screen's height: its title, pointer, claim and close
// buttons all stay on screen.
TEST_F(LuckySpinDialogTest, TheWheelFitsALandscapeScreen) {
    BootForRewards();
    LuckySpinDialog::Show(38, nullptr);
    StartSpin();
    ASSERT_TRUE(RunUntilResult());
    // The screen turns only after the spin, so this covers a wheel that is already open being laid
    // out again.
    engine::Screen::SetSize(960, 540);
    m_renderer.Resize(960, 540);
    AdaptMgr::Existing()->CheckOrientation(false);
    Step(kFrame, 3);
    const engine::render::Image shot = Shot("lucky_spin_landscape");
    LuckySpinDialog* spin = Spin();
    // The parts have different static types; the casts to Component give the initializer list the
    // single element type it needs.
    for (const engine::Component* part :
         {static_cast<const engine::Component*>(spin->m_buttonClose.get()),
          static_cast<const engine::Component*>(spin->m_buttonBonus.get()),
          static_cast<const engine::Component*>(spin->m_titleAni->transform())}) {
        const engine::Vector3 p = part->transform()->position();
        EXPECT_GT(p.y, 20) << part->gameObject()->name();
        EXPECT_LT(p.y, 520) << part->gameObject()->name();
    }
    const auto close = Near(shot, spin->m_buttonClose->transform(), 0, 20);
    EXPECT_GT(close.r, close.g + 80) << "the red close button";
    const auto claim = Near(shot, spin->m_buttonBonus->transform(), 150, 0);
    EXPECT_GT(claim.g, claim.r + 30) << "the green claim button";
    Back();
    EXPECT_EQ(Spin(), nullptr);
}

}  // namespace
}  // namespace spider_app
