/*
 * Works out the geometry of one-line scrolling lists: how large the content is, which data index
 * comes first on screen, how many item objects are needed and where an item is anchored. The
 * equal-size list multiplies one measured size, while the varying-size list adds up sizes item by
 * item, so its cost grows with the index. Both share a pool of item objects addressed by slot,
 * which grows on demand and has its idle slots deactivated, not removed. Init must run first
 * because it reads the template behind the measurements, and the content must be sized before
 * anchors are computed.
 */
#include "framework/views/simple_list_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Vorn {

using engine::Vector2;

namespace {

// y (horizontal lists) or x (vertical lists) of an item of `item` extent in `whole`.
float CrossOffset(Alignment alignment, float whole, float item, bool horizontal) {
    // Offsets count from the centre, so an item of 40 in a whole of 100 has an edge of 30: in a
    // vertical list Left gives -30 and Right gives 30. An alignment meant for the other axis falls
    // through to 0, the centre.
    const float edge = (whole - item) / 2;
    if (horizontal) {
        return alignment == Alignment::Top ? -edge : alignment == Alignment::Bottom ? edge : 0;
    }
    return alignment == Alignment::Left ? -edge : alignment == Alignment::Right ? edge : 0;
}

}  // namespace

IUListItemView* USimpleListBase::TemplateView() const {
    IUListItemView* view = itemPrefab ? itemPrefab->GetComponent<IUListItemView>() : nullptr;
    if (view == nullptr) {
        engine::Log::Error("List item template has no item view");
    }
    return view;
}

engine::GameObject* USimpleListBase::GetItemGameObject(engine::RectTransform* root, int position) {
    // A slot past the end appends a single item, so new slots must be asked for in ascending
    // order: with 3 items, asking for slot 7 creates slot 3.
    if (position >= static_cast<int>(lstItems.size())) {
        engine::GameObject* made = CreateItem(itemPrefab.get(), root);
        if (made != nullptr) {
            lstItems.emplace_back(made);
        }
        return made;
    }
    engine::GameObject* item = lstItems[position].get();
    if (item != nullptr) {
        item->SetActive(true);
    }
    return item;
}

void USimpleListBase::DeactivateFrom(int position) {
    for (int at = std::max(position, 0); at < static_cast<int>(lstItems.size()); ++at) {
        if (engine::GameObject* item = lstItems[at].get()) {
            item->SetActive(false);
        }
    }
}

void USimpleListBase::Describe(engine::TypeBuilder& type) {
    IUListView::Describe(type);
    type.Field("itemPrefab", &USimpleListBase::itemPrefab)
        .Field("alignment", &USimpleListBase::alignment);
}

void USimpleListView::Init() {
    IUListView::Init();
    IUListItemView* view = TemplateView();
    itemSize = view ? view->GetItemSize(-1) : Vector2{};
    lstItems.clear();
}

int USimpleListView::GetMaxShowItemNum() const {
    const Vector2 view = viewSize();
    if (layout == Layout::Vertical) {
        const float step = itemSize.y + spacing.y;
        // The extra item covers rows cut off at both ends: a view of 100 with a step of 30 needs 4
        // when aligned, but touches 5 once scrolled by 25. The check on step also avoids dividing
        // by zero.
        return step > 0 ? static_cast<int>(std::ceil(view.y / step)) + 1 : 1;
    }
    const float step = itemSize.x + spacing.x;
    return step > 0 ? static_cast<int>(std::ceil(view.x / step)) + 1 : 1;
}

int USimpleListView::GetStartIndex() const {
    if (!content) {
        return 0;
    }
    const Vector2 at = content->anchoredPosition();
    float step = 0;
    float offset = 0;
    if (layout == Layout::Vertical) {
        step = itemSize.y + spacing.y;
        offset = at.y + padding.y;
    } else {
        step = itemSize.x + spacing.x;
        offset = padding.x - at.x;
    }
    // Truncation picks the item cut by the view's edge: an offset of 70 with a step of 30 gives 2.
    // An index outside the data, as in an empty list, becomes 0.
    const int start = step == 0 ? 0 : static_cast<int>(offset / step);
    return start < 0 || start >= lstCount ? 0 : start;
}

Vector2 USimpleListView::GetContentSize() const {
    const Vector2 view = viewSize();
    const float n = static_cast<float>(lstCount);
    // There is one gap fewer than items, held at 0 for an empty list: 3 items of 20 with spacing 5
    // take 60 + 10 = 70.
    const float gaps = static_cast<float>(std::max(lstCount - 1, 0));
    if (layout == Layout::Vertical) {
        return {view.x, itemSize.y * n + spacing.y * gaps + std::abs(padding.y)};
    }
    return {itemSize.x * n + spacing.x * gaps + std::abs(padding.x), view.y};
}

Vector2 USimpleListView::GetItemAnchorPos(int index) const {
    const Vector2 size = content ? content->sizeDelta() : Vector2{};
    const float i = static_cast<float>(index);
    Vector2 at;
    if (layout == Layout::Horizontal) {
        at = {(itemSize.x + spacing.x) * i + (itemSize.x - size.x) / 2,
              CrossOffset(alignment, size.y, itemSize.y, true)};
    } else {
        // Positions count from the content's centre: in a content of 70, three items of 20 with
        // spacing 5 sit at 25, 0 and -25 before padding.
        at = {CrossOffset(alignment, size.x, itemSize.x, false),
              (size.y - itemSize.y) / 2 - (itemSize.y + spacing.y) * i};
    }
    return at + padding;
}

void USimpleListView::AdjustViewportSize(Vector2 contentSize) {
    engine::RectTransform* port = viewPort.get();
    if (port == nullptr || alignment != Alignment::Mid) {
        return;
    }
    const Vector2 view = viewSize();
    if (contentSize.x < view.x || contentSize.y < view.y) {
        port->SetSizeDelta(contentSize);
        port->SetAnchoredPosition({-contentSize.x / 2, contentSize.y / 2});
    }
}

void USimpleListView::HideNonuseableItems() {
    DeactivateFrom(GetCurrentShowItemNum());
}

Vector2 USimpleListView::GetItemSize(int /*index*/) const {
    return itemSize;
}

void USimpleListView::Describe(engine::TypeBuilder& type) {
    USimpleListBase::Describe(type);
    type.Field("padding", &USimpleListView::padding);
}

void USimpleDiffSizeListView::Init() {
    IUListView::Init();
    lstItems.clear();
    itemView = TemplateView();
}

float USimpleDiffSizeListView::Step(int index) const {
    const Vector2 size = GetItemSize(index);
    return layout == Layout::Horizontal ? size.x + spacing.x : size.y + spacing.y;
}

Vector2 USimpleDiffSizeListView::GetItemSize(int index) const {
    return itemView ? itemView->GetItemSize(index) : Vector2{};
}

Vector2 USimpleDiffSizeListView::GetContentSize() const {
    const Vector2 view = viewSize();
    float total = 0;
    for (int index = 0; index < lstCount; ++index) {
        // Step carries the spacing, so the gap count equals the item count: 3 items of 20 with
        // spacing 5 give 75.
        total += Step(index);
    }
    return layout == Layout::Horizontal ? Vector2{total, view.y} : Vector2{view.x, total};
}

int USimpleDiffSizeListView::GetStartIndex() const {
    if (!content || lstCount == 0) {
        return 0;
    }
    const Vector2 at = content->anchoredPosition();
    const bool horizontal = layout == Layout::Horizontal;
    // In a vertical list the extra gap makes total the top of the next item, because
    // GetItemAnchorPos puts the gap before each item. With sizes of 20 and spacing 5, item 0 spans
    // 5 to 25 and stays first until the offset reaches 30.
    float total = horizontal ? -spacing.x : spacing.y;
    const float limit = horizontal ? -at.x : at.y;
    for (int index = 0; index < lstCount; ++index) {
        total += Step(index);
        if (total > limit) {
            return index;
        }
    }
    return 0;
}

int USimpleDiffSizeListView::GetMaxShowItemNum() const {
    const int start = GetStartIndex();
    if (start >= lstCount) {
        return 1;
    }
    // Vertical lists are measured against the view's height.
    const Vector2 view = viewSize();
    const float limit = layout == Layout::Horizontal ? view.x : view.y;
    int count = 0;
    float sum = 0;
    for (int index = start; index < lstCount && sum < limit; ++index) {
        sum += Step(index);
        ++count;
    }
    // The spare item fills the space left when the first one is partly scrolled out: steps of 60,
    // 30 and 50 fill a view of 100 with 3, so 4 are returned.
    return count + 1;
}

Vector2 USimpleDiffSizeListView::GetItemAnchorPos(int index) const {
    const Vector2 size = content ? content->sizeDelta() : Vector2{};
    const Vector2 own = GetItemSize(index);
    float sum = 0;
    // The sum includes the item's own step, so it marks the item's far edge; half of its own size
    // then leads back to its centre.
    for (int at = 0; at <= index; ++at) {
        sum += Step(at);
    }
    if (layout == Layout::Horizontal) {
        return {sum - size.x / 2 - own.x / 2, CrossOffset(alignment, size.y, own.y, true)};
    }
    return {CrossOffset(alignment, size.x, own.x, false), size.y / 2 + own.y / 2 - sum};
}

void USimpleDiffSizeListView::HideNonuseableItems() {
    DeactivateFrom(lstCount);
}

void USimpleDiffSizeListView::Describe(engine::TypeBuilder& type) {
    USimpleListBase::Describe(type);
}

}  // namespace Vorn
