/*
 * Draws the banner strip on a canvas of its own and works out its height in pixels. Each Apply
 * drops the old canvas and builds a new one if the banner is to be visible, so no state carries
 * over between requests.
 */
#include "native/banner_screen.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/ui/image.h"

namespace native {

float BannerScreen::PixelHeight() {
    // Canvas units times the scale for the current window: at a scale of 0.5 the 150 units become
    // 75 pixels.
    return kHeight * OverlayCanvas::ScaleAt(engine::Screen::width(), engine::Screen::height());
}

void BannerScreen::Apply(bool visible, bool top, const std::string& token) {
    canvas_.reset();
    // Without a running engine (the stand-in asked on its own) there is nothing to draw on.
    if (!visible || !engine::Engine::HasCurrent()) {
        return;
    }
    canvas_ = std::make_unique<OverlayCanvas>(kObjectName);
    // The canvas's own shade would cover the game: clear it and let touches through.
    if (auto* shade = canvas_->gameObject()->GetComponent<engine::Image>()) {
        shade->SetColor(engine::Color{0, 0, 0, 0});
        shade->SetRaycastTarget(false);
    }
    engine::RectTransform* strip =
        OverlayCanvas::AddRect(canvas_->root(), "Strip", {0.5F, 0}, {0, 0}, {0, kHeight});
    // Anchors at x 0 and 1 stretch the strip over the full width, which is why its own width is 0.
    // Anchors and pivot share the same y, so the strip lies inside the screen: at the top it hangs
    // down from the edge, at the bottom it stands on it.
    strip->SetAnchorMin({0, top ? 1.0F : 0.0F});
    strip->SetAnchorMax({1, top ? 1.0F : 0.0F});
    strip->SetPivot({0.5F, top ? 1.0F : 0.0F});
    auto* back = strip->gameObject()->AddComponent<engine::Image>();
    back->SetColor(engine::Color::FromBytes(238, 238, 242));
    back->SetRaycastTarget(false);
    engine::Text* title = OverlayCanvas::AddText(strip, "Title", "Advertisement", 54, {0, 22},
                                                 {1000, 70}, engine::FontStyle::Bold);
    title->SetColor(engine::Color::FromBytes(40, 40, 52));
    engine::Text* note =
        OverlayCanvas::AddText(strip, "Token", "banner " + token, 34, {0, -36}, {1000, 50});
    note->SetColor(engine::Color::FromBytes(90, 90, 104));
}

}  // namespace native
