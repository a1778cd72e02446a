/*
 * Drives Animator and the older Animation component through whole frames of the test host and
 * checks states, events and sampled transforms. Most animator tests share one controller read from
 * JSON, with a recorder on the same object to receive clip events. The first step after Play shows
 * the state at its starting time and later steps advance it, so expected frame numbers are one
 * more than time times 60. Other tests feed controllers through a prefab or give broken ones to
 * the reader.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/serialize/prefab.h"
#include "tests/engine/anim/anim_fixture.h"

namespace engine::anim_test {
namespace {

// A one-layer controller that the tests rely on in detail. The events of SolitaireDefault are
// written out of time order, Idle loops from the entry state with an event at time 0, and Pop and
// Open share one clip. The transition to Open has no "from", so it applies in whatever state the
// layer is. High has no motion at all. Changing a length, key or condition here shifts the frame
// counts in the tests below.
constexpr const char* kController = R"({
    "name": "Table",
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Open", "type": "bool"},
                   {"name": "Level", "type": "int", "default": 1},
                   {"name": "Weight", "type": "float", "default": 0.5}],
    "clips": [
        {"name": "SolitaireDefault", "length": 1,
         "curves": [{"property": "position.x", "curve": [[0, 0], [1, 60]]}],
         "events": [{"time": 0.25, "function": "Count", "int": 2},
                    {"time": 0.1, "function": "Hit", "string": "a"},
                    {"time": 0.5, "function": "Tick"}]},
        {"name": "Idle", "loop": true, "length": 0.5,
         "events": [{"time": 0, "function": "Tick"}]},
        {"name": "Pop", "length": 0.2,
         "curves": [{"property": "scale.x", "curve": [[0, 1], [0.2, 2]]}]}
    ],
    "layers": [{"name": "Base", "default": "Idle",
        "states": [{"name": "Idle", "motion": "Idle"},
                   {"name": "SolitaireStart", "motion": "SolitaireDefault"},
                   {"name": "Pop", "motion": "Pop"}, {"name": "Open", "motion": "Pop"},
                   {"name": "High"}],
        "transitions": [
            {"from": "Idle", "to": "Pop", "conditions": [{"parameter": "Go"}]},
            {"from": "Pop", "to": "Idle"},
            {"from": "SolitaireStart", "to": "Idle", "exitTime": 1},
            {"to": "Open", "conditions": [{"parameter": "Open"}]},
            {"from": "Idle", "to": "High",
             "conditions": [{"parameter": "Level", "mode": "greater", "threshold": 3}]}]}]
})";

class AnimatorTest : public AnimTest {
protected:
    // The recorder sits on the animator's own object, since that is where the clip events are
    // delivered.
    AnimatorTest() {
        controller = AnimatorController::FromJson(Parse(kController), "table.json");
        object = GameObject::Create("Table");
        recorder = object->AddComponent<EventRecorder>();
        animator = object->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }

    // Name of the state layer 0 is in now.
    std::string state() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    std::shared_ptr<AnimatorController> controller;
    GameObject* object;
    EventRecorder* recorder;
    Animator* animator;
};

// Play with time 0 restarts the state even when the second case finds it still running from the
// first.
TEST_F(AnimatorTest, EventsFireInOrderInTheFrameThatCrossesTheirTimes) {
    ASSERT_TRUE(controller);
    struct Case {
        float speed;
        std::vector<long long> frames;  // after the frame of Play
    };
    // The first frame after Play shows the state's start, each later one a frame further.
    for (const Case& c : {Case{1, {7, 16, 31}}, Case{2, {4, 9, 16}}}) {
        animator->speed = c.speed;
        host.Step();
        animator->Play("SolitaireStart", 0, 0);
        // Drops what came before, such as the Tick that Idle sends at its start.
        recorder->received.clear();
        long long played = Time::frameCount();
        host.Step(static_cast<int>(c.frames.back()));
        ASSERT_EQ(recorder->names(), (std::vector<std::string>{"Hit:a", "Count:2", "Tick"}))
            << c.speed;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(recorder->received[i].frame - played, c.frames[i]) << c.speed;
        }
    }
}

// The third argument of Play is a fraction of the clip, not seconds. The clip lasts 1 s and moves
// x from 0 to 60, so 0.5 shows x = 30.
TEST_F(AnimatorTest, SamplesThePlayedStateFromItsNormalisedTime) {
    host.Step();
    animator->Play("SolitaireStart", 0, 0.5f);
    recorder->received.clear();
    host.Step();
    EXPECT_NEAR(object->transform()->localPosition().x, 30, 1e-3f);
    // An event exactly at the starting time fires; earlier ones do not.
    EXPECT_EQ(recorder->names(), std::vector<std::string>{"Tick"});
    // Six frames add 0.1 s, which takes the clip from 0.5 to 0.6 and x to 36.
    host.Step(6);
    EXPECT_NEAR(object->transform()->localPosition().x, 36, 1e-3f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6, 1e-4);
}

// A cycle of 0.5 s is 30 frames, so the event at time 0 comes back every 30 frames after the
// first.
TEST_F(AnimatorTest, LoopingStatesSendTheirEventsEveryCycle) {
    host.Step(61);  // Idle, 0.5 s a cycle, event at 0: frames 1, 31 and 61
    ASSERT_EQ(recorder->received.size(), 3u);
    EXPECT_EQ(recorder->received[0].frame, 1);
    EXPECT_EQ(recorder->received[1].frame, 31);
    EXPECT_EQ(recorder->received[2].frame, 61);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
}

// The state still refers to the slot "SolitaireDefault"; the override controller only changes
// which clip that name yields. Length, events and curves then all come from the replacement.
TEST_F(AnimatorTest, AnOverriddenClipPlaysInItsSlotAndReportsItsOwnLength) {
    auto win = std::make_shared<AnimationClip>("ThemeWin");
    win->SetLength(2.5f);
    win->AddEvent({0.05f, "Hit", std::string("win")});
    auto overrides = std::make_shared<AnimatorOverrideController>(controller);
    EXPECT_TRUE(overrides->Override("SolitaireDefault", win));
    animator->SetRuntimeAnimatorController(overrides);
    animator->Play("SolitaireStart", 0, 0);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.5f);
    // The list keeps the order of the base controller, with the replacement in the place of the
    // clip it overrides and the others passed through.
    std::vector<const AnimationClip*> clips = overrides->animationClips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0], win.get());
    EXPECT_EQ(clips[1], controller->ClipFor("Idle"));

    // 40 frames are about 0.67 s, well within the 2.5 s of the new clip, so the exit to Idle has
    // not come and no Tick of Idle mixes with the events.
    host.Step(40);
    EXPECT_EQ(recorder->names(), std::vector<std::string>{"Hit:win"});
    EXPECT_EQ(object->transform()->localPosition().x, 0);  // the base clip's curve is not played

    LogCapture log;
    EXPECT_FALSE(overrides->Override("Nope", win));
    EXPECT_TRUE(log.Contains("Nope"));
    // Null takes the override away, and the slot yields the base clip again.
    EXPECT_TRUE(overrides->Override("SolitaireDefault", nullptr));
    EXPECT_EQ(overrides->ClipFor("SolitaireDefault"), controller->ClipFor("SolitaireDefault"));
}

// Walks one animator through a trigger, an int threshold and a bool in turn. Each part starts in
// the state that the part before left, so the order of the steps matters.
TEST_F(AnimatorTest, ParametersDriveTheTransitions) {
    host.Step();
    EXPECT_EQ(state(), "Idle");
    animator->SetTrigger("Go");
    host.Step();
    EXPECT_EQ(state(), "Pop");
    // The transition from Pop to Idle has neither conditions nor an exit time and is taken when
    // the clip ends, 12 frames after it started.
    host.Step(12);  // Pop ends after 0.2 s and goes back; the trigger was used up
    EXPECT_EQ(state(), "Idle");
    // Idle has no scale curve, so the last value written by Pop stays.
    EXPECT_NEAR(object->transform()->localScale().x, 2, 1e-5f);
    // Had the trigger stayed set, Idle would have gone to Pop again within these frames.
    host.Step(5);
    EXPECT_EQ(state(), "Idle");

    EXPECT_EQ(animator->GetInteger("Level"), 1);
    // "greater" is strict: with the threshold at 3, a level of 3 stays in Idle and 4 moves on.
    animator->SetInteger("Level", 3);
    host.Step();
    EXPECT_EQ(state(), "Idle");
    animator->SetInteger("Level", 4);
    host.Step();
    EXPECT_EQ(state(), "High");

    animator->SetBool("Open", true);  // from any state
    // Three frames are fewer than the 12 of the Pop clip that Open plays, so the state is still
    // there. "Open" names both a state and a parameter, and the two do not collide.
    host.Step(3);
    EXPECT_EQ(state(), "Open");
    EXPECT_TRUE(animator->GetBool("Open"));
    animator->SetFloat("Weight", 2);
    EXPECT_EQ(animator->GetFloat("Weight"), 2);
}

// An exit time of 1 is the full length of the clip, 60 frames. After 60 steps the state has
// advanced only 59, because the first step shows time 0; two more carry it past the end.
TEST_F(AnimatorTest, ExitTimeLeavesTheStateAtItsEnd) {
    host.Step();
    animator->Play("SolitaireStart", 0, 0);
    host.Step(60);  // t = 59 frames
    EXPECT_EQ(state(), "SolitaireStart");
    host.Step(2);
    EXPECT_EQ(state(), "Idle");
}

// Disabling and enabling resets the state and the parameters: the level set to 2 returns to its
// default of 1. This already holds when SetEnabled returns, before another frame.
TEST_F(AnimatorTest, EnablingAgainStartsOverFromTheEntryState) {
    host.Step();
    animator->SetInteger("Level", 2);
    animator->Play("SolitaireStart", 0, 0);
    host.Step(10);
    animator->SetEnabled(false);
    double x = object->transform()->localPosition().x;
    host.Step(10);
    EXPECT_EQ(object->transform()->localPosition().x, x);  // a disabled animator stands still
    animator->SetEnabled(true);
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(animator->GetInteger("Level"), 1);

    // A state played while disabled is kept.
    animator->SetEnabled(false);
    animator->Play("Pop");
    animator->SetEnabled(true);
    EXPECT_EQ(state(), "Pop");
}

// Each call has a different mistake: an unknown state, a layer that does not exist, a parameter of
// the wrong type and an unknown parameter. They must log and leave state and values as they were.
TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
    host.Step();
    LogCapture log;
    animator->Play("Missing");
    animator->Play("Pop", 3);
    animator->SetTrigger("Open");  // a bool, not a trigger
    animator->SetFloat("Nothing", 1);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(animator->GetBool("Open"));
    EXPECT_TRUE(log.Contains("Missing"));
    EXPECT_TRUE(log.Contains("layer 3"));
    EXPECT_TRUE(log.Contains("trigger parameter \"Open\""));
    EXPECT_TRUE(log.Contains("Nothing"));
    EXPECT_TRUE(animator->HasState(0, "High"));
    // Asking about a layer out of range gives false.
    EXPECT_FALSE(animator->HasState(1, "High"));
}

// Hit makes the Switcher leave the state while the events of that frame are still being sent. The
// remaining events belong to a state that is no longer playing, so Count must not arrive.
TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsTheFrameSending) {
    class Switcher : public Component {
    public:
        void Hit(const std::string&) { GetComponent<Animator>()->Play("Pop"); }
        static void Describe(TypeBuilder& type) {
            Component::Describe(type);
            type.Method("Hit", &Switcher::Hit);
        }
    };
    object->AddComponent<Switcher>();
    host.Step();
    animator->Play("SolitaireStart", 0, 0);
    recorder->received.clear();
    // After a first step that shows time 0, the second reaches 0.3 s and passes both 0.1 and 0.25.
    host.SetFrameDelta(0.3);  // one frame crosses Hit and Count
    host.Step();
    host.Step();
    // The recorder still gets Hit, the event that caused the change.
    EXPECT_EQ(recorder->names(), std::vector<std::string>{"Hit:a"});
    EXPECT_EQ(state(), "Pop");
}

// Hands out one controller as the asset "fx/table".
class ControllerShelf final : public AssetResolver {
public:
    // Keeps a bare pointer, so the controller has to live as long as the shelf.
    explicit ControllerShelf(RuntimeAnimatorController* controller) : controller_(controller) {}
    // Does not look at the requested type, only at the bundle and the name.
    Object* Resolve(const AssetAddress& address, const std::type_info&) const override {
        return address.bundle == "fx" && address.name == "table" ? controller_ : nullptr;
    }

private:
    RuntimeAnimatorController* controller_;
};

// The prefab text names its components by type, so the animation types are registered before it is
// read. The controller is given as an asset address that the shelf turns into the fixture's
// controller.
TEST_F(AnimatorTest, APrefabNamesTheAnimatorAndItsController) {
    RegisterAnimTypes();
    ControllerShelf shelf(controller.get());
    auto prefab = Prefab::FromText(R"({"name": "Dialog", "components": [
        {"type": "Animator", "fields": {"controller": {"bundle": "fx", "asset": "table"},
                                        "speed": 2}},
        {"type": "Animation", "fields": {"playAutomatically": false}}]})",
                                   "dialog.json", &shelf);
    ASSERT_TRUE(prefab);
    GameObject* dialog = prefab->Instantiate();
    ASSERT_TRUE(dialog);
    auto* loaded = dialog->GetComponent<Animator>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->runtimeAnimatorController(), controller.get());
    EXPECT_EQ(loaded->speed, 2);
    // No frame has been stepped yet: the instance is already in its entry state after Instantiate.
    EXPECT_EQ(loaded->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_FALSE(dialog->GetComponent<Animation>()->playAutomatically);
}

// Each row has one mistake, and its message must name the culprit: missing clips, states and
// parameters, a state name used twice, unknown words for type or mode, and a missing "layers"
// list. A fault inside a clip is reported under its index, clips[0].
TEST(AnimatorControllerJsonTest, ABrokenControllerIsLoggedAndGivesNothing) {
    TestHost host;
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"layers": [{"states": [{"name": "A", "motion": "Nope"}]}]})", "no clip \"Nope\""},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "B"}]}]})",
         "no state \"B\""},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "given twice"},
        {R"({"layers": [{"default": "Z", "states": [{"name": "A"}]}]})", "no state \"Z\""},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A",
              "conditions": [{"parameter": "P"}]}]}]})",
         "no parameter \"P\""},
        {R"({"parameters": [{"name": "P", "type": "colour"}], "layers": []})",
         "unknown parameter type"},
        {R"({"parameters": [{"name": "P", "type": "int"}], "layers": [{"states": [{"name": "A"}],
              "transitions": [{"to": "A", "conditions": [{"parameter": "P", "mode": "near"}]}]}]})",
         "unknown condition mode"},
        {R"({"clips": [{"length": 1}], "layers": []})", "clips[0]"},
        {R"({"name": "X"})", "layers"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(AnimatorController::FromJson(*json::Parse(c.text), "c.json")) << c.text;
        EXPECT_TRUE(log.Contains(c.message)) << c.text;
    }
}

// Gives the animation one clip through AddClip and leaves its default clip unset, so nothing plays
// until a test asks for it.
class LegacyAnimationTest : public AnimTest {
protected:
    LegacyAnimationTest() {
        check = AnimationClip::FromJson(Parse(R"({"name": "Check", "length": 0.5,
            "curves": [{"property": "scale.y", "curve": [[0, 0], [0.5, 1]]}],
            "events": [{"time": 0.5, "function": "Tick"}]})"),
                                        "check.json");
        object = GameObject::Create("Mark");
        recorder = object->AddComponent<EventRecorder>();
        animation = object->AddComponent<Animation>();
        animation->AddClip(check);
    }

    std::shared_ptr<AnimationClip> check;
    GameObject* object;
    EventRecorder* recorder;
    Animation* animation;
};

// Play is called between frames, so here too the next step shows time 0. After 16 steps the clip
// is at 15 frames, 0.25 s of 0.5 s, and the scale is 0.5.
TEST_F(LegacyAnimationTest, PlaysAClipByNameOnceAndStopsOnItsLastFrame) {
    host.Step();
    EXPECT_FALSE(animation->isPlaying());  // no default clip to start by itself
    ASSERT_TRUE(animation->Play("Check"));
    EXPECT_TRUE(animation->IsPlaying("Check"));
    host.Step(16);  // t = 15 frames
    EXPECT_NEAR(object->transform()->localScale().y, 0.5f, 1e-4f);
    EXPECT_TRUE(animation->isPlaying());
    // 15 more steps reach frame 30, exactly the end: the last value is written, the event that
    // sits on the end fires, and playing stops.
    host.Step(15);
    EXPECT_EQ(object->transform()->localScale().y, 1);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(recorder->names(), std::vector<std::string>{"Tick"});
    // A finished clip must not send its end event again.
    host.Step(10);
    EXPECT_EQ(recorder->received.size(), 1u);

    LogCapture log;
    EXPECT_FALSE(animation->Play("Cross"));
    EXPECT_TRUE(log.Contains("Cross"));
}

// Setting the default clip is enough to play and to find it by name; AddClip is not called on this
// component.
TEST_F(LegacyAnimationTest, ADefaultClipStartsByItselfAndStopHolds) {
    GameObject* other = GameObject::Create("Other");
    auto* automatic = other->AddComponent<Animation>();
    automatic->clip = check.get();
    host.Step(16);
    EXPECT_TRUE(automatic->IsPlaying("Check"));
    EXPECT_NEAR(other->transform()->localScale().y, 0.5f, 1e-4f);
    // Stop leaves the object as it was last sampled, at half scale, instead of going back or on to
    // the end.
    automatic->Stop();
    host.Step(30);
    EXPECT_NEAR(other->transform()->localScale().y, 0.5f, 1e-4f);
    EXPECT_EQ(automatic->GetClip("Check"), check.get());
}

}  // namespace
}  // namespace engine::anim_test
