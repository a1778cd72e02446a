/*
 * Plays two small JSON-defined animations on a skeleton, frame by frame, and checks which notices
 * come out and when, where the bones end up, and how bad input is refused. The fixture loads the
 * skeleton, hands it to a graphic and listens to that graphic's animation state, so its notices
 * land in one log stamped with the frame count. Tests set or queue animations first and then step
 * the host, because playback advances with the frames. Expected frames follow from 60 frames a
 * second with time 0 shown in the first one: something due at t seconds is heard in frame 60t + 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_graphic.h"
#include "tests/engine/anim/anim_fixture.h"

namespace engine::anim_test {
namespace {

// The arm's own rotation is 90 and the angles in "idle" are added to it, so its -90 key gives 0.
// The events of "animation" are listed out of time order (0.75 before 0.5), yet the tests expect
// to hear them by time.
constexpr const char* kToken = R"({
    "name": "token",
    "bones": [{"name": "root"},
              {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
              {"name": "hand", "parent": "arm", "x": 5, "scaleX": 2}],
    "animations": {
        "animation": {"duration": 1,
            "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0},
                                             {"time": 1, "x": 100, "y": 50}]}},
            "events": [{"time": 0.75, "name": "sparkle"},
                       {"time": 0.5, "name": "number_change", "int": 7, "string": "+20"}]},
        "idle": {"duration": 0.5, "events": [{"time": 0.25, "name": "beat"}],
            "bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"},
                                         {"time": 0.25, "angle": -90}]}}}
    }
})";

// What the state sent, with the frame it came in.
struct Heard {
    // Notice and name joined by a colon, such as "event:beat" or "end:idle". The track number is
    // not kept, so the same animation on two tracks looks alike here.
    std::string what;
    long long frame;
};

class SkeletonTest : public AnimTest {
protected:
    // The listener is added before a test can set an animation, so no start notice is missed. It
    // captures this, so it must not be called once the fixture is gone.
    SkeletonTest() {
        data = SkeletonData::FromJson(Parse(kToken), "token.json");
        object = GameObject::Create("Token");
        graphic = object->AddComponent<SkeletonGraphic>();
        graphic->SetSkeletonData(data);
        graphic->animationState()->AddListener(
            [this](AnimationState::Notice notice, TrackEntry& entry, const SkeletonEvent* event) {
                // Indexed by the numeric value of the notice, so the order must match the Notice
                // enum; a value added or moved there would mislabel entries or read past the
                // array.
                static const char* kNames[] = {"start", "event", "complete", "end"};
                // The event pointer is null for notices that carry no event; those are logged
                // under the animation's name.
                std::string what = std::string(kNames[static_cast<int>(notice)]) + ":" +
                                   (event ? event->name : entry.animation().name);
                heard.push_back({what, Time::frameCount()});
            });
    }

    std::vector<std::string> heardNames() const {
        std::vector<std::string> names;
        for (const Heard& entry : heard) {
            names.push_back(entry.what);
        }
        return names;
    }
    // Gives the first match only, so repeats in a loop or on a second track need a walk through
    // the log instead. -1 means it was not heard.
    long long frameOf(const std::string& what) const {
        for (const Heard& entry : heard) {
            if (entry.what == what) {
                return entry.frame;
            }
        }
        return -1;
    }

    std::shared_ptr<SkeletonData> data;
    GameObject* object;
    SkeletonGraphic* graphic;
    std::vector<Heard> heard;
};

TEST_F(SkeletonTest, CompletionAndCustomEventsFireInTheFramesThatCrossTheirTimes) {
    // ASSERT macros cannot be used in a constructor, so the loading done there is checked here.
    ASSERT_TRUE(data);
    // Moves the frame count off its starting value, so the checks below measure frames from the
    // call and not from the start of the run.
    host.Step();
    int numberValue = 0;
    std::string numberText;
    int completions = 0;
    TrackEntry* entry = graphic->animationState()->SetAnimation(0, "animation", false);
    ASSERT_TRUE(entry);
    entry->onEvent = [&](TrackEntry&, const SkeletonEvent& event) {
        if (event.name == "number_change") {
            numberValue = event.intValue;
            numberText = event.stringValue;
        }
    };
    entry->onComplete = [&](TrackEntry&) { ++completions; };
    long long set = Time::frameCount();
    // The animation completes 61 frames after the call; the 19 further frames show that a finished
    // entry sends nothing more and completes only once.
    host.Step(80);
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"start:animation", "event:number_change",
                                                      "event:sparkle", "complete:animation"}));
    // The first frame shows time 0; 0.5 s is 30 frames later.
    EXPECT_EQ(frameOf("start:animation") - set, 1);
    EXPECT_EQ(frameOf("event:number_change") - set, 31);
    // 0.75 s is 45 frames after the one that shows time 0, hence 46.
    EXPECT_EQ(frameOf("event:sparkle") - set, 46);
    EXPECT_EQ(frameOf("complete:animation") - set, 61);
    EXPECT_EQ(numberValue, 7);
    EXPECT_EQ(numberText, "+20");
    EXPECT_EQ(completions, 1);
    // A finished entry holds its last frame until it is replaced.
    EXPECT_EQ(graphic->animationState()->GetCurrent(0), entry);
    EXPECT_NEAR(graphic->skeleton()->FindBone("root")->worldX, 100, 1e-4f);
}

TEST_F(SkeletonTest, ALoopCompletesEveryCycleUntilItsTrackIsCleared) {
    graphic->animationState()->SetAnimation(0, "idle", true);
    // The tenth frame shows 9/60 = 0.15 s, before the key at 0.25 s. Interpolated, the arm would
    // already have turned by -54; stepped, it keeps 90 + 0.
    host.Step(10);
    EXPECT_NEAR(graphic->skeleton()->FindBone("arm")->rotation, 90, 1e-4f);  // stepped key held
    // The twentieth frame shows 19/60 s, past the second key, so the arm is at 90 - 90 = 0.
    host.Step(10);
    EXPECT_NEAR(graphic->skeleton()->FindBone("arm")->rotation, 0, 1e-4f);
    host.Step(41);  // cycles end at frames 31 and 61
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"start:idle", "event:beat", "complete:idle",
                                                      "event:beat", "complete:idle"}));
    // Frames count from 0 here because nothing was stepped before the animation was set. This is
    // the first beat, at 15 + 1; the second comes one 30-frame cycle later, in frame 46.
    EXPECT_EQ(frameOf("event:beat"), 16);
    EXPECT_EQ(frameOf("complete:idle"), 31);

    // Emptied before the clear, so the end notice is caught whether it is sent at once or in the
    // next frame. The 40 steps are longer than a cycle, so a loop still running would show up.
    heard.clear();
    graphic->animationState()->ClearTrack(0);
    host.Step(40);
    EXPECT_EQ(heardNames(), std::vector<std::string>{"end:idle"});
    EXPECT_EQ(graphic->animationState()->GetCurrent(0), nullptr);
}

TEST_F(SkeletonTest, QueuedAnimationsFollowOnTheirTrack) {
    AnimationState& state = *graphic->animationState();
    state.SetAnimation(0, "animation", false);
    state.AddAnimation(0, "idle", true, 0);      // when "animation" ends
    state.AddAnimation(1, "idle", false, 0.5f);  // an empty track: after half a second
    // The last step is the very frame in which track 0's "idle" reaches its beat: it starts in
    // frame 61 and the beat is 15 frames later.
    host.Step(76);
    EXPECT_EQ(frameOf("end:animation"), 61);
    // The first of two starts; track 0 starts its own "idle" only in frame 61.
    EXPECT_EQ(frameOf("start:idle"), 31);  // track 1
    std::vector<long long> beats;
    for (const Heard& entry : heard) {
        if (entry.what == "event:beat") {
            beats.push_back(entry.frame);
        }
    }
    // Track 1 from frame 31, track 0 from frame 61.
    EXPECT_EQ(beats, (std::vector<long long>{46, 76}));
    ASSERT_TRUE(state.GetCurrent(0));
    EXPECT_EQ(state.GetCurrent(0)->animation().name, "idle");

    heard.clear();
    state.ClearTracks();
    host.Step();
    // Track 1's "idle" does not loop and completed in frame 61, but a finished entry stays on its
    // track, so clearing ends two entries.
    EXPECT_EQ(heardNames(), (std::vector<std::string>{"end:idle", "end:idle"}));
}

TEST_F(SkeletonTest, HandlersCanChainAnimationsFromACompletion) {
    AnimationState& state = *graphic->animationState();
    TrackEntry* first = state.SetAnimation(0, "idle", false);
    // Replaces the entry from inside its own completion handler, so the state has to cope with a
    // track changing while it sends notices. The old entry ends in that same frame, 31, and the
    // new one starts in the next.
    first->onComplete = [&state](TrackEntry&) { state.SetAnimation(0, "animation", false); };
    host.Step(31);
    EXPECT_EQ(heardNames(),
              (std::vector<std::string>{"start:idle", "event:beat", "complete:idle", "end:idle"}));
    host.Step();
    EXPECT_EQ(heard.back().what, "start:animation");
    EXPECT_EQ(heard.back().frame, 32);
}

TEST_F(SkeletonTest, BonePlacesFollowTheHierarchyAndTheObject) {
    object->transform()->SetPosition({100, 200, 0});
    host.Step();
    // The arm is turned a quarter, so the hand's 5 along it points up.
    EXPECT_NEAR(graphic->BoneWorldPosition("hand")->x, 110, 1e-4f);
    EXPECT_NEAR(graphic->BoneWorldPosition("hand")->y, 205, 1e-4f);
    EXPECT_NEAR(*graphic->BoneWorldRotation("hand"), 90, 1e-3f);
    // An unknown bone gives an empty result, so callers must test before they dereference.
    EXPECT_FALSE(graphic->BoneWorldPosition("tail"));

    graphic->animationState()->SetAnimation(0, "animation", false);
    host.Step(31);  // t = 0.5: the root is moved by (50, 25)
    EXPECT_NEAR(graphic->BoneWorldPosition("hand")->x, 160, 1e-3f);
    EXPECT_NEAR(graphic->BoneWorldPosition("hand")->y, 230, 1e-3f);
}

TEST_F(SkeletonTest, AFollowerTracksItsBoneEveryFrame) {
    GameObject* coin = GameObject::Create("Coin");
    coin->transform()->SetPosition({0, 0, 7});
    auto* follower = coin->AddComponent<BoneFollower>();
    follower->skeletonGraphic = graphic;
    follower->boneName = "hand";
    follower->followBoneRotation = true;
    graphic->animationState()->SetAnimation(0, "animation", false);
    // Compared after each step, so a follower that ran before the skeleton was posed would trail
    // by a frame and fail while the root moves. The z of 7 must survive, as only x and y come from
    // the bone.
    for (int frame = 0; frame < 40; ++frame) {
        host.Step();
        Vector3 bone = *graphic->BoneWorldPosition("hand");
        Vector3 place = coin->transform()->position();
        ASSERT_NEAR(place.x, bone.x, 1e-4f) << frame;
        ASSERT_NEAR(place.y, bone.y, 1e-4f) << frame;
        ASSERT_EQ(place.z, 7);
    }
    // After 40 frames the time is 39/60 s, so the root has moved 65 and the arm adds its 10: 75 in
    // all.
    EXPECT_NEAR(coin->transform()->position().x, 10 + 100 * 39.0f / 60, 1e-3f);
    EXPECT_NEAR(coin->transform()->eulerAngles().z, 90, 1e-3f);

    LogCapture log;
    follower->boneName = "tail";
    // Three frames with a missing bone must log one line, not one per frame.
    host.Step(3);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SkeletonTest, AStartingAnimationPlaysByItself) {
    GameObject* chest = GameObject::Create("Chest");
    auto* starting = chest->AddComponent<SkeletonGraphic>();
    starting->startingAnimation = "idle";
    starting->startingLoop = true;
    starting->SetSkeletonData(data);
    host.Step(20);
    ASSERT_TRUE(starting->animationState()->GetCurrent(0));
    EXPECT_TRUE(starting->animationState()->GetCurrent(0)->loop());
    // Twenty frames show 19/60 s, the same timing as an animation set by hand just before the
    // first step. This is less than one 0.5 s cycle, so it says nothing about wrapping.
    EXPECT_NEAR(starting->animationState()->GetCurrent(0)->trackTime(), 19.0f / 60, 1e-5f);
}

TEST_F(SkeletonTest, UnknownAnimationsAreLoggedAndSetNothing) {
    LogCapture log;
    EXPECT_EQ(graphic->animationState()->SetAnimation(0, "fly", false), nullptr);
    EXPECT_EQ(graphic->animationState()->AddAnimation(0, "fly", false, 0), nullptr);
    EXPECT_TRUE(log.Contains("\"fly\""));
    EXPECT_EQ(graphic->animationState()->GetCurrent(0), nullptr);
}

TEST(SkeletonDataJsonTest, ABrokenSkeletonIsLoggedWithItsPlaceAndGivesNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text is well-formed JSON, so the refusal comes from the skeleton loader and not from
    // the parser. The second case names a bone that does exist but is listed later: parents have
    // to come before their children.
    const Case cases[] = {
        {R"({"animations": {}})", "bones: missing"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "no earlier bone"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "given twice"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {}}}}})",
         "no bone \"b\""},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate":
              [{"time": 1, "angle": 0}, {"time": 0, "angle": 5}]}}}}})",
         "out of time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"scale":
              [{"time": 0, "x": 1, "curve": "bezier"}]}}}}})",
         "unknown curve"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"time": 1}]}}})",
         "events[0].name"},
        {R"({"bones": [{"name": "a", "length": 3}]})", "\"length\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(SkeletonData::FromJson(*json::Parse(c.text), "s.json")) << c.text;
        EXPECT_TRUE(log.Contains(c.message)) << c.text;
    }
}

}  // namespace
}  // namespace engine::anim_test
