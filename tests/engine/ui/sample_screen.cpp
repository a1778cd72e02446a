/*
 * Builds a settings screen in code: a shaded backdrop and a panel holding toggles, a slider, a
 * scrolling list and two buttons. Two small helpers make the rectangles and labels, and two others
 * paint the sprites pixel by pixel, so no picture files are loaded. The constructor works from
 * back to front, because later siblings are drawn over earlier ones. Within each control the child
 * parts come first and are then handed to the component that drives them.
 */
#include "tests/engine/ui/sample_screen.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::testing {
namespace {

// The size is a size delta: with anchors that meet in one point it is the size itself, but once a
// caller stretches the anchors it is added to the parent's, so {0, 0} then means exactly as large
// as the parent.
RectTransform* Rect(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta(size);
    return rect;
}

// The text is stretched over its parent, so the alignment places it within the whole parent.
Text* Label(Transform* parent, const std::string& text, int size, TextAnchor alignment,
            Color colour) {
    auto* rect = Rect("Text", parent, {0, 0}, {0, 0});
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetColor(colour);
    // The label covers its parent, so it must not catch the pointer meant for the button or row
    // beneath.
    label->SetRaycastTarget(false);
    return label;
}

// A rounded-looking panel picture: a dark border around a light centre.
std::unique_ptr<Sprite> PanelSprite() {
    render::Image pixels(24, 24, {250, 244, 228, 255});
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Indices 0 to 2 and 21 to 23 form a border three pixels wide; the corners cut away
            // are 2 by 2.
            const bool edge = x < 3 || y < 3 || x > 20 || y > 20;
            const bool corner = (x < 2 || x > 21) && (y < 2 || y > 21);
            // Corner pixels also count as edge, so the corner is tested first; otherwise they
            // would be painted brown.
            if (corner) {
                pixels.SetPixel(x, y, {0, 0, 0, 0});
            } else if (edge) {
                pixels.SetPixel(x, y, {120, 72, 30, 255});
            }
        }
    }
    // Borders of 8 keep the brown frame and its cut corners out of the stretched part and leave an
    // 8 by 8 centre of 24 - 2 * 8.
    return Sprite::Create(render::Texture::FromPixels(std::move(pixels), "panel"), {}, {0.5f, 0.5f},
                          {8, 8, 8, 8});
}

std::unique_ptr<Sprite> CoinSprite() {
    render::Image pixels(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // 7.5 is the middle of the indices 0 to 15. At (0, 7) the sum is 56.25 + 0.25 = 56.5,
            // just outside the disc; at (1, 7) it is 42.5, inside.
            const float dx = x - 7.5f;
            const float dy = y - 7.5f;
            if (dx * dx + dy * dy < 56) {
                pixels.SetPixel(x, y, {255, 200, 40, 255});
            }
        }
    }
    return Sprite::Create(render::Texture::FromPixels(std::move(pixels), "coin"));
}

}  // namespace

SampleScreen::SampleScreen() {
    // sprites_ holds on to the pictures, while the components below get plain pointers. The order
    // matters, as they are fetched by index.
    sprites_.push_back(PanelSprite());
    sprites_.push_back(CoinSprite());
    Sprite* panelSprite = sprites_[0].get();
    Sprite* coin = sprites_[1].get();

    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    canvas_ = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    // All sizes and positions below are in units of a 1080 by 1920 screen; the match of 0.5 weighs
    // width and height equally.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);

    // Created before the panel, so that it darkens what lies behind the screen but not the panel
    // itself.
    auto* shade = Rect("Shade", root->transform(), {0, 0}, {0, 0});
    shade->SetAnchorMin({0, 0});
    shade->SetAnchorMax({1, 1});
    shade->gameObject()->AddComponent<Image>()->SetColor(Color{0, 0, 0, 0.5f});

    auto* panel = Rect("Panel", root->transform(), {0, 0}, {900, 1400});
    auto* panelImage = panel->gameObject()->AddComponent<Image>();
    panelImage->SetSprite(panelSprite);
    panelImage->SetType(ImageType::Sliced);
    panelImage->SetPixelsPerUnitMultiplier(0.25f);

    auto* title = Rect("Title", panel, {0, 590}, {800, 140});
    Label(title, "Settings", 90, TextAnchor::MiddleCenter, Color::FromBytes(120, 72, 30));

    const char* options[] = {"Sound", "Music"};
    for (int i = 0; i < 2; ++i) {
        // The rows sit at y 420 and 280, which leaves 30 units between rows 110 high.
        auto* row = Rect(options[i], panel, {0, 420.0f - 140 * i}, {760, 110});
        Label(row, options[i], 64, TextAnchor::MiddleLeft, Color::FromBytes(60, 40, 20));
        auto* box = Rect("Toggle", row, {320, 0}, {100, 100});
        auto* boxImage = box->gameObject()->AddComponent<Image>();
        boxImage->SetColor(Color::FromBytes(120, 72, 30));
        auto* check = Rect("Checkmark", box, {0, 0}, {70, 70});
        auto* checkImage = check->gameObject()->AddComponent<Image>();
        checkImage->SetColor(Color::FromBytes(80, 200, 90));
        auto* toggle = box->gameObject()->AddComponent<Toggle>();
        // The toggle learns its check mark before its state is set: Sound starts on and Music off.
        toggle->SetGraphic(checkImage);
        toggle->SetIsOn(i == 0);
    }

    auto* sliderRect = Rect("Volume", panel, {0, 140}, {760, 40});
    sliderRect->gameObject()->AddComponent<Image>()->SetColor(Color::FromBytes(200, 180, 150));
    auto* fillArea = Rect("Fill Area", sliderRect, {0, 0}, {0, 0});
    fillArea->SetAnchorMin({0, 0});
    fillArea->SetAnchorMax({1, 1});
    auto* fill = Rect("Fill", fillArea, {0, 0}, {0, 0});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->gameObject()->AddComponent<Image>()->SetColor(Color::FromBytes(230, 120, 40));
    auto* slider = sliderRect->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetValue(0.65f);

    auto* view = Rect("List", panel, {0, -200}, {760, 480});
    view->gameObject()->AddComponent<Image>()->SetColor(Color::FromBytes(235, 225, 205));
    view->gameObject()->AddComponent<RectMask2D>();
    auto* content = Rect("Content", view, {0, 0}, {760, 0});
    // Anchors and pivot both lie at the top edge, so the content grows downwards from the top of
    // the view as its height increases.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->SetPadding({20, 20, 20, 20});
    list->SetSpacing(16);
    // Rows keep their preferred height instead of sharing out spare space.
    list->SetChildForceExpandHeight(false);
    // The fitter takes the height from the layout: six rows of 110, five gaps of 16 and 40 of
    // padding make 780, more than the view's 480, so there is something to scroll.
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        FitMode::PreferredSize);
    for (int i = 0; i < 6; ++i) {
        auto* item = Rect("Row", content, {0, 0}, {0, 0});
        item->gameObject()->AddComponent<Image>()->SetColor(
            i % 2 == 0 ? Color::FromBytes(255, 250, 240) : Color::FromBytes(245, 232, 210));
        item->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(110);
        // The scores fall in steps of 150, from 1200 to 450, so that each row can be told apart.
        Label(item, "Best score " + std::to_string(1200 - i * 150), 52, TextAnchor::MiddleCenter,
              Color::FromBytes(60, 40, 20));
    }
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);

    const char* buttons[] = {"Cancel", "#coin# 250"};
    for (int i = 0; i < 2; ++i) {
        // The centres at -200 and 200 with a width of 340 leave a gap of 60 between the buttons.
        auto* rect = Rect(i == 0 ? "Cancel" : "Buy", panel, {-200.0f + 400 * i, -570}, {340, 130});
        auto* image = rect->gameObject()->AddComponent<Image>();
        image->SetColor(i == 0 ? Color::FromBytes(200, 80, 60) : Color::FromBytes(70, 160, 80));
        rect->gameObject()->AddComponent<Button>();
        Text* label = Label(rect, buttons[i], 60, TextAnchor::MiddleCenter, Color::white());
        // Both labels get the sprite, but only the second text contains the mark that it replaces.
        label->SetInlineSprite("#coin#", coin);
    }
}

}  // namespace engine::testing
