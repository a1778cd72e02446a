// Rewarded videos (decision, show, payment of the newest listener, daily cap, the interstitial in
// place of a video) and the nested pauses of the banner.
#include <gtest/gtest.h>

#include "bridge/tor_jni.h"
#include "bridge/zo_nexo_messenger.h"
#include "tests/services/ads/ad_fixture.h"

namespace {

using AdType = ADMgr::AdType;

class VideoTest : public AdTest {
protected:
    ADMgr& ads() { return ADMgr::S(); }

    // Shows a video of the placement and registers a listener that records its payments.
    bool Watch(int id, std::vector<std::string>& paid) {
        // The listener is registered only after the show was accepted, so a refused video leaves
        // no listener that a later result could pay.
        if (!ads().ShowVideoAD(id, true)) {
            return false;
        }
        // The listener keeps a reference to paid, so the vector has to outlive the events raised
        // in the test.
        ads().AddRewardVideoListener(id, [&paid, id](bool result, AdType type) {
            paid.push_back(std::to_string(id) + (result ? ":yes:" : ":no:") + ADMgr::NameOf(type));
        });
        return true;
    }
};

TEST_F(VideoTest, AVideoShowsBehindTheBreakAndPaysTheNewestListener) {
    FillVideo();
    std::vector<std::string> paid;
    ASSERT_TRUE(Watch(26, paid));
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_FLOAT_EQ(breaks[0].lock, 0.8F);
    // A video's break can be tapped away, so it carries a cancel function; the next test calls it.
    EXPECT_TRUE(breaks[0].cancel);
    Step(0.5, 1);
    EXPECT_TRUE(TorCalls("showVideoOnly").empty());
    // Now at 0.65 seconds: the native show comes while the break's lock of 0.8 is still running.
    Step(0.15, 1);
    EXPECT_EQ(TorCalls("showVideoOnly").size(), 1u);

    ZoNexoMessenger::eventRewardedVideoResult.Raise(true);
    ZoNexoMessenger::eventRewardedVideoResult.Raise(true);  // handled once
    EXPECT_EQ(paid, std::vector<std::string>{"26:yes:RewardedVideo"});
    EXPECT_EQ(videosToday, 1);

    // A video that was not watched to the end pays nothing.
    ASSERT_TRUE(Watch(35, paid));
    // The listener is still told, with a false result, so it can clean up; only the daily count is
    // left alone.
    ZoNexoMessenger::eventRewardedVideoResult.Raise(false);
    EXPECT_EQ(paid.back(), "35:no:RewardedVideo");
    EXPECT_EQ(videosToday, 1);
}

TEST_F(VideoTest, TappingTheBreakAwayPaysAndALaterResultIsIgnored) {
    FillVideo();
    std::vector<std::string> paid;
    ASSERT_TRUE(Watch(34, paid));
    // Called before a tick has passed, so the payment comes from the tap alone. The native result
    // that follows must not pay or count a second time.
    breaks[0].cancel();
    ZoNexoMessenger::eventRewardedVideoResult.Raise(true);
    EXPECT_EQ(paid, std::vector<std::string>{"34:yes:RewardedVideo"});
    EXPECT_EQ(videosToday, 1);
}

TEST_F(VideoTest, OnlyTheListenerRegisteredLastIsPaid) {
    FillVideo();
    std::vector<std::string> paid;
    ASSERT_TRUE(Watch(29, paid));
    ASSERT_TRUE(Watch(39, paid));
    // The order of groups goes from 29, 39 to 39, 29. One result pays 29 and removes it, while 39
    // stays registered without being paid.
    ASSERT_TRUE(Watch(29, paid));  // again for 29: one group, moved to the end
    ZoNexoMessenger::eventRewardedVideoResult.Raise(true);
    ZoNexoMessenger::eventRewardedVideoResult.Raise(true);  // no handler left
    EXPECT_EQ(paid, std::vector<std::string>{"29:yes:RewardedVideo"});
    // No listener is registered for this video, so its result goes to the newest one left, which
    // is 39 from the earlier show.
    ASSERT_TRUE(ads().ShowVideoAD(40, false));
    ZoNexoMessenger::eventRewardedVideoResult.Raise(true);
    EXPECT_EQ(paid.back(), "39:yes:RewardedVideo");
}

TEST_F(VideoTest, AListenerThatStartsAnotherVideoKeepsTheNewListener) {
    FillVideo();
    std::vector<std::string> paid;
    ASSERT_TRUE(ads().ShowVideoAD(42, true));
    // Runs while the result is still being handled. If the manager cleared its listeners or its
    // result handler after this call, the registration made inside it would be lost and the second
    // result would pay nobody. ASSERT_TRUE is allowed here because the lambda returns void; on
    // failure it leaves only the lambda.
    ads().AddRewardVideoListener(42, [this, &paid](bool, AdType) {
        paid.push_back("first");
        // The paid screen offers the next video at once.
        ASSERT_TRUE(Watch(41, paid));
    });
    ZoNexoMessenger::eventRewardedVideoResult.Raise(true);
    ZoNexoMessenger::eventRewardedVideoResult.Raise(true);
    EXPECT_EQ(paid, (std::vector<std::string>{"first", "41:yes:RewardedVideo"}));
}

TEST_F(VideoTest, TheDailyCapClosesEveryVideoPlacementUntilANewDay) {
    FillVideo();
    remote["OneDayMaxVideos"] = "3";
    std::vector<std::string> paid;
    // Three different placements share one daily count, so together they reach the cap of 3.
    for (const int id : {25, 28, 29}) {
        ASSERT_TRUE(Watch(id, paid)) << id;
        ZoNexoMessenger::eventRewardedVideoResult.Raise(true);
    }
    EXPECT_EQ(paid.size(), 3u);
    // 26 and 35 have not been watched in this test, yet they are closed like 25: the cap is
    // global.
    for (const int id : {25, 26, 35}) {
        EXPECT_EQ(ads().GetVideoADType(id), AdType::CoolDownTime) << id;
    }
    // The refusal by the cap alerts the player too, because Watch asks for alerts.
    EXPECT_FALSE(Watch(26, paid));
    EXPECT_EQ(alerts, std::vector<std::string>{"Notice/video is not available"});
    videosToday = 0;  // the counters' new day
    EXPECT_EQ(ads().GetVideoADType(26), AdType::RewardedVideo);
}

TEST_F(VideoTest, NoVideoAlertsAndReportsOnlyWhenAsked) {
    EXPECT_FALSE(ads().ShowVideoAD(25, false));
    EXPECT_TRUE(alerts.empty());
    // The second argument decides about the alert alone: the reload below is counted for both
    // calls.
    EXPECT_FALSE(ads().ShowVideoAD(26, true));
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(TorCalls("enablePlacementSubs").size(), 2u);
    EXPECT_TRUE(breaks.empty());
}

TEST_F(VideoTest, CachedCountsOfOneKindPoolAcrossGrades) {
    // The count of 2 named last applies to videos as a whole, not to grade 2 alone. Rows one and
    // two reach it with 1 + 1 and 2 + 0, and row four has only 1 + 0. In row three the caches also
    // add up to 2, but grade 1 is not ready and the answer is None.
    remote["ad_policy_fill_video_base"] = "[V:1,V:2:2]";
    const auto video = static_cast<std::int64_t>(VelAd::AdType::RewardedVideo);
    const struct {
        std::set<std::int64_t> ready;
        int grade1;
        int grade2;
        AdType answer;
    } cases[] = {{{1, 2}, 1, 1, AdType::RewardedVideo},
                 {{1}, 2, 0, AdType::RewardedVideo},
                 {{2}, 1, 1, AdType::None},
                 {{1, 2}, 1, 0, AdType::None}};
    for (const auto& c : cases) {
        ready["rewardedvideo_0"] = c.ready;
        // Replaces the whole map, so no count from the row before is carried over.
        cacheByGrade = {{{video, 1}, c.grade1}, {{video, 2}, c.grade2}};
        EXPECT_EQ(ads().GetVideoADType(26), c.answer);
    }
}

TEST_F(VideoTest, AnInterstitialStandsInForAVideoOnlyForNonOrganicInstalls) {
    remote["ad_policy_fill_video_base"] = "[I:0]";
    FillInterstitial();
    EXPECT_EQ(ads().GetVideoADType(26), AdType::None);
    organic = false;
    EXPECT_EQ(ads().GetVideoADType(26), AdType::Interstitial);
    remote["is_fs_videoalt"] = "false";
    EXPECT_EQ(ads().GetVideoADType(26), AdType::None);
    remote.erase("is_fs_videoalt");

    std::vector<std::string> paid;
    ASSERT_TRUE(Watch(26, paid));
    Step(0.1, 1);
    ASSERT_EQ(breaks.size(), 2u);  // the video's, then the interstitial's own
    EXPECT_FLOAT_EQ(breaks[1].lock, 0.6F);
    Step(0.65, 1);
    EXPECT_EQ(TorCalls("showADMobInterstitialOnly").size(), 1u);
    // The dismissed token belongs to placement 32, but the payment must reach the listener of 26,
    // marked as an interstitial. It also counts towards the daily video cap.
    ZoNexoMessenger::eventInterstitialDismissed.Raise("token-32");
    EXPECT_EQ(paid, std::vector<std::string>{"26:yes:Interstitial"});
    EXPECT_EQ(videosToday, 1);
}

class BannerTest : public AdTest {
protected:
    ADMgr& ads() { return ADMgr::S(); }
    // Turns the recorded showAD calls into short texts of the show flag and the token, in call
    // order. A call without a token reads "null".
    std::vector<std::string> Shows() {
        std::vector<std::string> shows;
        for (const auto& call : TorCalls("showAD")) {
            shows.push_back(std::string(std::get<bool>(call.arguments[0]) ? "show" : "hide") + ":" +
                            std::get<NativeText>(call.arguments[3]).value_or("null"));
        }
        return shows;
    }
};

TEST_F(BannerTest, BelowItsLevelOrWithNoAdsTheBannerIsClosed) {
    EXPECT_TRUE(ads().AskForABanner(1, false));
    // No wins means level 1, which is below the banner's opening level.
    wins = 0;
    EXPECT_FALSE(ads().AskForABanner(1, false));
    wins = 10;
    noAds = true;
    EXPECT_FALSE(ads().AskForABanner(1, false));
}

TEST_F(BannerTest, NestedPausesHideOnceAndTheLastResumeRestoresTheBanner) {
    ads().ShowBanner(1);
    ads().PauseBanner();
    ads().PauseBanner();
    // Ends just one of the two pauses, so the banner stays hidden and no native call is made.
    ads().ResumeBanner();
    EXPECT_EQ(Shows(), (std::vector<std::string>{"show:token-1", "hide:token-1"}));
    ads().ResumeBanner();
    EXPECT_EQ(Shows().back(), "show:token-1");
    EXPECT_TRUE(TorJni::banner.visible);
    ads().ResumeBanner();  // nothing left to end
    // A resume without a pause is ignored: there are still the three calls show, hide, show.
    EXPECT_EQ(Shows().size(), 3u);

    // Five pauses count as four.
    for (int pause = 0; pause < 5; ++pause) {
        ads().PauseBanner();
    }
    // Four resumes have to be enough after five pauses, so the fifth pause was not counted. The
    // round adds one hide and one show to the three calls before it, which makes five.
    for (int resume = 0; resume < 4; ++resume) {
        ads().ResumeBanner();
    }
    EXPECT_EQ(Shows().back(), "show:token-1");
    EXPECT_EQ(Shows().size(), 5u);
}

TEST_F(BannerTest, APauseWhileNoBannerShowsChangesNothing) {
    // Starts from a hidden banner. The resume must not bring up a banner that was not showing when
    // the pause began.
    ads().HideBanner();
    ads().PauseBanner();
    ads().ResumeBanner();
    EXPECT_EQ(Shows(), std::vector<std::string>{"hide:null"});
    EXPECT_FALSE(ads().IsBannerDisplay());
}

TEST_F(BannerTest, TheNextPresentedBannerRunsTheDisplayCallbackOnce) {
    int called = 0;
    ads().bannerDisplayCallback = [&called] { ++called; };
    // An advert of another kind must not use up the callback; the first banner runs it, and the
    // second finds it already spent.
    VelAd::eventPresent.Raise(VelAd::AdType::Interstitial, NativeText(), NativeText());
    VelAd::eventPresent.Raise(VelAd::AdType::Banner, NativeText(), NativeText());
    VelAd::eventPresent.Raise(VelAd::AdType::Banner, NativeText(), NativeText());
    EXPECT_EQ(called, 1);
}

}  // namespace
