#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace native {

// A full-screen screen of the stand-in's own, as a phone's native UI covers the game: a kept
// root canvas on a sorting layer above the game's, with a dark shade that takes every touch.
// The screen's object goes when this does.
class OverlayCanvas {
public:
    static constexpr const char* kSortingLayer = "NativeOverlay";
    static constexpr int kSortingOrder = 30000;

    explicit OverlayCanvas(const std::string& name);
    ~OverlayCanvas();
    OverlayCanvas(const OverlayCanvas&) = delete;
    OverlayCanvas& operator=(const OverlayCanvas&) = delete;

    // Canvas units to pixels on a screen of this size (the scaler of every overlay canvas).
    static float ScaleAt(int width, int height);

    engine::GameObject* gameObject() const { return object_.get(); }
    engine::RectTransform* root() const;

    // A rectangle under `parent`, placed by anchors (both at the same point unless stretched),
    // position and size in canvas units.
    static engine::RectTransform* AddRect(engine::RectTransform* parent, const std::string& name,
                                          engine::Vector2 anchor, engine::Vector2 position,
                                          engine::Vector2 size);
    static engine::Text* AddText(engine::RectTransform* parent, const std::string& name,
                                 const std::string& text, int size, engine::Vector2 position,
                                 engine::Vector2 area,
                                 engine::FontStyle style = engine::FontStyle::Normal);
    // A coloured button with a white label, calling `onClick`.
    static engine::Button* AddButton(engine::RectTransform* parent, const std::string& name,
                                     const std::string& label, engine::Color colour,
                                     engine::Vector2 anchor, engine::Vector2 position,
                                     engine::Vector2 size, std::function<void()> onClick);

private:
    engine::Ref<engine::GameObject> object_;
};

}  // namespace native
