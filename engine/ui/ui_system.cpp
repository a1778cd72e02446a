#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"

namespace engine {
namespace {

UiSystem* g_current = nullptr;

constexpr int kLayoutStageOrder = kTweenStageOrder + 50;

using SortKey = std::tuple<int, int, int>;

SortKey KeyOf(const Canvas& canvas, const Canvas& root) {
    const int overlay = root.renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
    return {overlay, canvas.sortingLayerID(), canvas.sortingOrder()};
}

struct Batch {
    SortKey key;
    std::vector<UiDrawItem> items;
};

struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    render::RectF clip;
};

// The screen-aligned box (origin top left) around a rectangle's world corners.
render::RectF ScreenBox(const RectTransform& rect, float screenHeight) {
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
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class Walker {
public:
    Walker(const Canvas& root, float screenHeight) : root_(root), screenHeight_(screenHeight) {}

    void Walk(const GameObject& object, WalkState state, size_t batch, bool isRoot) {
        if (!object.activeInHierarchy()) {
            return;
        }
        Graphic* graphic = nullptr;
        bool masks = false;
        bool showMaskGraphic = true;
        for (const auto& component : object.components()) {
            Component* c = component.get();
            if (!c->enabled()) {
                continue;
            }
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                state.alpha =
                    group->ignoreParentGroups() ? group->alpha() : state.alpha * group->alpha();
                state.blocks = group->ignoreParentGroups()
                                   ? group->blocksRaycasts()
                                   : state.blocks && group->blocksRaycasts();
            } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                if (!isRoot && canvas->overrideSorting()) {
                    batches.push_back({KeyOf(*canvas, root_), {}});
                    batch = batches.size() - 1;
                }
            } else if (auto* g = dynamic_cast<Graphic*>(c)) {
                if (graphic == nullptr) {
                    graphic = g;
                }
            } else if (dynamic_cast<RectMask2D*>(c) != nullptr) {
                masks = true;
            } else if (auto* mask = dynamic_cast<Mask*>(c)) {
                masks = true;
                showMaskGraphic = mask->showMaskGraphic();
            }
        }
        if (graphic != nullptr) {
            UiDrawItem item;
            item.graphic = graphic;
            item.alpha = state.alpha;
            item.clip = state.clip;
            item.clipped = state.clipped;
            item.blocksRaycasts = state.blocks;
            item.drawn = showMaskGraphic;
            batches[batch].items.push_back(item);
        }
        if (masks) {
            if (const auto* rect = dynamic_cast<const RectTransform*>(object.transform())) {
                const render::RectF box = ScreenBox(*rect, screenHeight_);
                state.clip = state.clipped ? Intersect(state.clip, box) : box;
                state.clipped = true;
            }
        }
        for (const auto& child : object.children()) {
            Walk(*child, state, batch, false);
        }
    }

    std::vector<Batch> batches;

private:
    const Canvas& root_;
    float screenHeight_;
};

}  // namespace

UiSystem::UiSystem(Engine& engine, render::Renderer* renderer)
    : engine_(engine), renderer_(renderer) {
    g_current = this;
    layoutStage_ = engine.AddFrameStage(FrameStage::AfterLateUpdate, kLayoutStageOrder, "UI layout",
                                        [this] { UpdateCanvases(); });
    if (renderer_ != nullptr) {
        renderStage_ = engine.AddFrameStage(FrameStage::Render, 0, "UI render",
                                            [this] { RenderFrame(*renderer_); });
    }
}

UiSystem::~UiSystem() {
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

const std::vector<UiDrawItem>& UiSystem::Collect() {
    const float screenHeight = static_cast<float>(Screen::height());
    std::vector<Batch> batches;
    for (Canvas* canvas : Canvas::all()) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
            continue;
        }
        canvas->FitScreen(Screen::width(), Screen::height());
        Walker walker(*canvas, screenHeight);
        walker.batches.push_back({KeyOf(*canvas, *canvas), {}});
        walker.Walk(*canvas->gameObject(), {}, 0, true);
        for (Batch& batch : walker.batches) {
            batches.push_back(std::move(batch));
        }
    }
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.key < b.key; });
    items_.clear();
    for (const Batch& batch : batches) {
        items_.insert(items_.end(), batch.items.begin(), batch.items.end());
    }
    return items_;
}

void UiSystem::RenderFrame(render::Renderer& renderer) {
    renderer.BeginFrame({clear_.r, clear_.g, clear_.b, clear_.a});
    DrawCanvases(renderer);
    if (keepLastFrame_) {
        lastFrame_ = renderer.ReadPixels();
    }
    renderer.Present();
}

void UiSystem::DrawCanvases(render::Renderer& renderer) {
    const float screenHeight = static_cast<float>(Screen::height());
    if (Screen::width() <= 0 || Screen::height() <= 0) {
        return;
    }
    for (const UiDrawItem& item : Collect()) {
        Graphic& graphic = *item.graphic;
        if (!item.drawn || !graphic.isActiveAndEnabled()) {
            continue;
        }
        Color tint = graphic.tint();
        tint.a *= item.alpha;
        if (tint.a <= 0 || (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0))) {
            continue;
        }
        const Matrix4x4 toWorld = graphic.transform()->localToWorldMatrix();
        const render::Material material = graphic.material() == UiMaterial::Grey
                                              ? render::Material::Grey
                                              : render::Material::Normal;
        const bool snap = graphic.snapsToPixels();
        if (item.clipped) {
            renderer.PushClip(item.clip);
        }
        for (const GraphicBatch& batch : graphic.BuildMesh()) {
            screenMesh_.vertices = batch.mesh.vertices;
            screenMesh_.indices = batch.mesh.indices;
            for (render::Vertex& v : screenMesh_.vertices) {
                const Vector3 world = toWorld.MultiplyPoint({v.position.x, v.position.y, 0});
                v.position = {world.x, screenHeight - world.y};
                v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b,
                           v.color.a * tint.a};
            }
            if (snap) {
                for (size_t q = 0; q + 3 < screenMesh_.vertices.size(); q += 4) {
                    const render::PointF first = screenMesh_.vertices[q].position;
                    const float dx = std::round(first.x) - first.x;
                    const float dy = std::round(first.y) - first.y;
                    for (size_t k = q; k < q + 4; ++k) {
                        screenMesh_.vertices[k].position.x += dx;
                        screenMesh_.vertices[k].position.y += dy;
                    }
                }
            }
            renderer.DrawMesh(batch.texture, screenMesh_, material);
        }
        if (item.clipped) {
            renderer.PopClip();
        }
    }
}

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
        if (item.clipped && (screenPoint.x < item.clip.x || screenPoint.x >= item.clip.xMax() ||
                             topDownY < item.clip.y || topDownY >= item.clip.yMax())) {
            continue;
        }
        const Vector3 local =
            graphic.transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
        if (graphic.Raycast(local.xy())) {
            hits.push_back({graphic.gameObject(), 0, static_cast<long long>(i)});
        }
    }
}

}  // namespace engine
