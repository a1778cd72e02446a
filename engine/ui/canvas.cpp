/*
 * Places root canvases on the screen, works out their scale, and combines the canvas groups above
 * an object into one alpha or one yes or no. Enabled canvases sit in a shared registry, in
 * enabling order. Each canvas caches its root and its own scaler against the hierarchy version, so
 * lookups go through FindRoot first. Two counters, for sorting overrides and group values, let
 * callers keep results until something moves.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/type_info.h"
#include "engine/ui/layout.h"
#include "engine/ui/sorting_layer.h"

namespace engine {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

std::uint64_t g_sortingVersion = 0;

// The component as an enabled group, else null. Every selectable and graphic asks up its
// parents each frame: the type is final, so an exact type match stands in for a cast.
const CanvasGroup* EnabledGroup(const std::unique_ptr<Component>& owned) {
    const Component& component = *owned;
    if (typeid(component) != typeid(CanvasGroup) || !component.enabled()) {
        return nullptr;
    }
    return static_cast<const CanvasGroup*>(&component);
}

}  // namespace

void Canvas::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("renderMode", &Canvas::renderMode_)
        .Field("sortingLayerName", &Canvas::sortingLayerName_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("overrideSorting", &Canvas::overrideSorting_)
        .Field("planeDistance", &Canvas::planeDistance_);
}

// The version moves on a real change only, so setting the same value again does not upset results
// kept against it.
void Canvas::SetOverrideSorting(bool value) {
    if (overrideSorting_ != value) {
        overrideSorting_ = value;
        ++g_sortingVersion;
    }
}

std::uint64_t Canvas::sortingVersion() {
    return g_sortingVersion;
}

int Canvas::sortingLayerID() const {
    return SortingLayer::IndexOf(sortingLayerName_);
}

void Canvas::OnEnable() {
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::all() {
    return Registry();
}

// The cached version starts at the largest value, so the first call does the search. The walk goes
// on to the top, which makes the outermost enabled canvas the root: with A over B over C it is A,
// or B while A is disabled.
void Canvas::FindRoot() const {
    const std::uint64_t now = GameObject::hierarchyVersion();
    if (rootFoundAt_ == now) {
        return;
    }
    const GameObject* parent = gameObject()->parent();
    isRoot_ = parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
    const Canvas* root = this;
    for (const GameObject* object = parent; object != nullptr; object = object->parent()) {
        if (const Canvas* canvas = object->GetComponent<Canvas>();
            canvas != nullptr && canvas->enabled()) {
            root = canvas;
        }
    }
    root_ = const_cast<Canvas*>(root);
    // This is the canvas's own scaler, not the root's; scaleFactor reads it from the root.
    ownScaler_ = GetComponent<CanvasScaler>();
    rootFoundAt_ = now;
}

bool Canvas::isRootCanvas() const {
    FindRoot();
    return isRoot_;
}

Canvas* Canvas::rootCanvas() const {
    FindRoot();
    return root_;
}

float Canvas::scaleFactor() const {
    FindRoot();
    if (root_->renderMode_ == RenderMode::WorldSpace) {
        return 1;
    }
    // The root's cache may be older than this canvas's, so it is refreshed before its scaler is
    // read.
    root_->FindRoot();
    const CanvasScaler* scaler = root_->ownScaler_;
    return scaler != nullptr ? scaler->ScaleFor(Screen::width(), Screen::height()) : 1;
}

// isRootCanvas also refreshes ownScaler_, so it has to run before the scale is taken.
void Canvas::FitScreen(int width, int height) {
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) {
        return;
    }
    auto* rect = AsRectTransform(transform());
    if (rect == nullptr) {
        return;
    }
    const float scale = ownScaler_ != nullptr ? ownScaler_->ScaleFor(width, height) : 1;
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    // The size is in canvas units: a 1080 by 1920 screen at scale 2 gives 540 by 960, which the
    // local scale brings back to full size around the centre.
    rect->SetSizeDelta({std::max(0, width) / scale, std::max(0, height) / scale});
    rect->SetLocalRotation(Quaternion::identity());
    rect->SetLocalScale({scale, scale, 1});
    rect->SetPosition({std::max(0, width) / 2.0f, std::max(0, height) / 2.0f, 0});
}

void Canvas::ForceUpdateCanvases() {
    // Walks a copy, so the loop holds even if the registry changes while canvases are placed.
    const std::vector<Canvas*> canvases = Registry();
    for (Canvas* canvas : canvases) {
        canvas->FitScreen(Screen::width(), Screen::height());
    }
    // Comes after the placing, so that layouts are rebuilt against the new root sizes.
    LayoutRebuilder::RebuildDirtyLayouts();
}

void CanvasScaler::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("uiScaleMode", &CanvasScaler::mode_)
        .Field("referenceResolution", &CanvasScaler::referenceResolution_)
        .Field("matchWidthOrHeight", &CanvasScaler::match_)
        .Field("scaleFactor", &CanvasScaler::scaleFactor_);
}

float CanvasScaler::ScaleFor(int width, int height) const {
    if (mode_ == ScaleMode::ConstantPixelSize) {
        // A factor of zero or less becomes 1, because FitScreen divides by the result.
        return scaleFactor_ > 0 ? scaleFactor_ : 1;
    }
    if (width <= 0 || height <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) {
        return 1;
    }
    const float match = std::clamp(match_, 0.0f, 1.0f);
    const float logWidth = std::log2(width / referenceResolution_.x);
    const float logHeight = std::log2(height / referenceResolution_.y);
    // Blending logarithms makes doubling and halving weigh the same. With a reference of 1080 by
    // 1920, a 2160 by 1920 screen gives logs 1 and 0: match 0 answers 2, match 1 answers 1, and
    // 0.5 answers about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasGroup::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

namespace {
std::uint64_t g_groupChanges = 0;
}  // namespace

void CanvasGroup::NoteChange() {
    ++g_groupChanges;
}

// Worth comparing for equality only: the sum does not tell which of its sources moved.
std::uint64_t CanvasGroup::changeCount() {
    // Each count only grows, so their sum moves whenever one does.
    return g_groupChanges + GameObject::hierarchyVersion() + FieldVisitCount();
}

void CanvasGroup::SetAlpha(float alpha) {
    Set(alpha_, std::clamp(alpha, 0.0f, 1.0f));
}

// Walks from the object upwards. A group's own interactable flag is read before its
// ignoreParentGroups flag, so a group that ignores its parents can still refuse.
bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        for (const auto& component : at->components()) {
            const CanvasGroup* group = EnabledGroup(component);
            if (group == nullptr) {
                continue;
            }
            if (!group->interactable_) {
                return false;
            }
            if (group->ignoreParentGroups_) {
                return true;
            }
        }
    }
    return true;
}

float CanvasGroup::AlphaFor(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        for (const auto& component : at->components()) {
            const CanvasGroup* group = EnabledGroup(component);
            if (group == nullptr) {
                continue;
            }
            // Multiplied before the stop below, so a group that ignores its parents still applies
            // its own alpha: 0.5 under a parent of 0.5 gives 0.25, or 0.5 when it ignores that
            // parent.
            alpha *= group->alpha_;
            if (group->ignoreParentGroups_) {
                return alpha;
            }
        }
    }
    return alpha;
}

}  // namespace engine
