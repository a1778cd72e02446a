/*
 * Builds small canvases in code or from prefab text, steps the host and compares pixels with what
 * the geometry predicts. PixelAt() counts y upwards, and an object at {0, 0} is centred on (100,
 * 100), so one 80 wide spans x from 60 to 140. The pixels are those of the last frame, so a change
 * needs a Step() before it can be seen there. Text measurements such as textBounds() and
 * LayOutText() are also checked directly, without a frame in between.
 */
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/serialize/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::testing {
namespace {

using RenderTest = UiTest;

// Three colours make a flipped or mirrored picture show up. With size 8, row 0 is red, and below
// it columns 0 to 3 are green and 4 to 7 blue.
std::shared_ptr<render::Texture> Checker(int size) {
    render::Image pixels(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Left half green, right half blue; the top row red.
            pixels.SetPixel(x, y,
                            y == 0         ? render::Rgba8{255, 0, 0, 255}
                            : x < size / 2 ? render::Rgba8{0, 255, 0, 255}
                                           : render::Rgba8{0, 0, 255, 255});
        }
    }
    return render::Texture::FromPixels(std::move(pixels), "checker");
}

TEST_F(RenderTest, RotatedImageTurnsAboutItsPivot) {
    Canvas* canvas = MakeCanvas();
    auto* image = Make<Image>("Red", canvas->transform(), {0, 0}, {100, 20});
    image->SetColor(Color::red());
    // Unturned, the bar spans x 50 to 150 and y 90 to 110; turned about its centre it spans x 90
    // to 110 and y 50 to 150. The two points below would swap colours if the turn were missing.
    image->transform()->SetLocalEulerAngles({0, 0, 90});
    host_.Step();
    // A quarter turn makes the bar tall and thin.
    EXPECT_TRUE(Near(PixelAt(100, 140), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(140, 100), {0, 0, 0, 255}));
}

TEST_F(RenderTest, SpriteIsDrawnTheRightWayUp) {
    auto sprite = Sprite::Create(Checker(8));
    Canvas* canvas = MakeCanvas();
    auto* image = Make<Image>("Picture", canvas->transform(), {0, 0}, {80, 80});
    image->SetSprite(sprite.get());
    host_.Step();
    // Eight texels over 80 pixels make each one 10 pixels wide. The picture starts at x 60, so x
    // 70 falls in the second column and x 130 in the last; the red row takes only y 130 to 140.
    EXPECT_TRUE(Near(PixelAt(70, 80), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(130, 80), {0, 0, 255, 255}));
    // The texture's top row lies at the top of the rectangle.
    EXPECT_TRUE(Near(PixelAt(70, 137), {255, 0, 0, 255}));
}

TEST_F(RenderTest, CanvasGroupAlphaMultipliesDown) {
    Canvas* canvas = MakeCanvas();
    auto* outer = MakeRect("Outer", canvas->transform(), {0, 0}, {200, 200});
    outer->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* inner = MakeRect("Inner", outer, {0, 0}, {200, 200});
    inner->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* image = Make<Image>("White", inner, {0, 0}, {50, 50});
    auto* free = Make<Image>("Free", inner, {60, 60}, {20, 20});
    auto* freeGroup = free->gameObject()->AddComponent<CanvasGroup>();
    // This group drops the alpha of both groups above it, so the picture stays fully white
    // although its parents are faded.
    freeGroup->SetIgnoreParentGroups(true);
    (void)image;
    host_.Step();
    // The two groups multiply to 0.5 * 0.5 = 0.25, and white at a quarter over black is 255 *
    // 0.25, about 64.
    EXPECT_TRUE(Near(PixelAt(100, 100), {64, 64, 64, 255}));
    EXPECT_TRUE(Near(PixelAt(160, 160), {255, 255, 255, 255}));
}

TEST_F(RenderTest, RectMaskClipsItsChildren) {
    Canvas* canvas = MakeCanvas();
    auto* view = MakeRect("View", canvas->transform(), {0, 0}, {60, 60});
    view->gameObject()->AddComponent<RectMask2D>();
    // The content is far larger than the view: it would reach from 10 to 190, so black outside the
    // view can only come from the clipping.
    auto* content = Make<Image>("Content", view, {0, 0}, {180, 180});
    content->SetColor(Color::green());
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), {0, 255, 0, 255}));
    // The view spans 70 to 130 on both axes, so 129 is just inside the edge and 131 just outside.
    EXPECT_TRUE(Near(PixelAt(129, 129), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(131, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(100, 65), {0, 0, 0, 255}));
}

TEST_F(RenderTest, CanvasesDrawBySortingLayerThenOrder) {
    struct Case {
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        bool firstOnTop;
    };
    // The layer decides first and the order only breaks a tie within one layer. In the second case
    // order 5 loses to order 1 because PopupLayer lies above Default; in the third, SystemLayer at
    // 0 still beats PopupLayer at 9.
    const Case cases[] = {
        {"Default", 5, "Default", 1, true},
        {"Default", 5, "PopupLayer", 1, false},
        {"SystemLayer", 0, "PopupLayer", 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstLayer) + " against " + c.secondLayer);
        Canvas* first = MakeCanvas("First");
        first->SetSortingLayerName(c.firstLayer);
        first->SetSortingOrder(c.firstOrder);
        Make<Image>("Red", first->transform(), {0, 0}, {50, 50})->SetColor(Color::red());
        Canvas* second = MakeCanvas("Second");
        second->SetSortingLayerName(c.secondLayer);
        second->SetSortingOrder(c.secondOrder);
        Make<Image>("Blue", second->transform(), {0, 0}, {50, 50})->SetColor(Color::blue());
        host_.Step();
        EXPECT_TRUE(Near(PixelAt(100, 100), c.firstOnTop ? render::Rgba8{255, 0, 0, 255}
                                                         : render::Rgba8{0, 0, 255, 255}));
        // Both canvases go at once, so that the next case does not find them still covering the
        // same square.
        Object::DestroyImmediate(first->gameObject());
        Object::DestroyImmediate(second->gameObject());
    }
}

TEST_F(RenderTest, NestedCanvasWithOverrideSortingDrawsAboveLaterSiblings) {
    Canvas* canvas = MakeCanvas();
    auto* popup = MakeRect("Popup", canvas->transform(), {0, 0}, {50, 50});
    auto* nested = popup->gameObject()->AddComponent<Canvas>();
    // With its own sorting the popup leaves the parent's drawing order, and order 10 puts it on
    // top.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    popup->gameObject()->AddComponent<Image>()->SetColor(Color::red());
    Make<Image>("Later", canvas->transform(), {0, 0}, {50, 50})->SetColor(Color::blue());
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), {255, 0, 0, 255}));
    // Without the override the popup is drawn in hierarchy order again, so the later sibling of
    // the same size covers it.
    nested->SetOverrideSorting(false);
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), {0, 0, 255, 255}));
}

TEST_F(RenderTest, ButtonTintFollowsItsState) {
    Canvas* canvas = MakeCanvas();
    auto* image = Make<Image>("Button", canvas->transform(), {0, 0}, {80, 40});
    auto* button = image->gameObject()->AddComponent<Button>();
    ColorBlock colours;
    colours.pressedColor = Color::FromBytes(255, 0, 0);
    colours.disabledColor = Color::FromBytes(0, 0, 255);
    // Without a fade, a single step is enough to show the full colour of a new state; with one,
    // the pixel could be caught halfway.
    colours.fadeDuration = 0;
    button->SetColors(colours);
    host_.Step();
    // The normal colour is left as ColorBlock sets it, and the untinted white picture has to stay
    // white.
    EXPECT_TRUE(Near(PixelAt(100, 100), {255, 255, 255, 255}));
    host_.PointerDown({100, 100});
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), {255, 0, 0, 255}));
    // The press ends before the button is disabled, so the blue below is that of the disabled
    // state alone.
    host_.PointerUp({100, 100});
    button->SetInteractable(false);
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(100, 100), {0, 0, 255, 255}));
}

TEST_F(RenderTest, GreyMaterialDrawsLuminance) {
    Canvas* canvas = MakeCanvas();
    auto* image = Make<Image>("Red", canvas->transform(), {0, 0}, {50, 50});
    image->SetColor(Color::red());
    auto sprite = Sprite::Create(Checker(4));
    image->SetSprite(sprite.get());
    // White replaces the red tint, so that the texture alone decides the grey.
    image->SetColor(Color::white());
    image->SetMaterial(UiMaterial::Grey);
    host_.Step();
    // The picture spans 75 to 125 with texels 12.5 pixels wide, so this point lies in a pure green
    // texel.
    const render::Rgba8 left = PixelAt(85, 90);
    EXPECT_EQ(left.r, left.g);
    EXPECT_EQ(left.g, left.b);
    // A plain average of the channels of pure green would give 85 and fail here; the grey has to
    // weigh green more heavily.
    EXPECT_GT(left.r, 100);
}

TEST_F(RenderTest, FilledImageShowsItsAmount) {
    Canvas* canvas = MakeCanvas();
    auto* image = Make<Image>("Bar", canvas->transform(), {0, 0}, {100, 20});
    image->SetType(ImageType::Filled);
    image->SetFillMethod(ImageFillMethod::Horizontal);
    // The bar starts at x 50 and is 100 wide, so 0.3 fills it up to x 80: 55 is inside the filled
    // part and 85 beyond it.
    image->SetFillAmount(0.3f);
    host_.Step();
    EXPECT_TRUE(Near(PixelAt(55, 100), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(85, 100), {0, 0, 0, 255}));
}

TEST_F(RenderTest, SlicedImageKeepsItsCorners) {
    render::Image pixels(9, 9, {0, 0, 255, 255});
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            // Only the middle 3 by 3 pixels turn green, which leaves a blue frame three pixels
            // wide to match the sprite's borders.
            if (i >= 3 && i < 6 && j >= 3 && j < 6) {
                pixels.SetPixel(i, j, {0, 255, 0, 255});
            }
        }
    }
    auto sprite = Sprite::Create(render::Texture::FromPixels(std::move(pixels)), {}, {0.5f, 0.5f},
                                 {3, 3, 3, 3});
    Canvas* canvas = MakeCanvas();
    auto* image = Make<Image>("Panel", canvas->transform(), {0, 0}, {100, 60});
    image->SetSprite(sprite.get());
    image->SetType(ImageType::Sliced);
    host_.Step();
    // Borders stay three pixels wide; the centre stretches.
    EXPECT_TRUE(Near(PixelAt(51, 100), {0, 0, 255, 255}));
    // The panel spans x 50 to 150 and y 70 to 130. If the whole picture were stretched, the blue
    // frame would be about 33 pixels wide and 20 high, and this point and (100, 110) would both be
    // blue.
    EXPECT_TRUE(Near(PixelAt(70, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(100, 129), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(100, 110), {0, 255, 0, 255}));
}

TEST_F(RenderTest, TextBoundsFollowAlignmentAndBestFitPicksTheLargestSize) {
    Canvas* canvas = MakeCanvas();
    auto* text = Make<Text>("Label", canvas->transform(), {0, 0}, {180, 40});
    text->SetText("Hello");
    text->SetFontSize(20);
    text->SetAlignment(TextAnchor::MiddleCenter);
    host_.Step();
    const Rect bounds = text->textBounds();
    // The bounds are measured from the middle of the label's rectangle, hence the 100 added below
    // to get to screen positions.
    EXPECT_NEAR(bounds.center().x, 0, 2);
    EXPECT_NEAR(bounds.center().y, 0, 4);
    EXPECT_GT(bounds.width, 30);
    EXPECT_LT(bounds.width, 90);
    // Ink inside the bounds, none outside.
    const int inkX = static_cast<int>(100 + bounds.center().x);
    bool ink = false;
    // One row through the middle is scanned, because a single point could fall into a gap between
    // or within letters.
    for (int x = static_cast<int>(100 + bounds.xMin()); x < 100 + bounds.xMax(); ++x) {
        ink = ink || PixelAt(x, 100).r > 128;
    }
    EXPECT_TRUE(ink);
    // Three pixels of distance keep smoothed glyph edges and rounding out of the check.
    EXPECT_TRUE(Near(PixelAt(static_cast<int>(100 + bounds.xMax() + 3), 100), {0, 0, 0, 255}));
    (void)inkX;

    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(8);
    text->SetResizeTextMaxSize(200);
    const int best = text->fontSizeUsedForBestFit();
    // The size has to grow past the 20 set above, yet stop well short of the allowed 200, because
    // the label is only 40 high.
    EXPECT_GT(best, 20);
    EXPECT_LT(best, 60);
    EXPECT_LE(text->textBounds().height, 40);
    // One size larger no longer fits.
    text->SetResizeTextForBestFit(false);
    // Together with the checks above this pins the size down: best fits, and best + 1 is too high
    // or too wide. Overflow is allowed both ways so that the text is measured without being cut or
    // wrapped to the label.
    text->SetFontSize(best + 1);
    text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_TRUE(text->preferredHeight() > 40 || text->preferredWidth() > 180);
}

TEST_F(RenderTest, BestFitShrinksALongWordRatherThanBreakingIt) {
    Canvas* canvas = MakeCanvas();
    // Tall enough for two lines at the largest size, too narrow for the word on one.
    auto* text = Make<Text>("Label", canvas->transform(), {0, 0}, {120, 90});
    text->SetText("Datenschutz");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(8);
    text->SetResizeTextMaxSize(40);
    EXPECT_EQ(text->brokenWords(), 0);
    // By height alone 40 would do, since two lines fit, so the lower size shows that keeping the
    // word whole limits the search.
    EXPECT_LT(text->fontSizeUsedForBestFit(), 30);
    text->SetResizeTextForBestFit(false);
    text->SetFontSize(40);
    EXPECT_GT(text->brokenWords(), 0) << "at the largest size the word breaks";

    // Chinese breaks between any two characters; that splits no word.
    TextSettings settings;
    settings.fontSize = 40;
    // Eight characters of size 40 need far more than 150, so this text does wrap; the count stays
    // 0 because its breaks fall between characters that may be parted.
    settings.wrapWidth = 150;
    EXPECT_EQ(LayOutText("隐私设置隐私设置", settings).brokenWords, 0);
    // The count is of words split inside, so this single word counts once, while "Data safe" wraps
    // at its space and counts none.
    EXPECT_EQ(LayOutText("Datenschutz", settings).brokenWords, 1);
    EXPECT_EQ(LayOutText("Data safe", settings).brokenWords, 0) << "broken at the space";
}

// A word too long for its line is broken between characters, never between a letter and its
// vowel sign or accent, at whatever width.
TEST_F(RenderTest, AWordIsBrokenOnlyBetweenWholeCharacters) {
    std::string word;
    for (int i = 0; i < 12; ++i) {
        word += "\u0915\u093F";  // ka with the vowel sign i after it
    }
    TextSettings settings;
    settings.fontSize = 28;
    int lines = 0;
    // Steps of 7 from 40 to 194 give 23 widths, so that the line end falls at many different
    // places in the word.
    for (float width = 40; width < 200; width += 7) {
        settings.wrapWidth = width;
        const TextLayoutResult laid = LayOutText(word, settings);
        lines += laid.lineCount;
        for (size_t i = 1; i < laid.glyphs.size(); ++i) {
            // Layout positions grow downwards, unlike those of PixelAt(), so a larger y than the
            // glyph before marks the start of a new line. That glyph has to be the letter, not its
            // vowel sign.
            if (laid.glyphs[i].origin.y > laid.glyphs[i - 1].origin.y) {
                EXPECT_EQ(laid.glyphs[i].codepoint, U'\u0915') << "a line of " << width;
            }
        }
    }
    // More than two lines on average over the 23 widths; without any breaks the check inside the
    // loop would never have run.
    EXPECT_GT(lines, 23 * 2) << "the word was broken";
}

TEST_F(RenderTest, KerningMovesTheSecondGlyphOfAPair) {
    TextSettings settings;
    settings.fontSize = 28;
    const TextLayoutResult laid = LayOutText("AVo", settings);
    // One glyph per character is needed before the glyphs are indexed below.
    ASSERT_EQ(laid.glyphs.size(), 3u);
    // The font comes from the laid-out glyph itself, so that advances and kerning are measured
    // with the one the layout used.
    render::Font& font = *laid.glyphs[0].font;
    // If the font had no negative kerning for this pair, the distances below would prove nothing.
    ASSERT_LT(font.Kerning(U'A', U'V'), 0);
    const auto advance = [&font](char32_t c) { return font.GetGlyph(c).metrics.advance; };
    EXPECT_FLOAT_EQ(laid.glyphs[1].origin.x - laid.glyphs[0].origin.x,
                    advance(U'A') + font.Kerning(U'A', U'V'));
    EXPECT_FLOAT_EQ(laid.glyphs[2].origin.x - laid.glyphs[1].origin.x,
                    advance(U'V') + font.Kerning(U'V', U'o'));
}

TEST_F(RenderTest, RichTextColoursAndInlinePictures) {
    Canvas* canvas = MakeCanvas();
    auto* text = Make<Text>("Label", canvas->transform(), {0, 0}, {200, 60});
    text->SetFontSize(30);
    text->SetText("<color=#FF0000>II</color>#coin#");
    auto coin = Sprite::Create(render::Texture::FromPixels(render::Image(4, 4, {0, 0, 255, 255})));
    text->SetInlineSprite("#coin#", coin.get());
    host_.Step();
    int red = 0;
    int blue = 0;
    // Where the glyphs land depends on the font, so matching pixels are counted over the whole
    // frame. The strict limits leave out blended edge pixels.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const render::Rgba8 p = FramePixel(x, y);
            red += p.r > 200 && p.g < 50 && p.b < 50;
            blue += p.b > 200 && p.r < 50 && p.g < 50;
        }
    }
    EXPECT_GT(red, 20);
    // The picture is a square about one line high.
    EXPECT_GT(blue, 400);
}

TEST_F(RenderTest, MissingTextureAndZeroScreenDrawNothing) {
    // Set up before the sprite is made, so that an error raised while making it is counted too.
    LogCatcherForUi log;
    auto broken = Sprite::Create(nullptr, {0, 0, 10, 10});
    Canvas* canvas = MakeCanvas();
    canvas->gameObject()->AddComponent<CanvasScaler>()->SetUiScaleMode(
        ScaleMode::ScaleWithScreenSize);
    auto* image = Make<Image>("Broken", canvas->transform(), {0, 0}, {50, 50});
    image->SetSprite(broken.get());
    // Three frames but one error: a missing texture must not be reported again on each frame.
    host_.Step(3);
    EXPECT_TRUE(Near(PixelAt(100, 100), {0, 0, 0, 255}));
    EXPECT_EQ(log.errors, 1);
    // The scaler works from the screen's size; with none to go by, the factor has to be 1.
    Screen::SetSize(0, 0);
    host_.Step();
    EXPECT_EQ(canvas->scaleFactor(), 1);
}

TEST_F(RenderTest, PrefabScreenRendersAsBuiltInCode) {
    // The prefab names its components as text, so the types are registered before it is read and
    // instantiated.
    RegisterUiTypes();
    const auto prefab = Prefab::FromText(R"({
        "name": "Screen",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{
            "name": "Panel",
            "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [120, 60]}},
                {"type": "Image", "fields": {"color": "#00FF00"}},
                {"type": "Button", "fields": {"fadeDuration": 0}}
            ]
        }]
    })",
                                         "screen.prefab");
    // An assertion rather than an expectation, because the next line would use the null pointer.
    ASSERT_NE(prefab, nullptr);
    GameObject* screen = prefab->Instantiate();
    ASSERT_NE(screen, nullptr);
    host_.Step();
    // The panel spans y 70 to 130, so y 100 shows its colour and y 135 the empty background.
    EXPECT_TRUE(Near(PixelAt(100, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(100, 135), {0, 0, 0, 255}));
    EXPECT_NE(screen->transform()->Find("Panel")->GetComponent<Button>(), nullptr);
}

}  // namespace
}  // namespace engine::testing
