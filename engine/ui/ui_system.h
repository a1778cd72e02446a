#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/raycaster.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

namespace engine {

// A graphic in drawing order, with what the hierarchy above it says about it.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    // Canvas-group alpha above the graphic.
    float alpha = 1;
    // Screen pixels, origin top left; only when `clipped`.
    render::RectF clip;
    bool clipped = false;
    // False under a canvas group that does not block ray casts.
    bool blocksRaycasts = true;
    bool drawn = true;
};

// The UI of the running engine: once a frame, after the tweens, it fits the root canvases to the
// screen and lays them out; in the render stage it draws every canvas, by sorting layer and
// order, into the renderer (when there is one). It is also the ray caster of the canvases.
// One exists at a time (current()).
class UiSystem final : public Raycaster {
public:
    explicit UiSystem(Engine& engine, render::Renderer* renderer = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* current();

    render::Renderer* renderer() const { return renderer_; }
    void SetClearColor(Color color) { clear_ = color; }

    // Fits root canvases to the screen and lays out every canvas.
    void UpdateCanvases();
    // Draws a whole frame: clear, every canvas, then Present.
    void RenderFrame(render::Renderer& renderer);
    // Draws the canvases into whatever target the renderer has.
    void DrawCanvases(render::Renderer& renderer);

    // Keeps a copy of each frame as drawn, before it is shown (for screenshots).
    void SetKeepLastFrame(bool keep) { keepLastFrame_ = keep; }
    const render::Image& lastFrame() const { return lastFrame_; }

    // Every graphic in drawing order.
    const std::vector<UiDrawItem>& Collect();

    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) override;

private:
    Engine& engine_;
    render::Renderer* renderer_;
    Color clear_ = Color::black();
    int layoutStage_ = 0;
    int renderStage_ = 0;
    bool keepLastFrame_ = false;
    render::Image lastFrame_;
    std::vector<UiDrawItem> items_;
    render::Mesh screenMesh_;
};

}  // namespace engine
