/*
 * Puts one reward card, instantiated from its prefab on the real UI canvas, through flips, its
 * idle drift and a tap, and judges it by component state and by rendered pixels. Each test boots
 * first, because the card is parented to the canvas that start-up provides. NewCard then fills the
 * card with its data and steps one frame before handing it over. Time passes only through stepped
 * frames, so the step counts are tied to the lengths of the animations.
 */
#include "services/rewards/ui_ad_reward_card.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/serialize/prefab.h"
#include "engine/tween/tween_manager.h"
#include "tests/progression/rewards/reward_screen_fixture.h"

namespace spider_app {
namespace {

class RewardCardTest : public RewardScreenTest {
protected:
    UIAdRewardCard* NewCard(int index, int coins) {
        const auto prefab = PrefabLibrary::S().Get("AdRewardCard");
        EXPECT_NE(prefab, nullptr);
        engine::GameObject* card = prefab->Instantiate(UIMgr::S().uiCanvas->transform());
        auto* component = card->GetComponent<UIAdRewardCard>();
        // The null is the picture, which leaves the icon image disabled. The callback writes to
        // m_tapped, so a test can tell which card reported the tap.
        component->SetData(index, false, coins, nullptr,
                           [this](UIAdRewardCard* tapped) { m_tapped = tapped; });
        Step(kFrame, 1);
        return component;
    }
    static engine::RectTransform* Content(UIAdRewardCard* card) { return card->m_rtContent.get(); }
    static bool Same(engine::Vector2 a, engine::Vector2 b) {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
    }

    UIAdRewardCard* m_tapped = nullptr;
};

// A flip about either pivot leaves the card where it is and swaps its face; a second flip turns
// it back.
TEST_F(RewardCardTest, FlipsSwapTheFacesInPlace) {
    BootForRewards();
    UIAdRewardCard* card = NewCard(0, 75);
    EXPECT_FALSE(card->isOpen());
    EXPECT_TRUE(card->m_rtCardBack->gameObject()->activeSelf());
    EXPECT_EQ(card->m_textRewardValue->text(), "75");
    EXPECT_FALSE(card->m_imageRewardIcon->enabled()) << "no picture: no white box";
    const auto corners = Content(card)->GetWorldCorners();
    // The pivots run in sequence on the same card: open after the first, closed after the second,
    // open after the third. The odd number of flips leaves it face up for the screenshot below.
    for (const float pivot : {0.5f, 1.0f, 0.1f}) {
        SCOPED_TRACE(pivot);
        const bool wasOpen = card->isOpen();
        card->Filp(pivot, 0.1f);
        // Read before any frame is stepped, so only the change of pivot could have moved the
        // corners.
        const auto moved = Content(card)->GetWorldCorners();
        EXPECT_NEAR(moved[0].y, corners[0].y, 0.01) << "the pivot moves, the card does not";
        EXPECT_NEAR(moved[2].y, corners[2].y, 0.01);
        // Six frames are about 0.2 s, still mid-flip although 0.1 was passed; fifteen more let the
        // scale return to 1.
        Step(kFrame, 6);
        EXPECT_LT(Content(card)->localScale().y, 1) << "squeezed about the pivot";
        Step(kFrame, 15);
        EXPECT_NE(card->isOpen(), wasOpen);
        EXPECT_EQ(card->m_rtCardFront->gameObject()->activeSelf(), card->isOpen());
        EXPECT_EQ(card->m_rtCardBack->gameObject()->activeSelf(), !card->isOpen());
        EXPECT_FLOAT_EQ(Content(card)->localScale().y, 1);
    }
    const engine::render::Image shot = Shot("reward_card_open");
    const auto face = Near(shot, card->transform(), -80, 120);
    EXPECT_GT(face.r + face.g + face.b, 600) << "the cream front";
    EXPECT_GT(face.r, face.b + 15);
    const auto rim = Near(shot, card->transform(), -110, 0);
    EXPECT_GT(rim.r, rim.b + 100) << "the gold edge";
}

// The drift starts at the target of the card's index modulo 5 and goes round the others; a tap
// stops it, not the light's pulse, and reports the card.
TEST_F(RewardCardTest, DriftStartsByIndexAndATapStopsItButNotThePulse) {
    BootForRewards();
    UIAdRewardCard* card = NewCard(7, 25);
    // Index 7 gives target 7 % 5 = 2, at (-4, -4); about a second later the next target, (-4, 4),
    // is reached.
    card->Drift();
    card->Flash();
    Step(kFrame, 28);  // 0.92 s
    EXPECT_TRUE(Same(Content(card)->anchoredPosition(), {-4, -4}))
        << Content(card)->anchoredPosition().x << "," << Content(card)->anchoredPosition().y;
    Step(kFrame, 30);
    EXPECT_TRUE(Same(Content(card)->anchoredPosition(), {-4, 4}));
    EXPECT_TRUE(card->m_imageLight->gameObject()->activeSelf()) << "the light came on";

    card->ActiveClick(true);
    Tap(card->m_buttonMain, 1);
    EXPECT_EQ(m_tapped, card);
    const engine::Vector2 stopped = Content(card)->anchoredPosition();
    // Sixty frames are about 2 s, enough for a running drift to pass on to other targets.
    Step(kFrame, 60);
    EXPECT_TRUE(Same(Content(card)->anchoredPosition(), stopped)) << "the drift stopped";
    const float alpha = card->m_imageLight->color().a;
    Step(kFrame, 10);
    EXPECT_NE(card->m_imageLight->color().a, alpha) << "the light still pulses";
}

}  // namespace
}  // namespace spider_app
