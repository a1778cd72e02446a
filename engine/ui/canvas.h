#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/replace.h"

namespace engine {

// Screen-camera canvases are drawn like overlay ones (there are no cameras), below every
// overlay canvas. World-space canvases keep the rectangle they are given.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a piece of UI. A root canvas covers the screen: its rectangle is the screen
// divided by the scale factor, and its scale maps canvas units to screen pixels, so world
// coordinates under it are screen pixels (origin bottom left). Canvases are drawn by sorting
// layer, then sorting order; a nested canvas draws with its parent unless it overrides sorting.
class CanvasScaler;

class Canvas final : public Component {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingLayerID() const;
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Canvas units to screen pixels (the root's CanvasScaler), 1 without a scaler.
    float scaleFactor() const;

    // Places root canvases on the screen and lays out now what changed since the last pass.
    static void ForceUpdateCanvases();
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& all();
    // Grows when a canvas starts or stops overriding the sorting of its parent.
    static std::uint64_t sortingVersion();

    // Places this root canvas on a screen of the given size.
    void FitScreen(int width, int height);

    static void Describe(TypeBuilder& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Finds the root canvas and this canvas's scaler again when the hierarchy has changed.
    void FindRoot() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float planeDistance_ = 100;

    mutable std::uint64_t rootFoundAt_ = ~std::uint64_t{0};
    mutable bool isRoot_ = true;
    mutable Canvas* root_ = nullptr;
    mutable const CanvasScaler* ownScaler_ = nullptr;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Chooses a root canvas's scale factor: constant, or from the screen's size against a reference
// resolution, matching its width (0), its height (1) or a blend of both in log space.
class CanvasScaler final : public Component {
public:
    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = match; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }

    // The factor for a screen of this size; 1 when the screen or reference has no size.
    float ScaleFor(int width, int height) const;

    static void Describe(TypeBuilder& type);

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0;
    float scaleFactor_ = 1;
};

// Fades and blocks a subtree: alphas multiply down the hierarchy, and interactable and
// blocksRaycasts are off when any group up to the nearest that ignores its parents says so.
class CanvasGroup final : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { Set(interactable_, value); }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { Set(blocksRaycasts_, value); }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { Set(ignoreParentGroups_, value); }

    // The groups' verdicts for `object` and its parents.
    static bool AllowsInteraction(const GameObject& object);
    static float AlphaFor(const GameObject& object);
    // Moves on with every change that can change a verdict: a group's values (set or written by
    // name) and the hierarchy (parenting, activation, enabling): a verdict kept at one count
    // holds while it stays.
    static std::uint64_t changeCount();

    static void Describe(TypeBuilder& type);

private:
    template <class T>
    static void Set(T& value, const T& to) {
        if (Replace(value, to)) {
            NoteChange();
        }
    }
    static void NoteChange();

    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
