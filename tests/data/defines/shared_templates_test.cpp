/*
 * Loads the dialog templates that other dialogs build on and checks them in two ways. One test
 * looks up the child objects and components by path. The other places a panel and buttons on a
 * canvas, runs a frame with the software renderer and reads single pixels of the picture. Both
 * rely on the fixture's canvas, which scales a 1080 x 1920 layout to a 540 x 960 screen, so one
 * layout unit is half a pixel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/defines/game_defines.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/i18n/localize.h"
#include "engine/render/software_renderer.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "tests/framework/engine_fixture.h"

namespace {

// The shared dialog pieces, read from the packed bundles with their art as the game reads them.
class SharedTemplatesTest : public PackedAssetsTest {
protected:
    void SetUp() override {
        PackedAssetsTest::SetUp();
        engine::RegisterUiTypes();
        engine::RegisterType<engine::Localize>();
        // Screen and renderer need the same size, because the pixel positions in the tests are
        // worked out from it.
        engine::Screen::SetSize(540, 960);
        renderer = std::make_unique<engine::render::SoftwareRenderer>(540, 960);
        ui = std::make_unique<engine::UiSystem>(engine(), renderer.get());
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
    }

    void TearDown() override {
        // The UI system was built on the engine and the renderer, so it goes first, while both
        // still exist.
        ui.reset();
        PackedAssetsTest::TearDown();
    }

    // Returns null for an unknown template, which lets a test fail on its own assertion instead of
    // crashing.
    engine::GameObject* Place(const std::string& name) {
        const auto prefab = PrefabLibrary::S().Get(name);
        return prefab ? prefab->Instantiate(canvas->transform()) : nullptr;
    }

    // The path is relative to the root and uses slashes, as in "Header/Title". A missing part
    // gives null.
    static engine::GameObject* At(engine::GameObject* root, const char* path) {
        engine::Transform* found = root->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }

    // The cast is unchecked, so the object must have a RectTransform, as UI templates do.
    static void MoveTo(engine::GameObject* object, engine::Vector2 position) {
        static_cast<engine::RectTransform*>(object->transform())->SetAnchoredPosition(position);
    }

    // Declared before the UI system, which keeps a plain pointer to it. Members are destroyed in
    // reverse order, so the renderer outlives its user.
    std::unique_ptr<engine::render::SoftwareRenderer> renderer;
    std::unique_ptr<engine::UiSystem> ui;
    engine::GameObject* canvas = nullptr;
};

// The names the dialogs override are the templates' interface.
TEST_F(SharedTemplatesTest, EveryTemplateHasItsOverridableParts) {
    for (const char* name : {"UIButton", "UIButtonSecondary"}) {
        SCOPED_TRACE(name);
        engine::GameObject* button = Place(name);
        ASSERT_NE(button, nullptr);
        const auto* click = button->GetComponent<engine::Button>();
        ASSERT_NE(click, nullptr);
        // The button must tint its own image, not that of a child or of another object.
        EXPECT_EQ(click->targetGraphic(), button->GetComponent<engine::Image>());
        ASSERT_NE(At(button, "Label"), nullptr);
        EXPECT_EQ(At(button, "Label")->GetComponent<engine::Text>()->text(), "OK");
    }
    engine::GameObject* close = Place("UICloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_NE(close->GetComponent<engine::Button>(), nullptr);
    engine::GameObject* header = Place("UIHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_NE(At(header, "Title")->GetComponent<engine::Text>(), nullptr);
    engine::GameObject* panel = Place("UIPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(At(panel, "Header/Title"), nullptr);
    EXPECT_NE(At(panel, "Close")->GetComponent<engine::Button>(), nullptr);
}

TEST_F(SharedTemplatesTest, PanelButtonsAndCloseShowTheirArt) {
    engine::GameObject* panel = Place("UIPanel");
    ASSERT_NE(panel, nullptr);
    At(panel, "Header/Title")->GetComponent<engine::Text>()->SetText("Spider");
    engine::GameObject* primary = Place("UIButton");
    engine::GameObject* secondary = Place("UIButtonSecondary");
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(secondary, nullptr);
    // Layout y points up and pixel y points down: -300 units land 150 pixels below the centre at
    // 480, and -460 units land 230 below.
    MoveTo(primary, {0, -300});
    MoveTo(secondary, {0, -460});
    // Nothing is drawn until a frame has run, so the pixels can be read only after this step.
    Step(0.02);
    ASSERT_TRUE(renderer->SavePng("shared_templates.png"));
    const auto& screen = renderer->screen();

    // The panel (920 x 1100 units, half-size on this screen) is paper in a gold trim.
    const auto paper = screen.Pixel(270, 480 + 100);
    EXPECT_GT(paper.r, 235);
    EXPECT_GT(paper.b, 215);
    // The panel is 460 pixels wide, so its left edge is at 270 - 230 = 40, and the sample lies 8
    // pixels inside it. Comparing channels with a margin, instead of exact colours, leaves room
    // for shading in the art.
    const auto trim = screen.Pixel(270 - 230 + 8, 480);
    EXPECT_GT(trim.r, trim.b + 60);
    // The ribbon is green round a white title.
    const auto ribbon = screen.Pixel(175, 232);
    EXPECT_GT(ribbon.g, ribbon.r + 40);
    // The main button is green, the second orange, the close button red.
    const auto green = screen.Pixel(270 - 90, 480 + 150 - 5);
    EXPECT_GT(green.g, green.r + 40);
    const auto orange = screen.Pixel(270 - 90, 480 + 230 - 5);
    EXPECT_GT(orange.r, orange.b + 120);
    // Half the panel's height is 275 pixels, so its top right corner is at (500, 205). The sample
    // at (485, 202) lies just above that edge, where the close button sticks out.
    const auto red = screen.Pixel(270 + 230 - 15, 480 - 275 + 15 - 18);
    EXPECT_GT(red.r, red.g + 80);
}

}  // namespace
