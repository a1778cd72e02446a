/*
 * Lays equally sized items out as a grid and owns the pool of item objects that the base list
 * fills. Init measures the template and settles how many items go in a row and in a column; the
 * base refresh then asks for the content size, start index, slot count and anchor positions, which
 * are derived from those numbers. A pool slot is not tied to a data index: slot 0 shows whichever
 * item the start index names. A change of template goes through ResetPrefab, because existing
 * items were made from the old one.
 */
#include "framework/views/grid_list_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_tweens.h"

namespace Vorn {

using engine::Vector2;

namespace {

int Truncate(float value) {
    return static_cast<int>(value);
}

// a / b truncated, 0 when b is 0.
int Fit(float a, float b) {
    // A template that cannot be measured leaves itemSize at zero, so without spacing the divisor
    // can be 0.
    return b == 0 ? 0 : Truncate(a / b);
}

}  // namespace

void UGridListView::ReadItemSize() {
    engine::GameObject* prefab =
        itemPrefabIndex >= 0 && itemPrefabIndex < static_cast<int>(itemPrefab.size())
            ? itemPrefab[itemPrefabIndex].get()
            : nullptr;
    IUListItemView* view = prefab ? prefab->GetComponent<IUListItemView>() : nullptr;
    if (view == nullptr) {
        engine::Log::Error("Grid list item template " + std::to_string(itemPrefabIndex) +
                           " has no item view");
        itemSize = {};
        return;
    }
    // The template itself is measured, not a list entry, hence an index that matches no data.
    itemSize = view->GetItemSize(-1);
}

void UGridListView::Init() {
    IUListView::Init();
    ReadItemSize();
    // m_MaxRow is the number of items in one row and m_MaxCol the number in one column; zero or
    // less means the count comes from the view size. Each item is counted with one spacing: a view
    // 330 wide with items of 100 and spacing 10 gives 330 / 110 = 3.
    numPerRow = m_MaxRow;
    numPerColumn = m_MaxCol;
    const Vector2 view = viewSize();
    if (m_MaxRow <= 0) {
        numPerRow = Fit(view.x, itemSize.x + spacing.x);
    }
    if (m_MaxCol <= 0) {
        numPerColumn = Fit(view.y, itemSize.y + spacing.y);
    }
    // Init carries on with such counts, so the layout methods below test them before dividing.
    if (numPerRow <= 0 || numPerColumn <= 0) {
        engine::Log::Error("ScrollRect size is too small to contain even one item");
    }
    lstItems.clear();
}

void UGridListView::ResetPrefab(int count, int index, bool isInit) {
    DestroyItems(lstItems);
    itemPrefabIndex = index;
    // With isInit, SetDataCount runs Init again, which measures the template and recounts rows and
    // columns. Without it an initialised list keeps the counts of its last Init, even if the new
    // template has another size.
    if (isInit) {
        initialized = false;
    } else {
        ReadItemSize();
    }
    SetDataCount(count);
}

int UGridListView::GetMaxShowItemNum() const {
    const Vector2 view = viewSize();
    switch (layout) {
        case Layout::Vertical:
            // The two extra rows cover those cut by the top and bottom edges while scrolling. A
            // view 300 high with items of 100 needs 3 + 2 = 5 rows, so 4 per row makes 20 slots.
            return numPerRow * (Fit(view.y, itemSize.y) + 2);
        case Layout::Horizontal:
            return numPerColumn * (Fit(view.x, itemSize.x) + 2);
    }
    return 0;
}

int UGridListView::GetStartIndex() const {
    const engine::RectTransform* root = content.get();
    if (root == nullptr) {
        return 0;
    }
    const Vector2 at = root->anchoredPosition();
    int start = 0;
    switch (layout) {
        case Layout::Vertical:
            // Counts the rows scrolled past, so the start is the first item of a row: offset 250,
            // row pitch 110 and 4 per row give 2 * 4 = 8. A negative padding.y moves the items
            // down, so the first row leaves the view that much later.
            start = numPerRow * Fit(at.y + padding.y, itemSize.y + spacing.y);
            break;
        case Layout::Horizontal:
            start = numPerColumn * Fit(padding.x - at.x, itemSize.x + spacing.x);
            break;
    }
    // Pulling past the top can make the value negative, and a shrunken list can leave it beyond
    // the end; both fall back to the first item.
    return start < 0 || start >= lstCount ? 0 : start;
}

Vector2 UGridListView::GetContentSize() const {
    const Vector2 view = viewSize();
    switch (layout) {
        case Layout::Vertical: {
            // Rounds up so a partly filled last row counts: 10 items at 4 per row give 13 / 4 = 3
            // rows. With height 100 and spacing 10 that is 3 * 100 + 2 * 10 = 320, plus the
            // padding.
            const int rows = numPerRow > 0 ? (lstCount + numPerRow - 1) / numPerRow : 0;
            return {view.x, std::abs(padding.y) + itemSize.y * static_cast<float>(rows) +
                                spacing.y * static_cast<float>(std::max(rows - 1, 0))};
        }
        case Layout::Horizontal: {
            const int columns = numPerColumn > 0 ? (lstCount + numPerColumn - 1) / numPerColumn : 0;
            return {std::abs(padding.x) + itemSize.x * static_cast<float>(columns) +
                        spacing.x * static_cast<float>(std::max(columns - 1, 0)),
                    view.y};
        }
    }
    return view;
}

Vector2 UGridListView::GetItemAnchorPos(int index) const {
    const Vector2 size = content ? content->sizeDelta() : Vector2{};
    const float w = itemSize.x;
    const float h = itemSize.y;
    int row = 0;
    int column = 0;
    if (layout == Layout::Vertical) {
        row = numPerRow > 0 ? index / numPerRow : 0;
        column = numPerRow > 0 ? index % numPerRow : 0;
    } else {
        column = numPerColumn > 0 ? index / numPerColumn : 0;
        row = numPerColumn > 0 ? index % numPerColumn : 0;
    }
    // Measured from the content's centre with y upwards, matching the centre anchors set by
    // RefreshListView, so the content size must be set first. In a 430 x 320 vertical content with
    // items of 100, spacing 10 and 4 per row, index 5 is row 1, column 1: x = 110 - 165 = -55, y =
    // 110 - 110 = 0.
    const float x = (w + spacing.x) * static_cast<float>(column) - (size.x - w) / 2;
    const float y = (size.y - h) / 2 - (h + spacing.y) * static_cast<float>(row);
    return Vector2{x, y} + padding;
}

engine::GameObject* UGridListView::GetItemGameObject(engine::RectTransform* root, int position) {
    // A new item is appended at the end, so it lands in slot `position` only if slots are
    // requested in rising order, as RefreshListView does. A failed creation adds no slot.
    if (position >= static_cast<int>(lstItems.size())) {
        engine::GameObject* prefab =
            itemPrefabIndex >= 0 && itemPrefabIndex < static_cast<int>(itemPrefab.size())
                ? itemPrefab[itemPrefabIndex].get()
                : nullptr;
        engine::GameObject* made = CreateItem(prefab, root);
        if (made == nullptr) {
            return nullptr;
        }
        lstItems.emplace_back(made);
        return made;
    }
    engine::GameObject* item = lstItems[position].get();
    if (item != nullptr) {
        item->SetActive(true);
    }
    return item;
}

void UGridListView::HideNonuseableItems() {
    // Slots from the data count on can never hold an item. This also reaches pooled slots beyond
    // the current maximum, which RefreshListView does not visit.
    for (int position = std::max(lstCount, 0); position < static_cast<int>(lstItems.size());
         ++position) {
        if (engine::GameObject* item = lstItems[position].get()) {
            item->SetActive(false);
        }
    }
}

Vector2 UGridListView::GetItemSize(int /*index*/) const {
    return itemSize;
}

void UGridListView::Jump2Index(int index, float aniTime,
                               std::function<void()> jumpCompeleteCallback) {
    engine::ScrollRect* scroll = m_ScrollRect.get();
    if (scroll == nullptr) {
        return;
    }
    const int count = std::max(GetDataCount(), 0);
    float target = 0;
    if (layout == Layout::Vertical) {
        const float perRow = static_cast<float>(std::max(numPerRow, 1));
        const float rows = static_cast<float>(count) / perRow;
        // c is the number of rows from the target's row to the end, since position 1 is the top.
        // With 40 items at 4 per row, index 12 gives 7 of 10 rows, so 0.7; index 20 gives 5, which
        // is under 10 / 1.5 and drops to 4, so 0.4.
        float c = static_cast<float>(count - index + index % std::max(numPerRow, 1)) / perRow;
        if (c <= rows / 1.5f) {
            c -= 1;
        }
        target = rows > 0 ? c / rows : 0;
    } else {
        const int perRow = std::max(numPerRow, 1);
        target = count > 0 ? static_cast<float>(index / perRow) / static_cast<float>(count) : 0;
    }
    target = std::clamp(target, 0.001f, 0.999f);
    const Vector2 current = scroll->normalizedPosition();
    auto tween = engine::TweenNormalizedPos(scroll, {current.x, target}, aniTime);
    if (jumpCompeleteCallback) {
        tween.OnComplete(std::move(jumpCompeleteCallback));
    }
}

void UGridListView::Describe(engine::TypeBuilder& type) {
    IUListView::Describe(type);
    type.Field("itemPrefab", &UGridListView::itemPrefab)
        .Field("m_MaxRow", &UGridListView::m_MaxRow)
        .Field("m_MaxCol", &UGridListView::m_MaxCol)
        .Field("padding", &UGridListView::padding)
        .Field("itemPrefabIndex", &UGridListView::itemPrefabIndex);
}

}  // namespace Vorn
