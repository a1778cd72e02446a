/*
 * Runs moves through the UITweenMgr singleton and checks where the flyer ends, when the end
 * callback comes and how many records the manager still holds. Start and target positions are
 * changed in mid-flight, which shows at what moment the manager reads them. A finished tween drops
 * its record, a killed one does not.
 */
#include "framework/widgets/ui_tween_mgr.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

using engine::Vector3;

class UITweenMgrTest : public WidgetTest {
protected:
    engine::Transform* MakeAt(const char* name, Vector3 position) {
        engine::Transform* transform = engine::GameObject::Create(name)->transform();
        transform->SetPosition(position);
        return transform;
    }
};

TEST_F(UITweenMgrTest, FollowMoveEndsOnWhereTheTargetIsThen) {
    engine::Transform* flyer = MakeAt("Flyer", {0, 0, 0});
    engine::Transform* target = MakeAt("Target", {100, 50, 0});
    int ended = 0;
    UITweenMgr::S()->DoMove(flyer, target, 0.5f, [&] { ++ended; });
    EXPECT_EQ(UITweenMgr::S()->recordCount(), 1);
    // Up to 40 frames, about 0.67 s, leave room for the 0.5 s move. The target moves before each
    // step and stops once the move has ended, so the final positions can be compared exactly.
    for (int i = 0; i < 40 && ended == 0; ++i) {
        target->SetPosition(target->position() + Vector3{3, -1, 0});
        Step(1.0 / 60);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(flyer->position(), target->position());
    EXPECT_EQ(UITweenMgr::S()->recordCount(), 0);
}

TEST_F(UITweenMgrTest, DelayedMoveStartsFromWhereItsObjectIsWhenItBegins) {
    engine::Transform* flyer = MakeAt("Flyer", {0, 0, 0});
    engine::Transform* target = MakeAt("Target", {100, 0, 0});
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.AppendInterval(0.2f).Append(
        UITweenMgr::S()->DoMove(flyer, target, 0.5f).SetEase(engine::Ease::Linear));
    Run(0.1);
    // Moved during the 0.2 s delay. About 0.05 s into the move the flyer should be near 80 + 20 *
    // 0.1 = 82; a start taken when DoMove was called would put it near 10.
    flyer->SetPosition({80, 0, 0});
    Run(0.15);
    EXPECT_GE(flyer->position().x, 80);
    EXPECT_LT(flyer->position().x, 100);
    Run(0.6);
    EXPECT_EQ(flyer->position().x, 100);
}

TEST_F(UITweenMgrTest, KilledMoveKeepsItsRecordAndRefreshRestartsFromHere) {
    engine::Transform* flyer = MakeAt("Flyer", {0, 0, 0});
    engine::Transform* target = MakeAt("Target", {100, 0, 0});
    int ended = 0;
    engine::Tween move =
        UITweenMgr::S()->DoMove(flyer, target, 1, [&] { ++ended; }).SetEase(engine::Ease::Linear);
    Run(0.5);
    // Refreshed, the move goes on from 60: three quarters in, it is three quarters of the way.
    flyer->SetPosition({60, 0, 0});
    // Only the start is taken anew, not the clock: a clock begun again would give 60 + 40 * 0.25 =
    // 70 below.
    UITweenMgr::S()->RefreshTweener();
    Run(0.25);
    EXPECT_NEAR(flyer->position().x, 60 + 40 * 0.75f, 0.01f);

    move.Kill();
    // Longer than the 0.25 s the move had left, so a move still alive would have called back.
    Run(0.5);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(UITweenMgr::S()->recordCount(), 1);
}

TEST_F(UITweenMgrTest, AddTweenerReportsTheEndOfAnotherTween) {
    float value = 0;
    int ended = 0;
    engine::Tween tween =
        engine::Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2f);
    UITweenMgr::S()->AddTweener(tween, nullptr, [&] { ++ended; });
    Run(0.3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(UITweenMgr::S()->recordCount(), 0);
}

}  // namespace
