/*
 * Drives text, toggle and image widgets through a headless engine and checks what they leave in
 * the scene. Tests build a widget under the fixture's canvas, set its fields, let frames run where
 * the widget needs them, then read texts, child positions, sizes or listener counts back from the
 * engine objects. Frame lengths are set by the tests, so the timing of a reveal can be counted in
 * frames. The typewriter and the art text have small fixtures of their own on top of WidgetTest;
 * the underline and toggle tests use it as it is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/widgets/art_text.h"
#include "framework/widgets/ui_autosize_image.h"
#include "framework/widgets/ui_fixed_toggle.h"
#include "framework/widgets/ui_text_type_writer.h"
#include "framework/widgets/ui_toggle_ext.h"
#include "framework/widgets/ui_under_line.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

// White pixels of the given size; the tests tell sprites apart by address and compare only their
// sizes.
std::unique_ptr<engine::Sprite> SolidSprite(int width, int height) {
    return engine::Sprite::Create(engine::render::Texture::FromPixels(
        engine::render::Image(width, height, {255, 255, 255, 255})));
}

class TypeWriterTest : public WidgetTest {
protected:
    // The story goes into the text before the writer is added, because the writer takes it over as
    // it is added: straight afterwards story() returns it and the text is empty.
    UITextTypeWriter* MakeWriter(const std::string& story) {
        auto* text = Make<engine::Text>("Story", canvas);
        text->SetText(story);
        auto* writer = text->gameObject()->AddComponent<UITextTypeWriter>();
        // The callback captures the fixture, which counts calls, so a second report of the same
        // end would be seen.
        writer->textDoneCallback = [this] { ++doneCount; };
        shown = text;
        return writer;
    }

    engine::Text* shown = nullptr;
    int doneCount = 0;
};

TEST_F(TypeWriterTest, RevealsOneCharacterPerIntervalWithTheRestTransparent) {
    UITextTypeWriter* writer = MakeWriter("abc");
    EXPECT_EQ(shown->text(), "");
    EXPECT_EQ(writer->story(), "abc");

    // A sixth of the 0.03 s interval, so no step of the reveal falls between two looks at the
    // text.
    host().SetFrameDelta(0.005);
    writer->StartPlayText();
    // The first character is shown by StartPlayText itself, before any frame, so the list starts
    // with it.
    std::vector<std::string> steps{shown->text()};
    int frames = 0;
    // The cap of 100 frames, 0.5 s, ends the loop if the callback never comes, and the checks
    // below then fail.
    while (doneCount == 0 && frames < 100) {
        host().Step();
        ++frames;
        if (shown->text() != steps.back()) {
            steps.push_back(shown->text());
        }
    }
    // The characters still to come stay in the string under a colour of zero alpha. The last entry
    // keeps an empty colour tag, as reaching the end does not rewrite the text.
    EXPECT_EQ(steps, (std::vector<std::string>{"a<color=#00000000>bc</color>",
                                               "ab<color=#00000000>c</color>",
                                               "abc<color=#00000000></color>"}));
    // Three waits of 0.03 s.
    EXPECT_NEAR(frames * 0.005, 0.09, 0.011);
    // Two of the waits bring b and c; the third passes after the last character, before the
    // callback.
    EXPECT_EQ(doneCount, 1);
    EXPECT_FALSE(writer->isShowing());
}

TEST_F(TypeWriterTest, ShowDirectlyEndsTheRevealOnce) {
    UITextTypeWriter* writer = MakeWriter("abc");
    writer->StartPlayText();
    EXPECT_TRUE(writer->isShowing());
    Step(0.01);
    writer->ShowDirectly();
    EXPECT_EQ(shown->text(), "abc");
    EXPECT_EQ(doneCount, 1);
    // Another 0.25 s is well beyond the 0.09 s of a whole reveal, so one still running would
    // change the text or call back again.
    Step(0.05, 5);
    EXPECT_EQ(shown->text(), "abc");
    EXPECT_EQ(doneCount, 1);
}

TEST_F(TypeWriterTest, CancelAndResetStopTheReveal) {
    UITextTypeWriter* writer = MakeWriter("abcdef");
    writer->StartPlayText();
    // Just over one interval, which stops the reveal part way through the six characters.
    Step(0.031);
    const std::string partial = shown->text();
    writer->CancelPlay();
    Step(0.05, 4);
    EXPECT_EQ(shown->text(), partial);
    // Cancelling freezes the text without finishing the reveal: isShowing stays true and the
    // callback is not called.
    EXPECT_TRUE(writer->isShowing());

    // Reset swaps the story and blanks the text; the new story starts from its first character,
    // but not before StartPlayText.
    writer->Reset("xy");
    EXPECT_EQ(shown->text(), "");
    writer->StartPlayText();
    EXPECT_EQ(shown->text(), "x<color=#00000000>y</color>");
    EXPECT_EQ(doneCount, 0);
}

TEST_F(TypeWriterTest, EmptyStoryIsDoneAtOnce) {
    UITextTypeWriter* writer = MakeWriter("");
    // No frame is stepped here, so with nothing to reveal the callback has to come from within
    // StartPlayText.
    writer->StartPlayText();
    EXPECT_EQ(doneCount, 1);
    EXPECT_FALSE(writer->isShowing());
}

using UnderLineTest = WidgetTest;

// The underline is a child text holding as many underscores as the text is wide, measured in
// underscores and rounded with ties to even: 3.5 gives 4 but 2.5 gives 2, where rounding halves up
// would give 3.
TEST_F(UnderLineTest, UnderscoreCountRoundsHalvesToEven) {
    // In a monospaced face a character at half the size is half as wide.
    struct Case {
        std::string text;
        float expectedRatio;
        int underscores;
    };
    // At font size 20, three underscores and one of size 10 are 3 + 0.5 = 3.5 widths.
    for (const Case& c : {Case{"___<size=10>_</size>", 3.5f, 4},
                          Case{"__<size=10>_</size>", 2.5f, 2}, Case{"_____", 5, 5}}) {
        SCOPED_TRACE(c.text);
        auto* text = Make<engine::Text>("Link", canvas, {}, {300, 40});
        text->SetFont("DejaVuSansMono");
        text->SetFontSize(20);
        text->SetText(c.text);
        text->gameObject()->AddComponent<UIUnderLine>();
        Step(1.0 / 60);

        engine::Transform* line = text->transform()->Find("Underline");
        ASSERT_NE(line, nullptr);
        auto* underline = line->gameObject()->GetComponent<engine::Text>();
        // The line is a text too, so a UIUnderLine on it would go on to underline the underline.
        EXPECT_EQ(line->gameObject()->GetComponent<UIUnderLine>(), nullptr);
        EXPECT_EQ(line->childCount(), 0);
        auto* rect = line->gameObject()->GetComponent<engine::RectTransform>();
        // Anchors on the parent's corners together with an equal size make the line cover the
        // text's rectangle.
        EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0, 0}));
        EXPECT_EQ(rect->anchorMax(), (engine::Vector2{1, 1}));
        EXPECT_EQ(rect->rect().size(), text->rectTransform()->rect().size());

        // The produced string is kept first, since the same text is then cut to one underscore to
        // measure its width.
        const std::string line1 = underline->text();
        underline->SetText("_");
        // Checks the premise of the case: without a ratio of exactly one half over, the count
        // would say nothing about ties.
        ASSERT_FLOAT_EQ(text->preferredWidth() / underline->preferredWidth(), c.expectedRatio);
        EXPECT_EQ(line1, std::string(static_cast<size_t>(c.underscores), '_'));
        engine::Object::DestroyImmediate(text->gameObject());
    }
}

// Without a text on the object the component adds no child at all, not an empty line.
TEST_F(UnderLineTest, NoTextNoUnderline) {
    auto* rect = MakeRect("Plain", canvas);
    rect->gameObject()->AddComponent<UIUnderLine>();
    Step(1.0 / 60);
    EXPECT_EQ(rect->childCount(), 0);
}

class ArtTextTest : public WidgetTest {
protected:
    // The base SetUp makes the canvas MakeArt uses as parent; without the call it would stay null.
    void SetUp() override {
        WidgetTest::SetUp();
        one = SolidSprite(10, 14);
        two = SolidSprite(10, 14);
    }

    // The fields are set before the one frame that is stepped, after which the character children
    // are in place. Later changes through text() and textColor() show without a frame.
    ArtText* MakeArt(ArtTextAlign align, const std::string& text) {
        auto* art = Make<ArtText>("Score", canvas, {}, {200, 40});
        art->align = align;
        art->gapX = 2;
        art->mText = text;
        art->artChars = {{one.get(), "1"}, {two.get(), "2"}};
        Step(1.0 / 60);
        return art;
    }

    // Positions in child order, relative to the art text's own origin.
    static std::vector<float> Xs(const ArtText* art) {
        std::vector<float> xs;
        for (int i = 0; i < art->transform()->childCount(); ++i) {
            xs.push_back(art->transform()->GetChild(i)->localPosition().x);
        }
        return xs;
    }

    // The art text is given raw pointers to these, so they must outlive it; the fixture frees them
    // after TearDown has run.
    std::unique_ptr<engine::Sprite> one;
    std::unique_ptr<engine::Sprite> two;
};

// Two slots of 10 with a gap of 2 take 22. Left begins at the origin, with centres at 5 and 5 + 12
// = 17; Right ends there, at -17 and -5; Center begins at -11, giving -6 and 6.
TEST_F(ArtTextTest, CharactersAreLaidOutByAlignment) {
    struct Case {
        ArtTextAlign align;
        std::vector<float> xs;
    };
    for (const Case& c : {Case{ArtTextAlign::Left, {5, 17}}, Case{ArtTextAlign::Right, {-17, -5}},
                          Case{ArtTextAlign::Center, {-6, 6}}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        ArtText* art = MakeArt(c.align, "12");
        EXPECT_EQ(Xs(art), c.xs);
        auto* first = art->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
        EXPECT_EQ(first->sprite(), one.get());
        EXPECT_EQ(first->rectTransform()->rect().size(), (engine::Vector2{10, 14}));
        engine::Object::DestroyImmediate(art->gameObject());
    }
}

// The x has no sprite and gets no child, yet its slot is kept: the 2 sits at 5 + 2 * 12 = 29, not
// at 17.
TEST_F(ArtTextTest, MissingCharacterLeavesItsSlotAndColourRebuilds) {
    ArtText* art = MakeArt(ArtTextAlign::Left, "1x2");
    EXPECT_EQ(Xs(art), (std::vector<float>{5, 29}));

    art->textColor({1, 0, 0, 1});
    // Still two children, so the rebuild replaced the old ones and did not add to them. Images are
    // fetched again after each change, as a rebuild may have destroyed the earlier ones.
    ASSERT_EQ(art->transform()->childCount(), 2);
    auto* image = art->transform()->GetChild(1)->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(image->color(), (engine::Color{1, 0, 0, 1}));

    art->text("21");
    EXPECT_EQ(art->text(), "21");
    EXPECT_EQ(Xs(art), (std::vector<float>{5, 17}));
    image = art->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite(), two.get());
}

using ToggleWidgetTest = WidgetTest;

TEST_F(ToggleWidgetTest, DisablingOneFixedToggleClearsItsWholeGroup) {
    auto* groupA = Make<engine::ToggleGroup>("GroupA", canvas);
    auto* groupB = Make<engine::ToggleGroup>("GroupB", canvas);
    std::vector<UIFixedToggle*> toggles;
    for (auto* group : {groupA, groupA, groupB}) {
        auto* toggle = Make<UIFixedToggle>("Toggle", group->transform());
        toggle->SetGroup(group);
        toggle->onValueChanged().AddListener([](bool) {});
        toggles.push_back(toggle);
    }
    Step(1.0 / 60);
    // Plain auto copies the list, so this snapshot does not change when a toggle is disabled
    // later.
    const auto listedBefore = UIFixedToggle::currentToggles();
    for (UIFixedToggle* toggle : toggles) {
        EXPECT_NE(std::find(listedBefore.begin(), listedBefore.end(), toggle), listedBefore.end());
    }

    // Disabling the first toggle also delists toggles[1] and drops its listeners, though that one
    // was not disabled itself; group B keeps its entry and its listener.
    toggles[0]->SetEnabled(false);
    const auto listed = UIFixedToggle::currentToggles();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), toggles[0]), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), toggles[1]), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), toggles[2]), listed.end());
    EXPECT_EQ(toggles[0]->onValueChanged().listenerCount(), 0);
    EXPECT_EQ(toggles[1]->onValueChanged().listenerCount(), 0);
    EXPECT_EQ(toggles[2]->onValueChanged().listenerCount(), 1);

    // Enabled again it is not listed again.
    toggles[0]->SetEnabled(true);
    Step(1.0 / 60);
    const auto after = UIFixedToggle::currentToggles();
    EXPECT_EQ(std::find(after.begin(), after.end(), toggles[0]), after.end());
}

TEST_F(ToggleWidgetTest, ToggleExtShowsTheContentOfTheValue) {
    auto* ext = Make<UIToggleExt>("Switch", canvas);
    ext->checkedContent = MakeRect("On", ext->transform())->gameObject();
    ext->uncheckedContent = MakeRect("Off", ext->transform())->gameObject();
    // Going from true to false takes both content objects through shown and hidden.
    for (bool value : {true, false}) {
        ext->OnValueChanged(value);
        EXPECT_EQ(ext->checkedContent->activeSelf(), value);
        EXPECT_EQ(ext->uncheckedContent->activeSelf(), !value);
    }
}

TEST_F(ToggleWidgetTest, AutosizeImageTakesItsSpritesSize) {
    auto sprite = SolidSprite(24, 12);
    auto* rect = MakeRect("Icon", canvas);
    // Kept inactive while it is put together, so the autosize component wakes with the image and
    // its sprite in place. Activation alone, with no frame stepped, turns the default 100 by 100
    // into 24 by 12.
    rect->gameObject()->SetActive(false);
    rect->gameObject()->AddComponent<engine::Image>()->SetSprite(sprite.get());
    rect->gameObject()->AddComponent<UIAutosizeImage>();
    rect->gameObject()->SetActive(true);
    EXPECT_EQ(rect->rect().size(), (engine::Vector2{24, 12}));
}

}  // namespace
