/*
 * Sizes and places UI rectangles. Components offer minimum, preferred and flexible sizes, which
 * LayoutUtility merges per rectangle; groups total those of their children and then share out
 * their own rectangle, while fitters resize the rectangle they sit on. Marks queue the topmost
 * affected rectangle, and RebuildDirtyLayouts also polls the registered controllers for changes
 * nobody marked. A rebuild finishes the horizontal axis (0) before it starts the vertical one (1),
 * so heights may depend on final widths.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {
namespace {

// The controllers that are polled for changes. These are raw pointers: OnEnable adds one and
// OnDisable must remove it, or RebuildDirtyLayouts would call into an object that is gone.
std::vector<LayoutController*>& Controllers() {
    static std::vector<LayoutController*> controllers;
    return controllers;
}

// Layout roots waiting for the next pass.
std::vector<Ref<RectTransform>>& Pending() {
    static std::vector<Ref<RectTransform>> pending;
    return pending;
}

// Whether the object has an active, enabled layout controller or, with groupsOnly, one that is a
// LayoutGroup. MarkLayoutForRebuild uses the narrow form for parents, because a fitter alone does
// not place children.
bool HasLive(const GameObject& object, bool groupsOnly) {
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) {
            continue;
        }
        if (groupsOnly ? dynamic_cast<const LayoutGroup*>(component.get()) != nullptr
                       : dynamic_cast<const LayoutController*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

enum class SizeKind { Min, Preferred, Flexible };

float ElementSize(const ILayoutElement& element, SizeKind kind, int axis) {
    switch (kind) {
        case SizeKind::Min:
            return axis == 0 ? element.minWidth() : element.minHeight();
        case SizeKind::Preferred:
            return axis == 0 ? element.preferredWidth() : element.preferredHeight();
        case SizeKind::Flexible:
            return axis == 0 ? element.flexibleWidth() : element.flexibleHeight();
    }
    return 0;
}

// The size the highest-priority components that offer one agree on (the largest of them).
float LayoutProperty(const RectTransform& rect, SizeKind kind, int axis, float fallback) {
    // Starting at the lowest int lets components with a negative priority still beat the fallback.
    int priority = INT_MIN;
    float value = fallback;
    for (const auto& component : rect.gameObject()->components()) {
        const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (element == nullptr || !component->isActiveAndEnabled()) {
            continue;
        }
        const float size = ElementSize(*element, kind, axis);
        // A negative size means no offer, so a high-priority component that leaves a value unset
        // does not hide a lower one that sets it.
        if (size < 0) {
            continue;
        }
        const int p = element->layoutPriority();
        // A higher priority replaces the value even with a smaller size: 50 at priority 1 beats 80
        // and 100 at priority 0. Without the 50 the result is 100.
        if (p > priority) {
            priority = p;
            value = size;
        } else if (p == priority && size > value) {
            value = size;
        }
    }
    return value;
}

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return std::max(0.0f, LayoutProperty(rect, SizeKind::Min, axis, 0));
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // Preferred is never below the minimum, whichever components the two come from: a minimum of
    // 80 and a preferred size of 50 give 80. The interpolation in SetChildrenAlongAxis relies on
    // that order.
    return std::max(GetMinSize(rect, axis), LayoutProperty(rect, SizeKind::Preferred, axis, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return std::max(0.0f, LayoutProperty(rect, SizeKind::Flexible, axis, 0));
}

// One active element that asks for it is enough; priorities play no part here.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const LayoutElement* element : rect.gameObject()->GetComponents<LayoutElement>()) {
        if (element->isActiveAndEnabled() && element->ignoreLayout()) {
            return true;
        }
    }
    return false;
}

void LayoutElement::SetDirty() {
    // The cast gives null on an object without a RectTransform, which MarkLayoutForRebuild accepts
    // and ignores.
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

void LayoutElement::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Field("minWidth", &LayoutElement::minWidth_)
        .Field("minHeight", &LayoutElement::minHeight_)
        .Field("preferredWidth", &LayoutElement::preferredWidth_)
        .Field("preferredHeight", &LayoutElement::preferredHeight_)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight_)
        .Field("layoutPriority", &LayoutElement::layoutPriority_);
}

// ---- LayoutController ----

void LayoutController::OnEnable() {
    Controllers().push_back(this);
    SetDirty();
}

void LayoutController::OnDisable() {
    std::erase(Controllers(), this);
    SetDirty();
}

void LayoutController::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

// Compares the controller's rectangle and, if it lays out children, their order, activity and
// sizeDelta with the last call, and stores the new state. Because asking also updates the
// snapshot, a second call without a change in between returns false; RebuildDirtyLayouts uses that
// to absorb its own results.
bool LayoutController::InputsChanged() {
    const auto* rect = dynamic_cast<const RectTransform*>(transform());
    const Vector2 size = rect != nullptr ? rect->rect().size() : Vector2{};
    bool changed = size != size_;
    size_ = size;
    if (laysOutChildren()) {
        // The list is built in a member and swapped with the kept one, so both buffers are reused
        // and polling does not allocate on every call.
        scratch_.clear();
        for (const auto& child : gameObject()->children()) {
            const auto* childRect = dynamic_cast<const RectTransform*>(child->transform());
            // The instance ID makes added, removed and reordered children count as changes, even
            // when their sizes are equal.
            scratch_.push_back({child->GetInstanceID(), child->activeInHierarchy(),
                                childRect != nullptr ? childRect->sizeDelta() : Vector2{}});
        }
        if (scratch_ != children_) {
            changed = true;
            std::swap(scratch_, children_);
        }
    }
    return changed;
}

// ---- LayoutGroup ----

void LayoutGroup::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("paddingLeft", &LayoutGroup::padLeft_)
        .Field("paddingRight", &LayoutGroup::padRight_)
        .Field("paddingTop", &LayoutGroup::padTop_)
        .Field("paddingBottom", &LayoutGroup::padBottom_)
        .Field("childAlignment", &LayoutGroup::childAlignment_);
}

void LayoutGroup::SetPadding(RectOffset padding) {
    padLeft_ = padding.left;
    padRight_ = padding.right;
    padTop_ = padding.top;
    padBottom_ = padding.bottom;
    SetDirty();
}

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// Both the Calculate and the Place step take their children from here, so they agree on who takes
// part: active children with a RectTransform that do not ask to be ignored, in hierarchy order.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> children;
    for (const auto& child : gameObject()->children()) {
        auto* rect = dynamic_cast<RectTransform*>(child->transform());
        if (rect != nullptr && child->activeInHierarchy() && !LayoutUtility::IgnoresLayout(*rect)) {
            children.push_back(rect);
        }
    }
    return children;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int alignment = static_cast<int>(childAlignment_);
    // The alignment values run row by row, three to a row, and become 0, 0.5 or 1 from the left or
    // top. Value 5 gives 5 % 3 = 2, so 1 (right) on x, and 5 / 3 = 1, so 0.5 (middle) on y.
    return axis == 0 ? (alignment % 3) * 0.5f : (alignment / 3) * 0.5f;
}

// Where content of the given size starts, measured from the left or top edge. In a width of 200
// with 10 of padding on each side, content of 100 leaves a surplus of 80; centred, it starts at 10
// + 40 = 50. The surplus is negative when the content is too big, and then centred or
// right-aligned content starts before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding +
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const float available = Axis(rectTransform()->rect().size(), axis);
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding().left : padding().top) +
           surplus * AlignmentOnAxis(axis);
}

// Anchors the child to the parent's left (x) or top (y) edge, `position` in from it.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    Vector2 anchorMin = child.anchorMin();
    Vector2 anchorMax = child.anchorMax();
    const float edge = axis == 0 ? 0.0f : 1.0f;
    // Both anchors go to the same edge, so the size no longer depends on the parent and sizeDelta
    // is the size itself. The other axis keeps its anchors.
    SetAxis(anchorMin, axis, edge);
    SetAxis(anchorMax, axis, edge);
    child.SetAnchorMin(anchorMin);
    child.SetAnchorMax(anchorMax);
    Vector2 sizeDelta = child.sizeDelta();
    SetAxis(sizeDelta, axis, size);
    child.SetSizeDelta(sizeDelta);
    Vector2 anchored = child.anchoredPosition();
    const float pivot = Axis(child.pivot(), axis);
    // The anchored position is that of the pivot, and y runs up while `position` runs down from
    // the top. With position 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    SetAxis(anchored, axis, axis == 0 ? position + size * pivot : -position - size * (1 - pivot));
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
    SetChildAlongAxis(child, axis, position, Axis(child.sizeDelta(), axis));
}

// ---- Horizontal and vertical ----

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder& type) {
    LayoutGroup::Describe(type);
    type.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::controlWidth_)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::controlHeight_)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::expandWidth_)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::expandHeight_);
}

// The three sizes the group reckons with for one child. CalcAlongAxis and SetChildrenAlongAxis
// must both use it, or the totals would not match the sizes handed out.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis,
                                                    float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled counts with its present size as both minimum and
    // preferred, so it is neither squeezed nor stretched.
    if (!controls(axis)) {
        min = Axis(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expands(axis)) {
        // Forced expansion gives each child at least one share of the spare space; a child that
        // already asks for more keeps its larger share.
        flexible = std::max(flexible, 1.0f);
    }
}

// Works out the group's own totals on one axis. Calculate visits children before their parent, so
// nested groups already have their totals for this axis when they are read here.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
    // True when the axis runs across the direction of stacking: x for a vertical group, y for a
    // horizontal one.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto children = LayoutChildren();
    for (const RectTransform* child : children) {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the stack the largest child decides; along it the sizes and gaps add up.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        // The loop added a gap after every child, so the last one is taken off again. Minimums of
        // 30 and 50 with spacing 5 and padding 20 give 20 + 35 + 55 - 5 = 105.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Places the children on one axis. Along the stack it reads back the totals CalcAlongAxis stored,
// so that must have run for the same axis first.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Axis(rectTransform()->rect().size(), axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float alignment = AlignmentOnAxis(axis);
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const auto children = LayoutChildren();
    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min = 0;
            float preferred = 0;
            float flexible = 0;
            GetChildSizes(*child, axis, min, preferred, flexible);
            // The child gets the inner size, but not less than its minimum, nor more than its
            // preferred size unless it is flexible. With an inner size of 180 and a preferred size
            // of 120 it gets 120; with any flexible share it gets 180.
            const float required =
                std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (controls(axis)) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned within the space reserved for it: a
                // child of 50 in 180 at alignment 0.5 moves in by 65.
                const float offsetInCell = (required - Axis(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float position = static_cast<float>(axis == 0 ? padding().left : padding().top);
    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    float itemFlexibleMultiplier = 0;
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole row is aligned as a block. The padding is
        // subtracted because GetStartOffset adds it again.
        if (totalFlexible == 0) {
            position = GetStartOffset(axis, totalPreferred - combinedPadding);
        } else {
            // A surplus of 60 over a flexible total of 3 makes each unit worth 20, so a child with
            // flexible 2 grows by 40.
            itemFlexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0;
    // How far the children get from minimum to preferred, the same fraction for all: totals of 100
    // and 200 in a size of 150 give 0.5. Equal totals are skipped, as they would divide by zero.
    if (totalMin != totalPreferred) {
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(*child, axis, min, preferred, flexible);
        // At a fraction of 0.5, a child with minimum 50 and preferred 100 gets 75. Flexible space
        // is added only once the preferred total fits, since the multiplier is 0 until then.
        const float childSize =
            min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
        if (controls(axis)) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            const float offsetInCell = (childSize - Axis(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, position + offsetInCell);
        }
        // Advances by the reserved size, not by the child's own, so a child that is not controlled
        // still takes up its whole cell.
        position += childSize + spacing_;
    }
}

// ---- Grid ----

void GridLayoutGroup::Describe(TypeBuilder& type) {
    LayoutGroup::Describe(type);
    type.Field("cellSize", &GridLayoutGroup::cellSize_)
        .Field("spacing", &GridLayoutGroup::spacing_)
        .Field("startCorner", &GridLayoutGroup::startCorner_)
        .Field("startAxis", &GridLayoutGroup::startAxis_)
        .Field("constraint", &GridLayoutGroup::constraint_)
        .Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

// Works out the grid's totals from the cell size and the number of columns or rows; what the
// children offer is not asked. The vertical case needs the horizontal pass to be complete, because
// a grid without a fixed count derives its rows from the final width.
void GridLayoutGroup::CalculateLayoutInput(int axis) {
    const int count = static_cast<int>(LayoutChildren().size());
    const int constraint = std::max(1, constraintCount_);
    // Division rounded up: 10 children in 3 rows need (10 + 2) / 3 = 4 columns.
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    if (axis == 0) {
        int minColumns = 1;
        int preferredColumns = 1;
        if (constraint_ == GridConstraint::FixedColumnCount) {
            minColumns = preferredColumns = constraint;
        } else if (constraint_ == GridConstraint::FixedRowCount) {
            minColumns = preferredColumns = ceilDiv(count, constraint);
        } else {
            // Prefers a roughly square grid, so 10 children ask for 4 columns, while the minimum
            // stays at one column.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        const float pad = static_cast<float>(padding().horizontal());
        // Each cell is counted with a gap and the extra gap is taken off: 3 columns of 100 with
        // spacing 10 need 320 plus padding. The -1 is a negative flexible size, which
        // LayoutProperty treats as no offer.
        SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                              pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1,
                              0);
        return;
    }
    int minRows = 1;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        minRows = ceilDiv(count, constraint);
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        minRows = constraint;
    } else {
        const float width = rectTransform()->rect().width;
        // The gap is added to the width because the last column needs none: 320 wide with cells of
        // 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from losing a
        // column that fits exactly, and the lower bound keeps the divisor above zero.
        const int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) /
                                           std::max(0.001f, cellSize_.x + spacing_.x))));
        minRows = ceilDiv(count, cellCountX);
    }
    const float minSpace = padding().vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    // Both axes are placed together once the vertical pass comes.
    if (axis == 0) {
        return;
    }
    const auto children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    const Rect rect = rectTransform()->rect();
    int cellCountX = 1;
    int cellCountY = 1;
    const int constraint = std::max(1, constraintCount_);
    auto cellsFit = [](float space, int pad, float cell, float spacing) {
        if (cell + spacing <= 0) {
            return INT_MAX;
        }
        return std::max(
            1, static_cast<int>(std::floor((space - pad + spacing + 0.001f) / (cell + spacing))));
    };
    // With a fixed count the other direction follows from the number of children: 7 children in 3
    // columns give 2 full rows and one more, so 3.
    if (constraint_ == GridConstraint::FixedColumnCount) {
        cellCountX = constraint;
        if (count > cellCountX) {
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
        }
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        cellCountY = constraint;
        if (count > cellCountY) {
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
        }
    } else {
        cellCountX = cellsFit(rect.width, padding().horizontal(), cellSize_.x, spacing_.x);
        cellCountY = cellsFit(rect.height, padding().vertical(), cellSize_.y, spacing_.y);
    }
    // An odd corner value starts at the right, and values from 2 up start at the bottom.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    if (startAxis_ == GridAxis::Horizontal) {
        // Cells are filled along the start axis first, and this is how many go in before the next
        // line begins.
        cellsPerMainAxis = std::max(1, cellCountX);
        // Only cells that are really used count for alignment: 2 children in a grid with room for
        // 5 columns are aligned as a block of 2.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis);
    } else {
        cellsPerMainAxis = std::max(1, cellCountY);
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis);
    }
    // The block's size without padding, which is the form GetStartOffset expects.
    const Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                           actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        if (startAxis_ == GridAxis::Horizontal) {
            // With 3 cells per line, child 4 lands in column 1 of row 1, counting from 0.
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        if (cornerX == 1) {
            // Mirrors the column for a start at the right: of 3 columns, the first child's column
            // 0 becomes 2. Rows are mirrored in the same way below.
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        // Unlike the horizontal and vertical groups, the grid sets both size and position on both
        // axes, so a child's own size is overwritten.
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize_.y + spacing_.y) * y, cellSize_.y);
    }
}

// ---- Fitter and rebuild ----

void ContentSizeFitter::Describe(TypeBuilder& type) {
    Component::Describe(type);
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit_)
        .Field("verticalFit", &ContentSizeFitter::verticalFit_);
}

// Resizes the fitter's own rectangle to what the components on the same object offer. Place calls
// it after Calculate, so a group on that object already has current totals.
void ContentSizeFitter::SetLayout(int axis) {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    if (rect == nullptr || fit == FitMode::Unconstrained) {
        return;
    }
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                               : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

namespace {

void Calculate(GameObject& object, int axis) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // Children come first, because a group's totals are made from theirs. Inactive branches are
    // left out here and in Place alike.
    for (const auto& child : object.children()) {
        Calculate(*child, axis);
    }
    for (const auto& component : object.components()) {
        if (auto* group = dynamic_cast<LayoutGroup*>(component.get());
            group != nullptr && group->isActiveAndEnabled()) {
            group->CalculateLayoutInput(axis);
        }
    }
}

// Works from the parent down, the reverse of Calculate: a nested group divides its rectangle only
// after its parent has set the size of it.
void Place(GameObject& object, int axis) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // Fitters go before groups, whatever their component order, because a group on the same object
    // shares out the size the fitter sets.
    for (const auto& component : object.components()) {
        if (auto* fitter = dynamic_cast<ContentSizeFitter*>(component.get());
            fitter != nullptr && fitter->isActiveAndEnabled()) {
            fitter->SetLayout(axis);
        }
    }
    for (const auto& component : object.components()) {
        if (auto* group = dynamic_cast<LayoutGroup*>(component.get());
            group != nullptr && group->isActiveAndEnabled()) {
            group->SetLayout(axis);
        }
    }
    for (const auto& child : object.children()) {
        Place(*child, axis);
    }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root == nullptr) {
        return;
    }
    // Each axis is calculated and placed before the next begins. Calculating both first would work
    // out heights from widths that are not final yet.
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(*root->gameObject(), axis);
        Place(*root->gameObject(), axis);
    }
}

// Queues the highest rectangle that a change at `rect` can affect; the work is done in
// RebuildDirtyLayouts. If neither the rectangle has a live controller nor its parent a live group,
// nothing is queued.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect == nullptr) {
        return;
    }
    RectTransform* root = HasLive(*rect->gameObject(), false) ? rect : nullptr;
    // Climbs only while each parent in turn has a live group, since that is how far a changed size
    // can spread. For a label in a row group inside a list group, the list becomes the root; a
    // parent without a group ends the climb.
    for (GameObject* parent = rect->gameObject()->parent();
         parent != nullptr && HasLive(*parent, true); parent = parent->parent()) {
        if (auto* parentRect = dynamic_cast<RectTransform*>(parent->transform())) {
            root = parentRect;
        }
    }
    auto& pending = Pending();
    // Comparing with the last entry alone is a cheap filter for repeated marks in a row; other
    // duplicates are dropped in RebuildDirtyLayouts.
    if (root != nullptr && (pending.empty() || pending.back().get() != root)) {
        pending.emplace_back(root);
    }
}

// Runs the queued rebuilds, after polling the controllers for changes made without a mark, such as
// a resized rectangle or a child that was added or moved.
void LayoutRebuilder::RebuildDirtyLayouts() {
    for (LayoutController* controller : Controllers()) {
        if (controller->InputsChanged()) {
            MarkLayoutForRebuild(dynamic_cast<RectTransform*>(controller->transform()));
        }
    }
    if (Pending().empty()) {
        return;
    }
    // The queue is emptied before the work starts, so marks made during the passes land in a fresh
    // list and wait for the next call, and the loop does not walk a vector that grows.
    const std::vector<Ref<RectTransform>> roots = std::move(Pending());
    Pending().clear();
    std::vector<RectTransform*> done;
    for (const Ref<RectTransform>& root : roots) {
        // Skips references that no longer lead to an object and roots already rebuilt in this
        // call.
        if (root && std::find(done.begin(), done.end(), root.get()) == done.end()) {
            done.push_back(root.get());
            ForceRebuildLayoutImmediate(root.get());
        }
    }
    // What the passes just set is their own doing, not a change to lay out again.
    for (LayoutController* controller : Controllers()) {
        controller->InputsChanged();
    }
}

}  // namespace engine
