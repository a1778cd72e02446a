/*
 * Checks that tweens on transforms and rects move real objects when the engine's own frames drive
 * them. Each test makes objects, starts tweens, steps the host by whole frames and reads the
 * results back. The fixture hooks the tweens into its engine with InstallFrameStage and empties
 * the shared, static TweenManager around each test, so that one test's tweens cannot reach
 * another's objects. Durations are whole multiples of the 0.1 s frame, which makes the value at
 * each check easy to work out.
 */
#include "engine/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/host/test_host.h"
#include "engine/tween/object_tween.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An engine whose frames run the tweens, 0.1 s a frame.
class TransformTweenTest : public ::testing::Test {
protected:
    TransformTweenTest() {
        host.SetFrameDelta(0.1);
        TweenManager::KillAll();
        TweenManager::InstallFrameStage(host.engine());
    }
    // The body runs before the host member is destroyed, so the tweens go while their engine still
    // exists.
    ~TransformTweenTest() override { TweenManager::KillAll(); }

    Transform* Make(const char* name, Vector3 local = {}) {
        Transform* transform = GameObject::Create(name)->transform();
        transform->SetLocalPosition(local);
        return transform;
    }

    TestHost host;
};

TEST_F(TransformTweenTest, TheFrameRunsTweensOnScaledAndUnscaledTime) {
    Transform* scaled = Make("Scaled");
    Transform* independent = Make("Independent");
    TweenLocalMove(scaled, {3, 0, 0}, 0.3f).SetEase(Ease::Linear);
    TweenLocalMove(independent, {3, 0, 0}, 0.3f).SetEase(Ease::Linear).SetUpdate(true);
    host.Step(1);
    ExpectNear(scaled->localPosition(), {1, 0, 0});
    // After one frame of three both stand at 1. At scale 0 the scaled tween receives no time and
    // holds there, while SetUpdate(true) keeps the other on unscaled time, so two more frames
    // bring it to 3.
    Time::SetTimeScale(0);
    host.Step(2);
    ExpectNear(scaled->localPosition(), {1, 0, 0});
    EXPECT_EQ(independent->localPosition(), Vector3(3, 0, 0));
    Time::SetTimeScale(1);
    host.Step(2);
    EXPECT_EQ(scaled->localPosition(), Vector3(3, 0, 0));
}

TEST_F(TransformTweenTest, ADestroyedObjectsTweensDieWithoutTouchingIt) {
    Transform* card = Make("Card");
    Transform* other = Make("Other");
    bool killed = false;
    Tween move = TweenLocalMove(card, {10, 0, 0}, 1.0f).OnKill([&] { killed = true; });
    Tween paused = TweenScale(card, 5.0f, 1.0f);
    // A paused tween does not advance, yet it too has to notice that its target is gone.
    paused.Pause();
    Sequence sequence = Sequence::Create();
    // The card's step fills 0 to 0.2 s and the other's 0.2 to 0.4 s. The card dies at 0.1 s, in
    // the middle of its own step, and the five frames after that leave time for the rest.
    sequence.Append(TweenScale(card, 2.0f, 0.2f)).Append(TweenScale(other, 2.0f, 0.2f));
    host.Step(1);
    Object::DestroyImmediate(card->gameObject());
    host.Step(5);
    EXPECT_FALSE(move.IsAlive());
    EXPECT_FALSE(killed);  // the callback may belong to the dead object
    EXPECT_FALSE(paused.IsAlive());
    // The sequence goes on for the objects that live.
    EXPECT_EQ(other->localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(sequence.IsAlive());
    // A null target yields a dead handle.
    EXPECT_EQ(TweenPunchScale(nullptr, {1, 1, 1}, 1.0f).IsAlive(), false);
}

TEST_F(TransformTweenTest, KillByTargetMatchesTheTransform) {
    Transform* card = Make("Card");
    TweenLocalMove(card, {10, 0, 0}, 1.0f);
    TweenScale(card, 3.0f, 1.0f);
    Tween others = TweenScale(Make("Other"), 3.0f, 1.0f);
    host.Step(1);
    EXPECT_TRUE(TweenManager::IsTweeningTarget(card));
    // Passing true completes each match, so both values jump to their ends; the count of 2 leaves
    // out the tween on the other object.
    EXPECT_EQ(TweenManager::KillTarget(card, true), 2);
    EXPECT_EQ(card->localPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(card->localScale(), Vector3(3, 3, 3));
    EXPECT_TRUE(others.IsAlive());
}

TEST_F(TransformTweenTest, MovesAndScalesPerAxisLeaveTheOtherAxes) {
    Transform* parent = Make("Parent", {100, 0, 0});
    Transform* child = GameObject::Create("Child", parent)->transform();
    child->SetLocalPosition({1, 2, 3});
    // The first two tweens write the same position in the same frames, one in world and one in
    // local space, so each must keep the other's axis. With the parent at x = 100, world x 150 is
    // local x 50.
    TweenMoveX(child, 150, 0.2f);
    TweenLocalMoveY(child, -2, 0.2f);
    TweenScaleZ(child, 4, 0.2f);
    auto* rect = GameObject::Create("Rect")->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({5, 6});
    TweenAnchorPosY(rect, 10, 0.2f);
    TweenSizeDelta(rect, {300, 40}, 0.2f);
    host.Step(2);
    ExpectNear(child->position(), {150, -2, 3});
    ExpectNear(child->localScale(), {1, 1, 4});
    EXPECT_EQ(rect->anchoredPosition(), Vector2(5, 10));
    EXPECT_EQ(rect->sizeDelta(), Vector2(300, 40));
}

TEST_F(TransformTweenTest, RotationsTurnTheShortWayOrAsFarAsAsked) {
    Transform* fast = Make("Fast");
    Transform* far = Make("Far");
    Transform* slerped = Make("Slerped");
    fast->SetLocalEulerAngles({0, 0, 10});
    // 350 lies 20 degrees back from 10, so the short way passes through 0.
    TweenLocalRotate(fast, {0, 0, 350}, 0.2f).SetEase(Ease::Linear);
    TweenLocalRotate(far, {0, 0, 720 + 90}, 0.2f, RotateMode::WholeTurns).SetEase(Ease::Linear);
    TweenRotateQuaternion(slerped, Quaternion::Euler(0, 0, 90), 0.2f).SetEase(Ease::Linear);
    host.Step(1);
    // Half way: 10 -> 0 the short way, 0 -> 405 (45) the long way.
    EXPECT_NEAR(Quaternion::Angle(fast->localRotation(), Quaternion::identity()), 0.0f, 0.05f);
    // Angles between rotations are compared instead of Euler values, because 405 and 45 are the
    // same orientation.
    EXPECT_NEAR(Quaternion::Angle(far->localRotation(), Quaternion::Euler(0, 0, 45)), 0.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(slerped->rotation(), Quaternion::Euler(0, 0, 45)), 0.0f, 0.05f);
    host.Step(1);
    EXPECT_NEAR(Quaternion::Angle(fast->localRotation(), Quaternion::Euler(0, 0, 350)), 0.0f,
                0.05f);
    EXPECT_NEAR(Quaternion::Angle(far->localRotation(), Quaternion::Euler(0, 0, 90)), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, PathsPunchesAndShakesEndWhereTheyShould) {
    Transform* card = Make("Card", {0, 0, 0});
    // The path is 4 units long and takes 0.4 s, so the first frame covers one unit.
    TweenLocalPath(card, {{2, 0, 0}, {2, 2, 0}}, 0.4f).SetEase(Ease::Linear);
    Transform* star = Make("Star");
    TweenPunchScale(star, {0.32f, 0.32f, 0.32f}, 0.5f, 2, 0.0f);
    TweenPunchRotation(star, {0, 0, 20}, 0.5f, 6, 1.0f);
    Transform* logo = Make("Logo", {5, 5, 0});
    TweenShakePosition(logo, 0.5f, {3, 3, 0}, 6);
    host.Step(1);
    ExpectNear(card->localPosition(), {1, 0, 0});
    EXPECT_GT(star->localScale().x, 1.0f);
    // Six frames make 0.6 s, past the longest duration of 0.5 s, so the punches and the shake must
    // be back at their starting values.
    host.Step(5);
    EXPECT_EQ(card->localPosition(), Vector3(2, 2, 0));
    ExpectNear(star->localScale(), {1, 1, 1});
    EXPECT_NEAR(Quaternion::Angle(star->localRotation(), Quaternion::identity()), 0.0f, 0.05f);
    ExpectNear(logo->localPosition(), {5, 5, 0});
}

TEST(TweenFrameStageTest, ANewEngineStartsWithNoTweens) {
    float value = 0.0f;
    // Made before any host exists, which is why this test does without the fixture. The new engine
    // must drop the tween silently: OnKill fails the test if it runs.
    Tween leftOver =
        Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).OnKill([] {
            FAIL() << "no callback runs when an engine starts";
        });
    TestHost next;
    TweenManager::InstallFrameStage(next.engine());
    next.Step(10);
    EXPECT_FALSE(leftOver.IsAlive());
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TransformTweenTest, TweenPropertyWritesAnyPropertyOfALiveObject) {
    Transform* card = Make("Card");
    // The getter and setter are handed the live Transform and capture nothing.
    Tween tween = TweenProperty<float>(
        card, [](Transform& t) { return t.localScale().y; },
        [](Transform& t, float y) {
            t.SetLocalScale({1, y, 1});
        },
        0.2f, 0.2f);
    host.Step(2);
    ExpectNear(card->localScale(), {1, 0.2f, 1});
    EXPECT_FALSE(tween.IsAlive());
}

}  // namespace
}  // namespace engine
