/*
 * Builds full-screen overlays out of engine UI objects. The constructor makes the root object with
 * its canvas, scaler and shade, and the destructor destroys it. The static helpers then add
 * content under a given parent: texts and buttons both start from AddRect, and a button gets its
 * caption from AddText. All positions and sizes are in units of the 1080 by 1920 reference
 * resolution, which the scaler turns into pixels.
 */
#include "native/overlay_canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

namespace native {
namespace {

constexpr engine::Vector2 kReferenceResolution{1080, 1920};

}  // namespace

// The square root of the product of both scales. 1080x1920 gives 1, and so does 1920x1080, since
// 1.778 * 0.5625 = 1; 2160x3840 gives 2.
float OverlayCanvas::ScaleAt(int width, int height) {
    // Width and height weigh alike (match 0.5): the mean of their scales on a log scale.
    return std::sqrt(static_cast<float>(width) / kReferenceResolution.x *
                     static_cast<float>(height) / kReferenceResolution.y);
}

OverlayCanvas::OverlayCanvas(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    // The overlay has to outlive a change of scene; its end is decided by the destructor.
    engine::Object::DontDestroyOnLoad(object);
    object->AddComponent<engine::RectTransform>();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetSortingLayerName(kSortingLayer);
    canvas->SetSortingOrder(kSortingOrder);
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(kReferenceResolution);
    // ScaleAt assumes this even weight and the same reference resolution. If either changes here
    // alone, its result no longer matches what the canvas does.
    scaler->SetMatchWidthOrHeight(0.5f);
    // Fills the canvas: the shade covers the game and catches its touches.
    auto* shade = object->AddComponent<engine::Image>();
    shade->SetColor(engine::Color{0.04f, 0.04f, 0.06f, 0.96f});
    object_ = object;
}

OverlayCanvas::~OverlayCanvas() {
    // The object may already be gone, which empties the reference, and at shutdown there may be no
    // current engine left to destroy it with.
    if (object_ != nullptr && engine::Engine::HasCurrent()) {
        engine::Object::Destroy(object_.get());
    }
}

// Null once the root object has been destroyed, so callers that may run late have to check.
engine::RectTransform* OverlayCanvas::root() const {
    return object_ != nullptr ? object_->GetComponent<engine::RectTransform>() : nullptr;
}

// Both anchors get the same point, so the rectangle does not stretch with its parent and the size
// delta is its full size. A caller who wants stretching must move the anchors apart afterwards.
engine::RectTransform* OverlayCanvas::AddRect(engine::RectTransform* parent,
                                              const std::string& name, engine::Vector2 anchor,
                                              engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::Text* OverlayCanvas::AddText(engine::RectTransform* parent, const std::string& name,
                                     const std::string& text, int size, engine::Vector2 position,
                                     engine::Vector2 area, engine::FontStyle style) {
    // Texts are placed from the centre of their parent; unlike AddButton, there is no anchor to
    // choose.
    auto* rect = AddRect(parent, name, {0.5f, 0.5f}, position, area);
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetFontStyle(style);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(engine::Color::white());
    // Labels let touches through, so that a press on a button's caption reaches the button beneath
    // it.
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* OverlayCanvas::AddButton(engine::RectTransform* parent, const std::string& name,
                                         const std::string& label, engine::Color colour,
                                         engine::Vector2 anchor, engine::Vector2 position,
                                         engine::Vector2 size, std::function<void()> onClick) {
    auto* rect = AddRect(parent, name, anchor, position, size);
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetColor(colour);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    // The button's own image is the graphic it tints to show its state.
    button->SetTargetGraphic(image);
    button->onClick().AddListener(std::move(onClick));
    // The caption covers the whole button and starts at 45% of its height: a button 120 units high
    // gets size 54.
    auto* text = AddText(rect, "Label", label, static_cast<int>(size.y * 0.45f), {0, 0}, size,
                         engine::FontStyle::Bold);
    // A long caption shrinks to fit, down to 12, and never grows beyond the starting size.
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(12);
    text->SetResizeTextMaxSize(static_cast<int>(size.y * 0.45f));
    return button;
}

}  // namespace native
