#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/serialize/instantiate.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_event.h"

class UITableView;

// The base of every table cell; a derived cell sets its reuse identifier.
class UITableViewCell : public engine::Component {
public:
    int index = -1;
    std::string identifier;
    engine::RectTransform* rcTransform() const { return m_rcTransform.get(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;

private:
    engine::Ref<engine::RectTransform> m_rcTransform;
};

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual std::uint32_t NumberOfCells(UITableView& tableview) = 0;
    // A reused (dequeued) or new cell filled for the row; the table places it.
    virtual UITableViewCell* CellForIndex(UITableView& tableview, int index) = 0;
};

class UITableViewDelegate {
public:
    virtual ~UITableViewDelegate() = default;
    virtual float HeightForIndex(UITableView& tableview, int index) = 0;
    virtual void OnScrollChanged(engine::Vector2 pos) = 0;
};

// A vertical list of rows of varying height that keeps only the rows in sight as live cells and
// parks cells that leave sight for reuse. The content's anchored y is the scroll offset, 0 at
// the top; row 0 sits at y 0 and rows go down.
class UITableView : public engine::Component {
public:
    using OnTableViewCell = std::function<void(UITableViewCell*)>;

    static constexpr float threshold = 0.1f;

    void ReloadData();
    void ResetData() { offsetY = 0; }
    UITableViewCell* DequeueReusableCell();
    UITableViewCell* DequeueReusableCellWithIdentifier(const std::string& identifier);
    UITableViewCell* CellAtIndex(int index) const;
    UITableViewCell* HeadCellInSight() const;
    UITableViewCell* TailCellInSight() const;
    const std::vector<engine::Ref<UITableViewCell>>& GetVisibleCells() const { return usedCells; }
    engine::Vector2 OffsetAtIndex(int index);
    engine::Vector2 GetOffset() const;
    engine::Vector2 MaxOffset();
    // Each coordinate is limited to MaxOffset from above only.
    void ScrollToOffset(engine::Vector2 offset);
    // Puts the row's bottom edge on the view's bottom edge.
    void ScrollToIndex(int index);
    // -1 leaves a side unbounded.
    void SetLImitedRange(float top, float bottom);
    void OnOrientationChanged(bool isPortrait);

    int MinIndex() const { return minIndex; }
    int MaxIndex() const { return maxIndex; }
    engine::RectTransform* RectTransform() const { return rcPanel.get(); }
    engine::ScrollRect* ScrollRect() const { return scrollRect.get(); }

    UITableViewDelegate* Delegate = nullptr;
    UITableViewDataSource* Datasource = nullptr;
    engine::UiEvent<UITableViewCell*> eventCellWillAppear;
    engine::UiEvent<UITableViewCell*> eventCellWillDisappear;

    bool reloadOnStart = true;
    bool inited = false;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int CellCount();
    float HeightOf(int index);
    float TotalHeight();
    int IndexFromOffset(float offset, engine::Vector2& pos);
    float ViewHeight() const;
    // The content's y held inside [threshold, content height - view height + threshold].
    float ClampedOffset() const;
    void UpdateShownRange(float y);
    void ShowVisibleCells(int from, int to, engine::Vector2 pos);
    void InsertCellAtIndex(UITableViewCell* cell, int index);
    void MoveCellOutOfSight(UITableViewCell* cell);
    void RemoveUnvisibleCells(int from, int to);
    void OnScroll(engine::Vector2 value);

    float offsetY = 0;
    int minIndex = -1;
    int maxIndex = -1;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> rcPanel;
    engine::Ref<engine::RectTransform> rcContent;
    std::vector<engine::Ref<UITableViewCell>> usedCells;
    std::vector<engine::Ref<UITableViewCell>> unUsedCells;
    float limitedRangeTop = -1;
    float limitedRangeBottom = -1;
};

// The parked cell named `identifier` when it is a `Cell`, or else a shown copy of `prototype`
// under the table's scroll content, named `identifier`; null when there is neither.
template <class Cell>
Cell* ReuseOrCopyCell(UITableView& tableview, const std::string& identifier,
                      const Cell* prototype) {
    if (auto* parked =
            dynamic_cast<Cell*>(tableview.DequeueReusableCellWithIdentifier(identifier))) {
        return parked;
    }
    engine::ScrollRect* scroll = tableview.ScrollRect();
    engine::RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
    if (prototype == nullptr || content == nullptr) {
        return nullptr;
    }
    Cell* cell = engine::Instantiate(*prototype, content);
    if (cell != nullptr) {
        cell->gameObject()->SetActive(true);
        cell->identifier = identifier;
    }
    return cell;
}
