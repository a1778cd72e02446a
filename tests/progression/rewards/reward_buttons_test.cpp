#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "progression/rewards/button_flip_card.h"
#include "progression/rewards/button_spin.h"
#include "progression/rewards/lucky_spin_dialog.h"
#include "services/adinfo/ad_info.h"
#include "shell/home/home_dialog.h"
#include "tests/progression/rewards/reward_screen_fixture.h"

namespace spider_app {
namespace {

// The spin buttons' show and hide messages, 1001 to 1004, in the order sent.
struct SpinMessages {
    static inline std::vector<int> ids;
    static void On(int key, const Vorn::EventParams& /*param*/) { ids.push_back(key); }
    static constexpr UICommonMessage kAll[] = {
        UICommonMessage::HomeSpinButtonWillAppear, UICommonMessage::HomeSpinButtonWillDisappear,
        UICommonMessage::GameSpinButtonWillAppear, UICommonMessage::GameSpinButtonWillDisappear};
};

class RewardButtonsTest : public RewardScreenTest {
protected:
    void SetUp() override {
        RewardScreenTest::SetUp();
        SpinMessages::ids.clear();
        for (const UICommonMessage id : SpinMessages::kAll) {
            Vorn::EventSystem::S().Register(id, &SpinMessages::On);
        }
    }
    void TearDown() override {
        for (const UICommonMessage id : SpinMessages::kAll) {
            Vorn::EventSystem::S().UnRegister(id, &SpinMessages::On);
        }
        RewardScreenTest::TearDown();
    }
    template <class T>
    static T* OnPage(const char* path) {
        engine::Transform* found = GamePage::S()->transform()->Find(path);
        return found != nullptr ? found->gameObject()->GetComponent<T>() : nullptr;
    }
    static ButtonSpin* GameSpin() { return OnPage<ButtonSpin>("RewardButtons/ButtonSpin"); }
    static ButtonFlipCard* GameFlip() {
        return OnPage<ButtonFlipCard>("RewardButtons/ButtonFlipCard");
    }
    static float SlotWidth(const RewardEntryButton* button) {
        return button->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta().x;
    }
    static LuckySpinDialog* Spin() {
        engine::GameObject* open =
            UIMgr::S().GetOpenedUIDialogByName(UIDialogName::InGameSpinDialog);
        return open != nullptr ? open->GetComponent<LuckySpinDialog>() : nullptr;
    }
    void NewPage() {
        Vorn::EventSystem::S().Send(GameMessage::StartNewGame, {-1});
        ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
    }
};

constexpr int kGameAppear = static_cast<int>(UICommonMessage::GameSpinButtonWillAppear);
constexpr int kGameDisappear = static_cast<int>(UICommonMessage::GameSpinButtonWillDisappear);
constexpr int kHomeAppear = static_cast<int>(UICommonMessage::HomeSpinButtonWillAppear);

// The game's spin button comes up 3 s after the page, grows into its row and says so; a tap
// hides it and opens the wheel for its placement; after an unclaimed spin the next page shows
// it again.
TEST_F(RewardButtonsTest, TheGameSpinButtonOpensTheWheelAndReturnsAfterAnUnclaimedSpin) {
    BootForRewards();
    ButtonSpin* button = GameSpin();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(RunUntil([button] { return button->isShow(); }, 4));
    EXPECT_EQ(SpinMessages::ids, std::vector<int>{kGameAppear});
    Step(kFrame, 12);
    EXPECT_FLOAT_EQ(SlotWidth(button), 180);
    EXPECT_TRUE(button->m_buttonContent->interactable());
    const engine::render::Image shot = Shot("reward_buttons_game");
    const auto face = Near(shot, button->transform()->Find("Content/Face"), -66, -78);
    EXPECT_GT(face.r, face.b + 60) << "the red-rimmed wheel button";

    Tap(button->m_buttonContent, 1);
    EXPECT_EQ(SpinMessages::ids, (std::vector<int>{kGameAppear, kGameDisappear}));
    ASSERT_NE(Spin(), nullptr);
    EXPECT_EQ(Spin()->videoADID, ButtonSpin::kGameAdId);
    Step(kFrame, 12);
    EXPECT_FALSE(button->isShow());
    EXPECT_FLOAT_EQ(SlotWidth(button), 0) << "the row closes up";

    // Spun and left unclaimed.
    ASSERT_TRUE(RunUntil([] { return Shown(Spin()->m_buttonSpinNow.get()); }, 1));
    Tap(Spin()->m_buttonSpinNow);
    ASSERT_TRUE(RunUntil([] { return Shown(Spin()->m_buttonClose.get()); }, 12));
    Tap(Spin()->m_buttonClose);
    ASSERT_TRUE(RunUntil([] { return Spin() == nullptr; }, 2));
    // Re-activated after the recurrence interval (300 s of game time, which a frame advances
    // by a third of a second at most), it shows again; so does the next page's.
    const double frame = engine::Time::maximumDeltaTime();
    Step(frame, static_cast<int>(295 / frame));
    EXPECT_FALSE(button->m_isActive) << "not before the interval";
    Step(frame, static_cast<int>(6 / frame));
    EXPECT_TRUE(button->m_isActive) << "re-activated after it";
    EXPECT_TRUE(button->isShow()) << "and shown again";
    NewPage();
    ButtonSpin* next = GameSpin();
    ASSERT_TRUE(RunUntil([next] { return next->isShow(); }, 4));
    EXPECT_EQ(SpinMessages::ids.back(), kGameAppear);
}

// The spin button's attention pulse runs 2.5 s, then rests with nothing running, so the idle
// window stops drawing; a hidden button keeps the rhythm but runs no pulse.
TEST_F(RewardButtonsTest, TheAttentionPulseRunsOnlyOnAShownButtonAndRests) {
    BootForRewards();
    ButtonSpin* spin = GameSpin();
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(RunUntil([spin] { return spin->isShow(); }, 4));
    Step(kFrame, 24);
    engine::GameObject* glow = spin->m_animator.get();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(engine::TweenManager::IsTweeningTarget(glow->transform()));

    Step(kFrame, 150);
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0) << "the settled page runs no tween";

    spin->Disappear(false);
    spin->PlayAnimation();
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_EQ(engine::TweenManager::ActiveCount(), 0);
    EXPECT_TRUE(spin->IsInvoking("StopAnimation")) << "the rhythm goes on";
}

// The home spin button shows at every start of the play menu while a video is ready (the
// appear interval is 1), in the menu's feature grid.
TEST_F(RewardButtonsTest, TheHomeSpinButtonShowsAtEveryStartOfThePlayMenu) {
    BootForRewards();
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        SpinMessages::ids.clear();
        HomeDialog::Show(nullptr, nullptr);
        engine::GameObject* home = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::HomeDialog);
        ASSERT_NE(home, nullptr);
        auto* button = home->GetComponentInChildren<ButtonSpin>();
        ASSERT_NE(button, nullptr);
        Step(kFrame, 1);
        EXPECT_FALSE(button->isShow()) << "hidden for its first 3 s";
        ASSERT_TRUE(RunUntil([button] { return button->isShow(); }, 4));
        EXPECT_EQ(std::count(SpinMessages::ids.begin(), SpinMessages::ids.end(), kHomeAppear), 1);
        if (open == 1) {
            Step(kFrame, 12);
            const engine::render::Image shot = Shot("reward_buttons_home");
            const auto face = Near(shot, button->transform()->Find("Content/Face"), -66, -78);
            EXPECT_GT(face.r, face.b + 60) << "the red-rimmed wheel";
        }
        EXPECT_EQ(DataMgr::S().adInfo().countTimesOfHomeSpinButton(), 0);
        UIMgr::S().CloseUIDialog(UIDialogName::HomeDialog);
        Step(kFrame, 2);
    }
}

// The flip-card button waits for the placement's level (3) and stays away once today's claims
// reach the daily limit (3), until the day rolls over.
TEST_F(RewardButtonsTest, TheFlipCardButtonNeedsTheLevelAndTodaysClaimsBelowTheLimit) {
    BootForRewards();
    struct Case {
        int wins;
        int todayClaims;
        bool shown;
    };
    for (const Case c : {Case{0, 0, false}, Case{5, 2, true}, Case{5, 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.wins << " wins, " << c.todayClaims << " claims");
        DataMgr::S().player().totalWinCount(c.wins);
        DataMgr::S().adInfo().todayFlipCardCount(c.todayClaims);
        NewPage();
        ButtonFlipCard* button = GameFlip();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(button->isShow(), c.shown);
    }
    // The next day the count starts again and the button comes back.
    const int today = PlayerPrefsMgr::GetInt(DataMgr::kPreDayKey, 0);
    ASSERT_NE(today, 0);
    PlayerPrefsMgr::SetInt(DataMgr::kPreDayKey, today - 86400, true);
    Step(1.1, 1);
    EXPECT_EQ(DataMgr::S().adInfo().todayFlipCardCount(), 0);
    NewPage();
    EXPECT_TRUE(GameFlip()->isShow());
}

}  // namespace
}  // namespace spider_app
