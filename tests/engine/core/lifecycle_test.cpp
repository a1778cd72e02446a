/*
 * Pins down when the engine calls each life-cycle hook, from creation to teardown. Recorder
 * components write their hooks to the fixture's journal, the test steps the host, and Take returns
 * the lines since the last call for comparison. Because Take also clears the journal, setup lines
 * have to be taken before the part under test. Edits made in the middle of a frame go through a
 * small component that runs a given action in its Update.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/game_object.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, HooksRunInEngineOrderFromCreationToDestruction) {
    GameObject* a = GameObject::Create("A");
    // On an active object Awake and OnEnable run before AddComponent returns, while Start waits
    // for the next frame.
    a->AddComponent<Recorder>();
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable"));

    host.Step();
    EXPECT_THAT(Take(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("A.Update", "A.LateUpdate"));

    // Only schedules the destruction: the object still gets a full Update and LateUpdate before
    // its last two hooks.
    Object::Destroy(a);
    EXPECT_THAT(Take(), IsEmpty());  // not before the end of the frame
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"));
    host.Step();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationOnly) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    // The child keeps its own active flag and is inactive only through its parent, which is enough
    // to hold back Awake.
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    host.Step();
    EXPECT_THAT(Take(), IsEmpty());

    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("C.Awake", "C.OnEnable"));
    parent->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("C.OnDisable"));
    // The second activation brings OnEnable without Awake. Start is still due, because no frame
    // has run while the object was active.
    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("C.OnEnable"));
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("C.Start", "C.Update", "C.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    GameObject* a = GameObject::Create("A");
    auto* recorder = a->AddComponent<Recorder>();
    // Disabled before its first frame, so Start stays due and runs in the first frame that finds
    // the component enabled.
    recorder->SetEnabled(false);
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
    recorder->SetEnabled(true);
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingANeverActivatedObjectSkipsOnDestroy) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    a->AddComponent<Recorder>();
    // Awake never ran on the inactive object, so neither OnDisable nor OnDestroy follows.
    Object::DestroyImmediate(a);
    EXPECT_THAT(Take(), IsEmpty());
}

// Runs an action in its Update, once.
class Actor : public Component {
public:
    std::function<void()> action;

protected:
    void Update() override {
        if (action) {
            // Moved to a local first, so the running function stays alive even if it sets a new
            // action or destroys this component.
            auto run = std::move(action);
            // A moved-from std::function has an unspecified value, so only this line makes sure
            // the action runs once.
            action = nullptr;
            run();
        }
    }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    auto* actor = GameObject::Create("Actor")->AddComponent<Actor>();
    // The new object wakes inside the running Update, but its Start, Update and LateUpdate wait
    // for the next frame.
    actor->action = [] { GameObject::Create("New")->AddComponent<Recorder>(); };
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("New.Awake", "New.OnEnable"));
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("New.Start", "New.Update", "New.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtFrameEnd) {
    auto* actor = GameObject::Create("Actor")->AddComponent<Actor>();
    GameObject* victim = GameObject::Create("V");
    victim->AddComponent<Recorder>();
    host.Step();
    Take();

    // Turns null when the object is destroyed, so it can be compared afterwards; the raw pointer
    // could not tell.
    Ref<GameObject> victimRef = victim;
    actor->action = [victim] { Object::Destroy(victim); };
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("V.Update", "V.LateUpdate", "V.OnDisable", "V.OnDestroy"));
    EXPECT_EQ(victimRef, nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateOrDeactivationDuringUpdateStopsLaterUpdates) {
    // Each case pairs an edit with the hooks it should cause. V.Update appears in none, as the
    // edit comes before the victim's turn.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> act;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"destroy immediate",
         [](GameObject* v) { Object::DestroyImmediate(v); },
         {"V.OnDisable", "V.OnDestroy"}},
        {"deactivate", [](GameObject* v) { v->SetActive(false); }, {"V.OnDisable"}},
        {"disable component",
         [](GameObject* v) { v->GetComponent<Recorder>()->SetEnabled(false); },
         {"V.OnDisable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the victim, so that its Update comes first in the frame; otherwise the
        // victim would already have logged V.Update.
        auto* actor = GameObject::Create("Actor")->AddComponent<Actor>();
        GameObject* victim = GameObject::Create("V");
        victim->AddComponent<Recorder>();
        // Gets the Awake, Start and first frame out of the way, so the next journal holds only
        // what the edit causes.
        host.Step();
        Take();
        actor->action = [&] { c.act(victim); };
        host.Step();
        EXPECT_EQ(Take(), c.expected);
        Object::DestroyImmediate(actor->gameObject());
        // A single expected line means that the victim was only disabled and still exists. After
        // the immediate destruction the pointer is dangling and must not be used again.
        if (c.expected.size() == 1) {
            Object::DestroyImmediate(victim);
        }
        // Drops the lines of the cleanup, so the next case begins with an empty journal.
        Take();
    }
}

TEST_F(LifecycleTest, StartRunsForComponentsAddedByAnotherStart) {
    class Spawner : public Component {
    protected:
        // An object made during Start still gets its own Start, Update and LateUpdate in the same
        // frame, unlike one made during Update.
        void Start() override { GameObject::Create("Late")->AddComponent<Recorder>(); }
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    host.Step();
    EXPECT_THAT(Take(), ElementsAre("Late.Awake", "Late.OnEnable", "Late.Start", "Late.Update",
                                    "Late.LateUpdate"));
}

// Counts before it throws, so the count shows whether the engine goes on calling a component that
// failed.
class Thrower : public Component {
public:
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedWithTraceAndTheFrameGoesOn) {
    auto* thrower = GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("After")->AddComponent<Recorder>();
    // Two frames give two updates and two logged exceptions: a throw neither disables the
    // component nor keeps later objects from their Update.
    host.Step(2);
    EXPECT_EQ(thrower->updates, 2);
    ASSERT_EQ(Count(LogType::Exception), 2);
    EXPECT_EQ(logged.front().message, "boom");
    // The trace names the component type, the hook and the object, which is how a logged exception
    // is tied to its source.
    EXPECT_THAT(logged.front().stackTrace, ::testing::HasSubstr("Thrower.Update on 'T'"));
    EXPECT_THAT(Take(), ::testing::Contains("After.Update"));
}

TEST_F(LifecycleTest, ThrowingOnDestroyDoesNotStopTheDestruction) {
    class BadDestroy : public Component {
    protected:
        // An int is not a std::exception and has no text, so the log falls back to "unknown
        // exception".
        void OnDestroy() override { throw 42; }
    };
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<BadDestroy>();
    // Shows by turning null that the child went down with its parent although the parent's hook
    // threw.
    Ref<GameObject> child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>();
    Take();
    Object::DestroyImmediate(parent);
    EXPECT_EQ(child, nullptr);
    EXPECT_THAT(Take(), ElementsAre("C.OnDisable", "C.OnDestroy"));
    ASSERT_EQ(Count(LogType::Exception), 1);
    EXPECT_EQ(logged.back().message, "unknown exception");
}

TEST_F(LifecycleTest, ApplicationEventsReachLiveComponentsOnly) {
    GameObject::Create("On")->AddComponent<Recorder>();
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Recorder>();
    off->SetActive(false);
    // Drops the creation hooks and the OnDisable of the second object, leaving the journal to the
    // application events.
    Take();
    host.SetPaused(true);
    host.SetPaused(false);
    host.SetFocused(false);
    host.engine().SendApplicationQuit();
    EXPECT_THAT(Take(), ElementsAre("On.Pause", "On.Resume", "On.Blur", "On.Quit"));
}

// Uses no fixture, because the host has to be destroyed inside the test while the journal is still
// attached.
TEST(EngineTeardown, DestroysEveryObjectWithItsHooks) {
    std::vector<std::string> journal;
    Recorder::journal = &journal;
    {
        TestHost host;
        GameObject* kept = GameObject::Create("K");
        kept->AddComponent<Recorder>();
        // The kept object goes last although it was created first: the scene's own objects are
        // destroyed before it.
        Object::DontDestroyOnLoad(kept);
        GameObject::Create("A")->AddComponent<Recorder>();
    }
    // Cleared only after the host is gone, as the teardown hooks write through it, and before the
    // local vector ends.
    Recorder::journal = nullptr;
    EXPECT_THAT(journal, ElementsAre("K.Awake", "K.OnEnable", "A.Awake", "A.OnEnable",
                                     "A.OnDisable", "A.OnDestroy", "K.OnDisable", "K.OnDestroy"));
    EXPECT_FALSE(Engine::HasCurrent());
}

}  // namespace
}  // namespace engine::testing
