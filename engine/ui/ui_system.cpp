/*
 * Turns the active canvases into one sorted list of graphics, which is then drawn or searched for
 * the graphics under a point. Collect refreshes that list, rebuilding the order when it is out of
 * date; BuildDrawList turns it into screen meshes, and RenderFrame compares the result with the
 * last frame shown to draw nothing, the changed regions or the whole screen. Raycast reads the
 * same list from the top down. ordered_, items_ and keptMeshes_ are parallel: index i means the
 * same graphic in each of them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"

namespace engine {
namespace {

// The point of a graphic's own plane that shows at a screen point, from the x-y part of its
// transform: a graphic scaled to no depth is still hit. False when the plane is seen edge on.
bool PointOnPlane(const Matrix4x4& toWorld, Vector2 screenPoint, Vector2& local) {
    const auto& m = toWorld.m;
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    const float dx = screenPoint.x - m[0][3];
    const float dy = screenPoint.y - m[1][3];
    // Inverts the 2x2 part by its determinant. With scale 2 and translation (10, 20), the screen
    // point (30, 40) gives dx = 20, dy = 20, det = 4 and the local point (10, 10).
    local = {(m[1][1] * dx - m[0][1] * dy) / det, (m[0][0] * dy - m[1][0] * dx) / det};
    return true;
}

// The system constructed last; its destructor clears this only if no later system has taken the
// place.
UiSystem* g_current = nullptr;

constexpr int kLayoutStageOrder = kTweenStageOrder + 50;

using SortKey = std::tuple<int, int, int>;

// Tuples compare from the left, so a canvas under an overlay root comes after those under other
// roots whatever its order: (1, 0, -5) sorts after (0, 0, 100). The overlay flag comes from the
// root, the other two values from the canvas itself.
SortKey KeyOf(const Canvas& canvas, const Canvas& root) {
    const int overlay = root.renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
    return {overlay, canvas.sortingLayerID(), canvas.sortingOrder()};
}

// The screen-aligned box (origin top left) around a rectangle's world corners.
render::RectF ScreenBox(const RectTransform& rect, float screenHeight) {
    // World y goes up and the box's y goes down, hence the subtraction: on a screen 1080 high, a
    // corner at y = 1000 lands at 80. Rotated rectangles get the box that encloses all four
    // corners.
    const auto corners = rect.GetWorldCorners();
    float minX = corners[0].x;
    float maxX = minX;
    float minY = screenHeight - corners[0].y;
    float maxY = minY;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, screenHeight - c.y);
        maxY = std::max(maxY, screenHeight - c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

render::RectF Intersect(const render::RectF& a, const render::RectF& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a size of zero, not a negative one: spans 0..10 and 20..30
    // give x0 = 20, x1 = 10 and width 0. BuildDrawList skips such clips and Raycast finds no point
    // inside them.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// Walks one root canvas into batches of graphics: one for the root and one for each nested
// canvas that overrides sorting. Groups and masks are recorded as nodes, so that their values
// are read when the order is used, not when it is built.
class DrawOrderWalker {
public:
    struct Batch {
        UiSystem::SortedCanvas canvas;
        std::vector<UiSystem::OrderedGraphic> graphics;
    };

    // Batch 0 has to exist before Walk, which is started with that index for the root.
    DrawOrderWalker(UiSystem& ui, const Canvas& root) : ui_(ui), root_(root) {
        batches.push_back({{&root, &root, KeyOf(root, root)}, {}});
    }

    // Depth first, parent before children, so children draw over their parent within a batch.
    // group, clip and batch are passed by value: a change made here reaches this object's children
    // but not its siblings. An index of -1 means no group or no clip. Nodes are appended after
    // their parents, and Collect relies on a parent's index being the smaller one.
    void Walk(const GameObject& object, int group, int clip, size_t batch, bool isRoot) {
        if (!object.activeInHierarchy()) {
            return;
        }
        Graphic* graphic = nullptr;
        const Mask* mask = nullptr;
        bool masks = false;
        for (const auto& component : object.components()) {
            Component* c = component.get();
            if (c == object.transform() || !c->enabled()) {
                continue;
            }
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                if (graphic == nullptr) {
                    graphic = g;
                }
            } else if (auto* canvasGroup = dynamic_cast<CanvasGroup*>(c)) {
                // Several groups on one object chain in component order, each the parent of the
                // next.
                ui_.groups_.push_back({canvasGroup, group});
                group = static_cast<int>(ui_.groups_.size()) - 1;
            } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                if (!isRoot && canvas->overrideSorting()) {
                    batches.push_back({{canvas, &root_, KeyOf(*canvas, root_)}, {}});
                    // Kept as an index, since a later push_back may move the batches in memory.
                    batch = batches.size() - 1;
                }
            } else if (dynamic_cast<RectMask2D*>(c) != nullptr) {
                masks = true;
            } else if (auto* m = dynamic_cast<Mask*>(c)) {
                masks = true;
                mask = m;
            }
        }
        // Added after the component loop, so the order of components does not matter, and before
        // the clip below is created: an object's own mask clips its children, not its own graphic.
        if (graphic != nullptr) {
            batches[batch].graphics.push_back({graphic, group, clip, mask});
        }
        if (masks) {
            if (const auto* rect = AsRectTransform(object.transform())) {
                ui_.clips_.push_back({rect, clip});
                clip = static_cast<int>(ui_.clips_.size()) - 1;
            }
        }
        for (const auto& child : object.children()) {
            Walk(*child, group, clip, batch, false);
        }
    }

    std::vector<Batch> batches;

private:
    UiSystem& ui_;
    const Canvas& root_;
};

UiSystem::UiSystem(Engine& engine, render::Renderer* renderer)
    : engine_(engine), renderer_(renderer) {
    g_current = this;
    layoutStage_ = engine.AddFrameStage(FrameStage::AfterLateUpdate, kLayoutStageOrder, "UI layout",
                                        [this] { UpdateCanvases(); });
    // Without a renderer only layout runs by itself; drawing is then left to calls of DrawCanvases
    // or RenderFrame.
    if (renderer_ != nullptr) {
        renderStage_ = engine.AddFrameStage(FrameStage::Render, 0, "UI render",
                                            [this] { RenderFrame(*renderer_); });
    }
}

UiSystem::~UiSystem() {
    // The stage callbacks capture this, so they must not outlive the system.
    engine_.RemoveFrameStage(layoutStage_);
    if (renderStage_ != 0) {
        engine_.RemoveFrameStage(renderStage_);
    }
    if (g_current == this) {
        g_current = nullptr;
    }
}

UiSystem* UiSystem::current() {
    return g_current;
}

void UiSystem::UpdateCanvases() {
    Canvas::ForceUpdateCanvases();
}

bool UiSystem::DrawOrderCurrent() const {
    if (!drawOrderBuilt_ || drawOrderVersion_ != GameObject::hierarchyVersion() ||
        sortingVersion_ != Canvas::sortingVersion()) {
        return false;
    }
    // Catches a canvas whose sort key changed although neither version number moved.
    for (const SortedCanvas& sorted : sortedCanvases_) {
        if (KeyOf(*sorted.canvas, *sorted.root) != sorted.key) {
            return false;
        }
    }
    return true;
}

void UiSystem::RebuildDrawOrder() {
    // The walkers of all root canvases append to these two lists, so the indices stored in
    // ordered_ hold across canvases and the lists are emptied once, before the first walk.
    groups_.clear();
    clips_.clear();
    std::vector<DrawOrderWalker::Batch> batches;
    for (Canvas* canvas : Canvas::all()) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
            continue;
        }
        DrawOrderWalker walker(*this, *canvas);
        walker.Walk(*canvas->gameObject(), -1, -1, 0, true);
        for (DrawOrderWalker::Batch& batch : walker.batches) {
            batches.push_back(std::move(batch));
        }
    }
    // Stable, so batches with equal keys stay in the order they were walked and do not swap places
    // between rebuilds.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const DrawOrderWalker::Batch& a, const DrawOrderWalker::Batch& b) {
                         return a.canvas.key < b.canvas.key;
                     });
    sortedCanvases_.clear();
    // Screen meshes follow their graphics into the new order.
    std::unordered_map<const Graphic*, KeptScreenMeshes> kept;
    for (std::size_t i = 0; i < ordered_.size() && i < keptMeshes_.size(); ++i) {
        kept.emplace(ordered_[i].graphic, std::move(keptMeshes_[i]));
    }
    ordered_.clear();
    for (const DrawOrderWalker::Batch& batch : batches) {
        sortedCanvases_.push_back(batch.canvas);
        ordered_.insert(ordered_.end(), batch.graphics.begin(), batch.graphics.end());
    }
    // Moved-from entries are thrown away and each slot starts empty; a graphic new to the order
    // keeps an empty slot, which KeepScreenMeshes fills.
    keptMeshes_.clear();
    keptMeshes_.resize(ordered_.size());
    for (std::size_t i = 0; i < ordered_.size(); ++i) {
        if (const auto found = kept.find(ordered_[i].graphic); found != kept.end()) {
            keptMeshes_[i] = std::move(found->second);
            kept.erase(found);
        }
    }
    drawOrderVersion_ = GameObject::hierarchyVersion();
    sortingVersion_ = Canvas::sortingVersion();
    drawOrderBuilt_ = true;
}

// The returned list is a member that the next call overwrites, so use it before collecting again.
// Canvases are fitted to the screen first, because the clip boxes below are measured from world
// corners.
const std::vector<UiDrawItem>& UiSystem::Collect() {
    for (Canvas* canvas : Canvas::all()) {
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
            canvas->FitScreen(Screen::width(), Screen::height());
        }
    }
    if (!DrawOrderCurrent()) {
        RebuildDrawOrder();
    }
    groupAlpha_.resize(groups_.size());
    groupBlocks_.resize(groups_.size());
    for (size_t i = 0; i < groups_.size(); ++i) {
        const CanvasGroup& group = *groups_[i].group;
        const int parent = groups_[i].parent;
        const bool inherits = parent >= 0 && !group.ignoreParentGroups();
        // One forward pass is enough, as a parent's value is ready before its children need it. A
        // group of alpha 0.4 inside one of 0.5 gets 0.2, or 0.4 if it ignores its parents;
        // blocksRaycasts is inherited the same way, with one false turning it off for the groups
        // below.
        groupAlpha_[i] = inherits ? groupAlpha_[parent] * group.alpha() : group.alpha();
        groupBlocks_[i] = (!inherits || groupBlocks_[parent]) && group.blocksRaycasts();
    }
    const float screenHeight = static_cast<float>(Screen::height());
    clipRects_.resize(clips_.size());
    for (size_t i = 0; i < clips_.size(); ++i) {
        const render::RectF box = ScreenBox(*clips_[i].rect, screenHeight);
        const int parent = clips_[i].parent;
        // Nested masks narrow each other: a child's clip never reaches outside its parent's.
        clipRects_[i] = parent >= 0 ? Intersect(clipRects_[parent], box) : box;
    }
    items_.resize(ordered_.size());
    for (size_t i = 0; i < ordered_.size(); ++i) {
        const OrderedGraphic& ordered = ordered_[i];
        UiDrawItem& item = items_[i];
        item.graphic = ordered.graphic;
        item.alpha = ordered.group >= 0 ? groupAlpha_[ordered.group] : 1;
        item.blocksRaycasts = ordered.group < 0 || groupBlocks_[ordered.group];
        item.clipped = ordered.clip >= 0;
        item.clip = item.clipped ? clipRects_[ordered.clip] : render::RectF{};
        item.drawn = ordered.mask == nullptr || ordered.mask->showMaskGraphic();
    }
    return items_;
}

void UiSystem::RenderFrame(render::Renderer& renderer) {
    redrawn_.clear();
    BuildDrawList(renderer, frame_);
    if (presentOnlyChanges_ && !redrawRequested_ && frame_ == shown_) {
        // A running tween (one waiting out its delay, say) keeps the frames coming.
        if (TweenManager::ActiveCount() == 0) {
            engine_.ReportFrameUnchanged();
        }
        return;
    }
    // The regions are tried only if no full redraw was requested; when that fails, nothing has
    // been drawn yet and the whole frame follows.
    const bool partial = presentOnlyChanges_ && !redrawRequested_ && RedrawChangedRegions(renderer);
    redrawRequested_ = false;
    if (!partial) {
        renderer.BeginFrame(frame_.clearColor());
        frame_.Draw(renderer);
    }
    // Read back before presenting, while the renderer still holds the frame just drawn.
    if (keepLastFrame_) {
        lastFrame_ = renderer.ReadPixels();
    }
    if (partial) {
        renderer.PresentRegions(damage_);
        redrawn_ = damage_;
    } else {
        renderer.Present();
    }
    // What was just drawn becomes the reference for the next comparison, and the older list is
    // reused as the next frame_.
    std::swap(frame_, shown_);
    shownScreenVersion_ = renderer.screenVersion();
}

bool UiSystem::RedrawChangedRegions(render::Renderer& renderer) {
    // The screen must still hold shown_, drawn by this system.
    if (!renderer.keepsFrame() || shownScreenVersion_ == 0 ||
        renderer.screenVersion() != shownScreenVersion_ || !frame_.Damage(shown_, damage_)) {
        return false;
    }
    long long area = 0;
    for (const render::PixelRect& region : damage_) {
        area += static_cast<long long>(region.width) * region.height;
    }
    // Past half of the screen one whole pass costs less.
    if (2 * area > static_cast<long long>(renderer.width()) * renderer.height()) {
        return false;
    }
    for (const render::PixelRect& region : damage_) {
        renderer.BeginRegion(region, frame_.clearColor());
        // What lies under a picture that covers the region whole is not drawn.
        const std::size_t covered = frame_.CoveredFrom(region);
        // A result equal to size() means that no picture covers the region, so drawing starts from
        // the first item.
        frame_.DrawRegion(renderer, region, covered == frame_.size() ? 0 : covered);
        renderer.PopClip();
    }
    return true;
}

// Draws over whatever the renderer holds, without beginning or presenting a frame. It overwrites
// frame_ but leaves shown_ alone, so RenderFrame still compares with what it last showed.
void UiSystem::DrawCanvases(render::Renderer& renderer) {
    BuildDrawList(renderer, frame_);
    frame_.Draw(renderer);
}

void UiSystem::BuildDrawList(const render::Renderer& renderer, UiDrawList& list) {
    list.Clear(renderer.width(), renderer.height(), {clear_.r, clear_.g, clear_.b, clear_.a});
    const float screenHeight = static_cast<float>(Screen::height());
    // The list is already cleared here, so a screen without size yields an empty frame.
    if (Screen::width() <= 0 || Screen::height() <= 0) {
        return;
    }
    const std::vector<UiDrawItem>& items = Collect();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiDrawItem& item = items[i];
        Graphic& graphic = *item.graphic;
        if (!item.drawn || !graphic.isActiveAndEnabled()) {
            continue;
        }
        Color tint = graphic.tint();
        tint.a *= item.alpha;
        // Invisible graphics drop out before their mesh is built. Their slot in keptMeshes_ stays
        // untouched, ready for when they show again.
        if (tint.a <= 0 || (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0))) {
            continue;
        }
        const render::Material material = graphic.material() == UiMaterial::Grey
                                              ? render::Material::Grey
                                              : render::Material::Normal;
        const std::vector<GraphicBatch>& batches = graphic.BuildMesh();
        KeptScreenMeshes& kept = keptMeshes_[i];
        KeepScreenMeshes(kept, graphic, batches, graphic.transform()->localToWorldMatrix(), tint,
                         screenHeight);
        for (std::size_t b = 0; b < batches.size(); ++b) {
            list.Add(batches[b].texture, material, item.clipped, item.clip, kept.meshes[b]);
        }
    }
}

// Brings a graphic's meshes into screen space and keeps them while the build, transform, tint,
// screen height and snapping stay the same. Each of these inputs affects the vertices, so a new
// one must be added both to the comparison and to the values stored after it.
void UiSystem::KeepScreenMeshes(KeptScreenMeshes& kept, const Graphic& graphic,
                                const std::vector<GraphicBatch>& batches, const Matrix4x4& toWorld,
                                Color tint, float screenHeight) {
    const bool snap = graphic.snapsToPixels();
    if (kept.meshBuild == graphic.meshBuild() && kept.meshes.size() == batches.size() &&
        kept.toWorld.m == toWorld.m && kept.tint == tint && kept.screenHeight == screenHeight &&
        kept.snap == snap) {
        return;
    }
    kept.meshBuild = graphic.meshBuild();
    kept.toWorld = toWorld;
    kept.tint = tint;
    kept.screenHeight = screenHeight;
    kept.snap = snap;
    kept.meshes.resize(batches.size());
    kept.spares.resize(batches.size());
    for (std::size_t b = 0; b < batches.size(); ++b) {
        std::shared_ptr<ScreenMesh>& mesh = kept.meshes[b];
        // Our own reference counts as one. While a graphic changes every frame two meshes take
        // turns: A is in shown_ when B is written; in the next frame shown_ holds B, frame_ has
        // been cleared and A is free again. Writing into a mesh that shown_ holds would alter the
        // frame being compared against.
        if (mesh == nullptr || mesh.use_count() > 1) {
            // A list still holds it: write the spare, or a new one.
            std::shared_ptr<ScreenMesh>& spare = kept.spares[b];
            if (spare == nullptr || spare.use_count() > 1) {
                spare = std::make_shared<ScreenMesh>();
            }
            std::swap(mesh, spare);
        }
        render::Mesh& screen = mesh->mesh;
        screen.vertices = batches[b].mesh.vertices;
        screen.indices = batches[b].mesh.indices;
        for (render::Vertex& v : screen.vertices) {
            const Vector3 world = toWorld.MultiplyPoint({v.position.x, v.position.y, 0});
            v.position = {world.x, screenHeight - world.y};
            v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b,
                       v.color.a * tint.a};
        }
        if (snap) {
            // Moves each group of four vertices as a whole, so its size and shape stay the same. A
            // first corner at (10.3, 20.6) shifts all four by (-0.3, +0.4). Vertices left over
            // after the last full four are not moved.
            for (size_t q = 0; q + 3 < screen.vertices.size(); q += 4) {
                const render::PointF first = screen.vertices[q].position;
                const float dx = std::round(first.x) - first.x;
                const float dy = std::round(first.y) - first.y;
                for (size_t k = q; k < q + 4; ++k) {
                    screen.vertices[k].position.x += dx;
                    screen.vertices[k].position.y += dy;
                }
            }
        }
        // Comes last, so that it works on the final, snapped positions.
        mesh->Measure();
    }
}

// Appends every graphic hit, topmost first, without clearing hits. Neither alpha nor item.drawn is
// tested, so a fully transparent graphic or a hidden mask graphic can still be hit.
void UiSystem::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) {
    const float screenHeight = static_cast<float>(Screen::height());
    const auto& items = Collect();
    const float topDownY = screenHeight - screenPoint.y;
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& item = items[i];
        Graphic& graphic = *item.graphic;
        if (!graphic.raycastTarget() || !item.blocksRaycasts || !graphic.isActiveAndEnabled()) {
            continue;
        }
        // The clip is in top-down pixels, hence topDownY, while PointOnPlane below takes the point
        // with y up. Right and bottom edges are outside, so two clips side by side never both
        // contain a point.
        if (item.clipped && (screenPoint.x < item.clip.x || screenPoint.x >= item.clip.xMax() ||
                             topDownY < item.clip.y || topDownY >= item.clip.yMax())) {
            continue;
        }
        Vector2 local;
        if (PointOnPlane(graphic.transform()->localToWorldMatrix(), screenPoint, local) &&
            graphic.Raycast(local)) {
            hits.push_back({graphic.gameObject(), 0, static_cast<long long>(i)});
        }
    }
}

}  // namespace engine
