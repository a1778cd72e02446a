/*
 * Tests the tween core without an engine: time passes only when a test calls Update, mostly
 * through the fixture's Step, so the delta of each frame is chosen by hand. The tweens read and
 * write local variables through lambdas that capture by reference, so a tween must not be stepped
 * once its variables have gone out of scope. Handles, callbacks and TweenManager's counts then
 * show whether a tween is alive, playing or finished. Exact comparisons mark values that must be
 * hit precisely, such as ends and held positions; tolerances cover interpolated ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine {

// This struct and TestColor are tweened with no TweenTraits of their own, so the default traits
// have to handle their members.
struct TestVector3 {
    float x = 0, y = 0, z = 0;
};
struct TestColor {
    float r = 0, g = 0, b = 0, a = 0;
};
// The default value is the identity rotation, hence w = 1.
struct TestQuaternion {
    float x = 0, y = 0, z = 0, w = 1;
};
// The specialization must stand in the template's own namespace and come before the first tween of
// a TestQuaternion, which would otherwise instantiate the default traits.
template <>
struct TweenTraits<TestQuaternion> : TweenQuaternionTraits<TestQuaternion> {};

namespace {

TEST_F(TweenTest, FinishesInTheFrameThatCrossesItsDurationOnItsEndValue) {
    float value = 0.0f;
    bool completed = false;
    Tween tween = Linear(value, 10.0f, 0.3f).OnComplete([&] { completed = true; });
    // 0.2 s of 0.3 s is two thirds of the way to 10.
    Step(2, 0.1f);
    EXPECT_NEAR(value, 6.6667f, 1e-3f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween.IsPlaying());
    Step(1, 0.1f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(tween.IsAlive());

    // At 60 frames a second: 18 frames, exactly on the end.
    value = 0.0f;
    completed = false;
    // Eighteen rounded deltas of 1/60 may not add up to exactly 0.3, yet the tween must end on the
    // 18th frame, neither one early nor one late.
    Linear(value, 5.0f, 0.3f).OnComplete([&] { completed = true; });
    Step(17);
    EXPECT_FALSE(completed);
    Step(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, UsesOutQuadWhenNoEaseIsNamed) {
    float value = 0.0f;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    Step(1, 0.5f);
    // OutQuad gives 1 - (1 - t)^2, so 0.75 at t = 0.5, where a linear ease would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-6f);
}

TEST_F(TweenTest, AnimatesVectorsColoursAndRotations) {
    TestVector3 position{1, 2, 3};
    TestColor colour{1, 1, 1, 1};
    TestQuaternion rotation;  // identity
    // The sine and cosine of 45 degrees, the half angle that a quaternion stores for a 90 degree
    // turn.
    const float half = std::sqrt(0.5f);
    Tween::To([&] { return position; }, [&](TestVector3 v) { position = v; }, TestVector3{3, 4, 5},
              1.0f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return colour; }, [&](TestColor c) { colour = c; }, TestColor{1, 0, 0, 0}, 1.0f)
        .SetEase(Ease::Linear);
    // 90 degrees about z; half way is 45 degrees, still of unit length.
    Tween::To([&] { return rotation; }, [&](TestQuaternion q) { rotation = q; },
              TestQuaternion{0, 0, half, half}, 1.0f)
        .SetEase(Ease::Linear);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(position.x, 2.0f);
    EXPECT_FLOAT_EQ(position.z, 4.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    // 0.3926991 is pi/8, the half angle of 45 degrees, so z should be about 0.383. Blending the
    // components without restoring unit length would give about 0.354.
    EXPECT_NEAR(rotation.z, std::sin(0.3926991f), 1e-5f);
    EXPECT_NEAR(rotation.w, std::cos(0.3926991f), 1e-5f);

    // The shortest arc: a target in the other hemisphere turns the short way.
    TestQuaternion turned;
    // Negating all four components leaves the rotation the same, but the dot product with the
    // identity is now negative. Without a sign flip the blend would take the long way round.
    Tween::To([&] { return turned; }, [&](TestQuaternion q) { turned = q; },
              TestQuaternion{0, 0, -half, -half}, 1.0f)
        .SetEase(Ease::Linear);
    Step(1, 0.5f);
    // Either sign describes the same rotation, so only magnitudes are compared.
    EXPECT_NEAR(std::abs(turned.z), std::sin(0.3926991f), 1e-5f);
    EXPECT_NEAR(std::abs(turned.w), std::cos(0.3926991f), 1e-5f);
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheReadingOfTheStartValue) {
    float value = 0.0f;
    int starts = 0;
    Linear(value, 10.0f, 0.2f).SetDelay(0.3f).OnStart([&] { ++starts; });
    Step(2, 0.1f);
    value = 4.0f;  // changed during the delay: the tween starts from here
    // This frame uses up the last of the 0.3 s delay: the tween starts and reads 4, with no time
    // left to move. The next frame is half of 0.2 s, giving 4 + 6 * 0.5 = 7.
    Step(1, 0.1f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 4.0f);
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(value, 7.0f);
    Step(1, 0.1f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, CallbacksRunInOrder) {
    float value = 0.0f;
    std::vector<std::string> calls;
    Linear(value, 1.0f, 0.2f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { calls.push_back("update"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    // Two frames finish the tween; the third shows that a dead tween calls nothing more. The
    // finishing frame still reports its update before complete and kill.
    Step(3, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        std::vector<float> expected;  // after each 0.5 s frame
    };
    // A frame that lands on a loop boundary shows the start of the next loop, so Restart reads 0
    // at 1.0 s and reaches 10 only at the very end. The third Yoyo loop runs forward and also ends
    // on 10. Each Incremental loop begins where the last one ended, so three loops of 10 reach 30.
    const std::vector<Case> cases = {
        {LoopType::Restart, {5, 0, 5, 0, 5, 10}},
        {LoopType::Yoyo, {5, 10, 5, 0, 5, 10}},
        {LoopType::Incremental, {5, 10, 15, 20, 25, 30}},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        bool completed = false;
        Linear(value, 10.0f, 1.0f).SetLoops(3, c.type).OnComplete([&] { completed = true; });
        std::vector<float> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Step(1, 0.5f);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.expected) << static_cast<int>(c.type);
        EXPECT_TRUE(completed);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilKilled) {
    float value = 0.0f;
    bool completed = false;
    Tween tween = Linear(value, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    Step(1000, 0.1f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FALSE(completed);
    // Completing an endless tween ends its current loop.
    Step(1, 0.2f);
    // 100 s make 200 loops of 0.5 s, and 0.2 s more lies well inside the next one, clear of
    // accumulated rounding. That loop runs forward, so completing it gives 1; a backward loop
    // would end on 0.
    tween.Complete();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(tween.IsAlive());
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesToTheEnd) {
    float stopped = 0.0f;
    float finished = 0.0f;
    std::vector<std::string> calls;
    Tween a =
        Linear(stopped, 10.0f, 1.0f).OnComplete([&] { calls.push_back("a complete"); }).OnKill([&] {
            calls.push_back("a kill");
        });
    Tween b = Linear(finished, 10.0f, 1.0f)
                  .OnComplete([&] { calls.push_back("b complete"); })
                  .OnKill([&] { calls.push_back("b kill"); });
    Step(1, 0.5f);
    // A plain kill leaves the value at 5 and skips OnComplete; Kill(true) first writes the end
    // value and runs OnComplete, then OnKill.
    a.Kill();
    b.Kill(true);
    EXPECT_EQ(stopped, 5.0f);
    EXPECT_EQ(finished, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    EXPECT_FALSE(a.IsAlive());
    EXPECT_FALSE(b.IsAlive());
    Step(1, 0.5f);
    EXPECT_EQ(stopped, 5.0f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingATweenStillInItsDelayStartsAndEndsIt) {
    float value = 2.0f;
    int starts = 0;
    Tween tween = Linear(value, 8.0f, 1.0f).SetDelay(5.0f).OnStart([&] { ++starts; });
    Step(1, 0.1f);
    // Only 0.1 s of the 5 s delay has passed. Completing skips the rest but must still run
    // OnStart, once.
    tween.Complete();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 8.0f);
}

TEST_F(TweenTest, KillsByTextIdNumberIdAndTarget) {
    int owner = 0;
    int other = 0;
    float values[5] = {};
    Linear(values[0], 1.0f, 1.0f).SetId("card");
    Linear(values[1], 1.0f, 1.0f).SetId("card");
    Linear(values[2], 1.0f, 1.0f).SetId(7);
    Linear(values[3], 1.0f, 1.0f).SetTarget(&owner);
    // The id "card7" shares text with "card" and a digit with the number 7, so it survives only if
    // ids are compared whole and by kind.
    Linear(values[4], 1.0f, 1.0f).SetTarget(&other).SetId("card7");
    Step(1, 0.5f);

    EXPECT_TRUE(TweenManager::IsTweening("card"));
    EXPECT_EQ(TweenManager::Kill("card"), 2);
    EXPECT_FALSE(TweenManager::IsTweening("card"));
    // Completing moves this value to 1, while the plain kills around it leave theirs at 0.5.
    EXPECT_EQ(TweenManager::Kill(7, true), 1);
    EXPECT_EQ(values[2], 1.0f);
    EXPECT_TRUE(TweenManager::IsTweeningTarget(&owner));
    EXPECT_EQ(TweenManager::KillTarget(&owner), 1);
    EXPECT_FALSE(TweenManager::IsTweeningTarget(&owner));
    EXPECT_EQ(TweenManager::Kill(TweenId{}), 0);  // no id matches nothing
    EXPECT_EQ(TweenManager::KillTarget(nullptr), 0);

    // The one survivor moves on from 0.5 to 0.75; the killed ones must stay where they were.
    Step(1, 0.25f);
    EXPECT_EQ(values[0], 0.5f);
    EXPECT_EQ(values[1], 0.5f);
    EXPECT_EQ(values[3], 0.5f);
    EXPECT_EQ(values[4], 0.75f);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
}

TEST_F(TweenTest, KillingFromInsideACallbackIsSafe) {
    float a = 0.0f;
    float b = 0.0f;
    Tween second = Linear(b, 1.0f, 1.0f);
    Tween first = Linear(a, 1.0f, 1.0f);
    // The callback runs in the middle of Update and kills its own tween, the other one and then
    // everything, so the manager has to cope with its tweens dying while it goes through them. The
    // handle is named first so that the lambda can refer to it.
    first.OnUpdate([&] {
        first.Kill();
        second.Kill();
        TweenManager::KillAll();
    });
    Step(2, 0.1f);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensMadeInACallbackRunFromTheNextFrame) {
    float a = 0.0f;
    float b = 0.0f;
    // The new tween must not be advanced in the frame that creates it, so b is still 0 after the
    // first step and reaches 0.1 / 0.2 = 0.5 in the second.
    Linear(a, 1.0f, 0.1f).OnComplete([&] { Linear(b, 1.0f, 0.2f); });
    Step(1, 0.1f);
    EXPECT_EQ(b, 0.0f);
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(TweenTest, DeadHandlesAreSafeToUse) {
    // A default handle refers to no tween: setters do nothing but still return a handle to chain
    // on, and queries give false or 0.
    Tween never;
    EXPECT_FALSE(never.IsAlive());
    EXPECT_FALSE(never.IsPlaying());
    never.SetEase(Ease::InBack).SetLoops(3).Kill(true);
    EXPECT_EQ(never.Duration(), 0.0f);

    float value = 0.0f;
    Tween done = Linear(value, 1.0f, 0.1f);
    Step(1, 0.2f);
    EXPECT_FALSE(done.IsAlive());
    // A callback added after the end must not be stored or run, even by Kill(true).
    done.OnComplete([] { FAIL(); }).Kill(true);
    TweenManager::KillAll();
    EXPECT_FALSE(done.IsAlive());
}

TEST_F(TweenTest, IndependentTweensRunWhenTheTimeScaleIsZero) {
    float scaled = 0.0f;
    float independent = 0.0f;
    Linear(scaled, 1.0f, 1.0f);
    Linear(independent, 1.0f, 1.0f).SetUpdate(true);
    for (int i = 0; i < 5; ++i) {
        // The arguments are the scaled and the unscaled delta. The later call swaps which one is
        // zero, so each tween is seen to ignore the other's clock.
        TweenManager::Update(0.0f, 0.1f);
    }
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(independent, 0.5f);
    TweenManager::Update(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(independent, 0.5f);
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
    float value = 0.0f;
    Tween tween = Linear(value, 1.0f, 1.0f).SetId("pulse");
    Step(1, 0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsAlive());
    // Four frames add up to a full second, enough to finish the tween if paused time counted.
    Step(4, 0.25f);
    EXPECT_EQ(value, 0.25f);
    // Play finds paused tweens by id and returns how many it matched.
    EXPECT_EQ(TweenManager::Play("pulse"), 1);
    Step(1, 0.25f);
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(TweenManager::Pause("pulse"), 1);
    Step(1, 0.25f);
    EXPECT_EQ(value, 0.5f);
}

TEST_F(TweenTest, AliveCheckKillsTheTweenWithoutWritingAgain) {
    float value = 0.0f;
    bool alive = true;
    int writes = 0;
    Tween tween = Tween::To([&] { return value; },
                            [&](float v) {
                                ++writes;
                                value = v;
                            },
                            1.0f, 1.0f)
                      .SetAliveCheck([&] { return alive; });
    Step(1, 0.1f);
    alive = false;
    // The alive check has to be asked before the setter runs, since the setter's target may be
    // gone; the count therefore stays at 1.
    Step(1, 0.1f);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(tween.IsAlive());
}

TEST_F(TweenTest, PunchVibratesAroundTheStartAndLandsOnIt) {
    struct Case {
        float elasticity;
        bool crossesStart;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.0f, false}}) {
        float value = 2.0f;
        Tween::Punch([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f, 2,
                     c.elasticity);
        float low = value;
        float high = value;
        int crossings = 0;
        float side = 1.0f;
        for (int i = 0; i < 100; ++i) {
            Step(1, 0.01f);
            low = std::min(low, value);
            high = std::max(high, value);
            // The side starts positive because the punch first goes up. A value exactly on the
            // start gives a product of 0, so landing there is not counted as a crossing.
            if ((value - 2.0f) * side < 0.0f) {
                ++crossings;
                side = -side;
            }
        }
        EXPECT_EQ(value, 2.0f);
        // The start of 2 plus the strength of 1 is the furthest the punch may reach.
        EXPECT_LE(high, 3.0f);
        EXPECT_GT(high, 2.8f);
        if (c.crossesStart) {
            EXPECT_LT(low, 1.5f);
            EXPECT_EQ(crossings, 3);  // two vibrations: out, back, out, back
        } else {
            EXPECT_GE(low, 2.0f);
        }
    }
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthLandsOnTheStartAndRepeatsForASeed) {
    auto run = [](std::uint32_t seed) {
        TweenManager::SetRandomSeed(seed);
        TestVector3 scale{1, 1, 1};
        Tween::Shake([&] { return scale; }, [&](TestVector3 v) { scale = v; }, 1.5f,
                     TestVector3{0.15f, 0.15f, 0.15f}, 6, 90.0f);
        std::vector<float> xs;
        bool moved = false;
        // 90 frames of 1/60 s cover the full 1.5 s, so the last value is the resting one.
        for (int i = 0; i < 90; ++i) {
            Step();
            xs.push_back(scale.x);
            EXPECT_LE(std::abs(scale.x - 1.0f), 0.15f + 1e-5f);
            EXPECT_LE(std::abs(scale.y - 1.0f), 0.15f + 1e-5f);
            EXPECT_LE(std::abs(scale.z - 1.0f), 0.15f + 1e-5f);
            // Without this a shake that stayed still would pass the limits above.
            moved = moved || std::abs(scale.x - 1.0f) > 0.01f;
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(scale.x, 1.0f);
        EXPECT_EQ(scale.y, 1.0f);
        EXPECT_EQ(scale.z, 1.0f);
        return xs;
    };
    // The whole record of x values is compared exactly, frame by frame. Seeding at the start of
    // each run makes the first two agree.
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

TEST_F(TweenTest, PathRunsThroughItsPointsAtEvenSpeed) {
    TestVector3 p{0, 0, 0};
    // The list leaves out the starting point, which comes from the getter. Speed is even over the
    // length, not per segment: after 0.1 s x is 1, where equal time per segment would give 1.5.
    Tween::Path([&] { return p; }, [&](TestVector3 v) { p = v; },
                std::vector<TestVector3>{{3, 0, 0}, {3, 1, 0}}, 0.4f)
        .SetEase(Ease::Linear);
    Step(1, 0.1f);  // a quarter of the length 4
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    // At 0.3 s three of the four units are done, which is exactly the corner.
    Step(2, 0.1f);
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    Step(1, 0.1f);
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, 1.0f);
}

}  // namespace
}  // namespace engine
