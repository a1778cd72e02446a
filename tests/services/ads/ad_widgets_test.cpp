/*
 * Checks that screen elements make room for an ad banner and that an icon switches its extra part
 * along with itself. The fixture builds a canvas of the screen's size and a scripted banner
 * height, and Element hangs test elements below that canvas. The tests let one frame pass so that
 * the widgets can apply their move, then raise the orientation event or report a purchase and read
 * the offsets again. The canvas has to exist before Element is called, because its transform is
 * the parent.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "services/ads/fix_banner.h"
#include "services/ads/video_icon.h"
#include "tests/services/ads/ad_fixture.h"

namespace {

// Screen elements on a 1080 x 1920 canvas whose banner is 150 units high.
class AdWidgetsTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        m_canvas = engine::GameObject::Create("Canvas");
        m_canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
        tor_.Define("getAdHeight", [] { return 150.0f; });
    }
    // An element anchored over its parent's full height, or at its bottom.
    engine::RectTransform* Element(bool stretched, FixBanner::BannerPosition position) {
        engine::GameObject* object = engine::GameObject::Create("Element", m_canvas->transform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, stretched ? 1.0F : 0.0F});
        rect->SetOffsetMin({0, 10});
        rect->SetOffsetMax({0, stretched ? -20.0F : 200.0F});
        object->AddComponent<FixBanner>()->bannerPosition = position;
        return rect;
    }

    engine::GameObject* m_canvas = nullptr;
};

TEST_F(AdWidgetsTest, ElementsMoveOutOfTheBannersWayUntilNoAdsIsBought) {
    using Position = FixBanner::BannerPosition;
    using Type = FixBanner::FixedType;
    engine::RectTransform* bottomFull = Element(true, Position::Bottom);
    engine::RectTransform* bottomBar = Element(false, Position::Bottom);
    engine::RectTransform* topFull = Element(true, Position::Top);
    engine::RectTransform* topBar = Element(false, Position::Top);
    // Taken before the first frame, while the bars still stand where Element put them.
    const engine::Vector2 barAt = bottomBar->anchoredPosition();
    const engine::Vector2 topBarAt = topBar->anchoredPosition();
    Step(1.0 / 30, 1);

    // 10 + 150 = 160; the upper edge keeps its -20, so the element shrinks instead of shifting.
    EXPECT_EQ(bottomFull->offsetMin().y, 160) << "the lower edge rises";
    EXPECT_EQ(bottomFull->offsetMax().y, -20);
    EXPECT_EQ(bottomBar->anchoredPosition().y, barAt.y + 150) << "the whole bar rises";
    EXPECT_EQ(topFull->offsetMax().y, -170) << "the upper edge comes down";
    EXPECT_EQ(topBar->anchoredPosition(), topBarAt) << "a top element that does not stretch";
    EXPECT_EQ(topBar->gameObject()->GetComponent<FixBanner>()->fixedType(), Type::None);

    for (engine::RectTransform* rect : {bottomFull, bottomBar, topFull}) {
        rect->gameObject()->GetComponent<FixBanner>()->OnIapPurchaseSuccessed(false);
    }
    EXPECT_EQ(bottomFull->offsetMin().y, 160) << "another product changes nothing";
    for (engine::RectTransform* rect : {bottomFull, bottomBar, topFull}) {
        rect->gameObject()->GetComponent<FixBanner>()->OnIapPurchaseSuccessed(true);
    }
    EXPECT_EQ(bottomFull->offsetMin().y, 10);
    EXPECT_EQ(bottomBar->anchoredPosition(), barAt);
    EXPECT_EQ(topFull->offsetMax().y, -20);
    AdaptMgr::S()->onIphoneXOrientationChanged.Raise(true);
    Step(0.05, 4);
    // Four frames of 0.05 s are enough for the move to come back in the next test, so a value
    // still at 10 shows that the purchase ended it.
    EXPECT_EQ(bottomFull->offsetMin().y, 10) << "no-ads: the move is gone for good";
}

TEST_F(AdWidgetsTest, AScreenSizeChangeReappliesTheMoveOnceAfterAMoment) {
    engine::RectTransform* bottomFull = Element(true, FixBanner::BannerPosition::Bottom);
    Step(1.0 / 30, 1);
    ASSERT_EQ(bottomFull->offsetMin().y, 160);
    AdaptMgr::S()->onIphoneXOrientationChanged.Raise(false);
    EXPECT_EQ(bottomFull->offsetMin().y, 160) << "a turn without a size change";
    AdaptMgr::S()->onIphoneXOrientationChanged.Raise(true);
    EXPECT_EQ(bottomFull->offsetMin().y, 10) << "taken back at once";
    Step(0.05, 1);
    AdaptMgr::S()->onIphoneXOrientationChanged.Raise(true);
    Step(0.05, 1);
    // 0.1 s after the first event the move is still pending.
    EXPECT_EQ(bottomFull->offsetMin().y, 10);
    Step(0.05, 2);
    // Two events were raised, but the offset is 10 + 150 = 160; a move applied for each would give
    // 310.
    EXPECT_EQ(bottomFull->offsetMin().y, 160) << "applied once, not twice";
}

TEST_F(AdWidgetsTest, AVideoIconShowsAndHidesWithItsExtraParts) {
    engine::GameObject* icon = engine::GameObject::Create("Icon", m_canvas->transform());
    engine::GameObject* glow = engine::GameObject::Create("Glow", m_canvas->transform());
    auto* video = icon->AddComponent<VideoIcon>();
    // Only this extra is assigned, so both switches below also run with the other one unset.
    video->m_exten = engine::Ref<engine::GameObject>(glow);
    video->isEnable(false);
    EXPECT_FALSE(video->isEnable());
    EXPECT_FALSE(glow->activeSelf());
    video->isEnable(true);
    EXPECT_TRUE(video->isEnable());
    EXPECT_TRUE(glow->activeSelf()) << "the second extra is not set: skipped";
}

}  // namespace
