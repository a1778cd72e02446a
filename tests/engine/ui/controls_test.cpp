/*
 * Drives buttons, toggles, sliders and input fields through simulated pointer and key input, then
 * checks what their listeners heard, what state they hold and what colours the screen shows. A
 * typical test builds controls under the canvas that the fixture made, gives input to the host,
 * runs a frame with Step and reads the results. The tests rely on the order in which objects are
 * made, since a later sibling lies on top and takes the ray first. Positions given to objects are
 * offsets from the centre of the screen at (100, 100), while taps and pixels use screen
 * coordinates, so an object at {20, 20} is tapped at (120, 120).
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

class ControlsTest : public UiTest {
protected:
    ControlsTest() { canvas_ = MakeCanvas(); }

    // The button goes on the same object as an image, because the image is the graphic that rays
    // hit and that the button tints. It returns the button rather than the image, so a caller can
    // chain onClick() straight away.
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        auto* image = Make<Image>(name, parent, at, size);
        return image->gameObject()->AddComponent<Button>();
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(ControlsTest, TapReachesTheTopMostButtonOnly) {
    int below = 0;
    int above = 0;
    MakeButton("Below", canvas_->transform(), {0, 0}, {100, 100})->onClick().AddListener([&] {
        ++below;
    });
    MakeButton("Above", canvas_->transform(), {0, 0}, {40, 40})->onClick().AddListener([&] {
        ++above;
    });
    // Both buttons cover this point, and the later sibling takes the click alone.
    host_.Tap({100, 100});
    host_.Step();
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // Above spans 80 to 120 on both axes and Below 50 to 150, so (140, 140) lies on Below only.
    host_.Tap({140, 140});
    host_.Step();
    EXPECT_EQ(below, 1);
}

TEST_F(ControlsTest, ATapAtAnObjectsCentreReachesItOrNamesWhatLiesOnTop) {
    int clicks = 0;
    Button* button = MakeButton("Button", canvas_->transform(), {20, 20}, {100, 60});
    button->onClick().AddListener([&] { ++clicks; });
    // The label covers the whole button, yet it is the button's child: a tap on it still counts as
    // reaching the button, so TapObject below answers with an empty string and the click arrives.
    Make<Text>("Label", button->transform(), {0, 0}, {100, 60});
    host_.Step();  // lays the canvas out
    EXPECT_EQ(TestHost::CentreOnScreen(*button->gameObject()).x, 120);
    EXPECT_EQ(host_.TapObject(*button->gameObject()), "");
    host_.Step();
    EXPECT_EQ(clicks, 1);

    auto* shade = Make<Image>("Shade", canvas_->transform(), {0, 0}, {200, 200});
    // A colour with no alpha hides the shade but does not stop it from taking rays, so the button
    // beneath is reported as covered.
    shade->SetColor(Color{0, 0, 0, 0});
    const std::string answer = host_.TapObject(*button->gameObject());
    EXPECT_NE(answer.find("is under Canvas/Shade"), std::string::npos) << answer;
    host_.Step();
    EXPECT_EQ(clicks, 1);
    // With the shade gone, only the drag itself can keep the button from clicking: it starts on
    // the button at (120, 120) and ends at (10, 10), outside its 70 to 170 by 90 to 150 area.
    shade->gameObject()->SetActive(false);

    // A drag path: down, moves beyond the threshold, up elsewhere; no click.
    host_.Drag({120, 120}, {10, 10});
    EXPECT_EQ(clicks, 1);
}

// Moves its object by `step` a frame for `frames` frames; a swing turns back every frame.
class Glide final : public Component {
public:
    Vector2 step{0, 4};
    int frames = 10;
    bool swing = false;

protected:
    void Update() override {
        // Once the count is used up the object rests for good, and the component does nothing more
        // even though it stays attached.
        if (frames > 0) {
            --frames;
            auto* rect = GetComponent<RectTransform>();
            rect->SetAnchoredPosition(rect->anchoredPosition() + step);
            if (swing) {
                // Reversing the step after each move makes the object alternate between two
                // places, start and start + step, instead of drifting away.
                step = step * -1.0f;
            }
        }
    }
};

TEST_F(ControlsTest, ATapWaitsForItsTargetToHoldStillAndMissesOneOffScreenOrAlwaysMoving) {
    int clicks = 0;
    Button* button = MakeButton("Button", canvas_->transform(), {20, 20}, {40, 40});
    button->onClick().AddListener([&] { ++clicks; });
    host_.Step();
    // Sliding in for ten frames: the tap lands once it rests.
    button->gameObject()->AddComponent<Glide>();
    EXPECT_EQ(host_.TapObject(*button->gameObject()), "");
    host_.Step();
    EXPECT_EQ(clicks, 1);
    // Ten frames of 4 units lift the centre from 120 to 160. Finding it there shows that the tap
    // waited through the whole slide rather than landing on the way.
    EXPECT_EQ(TestHost::CentreOnScreen(*button->gameObject()).y, 160) << "it rested first";

    // Still moving after a second of frames: the button leaves the finger before the lift.
    auto* swing = button->gameObject()->AddComponent<Glide>();
    // The button reaches only 20 units from its centre, so a jump of 50 takes it wholly off the
    // touched point in one frame. The first Glide is still attached but has no frames left, so
    // this one alone moves the button.
    swing->step = {0, -50};
    swing->frames = 1000;
    swing->swing = true;
    const std::string moving = host_.TapObject(*button->gameObject());
    EXPECT_NE(moving.find("moved from under the finger"), std::string::npos) << moving;
    host_.Step();
    EXPECT_EQ(clicks, 1);

    // An offset of -120 puts the centre at y = -20 and the top edge at 0, so the whole button is
    // below the screen.
    Button* below = MakeButton("Below", canvas_->transform(), {20, -120}, {40, 40});
    host_.Step();
    const std::string off = host_.TapObject(*below->gameObject());
    EXPECT_NE(off.find("lies off the screen"), std::string::npos) << off;
}

TEST_F(ControlsTest, RaysPassThroughNonTargetsAndNonBlockingGroups) {
    int clicks = 0;
    MakeButton("Button", canvas_->transform(), {0, 0}, {100, 100})->onClick().AddListener([&] {
        ++clicks;
    });
    // Made after the button and larger than it, the cover takes the ray first, and it has no click
    // handler of its own.
    auto* cover = Make<Image>("Cover", canvas_->transform(), {0, 0}, {200, 200});
    host_.Tap({100, 100});
    host_.Step();
    EXPECT_EQ(clicks, 0);

    cover->SetRaycastTarget(false);
    host_.Tap({100, 100});
    host_.Step();
    EXPECT_EQ(clicks, 1);

    // The image must be a target again, or the next tap would pass through it for the earlier
    // reason and prove nothing about the group.
    cover->SetRaycastTarget(true);
    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    host_.Tap({100, 100});
    host_.Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, NonInteractableGroupStopsClicksButStillBlocks) {
    auto* panel = MakeRect("Panel", canvas_->transform(), {0, 0}, {200, 200});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    int clicks = 0;
    Button* button = MakeButton("Button", panel, {0, 0}, {100, 100});
    button->onClick().AddListener([&] { ++clicks; });
    group->SetInteractable(false);
    host_.Tap({100, 100});
    host_.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    // The disabled button's image still takes the ray, so the pointer counts as being over the
    // interface although no click is raised.
    EXPECT_TRUE(input_.IsPointerOverGameObject());
}

// The groups' verdict is kept between frames: every change above the button must reach it.
TEST_F(ControlsTest, EachChangeOfTheGroupsAboveAButtonReachesItsVerdict) {
    auto* panel = MakeRect("Panel", canvas_->transform(), {0, 0}, {200, 200});
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    Button* button = MakeButton("Button", panel, {0, 0}, {100, 100});
    auto* inner = button->gameObject()->AddComponent<CanvasGroup>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    // The cases share one hierarchy and run in order, each starting from the state the one before
    // left behind. Adding, removing or moving a case can therefore change the right answer of
    // those that follow.
    struct Case {
        std::string what;
        std::function<void()> change;
        bool answers;
    };
    const Case cases[] = {
        {"the group above made not interactable", [&] { outer->SetInteractable(false); }, false},
        {"made interactable again", [&] { outer->SetInteractable(true); }, true},
        {"not interactable, then disabled",
         [&] {
             // A disabled group has no say, so the button answers although the group is still
             // marked not interactable. The next case enables it again without touching that mark,
             // and the button must stop answering.
             outer->SetInteractable(false);
             outer->SetEnabled(false);
         },
         true},
        {"enabled again", [&] { outer->SetEnabled(true); }, false},
        {"the button's own group ignores its parents", [&] { inner->SetIgnoreParentGroups(true); },
         true},
        {"and stops ignoring them", [&] { inner->SetIgnoreParentGroups(false); }, false},
        {"the button moved out from under the group",
         [&] { button->transform()->SetParent(canvas_->transform(), false); }, true},
        {"and back", [&] { button->transform()->SetParent(panel, false); }, false},
        {"the group changed while its object was inactive",
         [&] {
             // The change is made while the panel is inactive, so the verdict has to be worked out
             // afresh when the panel comes back.
             panel->gameObject()->SetActive(false);
             outer->SetInteractable(true);
             panel->gameObject()->SetActive(true);
         },
         true},
        {"the group added anew and not interactable",
         [&] {
             // The lambdas capture `outer` by reference, so the variable must be pointed at the
             // new group here; the old pointer is dead after DestroyImmediate.
             Object::DestroyImmediate(outer);
             outer = panel->gameObject()->AddComponent<CanvasGroup>();
             outer->SetInteractable(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Past the tint's cross-fade.
        host_.Step(12);
        // Clicks add up over the cases, so each one compares with the count from just before its
        // own tap.
        const int before = clicks;
        // The tap reaches the button even when it must not answer: a group that is not
        // interactable still lets its graphics take rays. Only the click count tells the two
        // outcomes apart.
        ASSERT_EQ(host_.TapObject(*button->gameObject()), "");
        host_.Step();
        EXPECT_EQ(clicks - before, c.answers ? 1 : 0);
        // A white image: near white when it answers (normal or highlighted), the disabled
        // tint's grey when not.
        if (c.answers) {
            EXPECT_GT(PixelAt(100, 100).r, 230);
        } else {
            EXPECT_EQ(PixelAt(100, 100).r, 100);
        }
    }
}

TEST_F(ControlsTest, ClickListenersAreAddedAndRemoved) {
    struct Counter {
        int hits = 0;
        void Hit() { ++hits; }
    };
    Counter counter;
    Button* button = MakeButton("Button", canvas_->transform(), {0, 0}, {100, 100});
    int plain = 0;
    // A lambda cannot be compared with another, so it is removed by the handle returned here,
    // while a method listener is removed by naming the same object and method again.
    const int handle = button->onClick().AddListener([&] { ++plain; });
    button->onClick().AddListener(&counter, &Counter::Hit);
    // Press raises the click without a pointer or a frame. The second Press, after both removals,
    // must leave the counts at 1.
    button->Press();
    button->onClick().RemoveListener(handle);
    button->onClick().RemoveListener(&counter, &Counter::Hit);
    button->Press();
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(button->onClick().listenerCount(), 0);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto* groupObject = MakeRect("Tabs", canvas_->transform(), {0, 0}, {200, 50});
    auto* group = groupObject->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The tabs are 60 units apart, which puts their centres at x = 40, 100 and 160 on the
        // screen.
        auto* image =
            Make<Image>("Tab" + std::to_string(i), groupObject, {-60.0f + 60 * i, 0}, {50, 50});
        Toggle* toggle = image->gameObject()->AddComponent<Toggle>();
        // The starting values are set before the toggle joins the group and gets its listener, so
        // the group begins with exactly one toggle on and `changes` stays empty.
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
        toggle->onValueChanged().AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    host_.Step();
    host_.Tap({160, 100});
    host_.Step();
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The order matters as well as the content: the toggle that loses its place reports first,
    // then the tapped one.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    // Tapping the one that is on leaves it on.
    host_.Tap({160, 100});
    host_.Step();
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
    // With switching off allowed it goes off.
    group->SetAllowSwitchOff(true);
    host_.Tap({160, 100});
    host_.Step();
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, ToggleGraphicShowsItsValue) {
    auto* image = Make<Image>("Box", canvas_->transform(), {0, 0}, {40, 40});
    image->SetColor(Color::blue());
    auto* check = Make<Image>("Check", image->transform(), {0, 0}, {20, 20});
    check->SetColor(Color::red());
    Toggle* toggle = image->gameObject()->AddComponent<Toggle>();
    toggle->SetGraphic(check);
    host_.Step();
    // The toggle's value was never set, so the red check showing here also proves that a new
    // toggle starts on.
    EXPECT_TRUE(Near(PixelAt(100, 100), {255, 0, 0, 255}));
    toggle->SetIsOn(false);
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), {0, 0, 255, 255}, 60));
}

TEST_F(ControlsTest, SliderFollowsThePointerAndClamps) {
    auto* back = Make<Image>("Slider", canvas_->transform(), {0, 0}, {100, 20});
    auto* fillArea = MakeRect("Fill Area", back->transform(), {0, 0}, {0, 0});
    // Anchors at the parent's opposite corners with a size of zero make the rectangle exactly as
    // large as its parent. The fill below is set up in the same way, and the slider then controls
    // how much of that width it takes.
    fillArea->SetAnchorMin({0, 0});
    fillArea->SetAnchorMax({1, 1});
    auto* fill = Make<Image>("Fill", fillArea, {0, 0}, {0, 0});
    fill->SetColor(Color::green());
    fill->rectTransform()->SetAnchorMin({0, 0});
    fill->rectTransform()->SetAnchorMax({1, 1});
    Slider* slider = back->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill->rectTransform());
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged().AddListener([&](float v) { values.push_back(v); });
    // The slider spans x = 50 to 150 for values 0 to 10, so a press at 80 gives (80 - 50) / 100 *
    // 10 = 3. The move to 300 lies past the right end and is held at 10. Both values are reported
    // although the whole gesture happens before a single frame, and lifting at the same place adds
    // none.
    host_.PointerDown({80, 100});
    host_.PointerMove({300, 100});
    host_.PointerUp({300, 100});
    host_.Step();
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    slider->SetValueWithoutNotify(5);
    host_.Step();
    EXPECT_EQ(values.size(), 2u);
    // At value 5 of 10 the fill ends at x = 100, so 95 is inside it and 105 is not.
    EXPECT_TRUE(Near(PixelAt(95, 100), {0, 255, 0, 255}));
    EXPECT_FALSE(Near(PixelAt(105, 100), {0, 255, 0, 255}));
}

TEST_F(ControlsTest, InputFieldTakesTypedTextWithinItsLimit) {
    auto* box = Make<Image>("Name", canvas_->transform(), {0, 0}, {150, 30});
    auto* label = Make<Text>("Text", box->transform(), {0, 0}, {150, 30});
    auto* hint = Make<Text>("Placeholder", box->transform(), {0, 0}, {150, 30});
    hint->SetText("Your name");
    InputField* field = box->gameObject()->AddComponent<InputField>();
    field->SetTextComponent(label);
    field->SetPlaceholder(hint);
    field->SetCharacterLimit(5);
    std::vector<std::string> values;
    std::string ended;
    field->onValueChanged().AddListener([&](const std::string& v) { values.push_back(v); });
    field->onEndEdit().AddListener([&](const std::string& v) { ended = v; });

    // No field has the focus yet, so this text must be dropped rather than kept until one gets it.
    host_.TypeText("ignored");
    host_.Step();
    EXPECT_EQ(field->text(), "");
    host_.Tap({100, 100});
    host_.Step();
    EXPECT_TRUE(field->isFocused());
    host_.TypeText("Zoë");
    host_.Step();
    // Three of the five characters are used, so only "Sm" fits. The limit counts characters and
    // not bytes: "ë" takes more than one byte in UTF-8 but counts once.
    host_.TypeText("Smith");
    host_.Step();
    EXPECT_EQ(field->text(), "ZoëSm");
    EXPECT_EQ(label->text(), "ZoëSm");
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    host_.PressKey(KeyCode::Backspace);
    host_.Step();
    EXPECT_EQ(field->text(), "ZoëS");
    host_.PressKey(KeyCode::Return);
    host_.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "ZoëS");
    // Each frame's typing is reported once with the resulting text, not letter by letter. Ending
    // the edit with Return goes to onEndEdit only and adds no entry.
    EXPECT_EQ(values, (std::vector<std::string>{"Zoë", "ZoëSm", "ZoëS"}));
    // Setting the text silently skips the listeners but must still bring the placeholder back.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_EQ(values.size(), 3u);
}

// A letter with its accent, a Thai consonant with its vowel mark and a family emoji each count
// as one character and go with one Backspace.
TEST_F(ControlsTest, InputFieldCountsAndDeletesWholeCharacters) {
    auto* box = Make<Image>("Name", canvas_->transform(), {0, 0}, {150, 30});
    InputField* field = box->gameObject()->AddComponent<InputField>();
    field->SetCharacterLimit(4);
    // Three emoji held together by two zero-width joiners: five code points that are shown as a
    // single character.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    host_.Tap({100, 100});
    host_.Step();
    // Z, the accented e, the Thai pair and the family make four characters and fill the limit, so
    // "xy" is refused.
    host_.TypeText("Ze\u0301\u0E01\u0E35" + family + "xy");
    host_.Step();
    EXPECT_EQ(field->text(), "Ze\u0301\u0E01\u0E35" + family);
    for (const char* left : {"Ze\u0301\u0E01\u0E35", "Ze\u0301", "Z"}) {
        host_.PressKey(KeyCode::Backspace);
        host_.Step();
        EXPECT_EQ(field->text(), left);
    }
}

TEST_F(ControlsTest, PressElsewhereEndsTheEdit) {
    auto* box = Make<Image>("Name", canvas_->transform(), {0, 40}, {150, 30});
    InputField* field = box->gameObject()->AddComponent<InputField>();
    host_.Tap({100, 140});
    host_.Step();
    ASSERT_TRUE(field->isFocused());
    // The field spans y = 125 to 155, so this tap misses it. The typing follows within the same
    // frame, which checks that the focus is dropped before the text is handed out.
    host_.Tap({100, 20});
    host_.TypeText("x");
    host_.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace engine::testing
