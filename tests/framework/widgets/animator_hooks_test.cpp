/*
 * Tests components that sit beside an animator: one switches it on in timed bursts, the others
 * turn animation event names into callbacks. Objects are configured while inactive and activated
 * afterwards; then time moves in fixed steps and the tests read the animator's enabled flag or the
 * recorded calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "framework/widgets/animator_ctr.h"
#include "framework/widgets/magic_wand_behaviour.h"
#include "framework/widgets/text_dialog_frame.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

using AnimatorHooksTest = WidgetTest;

TEST_F(AnimatorHooksTest, PulseRunsTheAnimatorInShortBurstsAtItsPeriod) {
    engine::GameObject* object = engine::GameObject::Create("Pulse");
    object->SetActive(false);
    auto* animator = object->AddComponent<engine::Animator>();
    auto* pulse = object->AddComponent<AnimatorCtr>();
    pulse->resetScaleWhenStop = true;
    object->SetActive(true);
    EXPECT_FALSE(animator->enabled());

    // Sampled every 0.05 s: on from 0 to 0.3, 3.3 to 3.6, 6.6 to 6.9.
    const std::vector<std::pair<double, bool>> samples{
        {0.1, true},  {0.25, true},  {0.4, false},  {3.2, false}, {3.4, true},
        {3.55, true}, {3.7, false},  {6.5, false},  {6.7, true},  {6.85, true},
        {7.0, false}, {9.85, false}, {10.05, true}, {10.3, false}};
    // Bursts last 0.3 s and start 3.3 s apart, so the fourth runs from 9.9 to 10.2: 10.05 is on
    // and 10.3 is off.
    double now = 0;
    for (const auto& [at, running] : samples) {
        // Sums of 0.05 are not exact; the margin keeps a rounding error from adding a step.
        while (now < at - 1e-9) {
            Step(0.05);
            now += 0.05;
            // Just the step at 3.45 falls in this window, inside the second burst, so the scale of
            // 1 checked at the end has to come from a reset.
            if (now > 3.42 && now < 3.47) {
                // A change made during a burst is undone when it stops.
                object->transform()->SetLocalScale({2, 2, 2});
            }
        }
        EXPECT_EQ(animator->enabled(), running) << "at " << at;
    }
    EXPECT_EQ(object->transform()->localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(AnimatorHooksTest, DisablingThePulseStopsItsCycle) {
    engine::GameObject* object = engine::GameObject::Create("Pulse");
    object->SetActive(false);
    auto* animator = object->AddComponent<engine::Animator>();
    auto* pulse = object->AddComponent<AnimatorCtr>();
    pulse->delay = 1;
    object->SetActive(true);
    // 22 steps make 1.1 s, which is 0.1 s into the burst that follows the delay of 1.
    Step(0.05, 22);
    EXPECT_TRUE(animator->enabled());
    pulse->SetEnabled(false);
    EXPECT_FALSE(animator->enabled());
    Step(0.1, 80);
    EXPECT_FALSE(animator->enabled());

    // Enabled again it starts over with its delay.
    pulse->SetEnabled(true);
    // 18 steps stop at 0.9 s, short of the delay; four more reach 1.1 s.
    Step(0.05, 18);
    EXPECT_FALSE(animator->enabled());
    Step(0.05, 4);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(AnimatorHooksTest, AnimationEventsBecomeCallbacks) {
    engine::GameObject* object = engine::GameObject::Create("Wand");
    object->SetActive(false);
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetEnabled(false);
    auto* wand = object->AddComponent<UI_B::MagicWandBehaviour>();
    auto* frame = object->AddComponent<TextDialogFrame>();
    wand->m_spAnim = animator;
    object->SetActive(true);
    Step(1.0 / 60);
    EXPECT_TRUE(animator->enabled());

    std::vector<std::string> calls;
    wand->knockOnCallback = [&] { calls.push_back("knock"); };
    wand->destoryCallback = [&] { calls.push_back("over"); };
    frame->frameEventCollapseFinished = [&] { calls.push_back("collapse"); };
    // Animation events call the methods by name; unset callbacks do nothing.
    for (const char* method : {"OnMagicWandKnock", "OnMagicWandOver", "FrameEventAppearFinished",
                               "FrameEventDisappearFinished", "FrameEventCollapseFinished"}) {
        // Both components sit on one object, so one message name reaches whichever has the method.
        // Five names are sent and three callbacks are set, so three calls are recorded, in the
        // order sent.
        object->SendMessage(method);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"knock", "over", "collapse"}));
}

}  // namespace
