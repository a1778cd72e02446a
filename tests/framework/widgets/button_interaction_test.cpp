/*
 * Presses buttons through the host's pointer and checks how the feedback changes colour, scale and
 * overlay alpha. One fixture builds an image with an icon on it, and a second one builds the child
 * tree for the custom variant. A test presses, runs part or all of the effect, then releases or
 * leaves and compares the result with the look at rest. Checks made midway show that an effect is
 * gradual, and those made one frame after release show that a tint is undone at once.
 */
#include "framework/widgets/button_interaction.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/timer.h"
#include "framework/widgets/button_interaction_custom.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

using engine::Color;
using engine::Vector3;

// A press multiplies red, green and blue by this factor, about 0.784, and leaves alpha alone.
constexpr float kPressed = 200.0f / 255.0f;
// The first point hits the button, the second misses it.
const engine::Vector2 kCentre{100, 100};
const engine::Vector2 kOutside{5, 5};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

void ExpectScale(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class ButtonInteractionTest : public WidgetTest {
protected:
    // A button of two images, the back white and the icon orange, with the feedback on it.
    template <class Feedback = ButtonInteraction>
    Feedback* MakeButton(ButtonInteractionType type) {
        back = Make<engine::Image>("Button", canvas);
        icon = Make<engine::Image>("Icon", back->transform(), {}, {40, 40});
        icon->SetColor({1, 0.5f, 0, 1});
        auto* feedback = back->gameObject()->template AddComponent<Feedback>();
        feedback->interactionType = type;
        Step(1.0 / 60);
        return feedback;
    }

    engine::Image* back = nullptr;
    engine::Image* icon = nullptr;
};

TEST_F(ButtonInteractionTest, PressTintsEveryImageOnRealTimeWhileTheGameIsPaused) {
    MakeButton(ButtonInteractionType::Color);
    // Game time stands still from here, so a tint driven by it would stay at its start.
    engine::Time::SetTimeScale(0);

    host().PointerDown(kCentre);
    // After 0.05 s the tint is on its way; by 0.11 s it is complete. The icon's green of 0.5
    // becomes 0.5 x 200 / 255, so the tint builds on each image's own colour.
    Run(0.05);
    EXPECT_LT(back->color().r, 1.0f);
    EXPECT_GT(back->color().r, kPressed);
    Run(0.06);
    ExpectColor(back->color(), {kPressed, kPressed, kPressed, 1});
    ExpectColor(icon->color(), {kPressed, 0.5f * kPressed, 0, 1});

    host().PointerUp(kCentre);
    Step(1.0 / 60);
    ExpectColor(back->color(), Color::white());
    ExpectColor(icon->color(), {1, 0.5f, 0, 1});
}

TEST_F(ButtonInteractionTest, ColourRecordFollowsTheGameButNotAnUnfinishedTint) {
    ButtonInteraction* feedback = MakeButton(ButtonInteractionType::Color);
    // This tap takes place while the back is white. The press after the change to blue has to
    // record the colour again, or release would bring white back.
    host().Tap(kCentre);
    Run(0.2);
    back->SetColor({0, 0, 1, 1});

    host().PointerDown(kCentre);
    Run(0.05);
    // A second press while the tint runs keeps the colours recorded before it.
    engine::PointerEventData event;
    // Recording here would take a half-tinted blue as the start, and release would then restore
    // that darker colour.
    feedback->OnPointerDown(event);
    Run(0.2);
    ExpectColor(back->color(), {0, 0, kPressed, 1});
    host().PointerUp(kCentre);
    Step(1.0 / 60);
    ExpectColor(back->color(), {0, 0, 1, 1});
}

TEST_F(ButtonInteractionTest, OnlyTheConfiguredImagesAreTintedWhenNotAll) {
    ButtonInteraction* feedback = MakeButton(ButtonInteractionType::Color);
    feedback->isAllImage = false;
    feedback->images = {icon};
    host().PointerDown(kCentre);
    Run(0.15);
    ExpectColor(back->color(), Color::white());
    ExpectColor(icon->color(), {kPressed, 0.5f * kPressed, 0, 1});
    host().PointerUp(kCentre);
    Step(1.0 / 60);
    ExpectColor(icon->color(), {1, 0.5f, 0, 1});
}

TEST_F(ButtonInteractionTest, ShrinkStartsFromTheRestScale) {
    struct Case {
        engine::Vector2 originalScale;
        float expectedRest;
    };
    // A set originalScale wins over the transform's scale of 2, so rest is 1 and the press shrinks
    // to 0.9. With {0, 0} the transform's own scale counts, and the press gives 0.9 x 2 = 1.8.
    for (const Case& c : {Case{{1, 1}, 1}, Case{{0, 0}, 2}}) {
        SCOPED_TRACE(c.originalScale.x);
        auto* feedback = MakeButton(ButtonInteractionType::Animation);
        feedback->originalScale = c.originalScale;
        back->transform()->SetLocalScale({2, 2, 1});

        host().PointerDown(kCentre);
        Run(0.15);
        ExpectScale(back->transform()->localScale(),
                    {0.9f * c.expectedRest, 0.9f * c.expectedRest, 1});
        host().PointerUp(kCentre);
        Run(0.15);
        ExpectScale(back->transform()->localScale(), {c.expectedRest, c.expectedRest, 0});
        // The old button has to go at once, as the next case puts another under the same pointer
        // position.
        engine::Object::DestroyImmediate(back->gameObject());
    }
}

TEST_F(ButtonInteractionTest, LeavingSnapsBackAndTheButtonStillTakesPresses) {
    MakeButton(ButtonInteractionType::Animation);
    host().PointerDown(kCentre);
    Run(0.05);
    EXPECT_LT(back->transform()->localScale().x, 1.0f);

    host().PointerMove(kOutside);
    Step(1.0 / 60);
    ExpectScale(back->transform()->localScale(), {1, 1, 0});
    host().PointerUp(kOutside);
    Run(0.15);
    ExpectScale(back->transform()->localScale(), {1, 1, 0});

    // At rest the button has no depth scale and is still hit.
    host().PointerDown(kCentre);
    Run(0.15);
    ExpectScale(back->transform()->localScale(), {0.9f, 0.9f, 1});
}

class ButtonInteractionCustomTest : public ButtonInteractionTest {
protected:
    // The children stand before the component is added, and two of them start fully transparent.
    // Type None leaves out the tint and the shrink tested above, so changes in the look come from
    // the custom feedback.
    ButtonInteractionCustom* MakeCustom() {
        back = Make<engine::Image>("Button", canvas);
        for (const char* name : {"Image_1", "Image_2"}) {
            Make<engine::Image>(name, back->transform())->SetColor({1, 1, 1, 0});
        }
        auto* iconRect = MakeRect("Icon(1)", back->transform());
        iconRect->gameObject()->AddComponent<engine::Image>();
        Make<engine::CanvasGroup>("Text(1)", iconRect);
        auto* feedback = back->gameObject()->AddComponent<ButtonInteractionCustom>();
        feedback->interactionType = ButtonInteractionType::None;
        Step(1.0 / 60);
        return feedback;
    }
};

TEST_F(ButtonInteractionCustomTest, HoldingSettlesOnThePressedLook) {
    ButtonInteractionCustom* feedback = MakeCustom();
    ASSERT_NE(feedback->highlightImage(), nullptr);
    ASSERT_NE(feedback->overlayImage(), nullptr);

    host().PointerDown(kCentre);
    Run(0.05);
    // The highlight flashes first.
    EXPECT_GT(feedback->highlightImage()->color().a, 0.2f);
    // The press is over by 0.27 s: no timer is pending, which -1 stands for, the highlight has
    // gone out and the overlay keeps an alpha of 0.3.
    Run(0.22);
    EXPECT_EQ(feedback->pendingTimer(), -1);
    ExpectScale(back->transform()->localScale(), {0.96f, 0.96f, 0});
    EXPECT_NEAR(feedback->highlightImage()->color().a, 0, 1e-4f);
    EXPECT_NEAR(feedback->overlayImage()->color().a, 0.3f, 1e-4f);
}

TEST_F(ButtonInteractionCustomTest, EarlyReleaseCancelsThePressTimerAndSettlesAtRest) {
    ButtonInteractionCustom* feedback = MakeCustom();
    host().PointerDown(kCentre);
    Step(1.0 / 60);
    // The id is kept because release replaces the pending timer, and the old one must be looked up
    // to see it cancelled. Left alive, it could settle the button on the pressed look after
    // release.
    const int pressTimer = feedback->pendingTimer();
    ASSERT_NE(pressTimer, -1);
    Run(0.1);

    host().PointerUp(kCentre);
    Step(1.0 / 60);
    EXPECT_EQ(Vorn::Timer::TimeItem::GetTimeItemByID(pressTimer), nullptr);
    const int releaseTimer = feedback->pendingTimer();
    ASSERT_NE(releaseTimer, -1);
    EXPECT_NE(releaseTimer, pressTimer);

    Run(0.18);
    EXPECT_EQ(feedback->pendingTimer(), releaseTimer);
    Run(0.06);
    EXPECT_EQ(feedback->pendingTimer(), -1);
    ExpectScale(back->transform()->localScale(), {1, 1, 0});
    EXPECT_NEAR(feedback->highlightImage()->color().a, 0, 1e-4f);
    EXPECT_NEAR(feedback->overlayImage()->color().a, 0, 1e-4f);
}

// Renders a button before, during and after a press; the frames go to the test's folder.
TEST_F(ButtonInteractionTest, ScreenshotsOfAPressShowTheTint) {
    ui->SetClearColor({0.05f, 0.3f, 0.18f, 1});
    MakeButton(ButtonInteractionType::Color);
    back->SetColor(Color::FromBytes(240, 240, 240));
    auto* labelRect = MakeRect("Label", back->transform(), {0, -30}, {100, 30});
    auto* label = labelRect->gameObject()->AddComponent<engine::Text>();
    label->SetText("Deal");
    label->SetFontSize(18);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(Color::FromBytes(30, 30, 120));
    Step(1.0 / 60);
    Step(1.0 / 60);

    // The helper counts y from the bottom, while the rendered screen counts rows from the top, so
    // the row is flipped.
    auto pixel = [this](int x, int y) { return renderer->screen().Pixel(x, kHeight - 1 - y); };
    ASSERT_TRUE(renderer->SavePng("button_rest.png"));
    // This point lies on the back, clear of the 40 x 40 icon around (100, 100) and of the label
    // below it, so the back's own grey is read.
    const auto rest = pixel(70, 130);
    EXPECT_EQ(rest.r, 240);

    host().PointerDown(kCentre);
    Run(0.12);
    ASSERT_TRUE(renderer->SavePng("button_pressed.png"));
    const auto pressed = pixel(70, 130);
    // 240 x 200 / 255 gives 188, and the icon's green of 0.5, stored as 128, gives 100. The
    // margins allow for rounding to bytes.
    EXPECT_NEAR(pressed.r, 240 * 200 / 255, 2);
    const auto iconPressed = pixel(100, 100);
    EXPECT_NEAR(iconPressed.g, 128 * 200 / 255, 3);

    host().PointerUp(kCentre);
    Step(1.0 / 60);
    ASSERT_TRUE(renderer->SavePng("button_released.png"));
    EXPECT_EQ(pixel(70, 130).r, 240);
}

}  // namespace
