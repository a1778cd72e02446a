/*
 * Feeds simulated pointer, key and text input through a TestHost and checks what the InputSystem
 * makes of it. Input waits in the host until Step runs a frame; the system then asks the
 * BoxRaycaster what lies under the pointer and sends events to handlers on the objects hit or on
 * their parents. Recorder components write those events into one journal owned by the fixture, so
 * a test can compare the exact order across several objects. Other tests poll the static Input
 * state between steps instead, where the number of frames run decides the outcome.
 */
#include "engine/input/input_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/host/test_host.h"
#include "engine/input/raycaster.h"

namespace engine {
namespace {

// Objects hit inside their rectangles; later ones lie on top.
class BoxRaycaster final : public Raycaster {
public:
    void Add(GameObject* object, Rect box) { boxes_.push_back({object, box}); }
    // Reports each box containing the point, not just the top one, and leaves the choice to the
    // input system. The last field of a hit is the box's index, so of two overlapping boxes the
    // one added second carries 1 against 0 and wins.
    void Raycast(Vector2 point, std::vector<RaycastResult>& hits) override {
        for (size_t i = 0; i < boxes_.size(); ++i) {
            if (boxes_[i].second.Contains(point)) {
                hits.push_back({boxes_[i].first, 0, static_cast<long long>(i)});
            }
        }
    }

private:
    std::vector<std::pair<GameObject*, Rect>> boxes_;
};

// Writes every event it gets into a shared journal.
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    // Must be set before the first event arrives, because Note writes through it unchecked;
    // MakeRecorder does so right after adding the component.
    std::vector<std::string>* journal = nullptr;
    // Sum of the deltas of the drag events received, so movement before the drag began is not in
    // it.
    Vector2 dragged;

    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override {
        dragged += e.delta;
        Note("drag");
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

private:
    // An entry is the object's name, a space and the event, as in "Above down", which is the form
    // the tests compare against.
    void Note(const char* what) { journal->push_back(name() + " " + what); }
};

// Takes clicks only.
class ClickOnly final : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class InputSystemTest : public ::testing::Test {
protected:
    InputSystemTest() : input_(host_.engine()) {}

    // Creates an object that records its events and can be hit inside the box. Calls made later
    // put their boxes on top of earlier ones.
    Recorder* MakeRecorder(const std::string& name, Rect box, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        auto* recorder = object->AddComponent<Recorder>();
        recorder->journal = &journal_;
        raycaster_.Add(object, box);
        return recorder;
    }

    // The host comes first because input_ is constructed from its engine; members are destroyed in
    // reverse, so the engine also outlives input_.
    TestHost host_;
    InputSystem input_;
    BoxRaycaster raycaster_;
    std::vector<std::string> journal_;
};

// Both boxes contain the point (10, 10), yet "Below" gets no event at all, not even an enter.
// After Tap a single Step is enough to complete the click, unlike the bare press and lift in the
// next test.
TEST_F(InputSystemTest, TapGoesToTheTopMostTargetOnly) {
    MakeRecorder("Below", {0, 0, 100, 100});
    MakeRecorder("Above", {0, 0, 50, 50});
    host_.Tap({10, 10});
    host_.Step();
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"Above enter", "Above down", "Above up", "Above click"}));
}

// A quick tap (a touchpad's, or a finger's within one frame) comes down and up before a frame
// runs: the touch is seen beginning in one frame and ending, with its click, in the next, so code
// that polls for a touch that began never meets the click in the same frame.
TEST_F(InputSystemTest, ATapWithinOneFrameEndsInTheNext) {
    MakeRecorder("Button", {0, 0, 50, 50});
    host_.PointerDown({10, 10});
    host_.PointerUp({10, 10});
    host_.KeyDown(KeyCode::Escape);
    // This frame stops short of the lift, so the journal holds the first two of the four events
    // and the key pressed after the lift is held back too, keeping the order of input.
    host_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"Button enter", "Button down"}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "what came after the lift waits with it";
    EXPECT_EQ(host_.engine().SecondsUntilDue(), 0) << "the next frame is due at once";
    host_.Step();
    EXPECT_EQ(journal_, (std::vector<std::string>{"Button enter", "Button down", "Button up",
                                                  "Button click"}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A touch is still counted in the frame in which it ends and is gone one frame later.
    host_.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The child is what the raycast hits, but it has no click handler, so the click climbs to the
// parent, which has no box of its own.
TEST_F(InputSystemTest, EventsBubbleToTheFirstParentWithAHandler) {
    GameObject* parent = GameObject::Create("Parent");
    auto* clicks = parent->AddComponent<ClickOnly>();
    GameObject* child = GameObject::Create("Child", parent->transform());
    raycaster_.Add(child, {0, 0, 10, 10});
    host_.Tap({5, 5});
    host_.Step();
    EXPECT_EQ(clicks->clicks, 1);
}

TEST_F(InputSystemTest, ReleasingElsewhereGivesNoClick) {
    MakeRecorder("A", {0, 0, 10, 10});
    MakeRecorder("B", {20, 0, 10, 10});
    // The pointer moves 20 pixels, well below this threshold, so no drag starts and the missing
    // click is due to the release over another object alone.
    input_.SetPixelDragThreshold(100);
    host_.PointerDown({5, 5});
    host_.PointerMove({25, 5});
    host_.PointerUp({25, 5});
    // The press and the lift are queued together, so the gesture needs two frames to finish.
    host_.Step(2);
    // The lift goes to A, which took the press, although the pointer is over B by then. Neither
    // gets a click, since A was not released on and B was not pressed.
    EXPECT_EQ(journal_,
              (std::vector<std::string>{"A enter", "A down", "A exit", "B enter", "A up"}));
}

TEST_F(InputSystemTest, DragStartsPastTheThresholdAndCarriesItsDelta) {
    Recorder* target = MakeRecorder("Target", {0, 0, 200, 200});
    input_.SetPixelDragThreshold(10);
    host_.PointerDown({50, 50});
    // Five pixels from the press stays below the threshold of ten, so the first frame starts no
    // drag.
    host_.PointerMove({55, 50});
    host_.Step();
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Target begin"), 0);
    host_.PointerMove({65, 50});
    host_.PointerMove({70, 60});
    host_.PointerUp({70, 60});
    host_.Step();
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Target begin"), 1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Target end"), 1);
    // The pointer travels (20, 10) from the press, but the 5 pixels moved in the earlier frame are
    // not delivered. What counts is the way from (55, 50) to (70, 60), which gives 15 and 10.
    EXPECT_FLOAT_EQ(target->dragged.x, 15);
    EXPECT_FLOAT_EQ(target->dragged.y, 10);
    // The dragged object took the press too, so the click still comes.
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Target click"), 1);
}

// The item takes the press but handles no drag, so the drag goes to the list above it. Because the
// two takers differ, the item loses its click, as when a list is scrolled by one of its rows; in
// the test before, one object took both and kept it.
TEST_F(InputSystemTest, DragTakenByAParentCancelsTheChildsClick) {
    GameObject* list = GameObject::Create("List");
    auto* scroller = list->AddComponent<Recorder>();
    scroller->journal = &journal_;
    GameObject* item = GameObject::Create("Item", list->transform());
    auto* clicks = item->AddComponent<ClickOnly>();
    raycaster_.Add(item, {0, 0, 100, 100});
    host_.PointerDown({50, 50});
    host_.PointerMove({50, 80});
    host_.PointerUp({50, 80});
    host_.Step(2);
    EXPECT_EQ(clicks->clicks, 0);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "List begin"), 1);
}

TEST_F(InputSystemTest, PollingSeesTouchesAndKeysForOneFrame) {
    host_.PointerDown({30, 40});
    host_.KeyDown(KeyCode::Escape);
    host_.TypeText("ab");
    host_.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), (Vector2{30, 40}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "ab");
    // With no new input, the states that mark a change and the typed text are cleared, while the
    // held button and key stay set and the touch turns from Began to Stationary.
    host_.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "");
    host_.PointerUp({30, 40});
    host_.KeyUp(KeyCode::Escape);
    host_.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    host_.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, SingleTouchIgnoresASecondFinger) {
    MakeRecorder("Target", {0, 0, 100, 100});
    Input::SetMultiTouchEnabled(false);
    host_.PointerDown({10, 10}, 0);
    host_.PointerDown({20, 20}, 1);
    host_.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Target down"), 1);
    // Finger 0 is still down, so adding finger 2 makes two touches. Finger 1, which came down
    // while multi-touch was off, does not join in afterwards.
    Input::SetMultiTouchEnabled(true);
    host_.PointerDown({30, 30}, 2);
    host_.Step();
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputSystemTest, DestroyedTargetDuringTheGestureIsSkipped) {
    Recorder* target = MakeRecorder("Target", {0, 0, 100, 100});
    host_.PointerDown({10, 10});
    host_.Step();
    // The target goes away between press and lift, so the system must not send the lift to the
    // object it remembered. The journal belongs to the fixture and can still be read.
    Object::DestroyImmediate(target->gameObject());
    host_.PointerUp({10, 10});
    host_.Step();
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Target up"), 0);
}

}  // namespace
}  // namespace engine
