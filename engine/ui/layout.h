#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/layout_element.h"

namespace engine {

// The rectangle's layout sizes along an axis (0 horizontal, 1 vertical), gathered from its
// components.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static bool IgnoresLayout(const RectTransform& rect);
};

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A component that sets rectangles (a layout group, a size fitter). While enabled it is laid out
// again whenever it is marked, or its own size or the list, activity or sizes of its children
// differ from what the last pass saw.
class LayoutController : public Component {
public:
    // Compares what a pass reads around this controller with the last call's; remembers it.
    bool InputsChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Queues the layout this controller belongs to for the next pass.
    void SetDirty();
    // Whether the children's list and sizes are inputs (a group) or only its own size is.
    virtual bool laysOutChildren() const { return false; }

private:
    struct ChildInput {
        int id = 0;
        bool active = false;
        Vector2 sizeDelta;
        bool operator==(const ChildInput&) const = default;
    };
    Vector2 size_;
    std::vector<ChildInput> children_;
    std::vector<ChildInput> scratch_;
};

// Places the active children that do not ignore layout inside this rectangle.
class LayoutGroup : public LayoutController, public ILayoutElement {
public:
    RectOffset padding() const { return {padLeft_, padRight_, padTop_, padBottom_}; }
    void SetPadding(RectOffset padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) {
        childAlignment_ = alignment;
        SetDirty();
    }

    // Sizes this group asks for, as computed by the last layout pass.
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    // The layout pass: sizes are computed children first, then set parents first.
    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

    static void Describe(TypeBuilder& type);

protected:
    bool laysOutChildren() const override { return true; }
    RectTransform* rectTransform() const;
    std::vector<RectTransform*> LayoutChildren() const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Where content of this size starts along the axis, by the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float position);

private:
    int padLeft_ = 0;
    int padRight_ = 0;
    int padTop_ = 0;
    int padBottom_ = 0;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) {
        spacing_ = spacing;
        SetDirty();
    }
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool value) {
        controlWidth_ = value;
        SetDirty();
    }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool value) {
        controlHeight_ = value;
        SetDirty();
    }
    bool childForceExpandWidth() const { return expandWidth_; }
    void SetChildForceExpandWidth(bool value) {
        expandWidth_ = value;
        SetDirty();
    }
    bool childForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandHeight(bool value) {
        expandHeight_ = value;
        SetDirty();
    }

    static void Describe(TypeBuilder& type);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                       float& flexible) const;

    bool controls(int axis) const { return axis == 0 ? controlWidth_ : controlHeight_; }
    bool expands(int axis) const { return axis == 0 ? expandWidth_ : expandHeight_; }

    float spacing_ = 0;
    bool controlWidth_ = true;
    bool controlHeight_ = true;
    bool expandWidth_ = true;
    bool expandHeight_ = true;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
    static void Describe(TypeBuilder& type) { HorizontalOrVerticalLayoutGroup::Describe(type); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
    static void Describe(TypeBuilder& type) { HorizontalOrVerticalLayoutGroup::Describe(type); }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
public:
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size) {
        cellSize_ = size;
        SetDirty();
    }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing) {
        spacing_ = spacing;
        SetDirty();
    }
    GridCorner startCorner() const { return startCorner_; }
    void SetStartCorner(GridCorner corner) {
        startCorner_ = corner;
        SetDirty();
    }
    GridAxis startAxis() const { return startAxis_; }
    void SetStartAxis(GridAxis axis) {
        startAxis_ = axis;
        SetDirty();
    }
    GridConstraint constraint() const { return constraint_; }
    void SetConstraint(GridConstraint constraint) {
        constraint_ = constraint;
        SetDirty();
    }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count) {
        constraintCount_ = count < 1 ? 1 : count;
        SetDirty();
    }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

    static void Describe(TypeBuilder& type);

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to the layout sizes of its components (a text, a layout group).
class ContentSizeFitter final : public LayoutController {
public:
    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode mode) {
        horizontalFit_ = mode;
        SetDirty();
    }
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode mode) {
        verticalFit_ = mode;
        SetDirty();
    }

    void SetLayout(int axis);

    static void Describe(TypeBuilder& type);

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

// Runs layout passes. Once a frame after the tweens the UI system lays out what changed: each
// layout that was marked or whose controllers saw their inputs change is laid out from its root
// (the top of its chain of layout groups). A script that needs the result earlier forces it.
class LayoutRebuilder {
public:
    // Lays out the subtree of `root` now: horizontal sizes children first, then horizontal
    // placement parents first, then the same vertically.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Queues the layout that `rect` takes part in (a size it offers has changed).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out every queued layout and every one whose controllers' inputs changed.
    static void RebuildDirtyLayouts();
};

}  // namespace engine
