/*
 * Checks the shop's watch-video button in the game page and in the home dialog: its countdown
 * text, its look and slot width, the reward paid after the break, and what makes it step aside.
 * The scene tests boot through BootForRewards and then move time on by hand, so a state that needs
 * frames is awaited with RunUntil or Step before it is read. Two states are told apart throughout:
 * m_isActive says whether the button may appear, isShow() whether it is on the page.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/vel_iap.h"
#include "engine/core/rect_transform.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "native/ad_break_screen.h"
#include "services/shop/button_watch_video.h"
#include "shell/home/home_dialog.h"
#include "tests/services/shop/shop_fixture.h"

namespace spider_app {
namespace {

// The hours are dropped, not carried into the minutes: 3725 s is 1 h 2 min 5 s and reads "02:05",
// so a full hour reads the same as zero.
TEST(ButtonWatchVideoText, TheCountdownShowsMinutesAndSecondsWithoutHours) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{3725, "02:05"}, {59, "00:59"}, {300, "05:00"}, {3600, "00:00"}, {0, "00:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ButtonWatchVideo::CountdownText(c.seconds), c.text) << c.seconds;
    }
}

class WatchVideoTest : public ShopTest {
protected:
    void TearDown() override {
        // The delegate is static and outlives the test; left set, it would make the next test's
        // player own no-ads.
        VelIAP::delegateCheckNoAd = nullptr;
        ShopTest::TearDown();
    }
    static ButtonWatchVideo* GameButton() {
        // Gives null when either the object or its component is missing, so a test can assert on
        // it before going on.
        engine::Transform* found =
            GamePage::S()->transform()->Find("RewardButtons/ButtonWatchVideo");
        return found != nullptr ? found->gameObject()->GetComponent<ButtonWatchVideo>() : nullptr;
    }
    static float SlotWidth(const ButtonWatchVideo* button) {
        return button->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta().x;
    }
    static bool StandInBreakShowing() {
        return engine::GameObject::Find(native::AdBreakScreen::kObjectName) != nullptr;
    }
    // A missing part counts as hidden, so a false result alone does not prove that the part
    // exists.
    static bool Shown(const engine::Ref<engine::GameObject>& part) {
        return part.get() != nullptr && part->activeSelf();
    }
};

// The game's free-coins button shows while a video is ready; a tap plays it, pays the reward
// once after the break and turns the button to its cool-down look with the time left; the
// spin button coming up takes it away.
TEST_F(WatchVideoTest, TheGameButtonPaysAfterTheVideoThenCountsItsCoolDown) {
    BootForRewards();
    // The spin button would come up after 3 s; it is sent for below.
    GamePage::S()->transform()->Find("RewardButtons/ButtonSpin")->gameObject()->SetActive(false);
    ButtonWatchVideo* button = GameButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_adId, ButtonWatchVideo::kGameAdId);
    ASSERT_TRUE(button->isShow());
    EXPECT_TRUE(Shown(button->m_goWatchVideoEnable));
    EXPECT_TRUE(Shown(button->m_goRedHint));
    EXPECT_FLOAT_EQ(SlotWidth(button), 180);
    const engine::render::Image shot = Shot("watch_video_button_game");
    const auto face = Near(shot, button->m_goWatchVideoEnable->transform()->Find("Face"), -60, -78);
    EXPECT_GT(face.b, face.r + 60) << "the blue video face";

    // With the balance at zero, the 100 read after the break is the whole reward; a second payment
    // would read 200.
    SetCoins(0);
    TapAndSee(button->m_buttonContent.get(), 1);
    EXPECT_TRUE(button->m_isCoolDown) << "the placement's cool-down started with the show";
    EXPECT_TRUE(Shown(button->m_goWatchVideoDisable));
    EXPECT_FALSE(Shown(button->m_goRedHint));
    // The break has to be seen open first: waiting at once for its absence would succeed before it
    // had even started.
    ASSERT_TRUE(RunUntil(StandInBreakShowing, 2));
    ASSERT_TRUE(RunUntil([] { return !StandInBreakShowing(); }, 6));
    Step(kFrame, 3);
    EXPECT_EQ(Coins(), 100);
    // The cool-down has been running since the show, so the break has already used up part of it.
    // Just the minutes are compared, as the seconds depend on how long the break took.
    const std::string left = button->m_textCountdown->text();
    EXPECT_EQ(left.substr(0, 3), "04:") << left;

    Tap(button->m_buttonContent.get());
    EXPECT_FALSE(StandInBreakShowing()) << "a tap during the cool-down does nothing";
    EXPECT_EQ(Coins(), 100);
    Step(kFrame, 40);
    EXPECT_NE(button->m_textCountdown->text(), left) << "ticks every second";

    Vorn::EventSystem::S().Send(UICommonMessage::GameSpinButtonWillAppear);
    // The message clears m_isActive at once, while the button leaves the page a little later,
    // hence the wait on isShow(). On the way back both are true without a frame in between.
    EXPECT_FALSE(button->m_isActive);
    ASSERT_TRUE(RunUntil([button] { return !button->isShow(); }, 1)) << "makes room for the spin";
    Vorn::EventSystem::S().Send(UICommonMessage::GameSpinButtonWillDisappear);
    EXPECT_TRUE(button->m_isActive);
    EXPECT_TRUE(button->isShow()) << "back in its cool-down look";
}

// No video, or a player who owns the no-ads entitlement, leaves the game button hidden and its
// slot closed; the home button ignores the entitlement.
TEST_F(WatchVideoTest, TheGameButtonHidesWithoutAVideoOrWithNoAds) {
    BootForRewards(R"({"adFill": {"rewardedvideo": false}})");
    ButtonWatchVideo* button = GameButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isShow());
    EXPECT_FLOAT_EQ(SlotWidth(button), 0);

    // Set before the home dialog is opened, so the home button too starts with a player who owns
    // no-ads.
    VelIAP::delegateCheckNoAd = [] { return true; };
    button->Active(false);
    EXPECT_FALSE(button->m_isActive) << "no-ads: out for good";
    HomeDialog::Show(nullptr, nullptr);
    Step(kFrame, 2);
    engine::GameObject* home = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::HomeDialog);
    ASSERT_NE(home, nullptr);
    auto* homeButton = home->GetComponentInChildren<ButtonWatchVideo>();
    ASSERT_NE(homeButton, nullptr);
    EXPECT_EQ(homeButton->m_adId, ButtonWatchVideo::kHomeAdId);
    // Being active is not enough to be shown: without a video to play this button stays active and
    // hidden.
    EXPECT_TRUE(homeButton->m_isActive) << "the home button ignores no-ads";
    EXPECT_FALSE(homeButton->isShow()) << "but has no video to offer";
}

// A bought no-ads product takes the game button away; a coin pack leaves it.
TEST_F(WatchVideoTest, ANoAdsPurchaseFreezesTheGameButton) {
    BootForRewards();
    ButtonWatchVideo* button = GameButton();
    ASSERT_TRUE(button->isShow());
    IAPMgr& iap = IAPMgr::S();
    // Both purchases are started before either is confirmed, so the checks between the two
    // confirmations show the effect of one product at a time: item 0 is the coin pack, item 3 the
    // no-ads product.
    iap.StartPurchase(*iap.GetIapData(0));
    iap.StartPurchase(*iap.GetIapData(3));
    Step(kFrame, 3);
    Confirm(iap.GetIapData(0)->googlePlayIapId, 1);
    EXPECT_TRUE(button->m_isActive);
    Confirm(iap.GetIapData(3)->googlePlayIapId, 2);
    EXPECT_FALSE(button->m_isActive);
    ASSERT_TRUE(RunUntil([button] { return !button->isShow(); }, 1));
}

}  // namespace
}  // namespace spider_app
