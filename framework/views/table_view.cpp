/*
 * Shows a long table with live cells only for the rows in view, recycling cells through two lists:
 * those in use, kept in ascending row order, and those parked. A scroll event clamps the offset,
 * turns it into a first and last row, parks cells outside that range and then asks the data source
 * for the rows now missing. ReloadData parks everything, resizes the content and takes the same
 * path from scratch. Row heights come from the delegate and are summed from row 0 for each lookup,
 * so a changed height or row count needs a reload. A row index of -1 stands for no row throughout.
 */
#include "framework/views/table_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "framework/adapt/adapt_mgr.h"

using engine::Vector2;

namespace {

// The engine's relative float comparison.
bool Approximately(float a, float b) {
    // The tolerance grows with the values: around 1000 it is about 0.001, while near zero only a
    // tiny fixed margin remains.
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.17549435e-38f * 8);
}

}  // namespace

void UITableViewCell::Awake() {
    m_rcTransform = GetComponent<engine::RectTransform>();
}

void UITableViewCell::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("identifier", &UITableViewCell::identifier);
}

void UITableView::Awake() {
    rcPanel = GetComponent<engine::RectTransform>();
    scrollRect = GetComponent<engine::ScrollRect>();
    if (scrollRect) {
        rcContent = scrollRect->content();
    }
    AdaptMgr::S()->onOrientationChanged.Add(this, &UITableView::OnOrientationChanged);
}

void UITableView::Start() {
    if (scrollRect) {
        scrollRect->onValueChanged().AddListener(this, &UITableView::OnScroll);
    }
    // The data source and delegate must be set by now for this reload to show rows; if they arrive
    // later, the owner has to call ReloadData itself.
    if (reloadOnStart) {
        ReloadData();
    }
}

void UITableView::OnDestroy() {
    // Parked cells have no parent, so they would not go away with the table's own hierarchy and
    // are destroyed here one by one.
    for (auto& cell : unUsedCells) {
        if (UITableViewCell* parked = cell.get()) {
            engine::Object::Destroy(parked->gameObject());
        }
    }
    unUsedCells.clear();
    eventCellWillAppear.RemoveAllListeners();
    eventCellWillDisappear.RemoveAllListeners();
    if (scrollRect) {
        scrollRect->onValueChanged().RemoveListener(this, &UITableView::OnScroll);
    }
    if (AdaptMgr* manager = AdaptMgr::Existing()) {
        manager->onOrientationChanged.Remove(this, &UITableView::OnOrientationChanged);
    }
}

void UITableView::OnOrientationChanged(bool /*isPortrait*/) {
    // The reload runs shortly after the event, not inside it. The string has to match the method
    // name registered in Describe.
    Invoke("ReloadData", 0.01f);
}

int UITableView::CellCount() {
    return Datasource == nullptr ? 0 : static_cast<int>(Datasource->NumberOfCells(*this));
}

float UITableView::HeightOf(int index) {
    return Delegate == nullptr ? 0 : Delegate->HeightForIndex(*this, index);
}

float UITableView::TotalHeight() {
    float total = 0;
    const int count = CellCount();
    for (int index = 0; index < count; ++index) {
        total += HeightOf(index);
    }
    return total;
}

float UITableView::ViewHeight() const {
    return rcPanel ? rcPanel->rect().height : 0;
}

int UITableView::IndexFromOffset(float offset, Vector2& pos) {
    pos = {0, 0};
    const int count = CellCount();
    float sum = 0;
    for (int index = 0; index < count; ++index) {
        const float before = sum;
        sum += HeightOf(index);
        // The strict comparison gives an offset on a boundary to the next row. With rows of 50,
        // offset 120 stops at row 2 and sets pos.y to -100, the top of that row.
        if (sum > offset) {
            pos.y = -before;
            return index;
        }
    }
    pos.y = -sum;
    // An offset past the end gives the last row, and an empty table gives -1, which the callers
    // read as nothing to show.
    return count - 1;
}

float UITableView::ClampedOffset() const {
    if (!rcContent) {
        return threshold;
    }
    float y = rcContent->anchoredPosition().y;
    // For a content of 500 in a view of 200 the offset is held between 0.1 and 300.1.
    const float bottom = rcContent->sizeDelta().y - ViewHeight() + threshold;
    if (y < threshold) {
        y = threshold;
    } else if (y > bottom) {
        y = bottom;
    }
    return y;
}

void UITableView::UpdateShownRange(float y) {
    // Scroll events that leave the offset unchanged stop here, so a forced rebuild must first
    // reset offsetY.
    if (Approximately(y, offsetY)) {
        return;
    }
    offsetY = y;
    Vector2 top;
    const int from = IndexFromOffset(y, top);
    Vector2 ignored;
    const int to = IndexFromOffset(y + ViewHeight(), ignored);
    // Removal comes first so that the data source can dequeue the cells just parked when it is
    // asked for the new rows.
    RemoveUnvisibleCells(from, to);
    ShowVisibleCells(from, to, top);
}

void UITableView::ReloadData() {
    // ClampedOffset gives at least 0.1 at the top of the content, so a stored 0 differs from it
    // and UpdateShownRange does not return early.
    offsetY = 0;
    if (scrollRect) {
        scrollRect->StopMovement();
    }
    while (!usedCells.empty()) {
        UITableViewCell* last = usedCells.back().get();
        if (last == nullptr) {
            // A cell whose object is gone cannot be parked; dropping its entry keeps the loop
            // moving. Live cells leave the list inside MoveCellOutOfSight.
            usedCells.pop_back();
            continue;
        }
        MoveCellOutOfSight(last);
    }
    if (rcContent) {
        const Vector2 size = rcContent->sizeDelta();
        // The height must be set before ClampedOffset runs, since its lower bound is taken from
        // this size.
        rcContent->SetSizeDelta({size.x, TotalHeight()});
    }
    UpdateShownRange(ClampedOffset());
    inited = true;
}

void UITableView::ShowVisibleCells(int from, int to, Vector2 pos) {
    if (from != -1) {
        minIndex = from;
    }
    if (to != -1) {
        maxIndex = to;
    }
    if (Datasource == nullptr) {
        return;
    }
    auto place = [](UITableViewCell* cell, float y) {
        if (engine::RectTransform* rect = cell->rcTransform()) {
            rect->SetAnchoredPosition({0, y});
        }
    };
    // With no live cell to build on, rows are laid downwards from the top of the first row: rows
    // of 50 starting at row 2 get y -100, -150 and so on.
    if (usedCells.empty()) {
        if (from == -1 || to == -1) {
            return;
        }
        float y = pos.y;
        for (int index = from; index <= to; ++index) {
            if (UITableViewCell* cell = Datasource->CellForIndex(*this, index)) {
                InsertCellAtIndex(cell, index);
                place(cell, y);
                y -= HeightOf(index);
            }
        }
        return;
    }
    if (from != -1) {
        UITableViewCell* first = usedCells.front().get();
        float y = first && first->rcTransform() ? first->rcTransform()->anchoredPosition().y : 0;
        // Extends upwards from the first live cell. A row sits its own height above the one below
        // it: with row 2 at -100 and row 1 of height 50, row 1 goes to -50.
        for (int index = first ? first->index - 1 : -1; index >= from; --index) {
            if (UITableViewCell* cell = Datasource->CellForIndex(*this, index)) {
                InsertCellAtIndex(cell, index);
                y += HeightOf(index);
                place(cell, y);
            }
        }
    }
    if (to != -1) {
        UITableViewCell* last = usedCells.back().get();
        if (last == nullptr) {
            return;
        }
        // Extends downwards, starting under the last live cell: row 4 at -200 with height 50 puts
        // row 5 at -250. Both extensions rely on the live cells being in row order without gaps.
        float y = (last->rcTransform() ? last->rcTransform()->anchoredPosition().y : 0) -
                  HeightOf(last->index);
        for (int index = last->index + 1; index <= to; ++index) {
            if (UITableViewCell* cell = Datasource->CellForIndex(*this, index)) {
                InsertCellAtIndex(cell, index);
                place(cell, y);
                y -= HeightOf(index);
            }
        }
    }
}

void UITableView::InsertCellAtIndex(UITableViewCell* cell, int index) {
    cell->index = index;
    cell->SetEnabled(true);
    if (rcContent) {
        cell->transform()->SetParent(rcContent.get(), false);
    }
    // Listeners run before the cell joins usedCells and before it is placed, so its index is valid
    // but CellAtIndex does not find it yet and its position is still the old one.
    eventCellWillAppear.Invoke(cell);
    auto at = usedCells.begin();
    for (auto it = usedCells.begin(); it != usedCells.end(); ++it) {
        if (*it && (*it)->index < index) {
            // Ends just after the last cell with a lower index, which keeps the list sorted: 4
            // goes between 3 and 5, and a row above all the others goes to the front.
            at = it + 1;
        }
    }
    usedCells.insert(at, engine::Ref<UITableViewCell>(cell));
}

void UITableView::MoveCellOutOfSight(UITableViewCell* cell) {
    cell->index = -1;
    cell->transform()->SetParent(nullptr, false);
    cell->SetEnabled(false);
    // By now the index is already -1, so listeners cannot read the former row from the cell. It is
    // not yet parked either, so they cannot dequeue it.
    eventCellWillDisappear.Invoke(cell);
    unUsedCells.emplace_back(cell);
    std::erase_if(usedCells, [cell](const auto& used) { return used.get() == cell; });
}

void UITableView::RemoveUnvisibleCells(int from, int to) {
    const auto sweep = [this](auto outside) {
        // Walks from the back because MoveCellOutOfSight erases from usedCells; the entries that
        // shift have already been visited.
        for (int at = static_cast<int>(usedCells.size()) - 1; at >= 0; --at) {
            UITableViewCell* cell = usedCells[at].get();
            if (cell != nullptr && outside(cell->index)) {
                MoveCellOutOfSight(cell);
            }
        }
    };
    if (from != -1) {
        sweep([from](int index) { return index < from; });
    }
    if (to != -1) {
        sweep([to](int index) { return index > to; });
    }
}

// Takes the most recently parked cell whatever its identifier, so it suits tables with one kind of
// cell. The returned cell is no longer held in the pool.
UITableViewCell* UITableView::DequeueReusableCell() {
    while (!unUsedCells.empty()) {
        UITableViewCell* cell = unUsedCells.back().get();
        unUsedCells.pop_back();
        if (cell != nullptr) {
            return cell;
        }
    }
    return nullptr;
}

UITableViewCell* UITableView::DequeueReusableCellWithIdentifier(const std::string& identifier) {
    for (auto it = unUsedCells.begin(); it != unUsedCells.end(); ++it) {
        UITableViewCell* cell = it->get();
        if (cell != nullptr && cell->identifier == identifier) {
            unUsedCells.erase(it);
            return cell;
        }
    }
    return nullptr;
}

UITableViewCell* UITableView::CellAtIndex(int index) const {
    if (usedCells.empty()) {
        return nullptr;
    }
    UITableViewCell* first = usedCells.front().get();
    UITableViewCell* last = usedCells.back().get();
    if (first != nullptr && first->index == index) {
        return first;
    }
    if (last != nullptr && last->index == index) {
        return last;
    }
    // The list is sorted by row, so the two ends bound the rows in sight and anything outside them
    // needs no scan.
    if (first == nullptr || last == nullptr || index < first->index || index > last->index) {
        return nullptr;
    }
    for (const auto& used : usedCells) {
        if (used && used->index == index) {
            return used.get();
        }
    }
    return nullptr;
}

UITableViewCell* UITableView::HeadCellInSight() const {
    return usedCells.empty() ? nullptr : usedCells.front().get();
}

UITableViewCell* UITableView::TailCellInSight() const {
    if (usedCells.size() >= 2) {
        return usedCells.back().get();
    }
    return HeadCellInSight();
}

Vector2 UITableView::OffsetAtIndex(int index) {
    float sum = 0;
    for (int row = 0; row < index; ++row) {
        sum += HeightOf(row);
    }
    // The result is a positive scroll offset, the negative of the row's anchored y: with rows of
    // 50, row 3 gives 150.
    return {0, sum};
}

Vector2 UITableView::GetOffset() const {
    return rcContent ? rcContent->anchoredPosition() : Vector2{};
}

Vector2 UITableView::MaxOffset() {
    // Widths of the rectangles themselves: a stretched content has a size delta of zero.
    const float contentWidth = rcContent ? rcContent->rect().width : 0;
    const float x = contentWidth - (rcPanel ? rcPanel->rect().width : 0);
    if (!inited && (Datasource == nullptr || Delegate == nullptr)) {
        return {x, 0};
    }
    // Before the first reload the content has no computed height yet, so the rows are summed
    // instead.
    const float height = inited && rcContent ? rcContent->sizeDelta().y : TotalHeight();
    return {x, height - ViewHeight()};
}

void UITableView::ScrollToOffset(Vector2 offset) {
    if (!rcContent) {
        return;
    }
    const Vector2 limit = MaxOffset();
    rcContent->SetAnchoredPosition({std::min(offset.x, limit.x), std::min(offset.y, limit.y)});
}

void UITableView::ScrollToIndex(int index) {
    // With rows of 50 in a view of 200, row 7 gives 350 - 200 + 50 = 200, while row 1 gives -100
    // and is raised to 0.
    float y = OffsetAtIndex(index).y - ViewHeight() + HeightOf(index);
    // The inner max keeps the upper bound from dropping below 0 when the content is shorter than
    // the view, since std::clamp needs ordered bounds.
    y = std::clamp(y, 0.0f, std::max(MaxOffset().y, 0.0f));
    ScrollToOffset({0, y});
}

void UITableView::SetLImitedRange(float top, float bottom) {
    limitedRangeTop = top;
    limitedRangeBottom = bottom;
}

void UITableView::OnScroll(Vector2 /*value*/) {
    float y = ClampedOffset();
    if (limitedRangeTop != -1 && y < limitedRangeTop) {
        rcContent->SetAnchoredPosition({0, limitedRangeTop});
        // The shown range must follow the position just forced on the content, not the one the
        // user scrolled to.
        y = limitedRangeTop;
    }
    if (limitedRangeBottom != -1 && y > limitedRangeBottom) {
        rcContent->SetAnchoredPosition({0, limitedRangeBottom});
        y = limitedRangeBottom;
    }
    UpdateShownRange(y);
    if (Delegate != nullptr && rcContent) {
        // The delegate gets the content's actual position, which can lie outside the clamped range
        // used for choosing rows.
        Delegate->OnScrollChanged(rcContent->anchoredPosition());
    }
}

void UITableView::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("reloadOnStart", &UITableView::reloadOnStart)
        .Method("ReloadData", &UITableView::ReloadData);
}
