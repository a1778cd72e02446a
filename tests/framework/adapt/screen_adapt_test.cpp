/*
 * Checks the adapters that hold one set of values for portrait and one for landscape and write the
 * matching set to a component or object. The fixture starts in portrait; Turn swaps the screen
 * size and calls CheckOrientation, which makes the listening adapters write their other set. An
 * adapter is listening once the first Step has run, so the tests fill both sets and call Step
 * before they turn.
 */
#include "framework/adapt/screen_adapt.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/serialize/prefab.h"
#include "tests/framework/adapt/native_stand_in.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class ScreenAdaptTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(540, 960);
        AdaptMgr::S();
    }

    void Turn(int width, int height) {
        // The new size is in place before the check, which then updates the adapters without a
        // Step.
        engine::Screen::SetSize(width, height);
        AdaptMgr::S()->CheckOrientation(false);
    }

    NativeStandIn native;
};

TEST_F(ScreenAdaptTest, SetsFromThePrefabFollowTheOrientation) {
    // The prefab names the component by text, so its type is registered before the prefab is read.
    // The dotted field names reach into the two nested sets.
    engine::RegisterType<ScreenAdapt::SizeAdapt>();
    const auto prefab = engine::Prefab::FromText(R"({
        "name": "Panel",
        "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [10, 10]}},
            {"type": "ScreenAdapt::SizeAdapt",
             "fields": {"PortraitConfig.sizeDelta": [300, 500],
                        "LandscapeConfig.sizeDelta": [500, 300]}}
        ]
    })",
                                                 "panel.json");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* panel = prefab->Instantiate();
    ASSERT_NE(panel, nullptr);
    auto* rect = panel->GetComponent<engine::RectTransform>();
    Step();
    EXPECT_EQ(rect->sizeDelta(), (Vector2{300, 500}));
    Turn(960, 540);
    EXPECT_EQ(rect->sizeDelta(), (Vector2{500, 300}));
    Turn(540, 960);
    EXPECT_EQ(rect->sizeDelta(), (Vector2{300, 500}));
}

TEST_F(ScreenAdaptTest, RectTransformAdaptTouchesOnlyWhatItsFlagsAllow) {
    engine::GameObject* object = engine::GameObject::Create("Panel");
    auto* rect = object->AddComponent<engine::RectTransform>();
    auto* adapt = object->AddComponent<ScreenAdapt::RectTransformAdapt>();
    rect->SetSizeDelta({40, 60});
    rect->SetAnchoredPosition({5, 6});
    // Both sets start from the live rectangle, so the lines below need to state just what differs
    // in landscape. The position gains a z of 0.
    adapt->Copy2PortraitConfig();
    adapt->Copy2LandscapeConfig();
    EXPECT_TRUE(adapt->PortraitConfig().isActive);
    EXPECT_EQ(adapt->LandscapeConfig().anchoredPosition, (Vector3{5, 6, 0}));

    adapt->LandscapeConfig().sizeDelta = {80, 20};
    adapt->LandscapeConfig().anchoredPosition = {1, 2, 3};
    adapt->LandscapeConfig().isActive = false;  // ignored while useIsActive is off
    // With this flag off the landscape position {1, 2, 3} is not written: the rectangle keeps {5,
    // 6} while its size goes to {80, 20}.
    adapt->m_usePosition = false;
    Step();
    Turn(960, 540);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(rect->sizeDelta(), (Vector2{80, 20}));
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{5, 6}));

    adapt->m_useSize = adapt->m_useRotation = adapt->m_useScale = adapt->m_usePivot = false;
    // Lets through the false stored in isActive earlier. The size {1, 1} is held back because
    // m_useSize is now off.
    adapt->LandscapeConfig().useIsActive = true;
    adapt->LandscapeConfig().sizeDelta = {1, 1};
    adapt->ApplyLandscapeConfig();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(rect->sizeDelta(), (Vector2{80, 20}));
}

TEST_F(ScreenAdaptTest, TransformAdaptAlwaysSetsTheActiveStateAndCanHoldItsValues) {
    engine::GameObject* object = engine::GameObject::Create("Sprite");
    auto* adapt = object->AddComponent<ScreenAdapt::TransformAdapt>();
    adapt->PortraitConfig().isActive = true;
    adapt->PortraitConfig().localPosition = {1, 2, 3};
    // Makes the set be written again on later frames, so the {9, 9, 9} given below lasts just
    // until the next Step.
    adapt->PortraitConfig().updateApply = true;
    // No flag has to be set for this to count: the turn alone switches the object off.
    adapt->LandscapeConfig().isActive = false;
    Step();
    EXPECT_EQ(object->transform()->localPosition(), (Vector3{1, 2, 3}));
    object->transform()->SetLocalPosition({9, 9, 9});
    Step();
    EXPECT_EQ(object->transform()->localPosition(), (Vector3{1, 2, 3}));
    Turn(960, 540);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(ScreenAdaptTest, ComponentAdaptersWriteTheirSet) {
    engine::GameObject* object = engine::GameObject::Create("Label");
    object->AddComponent<engine::RectTransform>();
    auto* text = object->AddComponent<engine::Text>();
    auto* scroll = object->AddComponent<engine::ScrollRect>();
    auto* textAdapt = object->AddComponent<ScreenAdapt::TextAdapt>();
    auto* scrollAdapt = object->AddComponent<ScreenAdapt::ScrollRectAdapt>();
    // Takes the label's current values, which is why portrait shows font size 14 without setting
    // it here.
    textAdapt->Copy2PortraitConfig();
    textAdapt->Copy2LandscapeConfig();
    textAdapt->LandscapeConfig().fontSize = 30;
    textAdapt->LandscapeConfig().alignment = engine::TextAnchor::MiddleCenter;
    // The first value is vertical and the second horizontal, as the checks below show.
    scrollAdapt->LandscapeConfig() = {false, true};
    scrollAdapt->PortraitConfig() = {true, false};
    Step();
    EXPECT_EQ(text->fontSize(), 14);
    EXPECT_TRUE(scroll->vertical());
    EXPECT_FALSE(scroll->horizontal());
    Turn(960, 540);
    EXPECT_EQ(text->fontSize(), 30);
    EXPECT_EQ(text->alignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(scroll->vertical());
    EXPECT_TRUE(scroll->horizontal());
}

TEST_F(ScreenAdaptTest, DestroyedAdapterLeavesTheList) {
    engine::GameObject* object = engine::GameObject::Create("Panel");
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<ScreenAdapt::SizeAdapt>();
    Step();
    // Counted after a Step, when the adapter has joined. Comparing with this count rather than
    // with zero keeps the test independent of other listeners.
    const std::size_t listening = AdaptMgr::S()->onOrientationChanged.size();
    engine::Object::Destroy(object);
    Step();
    EXPECT_EQ(AdaptMgr::S()->onOrientationChanged.size(), listening - 1);
    Turn(960, 540);  // nothing left to call
}

}  // namespace
