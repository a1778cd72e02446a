/*
 * Plays the flip-card dialog in portrait and landscape, checking the cards' state, the coins paid
 * and pixels of rendered shots. Today's claim count is set before the dialog opens because it
 * decides which row of values is dealt, and the random seed is fixed so the shuffle repeats. Cards
 * become clickable only when the deal has finished, so the tests wait for AllClickable before a
 * pick; after it they wait for the claim button and for the ad to go. Flip() finds the open dialog
 * anew each time and turns null once it has closed.
 */
#include "progression/rewards/ui_flip_card_dialog.h"

#include <gtest/gtest.h>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "services/adinfo/ad_info.h"
#include "services/ads/ad_mgr.h"
#include "tests/progression/rewards/reward_screen_fixture.h"

namespace spider_app {
namespace {

class FlipCardDialogTest : public RewardScreenTest {
protected:
    static UIFlipCardDialog* Flip() {
        engine::GameObject* open = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::FlipCardDialog);
        return open != nullptr ? open->GetComponent<UIFlipCardDialog>() : nullptr;
    }
    // Needs an open dialog, since Flip() is used unchecked; one card that is still locked makes it
    // false.
    static bool AllClickable() {
        for (const auto& card : Flip()->m_cards) {
            if (!card->m_buttonMain->interactable()) {
                return false;
            }
        }
        return true;
    }
    // Opens the dialog with this many claims today and steps to the pick.
    void OpenAndDeal(int todayClaims, int& closed) {
        DataMgr::S().adInfo().todayFlipCardCount(todayClaims);
        engine::Random::InitState(44);
        UIFlipCardDialog::Show(44, [&closed] { ++closed; });
        ASSERT_NE(Flip(), nullptr);
        Step(kFrame, 3);
        EXPECT_FALSE(AllClickable());
        ASSERT_TRUE(RunUntil(AllClickable, 7));
    }
};

// The deal shows its values face up, turns them down, shuffles and spreads them; the chosen card
// opens on its own value and the claim pays exactly that and counts the claim.
TEST_F(FlipCardDialogTest, ThePickedCardPaysTheValueOnItsFace) {
    BootForRewards();
    int closed = 0;
    DataMgr::S().adInfo().todayFlipCardCount(1);
    engine::Random::InitState(44);
    UIFlipCardDialog::Show(44, [&closed] { ++closed; });
    ASSERT_NE(Flip(), nullptr);
    EXPECT_EQ(Flip()->adRewards(), (FlipCardDeal::Row{75, 25, 50, 25, 50}));
    Step(kFrame, 30);
    // Pressed during the deal, where it must do nothing; once the cards are clickable the same key
    // closes the dialog, as the next test shows.
    Back();
    ASSERT_NE(Flip(), nullptr) << "the back key waits for the close button";
    Step(kFrame, 30);  // dealt face up
    for (const auto& card : Flip()->m_cards) {
        EXPECT_TRUE(card->isOpen());
        EXPECT_EQ(card->m_textRewardValue->text(), std::to_string(card->coins()));
    }
    ASSERT_TRUE(RunUntil(AllClickable, 7));
    for (const auto& card : Flip()->m_cards) {
        EXPECT_FALSE(card->isOpen());
    }

    const engine::render::Image before = Shot("flip_card_deal");
    const auto centre = At(before, 0, 0);  // slot 2
    EXPECT_GT(centre.b, centre.r + 40) << "a blue card back in the middle";
    const auto corner = At(before, -300, 230);  // slot 0
    EXPECT_GT(corner.b, corner.r + 40) << "a card back at the top left";

    UIAdRewardCard* chosen = Flip()->m_cards[2].get();
    // Read while the card is still face down, so the later checks compare the reward and the
    // payment with the value it had before the tap.
    const int value = chosen->coins();
    Tap(chosen->m_buttonMain, 1);
    EXPECT_FALSE(Shown(Flip()->m_closeButton.get()));
    Step(kFrame, 30);
    EXPECT_TRUE(chosen->isOpen());
    EXPECT_EQ(Flip()->reward(), value);
    // All cards lock, the chosen one too, so one deal cannot give a second pick.
    for (const auto& card : Flip()->m_cards) {
        EXPECT_FALSE(card->m_buttonMain->interactable());
    }
    // The claim button comes with the interstitial of the placement; wait out its break.
    ASSERT_TRUE(RunUntil(
        [] { return Shown(Flip()->m_claimButton.get()) && !ADMgr::S().m_adIsPresenting; }, 8));
    Step(kFrame, 30);
    const engine::render::Image after = Shot("flip_card_pick");
    const auto front = At(after, -100, 200);
    // The three channels sum to at most 765, so above 600 means a light colour averaging over 200;
    // the limit of 120 further down means an average under 40, nearly black.
    EXPECT_GT(front.r + front.g + front.b, 600) << "the chosen card's cream front, raised";
    const auto masked = At(after, -420, 300);
    EXPECT_LT(masked.r + masked.g + masked.b, 120) << "the claim mask darkens the rest";
    Back();
    ASSERT_NE(Flip(), nullptr) << "after a pick only the claim leaves";

    const int coins = DataMgr::S().player().coins();
    Tap(Flip()->m_claimButton, 1);
    // The count and the coins are checked before the wait for the coin flight, so the payment must
    // not hang on that animation.
    EXPECT_EQ(DataMgr::S().adInfo().todayFlipCardCount(), 2);
    EXPECT_EQ(DataMgr::S().player().coins(), coins + value);
    ASSERT_TRUE(RunUntil([] { return Flip() == nullptr; }, 8)) << "closes after the coin flight";
    EXPECT_EQ(closed, 1);
}

TEST_F(FlipCardDialogTest, ClosingBeforeAPickPaysNothingAndKeepsTodaysDeal) {
    BootForRewards();
    int closed = 0;
    OpenAndDeal(3, closed);
    EXPECT_EQ(Flip()->adRewards(), (FlipCardDeal::Row{125, 25, 75, 50, 100}))
        << "the first row again";
    const int coins = DataMgr::S().player().coins();
    Back();
    EXPECT_EQ(Flip(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(DataMgr::S().player().coins(), coins);
    EXPECT_EQ(DataMgr::S().adInfo().todayFlipCardCount(), 3);
}

// In landscape the cards deal in a row and the title, hint and claim button move in to stay
// on screen.
TEST_F(FlipCardDialogTest, TheCardsDealInARowOnALandscapeScreen) {
    BootForRewards();
    // The new size is set on the screen and the renderer before the orientation check, and all of
    // it before the dialog opens, so the cards are dealt straight into their landscape places.
    engine::Screen::SetSize(960, 540);
    m_renderer.Resize(960, 540);
    AdaptMgr::Existing()->CheckOrientation(false);
    Step(kFrame, 3);
    int closed = 0;
    OpenAndDeal(0, closed);
    Step(kFrame, 12);
    const engine::render::Image shot = Shot("flip_card_landscape");
    for (std::size_t slot = 0; slot < Flip()->m_cards.size(); ++slot) {
        SCOPED_TRACE(slot);
        auto* rect = Flip()->m_cards[slot]->gameObject()->GetComponent<engine::RectTransform>();
        const engine::Vector2 place = rect->anchoredPosition();
        EXPECT_NEAR(place.x, UIFlipCardDialog::kLandscape[slot].x, 6);
        EXPECT_NEAR(place.y, UIFlipCardDialog::kLandscape[slot].y, 6);
        const auto back = Near(shot, Flip()->m_cards[slot]->transform(), 0, 100);
        EXPECT_GT(back.b, back.r + 40) << "a blue card back";
    }
    // The screen is 540 high here, so 20 to 520 keeps a part's position at least 20 inside either
    // edge.
    const auto onScreen = [](const engine::Component* part) {
        const engine::Vector3 p = part->transform()->position();
        EXPECT_GT(p.y, 20) << part->gameObject()->name();
        EXPECT_LT(p.y, 520) << part->gameObject()->name();
    };
    onScreen(Flip()->m_textClickHint.get());
    onScreen(Flip()->m_closeButton.get());
    Tap(Flip()->m_cards[0]->m_buttonMain, 1);
    ASSERT_TRUE(RunUntil(
        [] { return Shown(Flip()->m_claimButton.get()) && !ADMgr::S().m_adIsPresenting; }, 8));
    onScreen(Flip()->m_claimButton.get());
}

}  // namespace
}  // namespace spider_app
