/*
 * Builds and keeps the geometry a canvas draws for one graphic. BuildMesh has the subclass fill
 * batches, runs the object's mesh effects over them, then swaps in the finish's textures; the
 * result is kept until SetVerticesDirty is called or MeshSourcesChanged reports a difference. Tint
 * fades are worked out from the clock whenever tint() is called and leave the mesh alone. Size
 * changes are passed on to LayoutRebuilder.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/finish_material.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {
std::uint64_t g_meshesBuilt = 0;
}  // namespace

void BaseMeshEffect::SetGraphicDirty() const {
    for (Graphic* graphic : GetComponents<Graphic>()) {
        graphic->SetVerticesDirty();
    }
}

std::uint64_t Graphic::meshesBuilt() {
    return g_meshesBuilt;
}

void Graphic::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("color", &Graphic::color_)
        .Field("raycastTarget", &Graphic::raycastTarget_)
        .Field("material", &Graphic::material_)
        .Field("finish", &Graphic::finish_);
}

FinishMaterial* Graphic::finish() const {
    return finish_.get();
}

void Graphic::SetFinish(FinishMaterial* finish) {
    if (finish_.get() != finish) {
        finish_ = Ref<FinishMaterial>(finish);
        SetVerticesDirty();
    }
}

RectTransform* Graphic::rectTransform() const {
    return AsRectTransform(transform());
}

void Graphic::OnEnable() {
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Marks the layout without the active test that SetLayoutDirty makes, so the surroundings are laid
// out again when the graphic goes away.
void Graphic::OnDisable() {
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::SetLayoutDirty() {
    if (isActiveAndEnabled()) {
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    }
}

Canvas* Graphic::canvas() const {
    const std::uint64_t now = GameObject::hierarchyVersion();
    // The cached answer, null included, holds until the hierarchy version moves. The all-ones
    // initial stamp makes the first call search.
    if (canvasFoundAt_ != now) {
        canvas_ = nullptr;
        for (const GameObject* object = gameObject(); object != nullptr;
             object = object->parent()) {
            if (Canvas* canvas = object->GetComponent<Canvas>();
                canvas != nullptr && canvas->enabled()) {
                canvas_ = canvas;
                break;
            }
        }
        canvasFoundAt_ = now;
    }
    return canvas_;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Read before the fade fields are overwritten, so a fade started during another continues from
    // the colour currently shown.
    const Color now = tint();
    if (!useAlpha) {
        target.a = now.a;
    }
    fadeFrom_ = now;
    fadeTo_ = target;
    fadeUnscaled_ = ignoreTimeScale;
    fadeStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    fadeDuration_ = std::max(0.0f, duration);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint();
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::tint() const {
    if (fadeDuration_ <= 0) {
        return fadeTo_;
    }
    const float now = fadeUnscaled_ ? Time::unscaledTime() : Time::time();
    // With a start of 10 and a duration of 0.5, a clock of 10.2 gives t = 0.4. The clock must be
    // the one CrossFadeColor took fadeStart_ from.
    const float t = std::clamp((now - fadeStart_) / fadeDuration_, 0.0f, 1.0f);
    return Color::Lerp(fadeFrom_, fadeTo_, t);
}

bool Graphic::Raycast(Vector2 localPoint) const {
    const RectTransform* rect = rectTransform();
    if (rect == nullptr) {
        return false;
    }
    const Rect area = rect->rect();
    return localPoint.x >= area.xMin() && localPoint.x <= area.xMax() &&
           localPoint.y >= area.yMin() && localPoint.y <= area.yMax();
}

GraphicBatch& Graphic::AddBatch(std::vector<GraphicBatch>& batches,
                                const render::Texture* texture) {
    // The reference holds only until the next batch is added, since the vector may then move its
    // elements.
    GraphicBatch& batch = batches.emplace_back();
    batch.texture = texture;
    return batch;
}

bool Graphic::MeshSourcesChanged() const {
    const RectTransform* rect = rectTransform();
    return (rect != nullptr ? rect->rect() : Rect{}) != meshRect_;
}

const std::vector<GraphicBatch>& Graphic::BuildMesh() {
    if (!meshDirty_ && !MeshSourcesChanged()) {
        return batches_;
    }
    // Cleared before OnPopulateMesh, so a SetVerticesDirty call made during the build still causes
    // another one.
    meshDirty_ = false;
    const RectTransform* rect = rectTransform();
    meshRect_ = rect != nullptr ? rect->rect() : Rect{};
    meshBuild_ = ++g_meshesBuilt;
    batches_.clear();
    OnPopulateMesh(batches_);
    std::erase_if(batches_, [](const GraphicBatch& batch) { return batch.mesh.empty(); });
    // Effects run in component order, each on the geometry the one before it left, so reordering
    // the components can change the picture.
    for (BaseMeshEffect* effect : GetComponents<BaseMeshEffect>()) {
        if (!effect->isActiveAndEnabled()) {
            continue;
        }
        for (GraphicBatch& batch : batches_) {
            effect->ModifyMesh(batch.mesh);
        }
    }
    if (const FinishMaterial* finish = finish_.get()) {
        for (GraphicBatch& batch : batches_) {
            if (batch.texture != nullptr) {
                batch.texture = &finish->Finished(*batch.texture);
            }
        }
    }
    return batches_;
}

}  // namespace engine
