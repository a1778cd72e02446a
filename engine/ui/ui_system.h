#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/raycaster.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Mask;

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
    // With this on (a window), RenderFrame draws and presents only a frame that differs from the
    // one shown last, and tells the engine when it skipped one. On a renderer that keeps its
    // frame, only the regions that changed are drawn again and shown.
    void SetPresentOnlyChanges(bool on) { presentOnlyChanges_ = on; }
    // The regions the last frame drew again; empty when it drew the whole frame or nothing.
    const std::vector<render::PixelRect>& redrawnRegions() const { return redrawn_; }
    // The next RenderFrame draws and presents even an unchanged frame (the window was exposed).
    void RequestRedraw() { redrawRequested_ = true; }
    // Draws the canvases into whatever target the renderer has.
    void DrawCanvases(render::Renderer& renderer);

    // Keeps a copy of each frame as drawn, before it is shown (for screenshots).
    void SetKeepLastFrame(bool keep) { keepLastFrame_ = keep; }
    const render::Image& lastFrame() const { return lastFrame_; }

    // Every graphic in drawing order, with its groups and clips as they stand now. The order
    // itself is kept between calls and rebuilt only when the hierarchy or a canvas's sorting
    // changes.
    const std::vector<UiDrawItem>& Collect();

    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) override;

private:
    // A graphic in drawing order, with the canvas group and clip above it (indexes into
    // groups_ and clips_, -1 for none).
    struct OrderedGraphic {
        Graphic* graphic = nullptr;
        int group = -1;
        int clip = -1;
        const Mask* mask = nullptr;
    };
    struct GroupNode {
        const CanvasGroup* group = nullptr;
        int parent = -1;
    };
    struct ClipNode {
        const RectTransform* rect = nullptr;
        int parent = -1;
    };
    // A graphic's batches as last put on the screen, with what they were made from.
    struct KeptScreenMeshes {
        std::uint64_t meshBuild = 0;
        Matrix4x4 toWorld;
        Color tint;
        float screenHeight = 0;
        bool snap = false;
        std::vector<std::shared_ptr<ScreenMesh>> meshes;
        // Meshes given up by the last change, written again once no list holds them.
        std::vector<std::shared_ptr<ScreenMesh>> spares;
    };
    struct SortedCanvas {
        const Canvas* canvas = nullptr;
        const Canvas* root = nullptr;
        std::tuple<int, int, int> key;
    };
    friend class DrawOrderWalker;

    void BuildDrawList(const render::Renderer& renderer, UiDrawList& list);
    // Makes `kept` show the graphic's batches through `toWorld` with `tint`, writing its meshes
    // again only when one of those has changed.
    static void KeepScreenMeshes(KeptScreenMeshes& kept, const Graphic& graphic,
                                 const std::vector<GraphicBatch>& batches, const Matrix4x4& toWorld,
                                 Color tint, float screenHeight);
    // Draws the regions of the shown frame that differ from frame_; false when the whole frame
    // is to be drawn instead.
    bool RedrawChangedRegions(render::Renderer& renderer);
    bool DrawOrderCurrent() const;
    void RebuildDrawOrder();

    Engine& engine_;
    render::Renderer* renderer_;
    Color clear_ = Color::black();
    int layoutStage_ = 0;
    int renderStage_ = 0;
    bool keepLastFrame_ = false;
    render::Image lastFrame_;
    bool presentOnlyChanges_ = false;
    bool redrawRequested_ = false;
    // The frame being built and the one last shown.
    UiDrawList frame_;
    UiDrawList shown_;
    // The renderer's screen version just after shown_ was drawn (0: nothing shown yet).
    std::uint64_t shownScreenVersion_ = 0;
    std::vector<render::PixelRect> damage_;
    std::vector<render::PixelRect> redrawn_;

    bool drawOrderBuilt_ = false;
    std::uint64_t drawOrderVersion_ = 0;
    std::uint64_t sortingVersion_ = 0;
    std::vector<SortedCanvas> sortedCanvases_;
    std::vector<OrderedGraphic> ordered_;
    // For each of ordered_, its screen meshes.
    std::vector<KeptScreenMeshes> keptMeshes_;
    std::vector<GroupNode> groups_;
    std::vector<ClipNode> clips_;

    std::vector<UiDrawItem> items_;
    std::vector<float> groupAlpha_;
    std::vector<char> groupBlocks_;
    std::vector<render::RectF> clipRects_;
};

}  // namespace engine
