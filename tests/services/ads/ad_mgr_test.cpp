// Interstitials: closed tests and cool-downs, the no-fill escalation through the cells of a fill
// policy, the timed show behind the ad break, the cross-promotion and the fill listeners.
#include <gtest/gtest.h>

#include "bridge/zo_nexo_messenger.h"
#include "tests/services/ads/ad_fixture.h"

namespace {

using AdType = ADMgr::AdType;

class InterstitialTest : public AdTest {
protected:
    ADMgr& ads() { return ADMgr::S(); }

    // The grade of the first ready question of the last decision: tells the cell used.
    std::int64_t AskedGrade() {
        const auto calls = TorCalls("hasAdWithGrades");
        // Takes the latest recorded question, so it points to a cell without doubt when each cell
        // asks for a single grade. Before the first question it returns -1, which is none of the
        // grades used here.
        return calls.empty() ? -1 : std::get<std::int64_t>(calls.back().arguments[0]);
    }
};

TEST_F(InterstitialTest, ClosedPlacementsAnswerCoolDownTime) {
    FillInterstitial();
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::Interstitial);
    // Each reason for being closed is set alone and undone before the next one, so a CoolDownTime
    // answer can come only from the reason under test.
    wins = 1;  // level 2, the table opens it at 3
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::CoolDownTime);
    wins = 10;
    adPresent = true;
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::CoolDownTime);
    adPresent = false;
    remote["is_fs_giveup"] = "false";
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::CoolDownTime);
    // A closed placement refuses the show as well, and it must do so before a break appears on
    // screen.
    EXPECT_FALSE(ads().ShowInterstitialAD(8, 0.3F));
    EXPECT_TRUE(breaks.empty());
}

TEST_F(InterstitialTest, DealsCoolDownOpensAfterItsRoundCount) {
    FillInterstitial();
    remote["cd_fs_giveup"] = "three_rounds";
    // Type 2 counts rounds. The show happens at the fixture's round 10, so rounds 10 to 12 are 0
    // to 2 rounds later and stay closed, and round 13 is the first with 13 - 10 = 3.
    remote["ad_policy_cd_three_rounds"] = "2:3";
    ASSERT_TRUE(ads().ShowInterstitialAD(8, 0.3F));
    for (const int round : {10, 11, 12}) {
        rounds = round;
        EXPECT_EQ(ads().GetInterstitialADType(8), AdType::CoolDownTime) << round;
    }
    rounds = 13;
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::Interstitial);
}

TEST_F(InterstitialTest, TimesCoolDownIsSharedByPolicyNameAndCountsDown) {
    FillInterstitial();
    // The cool-down begins when the show is accepted: placement 8 is already closed below although
    // no time has passed and the native show has not been called.
    ASSERT_TRUE(ads().ShowInterstitialAD(6, 0.3F));
    // 6 and 8 name the same 60-second policy; 23 too, 43 has its own.
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::CoolDownTime);
    EXPECT_EQ(ads().GetInterstitialADType(43), AdType::Interstitial);
    EXPECT_EQ(ads().GetCoolDownTime(8), 60);
    // Placement 26 has a cool-down policy of type None, for which the remaining time is 0.
    EXPECT_EQ(ads().GetCoolDownTime(26), 0);
    // Runs 59 ticks of one second, leaving 60 - 59 = 1 second; the placement opens when the last
    // second is gone, not before.
    Step(1.0, 59);
    EXPECT_EQ(ads().GetCoolDownTime(8), 1);
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::CoolDownTime);
    Step(1.0, 1);
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::Interstitial);
}

TEST_F(InterstitialTest, NoFillRoundsWalkThroughTheCells) {
    // Three cells told apart by grade, with the intervals 2 and 3.
    remote["ad_policy_fill_inter_base"] = "[I:1]-2-[I:2]-3-[I:4]";
    // One interstitial is cached but no grade is ready, so each decision ends without a fill and
    // still asks about the grade of its current cell.
    cacheByKind[static_cast<std::int64_t>(VelAd::AdType::Interstitial)] = 1;
    std::vector<std::int64_t> grades;
    for (const int round : {5, 6, 7, 8, 9, 10}) {
        rounds = round;
        EXPECT_EQ(ads().GetInterstitialADType(8), AdType::None);
        EXPECT_EQ(ads().GetInterstitialADType(8), AdType::None);  // one round counts once
        grades.push_back(AskedGrade());
    }
    // Rounds 5 and 6 use up the first interval of 2, rounds 7 to 9 the second interval of 3, and
    // round 10 reaches the last cell. Counting the repeated call in each round would move on too
    // early.
    EXPECT_EQ(grades, (std::vector<std::int64_t>{1, 1, 2, 2, 2, 4}));
    // Past the last count the last cell stays.
    rounds = 20;
    ads().GetInterstitialADType(8);
    EXPECT_EQ(AskedGrade(), 4);

    // A show anywhere sends every policy back to its first cell.
    FillInterstitial();
    // Placement 43 is used because it has its own cool-down. A show on 6 would also close 8, which
    // would then answer CoolDownTime instead of asking for a grade.
    ASSERT_TRUE(ads().ShowInterstitialAD(43, 0.3F));
    // Takes the supply away again so that placement 8 runs into a new no-fill in round 21.
    Empty();
    cacheByKind[static_cast<std::int64_t>(VelAd::AdType::Interstitial)] = 1;
    rounds = 21;
    ads().GetInterstitialADType(8);
    EXPECT_EQ(AskedGrade(), 1);
}

TEST_F(InterstitialTest, ShowWaitsForTheDelayThenTheBreakThenShows) {
    remote["dt_fs_giveup"] = "1";
    FillInterstitial();
    ASSERT_TRUE(ads().ShowInterstitialAD(8, 0.3F));
    // The remote delay of 1 second and the break's lock of 0.3 add up to 1.3.
    EXPECT_FLOAT_EQ(ads().GetInterstitialAdDelay(8), 1.3F);
    Step(0.5, 1);
    EXPECT_TRUE(breaks.empty());
    // The clock is now at 0.5 + 0.55 = 1.05 seconds, past the delay but before 1.3, so the break
    // is up and the native show still has to wait.
    Step(0.55, 1);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_TRUE(breaks[0].show);
    EXPECT_FLOAT_EQ(breaks[0].lock, 0.3F);
    // An interstitial's break comes without a cancel function, unlike that of a video.
    EXPECT_FALSE(breaks[0].cancel);
    EXPECT_TRUE(TorCalls("showADMobInterstitialOnly").empty());
    // 1.05 + 0.35 = 1.4 seconds is past the 1.3, so the advert itself is due.
    Step(0.35, 1);
    const auto shows = TorCalls("showADMobInterstitialOnly");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(std::get<NativeText>(shows[0].arguments[0]), NativeText("token-8"));
    EXPECT_EQ(std::get<NativeText>(shows[0].arguments[1]), NativeText("fullscreen_0"));

    // The dismissal closes the break and tells the fill listeners once.
    std::vector<AdType> told;
    ads().AddAdFillChangedListener([&told](AdType type) { told.push_back(type); });
    VelAd::eventDismiss.Raise(VelAd::AdType::Interstitial, NativeText("token-8"), NativeText());
    ZoNexoMessenger::eventInterstitialDismissed.Raise("token-8");
    // The repeated dismissal must change nothing: there is still one closing break and one call of
    // the listener.
    ZoNexoMessenger::eventInterstitialDismissed.Raise("token-8");
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_FALSE(breaks[1].show);
    EXPECT_EQ(told, std::vector{AdType::Interstitial});
}

TEST_F(InterstitialTest, ResultDialogInterstitialAfterAWinShowsAtOnceBehindItsBreak) {
    FillInterstitial();
    ASSERT_TRUE(ads().ShowInterstitialAD(6, 0.3F));
    EXPECT_FLOAT_EQ(ads().GetInterstitialAdDelay(6), 0.3F);
    // With no delay before it, the break comes at the first tick. At 0.2 seconds the lock of 0.3
    // still holds the advert back, and at 0.45 it has shown.
    Step(0.1, 1);
    ASSERT_EQ(breaks.size(), 1u);
    Step(0.1, 1);
    EXPECT_TRUE(TorCalls("showADMobInterstitialOnly").empty());
    Step(0.25, 1);
    EXPECT_EQ(TorCalls("showADMobInterstitialOnly").size(), 1u);
}

TEST_F(InterstitialTest, NetworkFilterChoosesTheShowCall) {
    FillInterstitial();
    remote["pf_fs_result"] = "6";
    ASSERT_TRUE(ads().ShowInterstitialAD(6, 0.3F));
    Step(0.5, 2);
    // With a filter set, the show goes through the call that takes the filter as its third
    // argument; without one, the other tests see showADMobInterstitialOnly instead.
    const auto shows = TorCalls("showAdWithPlatforms");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(shows[0].arguments[2]), 6);
    EXPECT_TRUE(TorCalls("showADMobInterstitialOnly").empty());
}

TEST_F(InterstitialTest, NoFillReportsAndReloadsThePlacement) {
    // Asking and showing both fail here, yet together they may cause just one reload and one
    // report.
    EXPECT_FALSE(ads().AskForAnInterstitial(8, false));
    EXPECT_FALSE(ads().ShowInterstitialAD(8, 0.3F));
    EXPECT_EQ(TorCalls("enablePlacementSubs").size(), 1u);
    const auto reports = sta_.CallsOf("onAdPresentByToken");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(std::get<std::int32_t>(reports[0].arguments[1]), 2);
    EXPECT_FALSE(std::get<bool>(reports[0].arguments[2]));
}

TEST_F(InterstitialTest, CrossPromotionFillsOnlyWhileItsOwnPlacementIsOpen) {
    remote["ad_policy_fill_inter_base"] = "[C:0]";
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::None);
    crossCached = true;
    // The wins are lowered for a moment to show that a cached cross-promotion is not enough: its
    // own placement's level has to be reached too, although placement 8 opens at 3.
    wins = 3;  // level 4: the cross-promotion opens at 5
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::None);
    wins = 10;
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::CrossPromotion);
    ASSERT_TRUE(ads().ShowInterstitialAD(8, 0.3F));
    Step(0.2, 3);
    EXPECT_EQ(TorCalls("showVelmoInterstitialOnly").size(), 1u);
    // The cool-down recorded is the cross-promotion's, not the asking placement's.
    EXPECT_EQ(ads().GetCrossPromotionADType(45), AdType::CoolDownTime);
    // None, not CoolDownTime: placement 8 itself is open, but the single kind in its cell is
    // cooling down.
    EXPECT_EQ(ads().GetInterstitialADType(8), AdType::None);
    FillInterstitial();
    // With the override gone, the table policy is back. Placement 6 fills at once, which shows
    // that the 60 seconds it shares with 8 were not started by the cross-promotion.
    remote.erase("ad_policy_fill_inter_base");
    EXPECT_EQ(ads().GetInterstitialADType(6), AdType::Interstitial);
    // Its close ends the break.
    ZoNexoMessenger::eventInterstitialDidClose.Raise("");
    EXPECT_FALSE(breaks.back().show);
}

TEST_F(InterstitialTest, FillListenerIdsAreNeverReused) {
    int calls = 0;
    const int first = ads().AddAdFillChangedListener([&calls](AdType) { ++calls; });
    ads().RemoveAdFillChangedListener(first);
    // Removing id 1 does not free it, so an old id kept by a caller cannot remove a listener that
    // was added later.
    const int second = ads().AddAdFillChangedListener([](AdType) {});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // A load event does notify the fill listeners; the count stays 0 because the counting one has
    // been removed.
    VelAd::eventLoad.Raise(VelAd::AdType::Interstitial, NativeText(), NativeText());
    EXPECT_EQ(calls, 0);
}

}  // namespace
