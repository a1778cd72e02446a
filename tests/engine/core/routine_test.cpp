/*
 * Checks coroutines started on a component: when they resume, what ends them and how they wait on
 * one another. The routines append to the runner's steps at each stage, and the tests advance
 * frames or time through the host and compare the order. Starting a routine runs it up to its
 * first unfinished wait, so some entries exist before a frame has run. The handle returned by
 * StartCoroutine reports whether the routine still runs, and can itself be awaited.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Runner : public Component {
public:
    std::vector<std::string> steps;
};

class RoutineTest : public EngineTest {
protected:
    // Base classes are constructed before members, so EngineTest is ready when this creates the
    // object.
    Runner* runner = GameObject::Create("R")->AddComponent<Runner>();
};

Routine Waits(Runner* r) {
    r->steps.push_back("begin");
    co_await NextFrame{};
    r->steps.push_back("frame " + std::to_string(Time::frameCount()));
    co_await EndOfFrame{};
    r->steps.push_back("end of frame " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, RunsAtOnceThenResumesAtItsStage) {
    host.Step();
    const RoutineHandle handle = runner->StartCoroutine(Waits(runner));
    EXPECT_THAT(runner->steps, ElementsAre("begin"));
    EXPECT_TRUE(handle.isRunning());
    // The step before the start was frame 1, so this is frame 2. NextFrame and EndOfFrame resume
    // at different stages of it, and one step finishes the routine.
    host.Step();
    EXPECT_THAT(runner->steps, ElementsAre("begin", "frame 2", "end of frame 2"));
    EXPECT_FALSE(handle.isRunning());
}

Routine WaitGame(Runner* r, float seconds) {
    co_await WaitForSeconds{seconds};
    r->steps.push_back("game");
}

Routine WaitReal(Runner* r, float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    r->steps.push_back("real");
}

Routine WaitCondition(const bool* flag) {
    // The lambda copies the pointer, not the flag, so the test can change the value while the
    // routine waits. The flag must outlive the wait.
    co_await WaitUntil{[flag] { return *flag; }};
}

Routine WaitFrame() {
    co_await NextFrame{};
}

// What a host that sleeps between frames may sleep for.
TEST_F(RoutineTest, SecondsUntilDueIsTheSoonestScheduledWait) {
    // Infinity means that nothing is scheduled and a host could sleep without a limit.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    host.Step();
    Engine& engine = host.engine();
    EXPECT_EQ(engine.SecondsUntilDue(), kNever);
    engine.RequestWake(5);
    EXPECT_EQ(engine.SecondsUntilDue(), 5);
    host.Step();
    EXPECT_EQ(engine.SecondsUntilDue(), kNever) << "a wake request lasts one frame";
    const bool never = false;
    // A condition has no due time, so waiting on one does not shorten the sleep.
    runner->StartCoroutine(WaitCondition(&never));
    EXPECT_EQ(engine.SecondsUntilDue(), kNever);
    Time::SetTimeScale(0.5f);
    runner->StartCoroutine(WaitGame(runner, 1));
    runner->StartCoroutine(WaitReal(runner, 3));
    // At half speed one game second takes two real seconds, which comes before the three-second
    // real wait.
    EXPECT_NEAR(engine.SecondsUntilDue(), 2.0, 1e-6);
    // With game time stopped the game wait never falls due, which leaves the real one at 3 s.
    Time::SetTimeScale(0);
    EXPECT_NEAR(engine.SecondsUntilDue(), 3.0, 1e-6);
    // A routine waiting for the next frame allows no sleep at all.
    runner->StartCoroutine(WaitFrame());
    EXPECT_EQ(engine.SecondsUntilDue(), 0);
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    Time::SetTimeScale(0.5f);
    runner->StartCoroutine(WaitGame(runner, 1));
    runner->StartCoroutine(WaitReal(runner, 1));
    // 1.05 real seconds are 0.525 game seconds at this scale, so the game wait is still open.
    // After 2.05 real seconds the game clock stands at 1.025 and it ends.
    host.StepSeconds(1.05);
    EXPECT_THAT(runner->steps, ElementsAre("real"));
    host.StepSeconds(1.0);
    EXPECT_THAT(runner->steps, ElementsAre("real", "game"));

    Time::SetTimeScale(0);
    runner->StartCoroutine(WaitGame(runner, 0.1f));
    host.StepSeconds(5);
    EXPECT_EQ(runner->steps.size(), 2u);
    EXPECT_EQ(Time::deltaTime(), 0);
}

TEST_F(RoutineTest, RealSecondsPassWhileNoFramesRun) {
    runner->StartCoroutine(WaitReal(runner, 10));
    // Real time moves on without a frame here; the single step afterwards is enough to notice that
    // the wait has passed.
    host.AdvanceRealTime(10);
    host.Step();
    EXPECT_THAT(runner->steps, ElementsAre("real"));
}

Routine Child(Runner* r) {
    r->steps.push_back("child begin");
    co_await NextFrame{};
    r->steps.push_back("child end");
}

Routine Parent(Runner* r, bool* flag) {
    // Awaiting a routine directly runs it as part of this one: the child begins inside
    // StartCoroutine, and the parent goes on when the child returns.
    co_await Child(r);
    r->steps.push_back("after child");
    co_await WaitUntil{[flag] { return *flag; }};
    r->steps.push_back("after condition");
}

TEST_F(RoutineTest, AwaitsNestedRoutinesAndConditions) {
    bool flag = false;
    runner->StartCoroutine(Parent(runner, &flag));
    EXPECT_THAT(runner->steps, ElementsAre("child begin"));
    // The child ends in the first of these frames; the condition then holds the parent through the
    // others.
    host.Step(3);
    EXPECT_THAT(runner->steps, ElementsAre("child begin", "child end", "after child"));
    flag = true;
    host.Step();
    EXPECT_THAT(runner->steps,
                ElementsAre("child begin", "child end", "after child", "after condition"));
}

// Never returns, so it can end only from outside. It records one tick at the start and one for
// each frame it is resumed in.
Routine Forever(Runner* r) {
    for (;;) {
        r->steps.push_back("tick");
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StopWithTheHandleTheObjectOrTheComponent) {
    struct Case {
        const char* name;
        std::function<void(Runner*, const RoutineHandle&)> stop;
        bool stops;
    };
    const std::vector<Case> cases = {
        {"handle", [](Runner* r, const RoutineHandle& h) { r->StopCoroutine(h); }, true},
        {"all", [](Runner* r, const RoutineHandle&) { r->StopAllCoroutines(); }, true},
        {"deactivate", [](Runner* r, const RoutineHandle&) { r->gameObject()->SetActive(false); },
         true},
        {"disable only", [](Runner* r, const RoutineHandle&) { r->SetEnabled(false); }, false},
        {"destroy", [](Runner* r, const RoutineHandle&) { Object::DestroyImmediate(r); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per case, since some cases deactivate it or destroy its component.
        auto* r = GameObject::Create("Case")->AddComponent<Runner>();
        Ref<Runner> ref = r;
        const RoutineHandle handle = r->StartCoroutine(Forever(r));
        host.Step();
        c.stop(r, handle);
        // The handle is read after the component may be gone, so it must still answer then.
        EXPECT_EQ(handle.isRunning(), !c.stops);
        // In the "destroy" case r now dangles; the Ref shows whether it may still be used.
        if (ref) {
            host.Step(2);
            r->gameObject()->SetActive(true);
            // One tick at the start and one from the first step make 2; a routine that survives
            // adds two more for 4. Reactivating the object adds none.
            EXPECT_EQ(r->steps.size(), c.stops ? 2u : 4u);
            Object::DestroyImmediate(r->gameObject());
        }
    }
}

TEST_F(RoutineTest, RefusedOnInactiveObjects) {
    runner->gameObject()->SetActive(false);
    // The refusal comes before the body runs, so not even the first tick is recorded.
    const RoutineHandle handle = runner->StartCoroutine(Forever(runner));
    EXPECT_FALSE(handle.isRunning());
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_EQ(Count(LogType::Error), 1);
}

Routine Throws(Runner* r) {
    co_await NextFrame{};
    r->steps.push_back("before");
    throw std::runtime_error("routine failed");
}

Routine CatchesNothing(Runner* r) {
    // The exception from the nested routine passes through this await, so the line after it is not
    // reached.
    co_await Throws(r);
    r->steps.push_back("never");
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsTheRoutine) {
    const RoutineHandle handle = runner->StartCoroutine(CatchesNothing(runner));
    host.Step(2);
    EXPECT_THAT(runner->steps, ElementsAre("before"));
    EXPECT_FALSE(handle.isRunning());
    // ASSERT stops the test here, because back() below needs a logged entry.
    ASSERT_EQ(Count(LogType::Exception), 1);
    EXPECT_EQ(logged.back().message, "routine failed");
    EXPECT_THAT(logged.back().stackTrace, ::testing::HasSubstr("routine on 'R'"));
}

// The handle is taken by value, so the coroutine keeps its own copy across the suspension.
Routine WaitsForOther(Runner* r, RoutineHandle other) {
    co_await other;
    r->steps.push_back("other done");
}

TEST_F(RoutineTest, AwaitsAnotherStartedRoutine) {
    const RoutineHandle first = runner->StartCoroutine(WaitGame(runner, 0.5f));
    runner->StartCoroutine(WaitsForOther(runner, first));
    host.StepSeconds(0.6);
    EXPECT_THAT(runner->steps, ElementsAre("game", "other done"));
}

}  // namespace
}  // namespace engine::testing
