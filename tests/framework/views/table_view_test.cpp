/*
 * Drives a table whose row heights repeat as 40, 60 and 80, so three rows take 180 units and
 * expected offsets can be worked out by hand. One object serves as data source and delegate and
 * logs the rows asked for, the cells created and the scroll positions reported. After a scroll the
 * tests run a frame before they read which rows are shown; offsets set through the table and the
 * result of a reload are read at once.
 */
#include "framework/views/table_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/ui/scroll_rect.h"
#include "framework/adapt/adapt_mgr.h"
#include "tests/framework/adapt/native_stand_in.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::Vector2;

// Rows of 40, 60 and 80 in turn; cells are dequeued by identifier or made new.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    std::uint32_t NumberOfCells(UITableView&) override { return count; }
    // A cell handed back by the table may have served a row of another height, so the size is set
    // on both paths. `created` grows on the second path alone, which lets a test tell reuse from
    // creation.
    UITableViewCell* CellForIndex(UITableView& table, int index) override {
        UITableViewCell* cell = table.DequeueReusableCellWithIdentifier("row");
        if (cell == nullptr) {
            engine::GameObject* object = engine::GameObject::Create("Row");
            // With the pivot on the top edge, a cell's anchored y is the negated offset of its
            // row's top.
            object->AddComponent<engine::RectTransform>()->SetPivot({0.5f, 1});
            cell = object->AddComponent<UITableViewCell>();
            cell->identifier = "row";
            ++created;
        }
        cell->rcTransform()->SetSizeDelta({200, HeightForIndex(table, index)});
        asked.push_back(index);
        return cell;
    }
    float HeightForIndex(UITableView&, int index) override {
        return 40.0f + 20.0f * static_cast<float>(index % 3);
    }
    void OnScrollChanged(Vector2 pos) override { scrolled.push_back(pos); }

    std::uint32_t count = 30;
    int created = 0;
    std::vector<int> asked;
    std::vector<Vector2> scrolled;
};

class TableViewTest : public EngineTest {
protected:
    // A 200 x 300 table over `rows`, started by the next frame.
    UITableView* MakeTable() {
        engine::GameObject* view = engine::GameObject::Create("Table");
        // The object stays inactive while it is wired, so it is first activated with content, data
        // source and delegate in place.
        view->SetActive(false);
        view->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 300});
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        engine::GameObject* content = engine::GameObject::Create("Content", view->transform());
        auto* rect = content->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({0, 0});
        scroll->SetContent(rect);
        scroll->SetHorizontal(false);
        // The scroll rect does not pull the content back in this mode, so limits on the offset
        // come from the table.
        scroll->SetMovementType(engine::MovementType::Unrestricted);
        auto* table = view->AddComponent<UITableView>();
        table->Datasource = &rows;
        table->Delegate = &rows;
        view->SetActive(true);
        Step(0.02);
        return table;
    }

    static std::vector<int> ShownRows(const UITableView& table) {
        std::vector<int> shown;
        for (const auto& cell : table.GetVisibleCells()) {
            shown.push_back(cell->index);
        }
        return shown;
    }

    static float CellY(const UITableView& table, int index) {
        return table.CellAtIndex(index)->rcTransform()->anchoredPosition().y;
    }

    NativeStandIn native;
    // The table holds a pointer to this, so a test sets `count` before MakeTable or follows a
    // later change with ReloadData.
    Rows rows;
};

TEST_F(TableViewTest, ReloadShowsTheRowsInSightStackedDownwards) {
    UITableView* table = MakeTable();
    // 40 + 60 + 80 + 40 + 60 = 280, so rows 0 to 5 reach past the 300-unit view.
    EXPECT_EQ(ShownRows(*table), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(CellY(*table, 0), 0);
    EXPECT_EQ(CellY(*table, 2), -100);
    EXPECT_EQ(CellY(*table, 5), -280);
    EXPECT_EQ(table->ScrollRect()->content()->sizeDelta().y, 1800);  // 10 x 180
    EXPECT_EQ(table->MaxOffset(), (Vector2{0, 1500}));
    EXPECT_EQ(table->MinIndex(), 0);
    EXPECT_EQ(table->MaxIndex(), 5);
}

TEST_F(TableViewTest, ScrollingReusesCellsThatLeftSight) {
    UITableView* table = MakeTable();
    const int made = rows.created;
    table->ScrollToOffset({0, 900});  // rows 15 (at 900) to 19
    Step(0.02);
    // The view now covers 900 to 1200. Five groups of 180 put row 15 at 900, and row 20 starts at
    // 1180, so its top 20 units show.
    EXPECT_EQ(ShownRows(*table), (std::vector<int>{15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(CellY(*table, 15), -900);
    EXPECT_EQ(CellY(*table, 20), -1180);
    EXPECT_EQ(rows.created, made);  // every cell came back from the reuse list

    table->ScrollToOffset({0, 850});  // one row more above
    Step(0.02);
    EXPECT_EQ(ShownRows(*table).front(), 14);
    EXPECT_EQ(CellY(*table, 14), -820);
    ASSERT_FALSE(rows.scrolled.empty());
    EXPECT_EQ(rows.scrolled.back(), (Vector2{0, 850}));
}

TEST_F(TableViewTest, ScrollWithoutAnOffsetChangeStillTellsTheDelegate) {
    UITableView* table = MakeTable();
    // With the log emptied after the first load, an entry would mean that the scroll asked for a
    // cell. The rows in sight stay the same, so none is expected.
    rows.asked.clear();
    const std::size_t before = rows.scrolled.size();
    table->ScrollToOffset({0, -50});  // above the top clamps to the same computed offset
    Step(0.02);
    EXPECT_GT(rows.scrolled.size(), before);
    EXPECT_TRUE(rows.asked.empty());
}

TEST_F(TableViewTest, OffsetsAndJumps) {
    UITableView* table = MakeTable();
    EXPECT_EQ(table->OffsetAtIndex(3), (Vector2{0, 180}));
    table->ScrollToOffset({0, -40});  // no lower limit
    EXPECT_EQ(table->GetOffset(), (Vector2{0, -40}));
    table->ScrollToOffset({0, 5000});
    EXPECT_EQ(table->GetOffset(), (Vector2{0, 1500}));

    table->ScrollToIndex(1);  // bottom edge 100 is in sight from the top
    EXPECT_EQ(table->GetOffset(), (Vector2{0, 0}));
    // Row 10 starts at 3 x 180 + 40 = 580 and is 60 high; 640 - 300 = 340.
    table->ScrollToIndex(10);  // bottom edge 640 on the view's bottom edge
    EXPECT_EQ(table->GetOffset(), (Vector2{0, 340}));
    table->ScrollToIndex(29);
    EXPECT_EQ(table->GetOffset(), (Vector2{0, 1500}));
}

TEST_F(TableViewTest, LimitedRangeSnapsTheContentBack) {
    UITableView* table = MakeTable();
    table->SetLImitedRange(100, 600);
    // Moving the content directly bypasses ScrollToOffset, so the table corrects it during the
    // next frame: 20 rises to 100, 900 falls to 600, and the sideways 30 goes back to 0.
    table->ScrollRect()->content()->SetAnchoredPosition({30, 20});
    Step(0.02);
    EXPECT_EQ(table->GetOffset(), (Vector2{0, 100}));
    table->ScrollRect()->content()->SetAnchoredPosition({0, 900});
    Step(0.02);
    EXPECT_EQ(table->GetOffset(), (Vector2{0, 600}));
}

TEST_F(TableViewTest, ShortAndEmptyTables) {
    rows.count = 2;
    UITableView* table = MakeTable();
    EXPECT_EQ(ShownRows(*table), (std::vector<int>{0, 1}));
    EXPECT_EQ(table->TailCellInSight()->index, 1);
    EXPECT_EQ(table->CellAtIndex(7), nullptr);

    rows.count = 0;
    table->ReloadData();
    EXPECT_TRUE(table->GetVisibleCells().empty());
    EXPECT_EQ(table->ScrollRect()->content()->sizeDelta().y, 0);
    EXPECT_EQ(table->HeadCellInSight(), nullptr);
    EXPECT_EQ(table->TailCellInSight(), nullptr);
    EXPECT_EQ(table->DequeueReusableCellWithIdentifier("other"), nullptr);
    // Both cells of the emptied table are parked for reuse. Each call takes one out, so the third
    // finds none.
    EXPECT_NE(table->DequeueReusableCell(), nullptr);
    EXPECT_NE(table->DequeueReusableCell(), nullptr);
    EXPECT_EQ(table->DequeueReusableCell(), nullptr);
}

TEST_F(TableViewTest, CellEventsFollowCellsInAndOutOfSight) {
    UITableView* table = MakeTable();
    std::vector<int> appeared;
    int disappeared = 0;
    table->eventCellWillAppear.AddListener(
        [&appeared](UITableViewCell* cell) { appeared.push_back(cell->index); });
    table->eventCellWillDisappear.AddListener([&disappeared](UITableViewCell* cell) {
        // When this event fires the cell is already detached and its index reset, so a listener
        // cannot read from the index which row left.
        EXPECT_EQ(cell->index, -1);
        EXPECT_EQ(cell->transform()->parent(), nullptr);
        ++disappeared;
    });
    table->ReloadData();
    EXPECT_EQ(disappeared, 6);
    EXPECT_EQ(appeared, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TableViewTest, EachOrientationEventReloadsALittleLater) {
    UITableView* table = MakeTable();
    int reloads = 0;
    // Row 0 appears once per reload while the table stands at the top, so it counts reloads.
    table->eventCellWillAppear.AddListener(
        [&reloads](UITableViewCell* cell) { reloads += cell->index == 0 ? 1 : 0; });
    engine::Screen::SetSize(960, 540);
    // The two events are not merged: each brings its own reload, and neither reload runs inside
    // the call.
    AdaptMgr::S()->CheckOrientation(false);
    AdaptMgr::S()->CheckOrientation(true);
    EXPECT_EQ(reloads, 0);
    Step(0.02);
    EXPECT_EQ(reloads, 2);
}

TEST_F(TableViewTest, DestroyingTheTableDestroysParkedCells) {
    UITableView* table = MakeTable();
    rows.count = 1;
    table->ReloadData();  // five cells parked without a parent
    // Parked cells are scene roots and not children of the table, so destroying the table's object
    // does not carry them along; the table has to destroy them itself.
    auto parkedRows = [this] {
        int count = 0;
        for (engine::GameObject* root : engine().activeScene().GetRootGameObjects()) {
            count += root->name() == "Row" ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(parkedRows(), 5);
    engine::Object::Destroy(table->gameObject());
    Step(0.02);
    EXPECT_EQ(parkedRows(), 0);
}

}  // namespace
