/*
 * Exercises the pooled grid list: layout arithmetic, reuse of items while scrolling, template
 * changes, timed jumps, clicks and the scroll guard. MakeGrid builds a scroll view with two
 * inactive templates, and SetDataCount then makes the grid create its content and items. Tests
 * move the content, step the engine and compare what the cell renderer and the overridden hooks
 * recorded. The fixture also collects error messages and clears tweens before and after each test,
 * because both the log and the tween manager are reached through static calls.
 */
#include "framework/views/grid_list_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/scroll_rect.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::Vector2;

// A grid that reports its clicks and progress.
class RecordingGrid : public Vorn::UGridListView {
public:
    std::vector<int> clicks;
    std::vector<float> progress;

protected:
    // The hooks store their arguments in public vectors, so a test can check both the values and
    // how many calls came.
    void OnClick(int index) override { clicks.push_back(index); }
    void OnProgress(float value) override { progress.push_back(value); }
};

class GridListViewTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below use the engine it prepares.
        EngineTest::SetUp();
        engine::TweenManager::KillAll();
        // Joins the tweens to this engine's frames, so that Step can move a timed jump forward.
        engine::TweenManager::InstallFrameStage(engine());
        engine::Log::SetEchoLevel(engine::LogType::Exception);
        // The handler captures this fixture, so TearDown must unsubscribe it before the fixture is
        // destroyed.
        m_logHandle = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
            if (entry.type == engine::LogType::Error) {
                errors.push_back(entry.message);
            }
        });
    }
    void TearDown() override {
        engine::TweenManager::KillAll();
        engine::Log::Unsubscribe(m_logHandle);
        engine::Log::SetEchoLevel(engine::LogType::Warning);
        EngineTest::TearDown();
    }

    engine::GameObject* MakeTemplate(const char* name, Vector2 size) {
        engine::GameObject* item = engine::GameObject::Create(name);
        item->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        item->AddComponent<Vorn::UListItemView>();
        // The template itself stays hidden, while the items the grid builds from it are switched
        // on as data needs them.
        item->SetActive(false);
        return item;
    }

    // A 440 x 500 vertical grid of 100 x 100 items, 4 a row, 10 apart.
    RecordingGrid* MakeGrid(Vector2 viewSize = {440, 500}) {
        engine::GameObject* view = engine::GameObject::Create("Grid");
        view->AddComponent<engine::RectTransform>()->SetSizeDelta(viewSize);
        view->AddComponent<engine::ScrollRect>();
        auto* grid = view->AddComponent<RecordingGrid>();
        // Position in this list is the template number that ResetPrefab takes: 0 is the square
        // item, 1 the wide one.
        grid->itemPrefab = {MakeTemplate("Item", {100, 100}), MakeTemplate("Wide", {200, 100})};
        grid->m_MaxRow = 4;
        grid->spacing = {10, 10};
        // Each call appends the data index it was asked to draw, so the vector shows the range
        // drawn and its order.
        grid->SetCellRenderer([this](engine::Transform*, int index) { rendered.push_back(index); });
        return grid;
    }

    static int ActiveItems(const RecordingGrid& grid) {
        int active = 0;
        for (const auto& item : grid.items()) {
            // Empty references count as inactive instead of being followed.
            active += item && item->activeSelf() ? 1 : 0;
        }
        return active;
    }

    std::vector<int> rendered;
    std::vector<std::string> errors;

private:
    int m_logHandle = 0;
};

// Thirteen rows of 100 with twelve gaps of 10 make 1420. The view holds 500 / 100 = 5 rows, and
// two spare rows bring the pool to 28. Positions are item centres measured from the content's
// centre: item 0 lies at -220 + 50 and 710 - 50, and item 5, one row down and one column right, is
// 110 further each way.
TEST_F(GridListViewTest, FiftyTwoItemsInRowsOfFour) {
    RecordingGrid* grid = MakeGrid();
    grid->SetDataCount(52);
    EXPECT_EQ(grid->content->sizeDelta(), (Vector2{440, 1420}));  // 13 rows, 12 gaps
    EXPECT_EQ(grid->GetMaxShowItemNum(), 28);                     // 4 x (5 + 2)
    EXPECT_EQ(grid->itemCount(), 28);
    EXPECT_EQ(ActiveItems(*grid), 28);
    EXPECT_EQ(rendered.front(), 0);
    EXPECT_EQ(rendered.back(), 27);
    // First item in the top-left corner, rows go down and columns right.
    EXPECT_EQ(grid->GetItemAnchorPos(0), (Vector2{-170, 660}));
    EXPECT_EQ(grid->GetItemAnchorPos(5), (Vector2{-60, 550}));
    EXPECT_EQ(grid->items()[5]->GetComponent<engine::RectTransform>()->anchoredPosition(),
              (Vector2{-60, 550}));
}

// Row pitch is 110, so an offset of 330 starts at row 3, item 12, and the pool of 28 redraws 12 to
// 39. Pool slot 0 moves to the place of item 12. At 340 the start row is still 3, so the renderer
// is not called.
TEST_F(GridListViewTest, ScrollingReusesItemsByPosition) {
    RecordingGrid* grid = MakeGrid();
    grid->SetDataCount(52);
    const auto* firstItem = grid->items()[0].get();
    rendered.clear();

    grid->content->SetAnchoredPosition({0, 330});  // three rows down
    Step(0.02);
    EXPECT_EQ(grid->GetStartIndex(), 12);
    ASSERT_EQ(rendered.size(), 28u);
    EXPECT_EQ(rendered.front(), 12);
    EXPECT_EQ(rendered.back(), 39);
    EXPECT_EQ(grid->itemCount(), 28);  // no new objects
    EXPECT_EQ(grid->items()[0].get(), firstItem);
    EXPECT_EQ(firstItem->GetComponent<engine::RectTransform>()->anchoredPosition(),
              grid->GetItemAnchorPos(12));

    rendered.clear();
    grid->content->SetAnchoredPosition({0, 340});  // same start row: nothing redrawn
    Step(0.02);
    EXPECT_TRUE(rendered.empty());

    // An offset of 2000 exceeds the content height of 1420, and the start index falls back to 0.
    // No frame runs in between, so the index is worked out from the position at the time of the
    // call.
    grid->content->SetAnchoredPosition({0, 2000});  // past the end
    EXPECT_EQ(grid->GetStartIndex(), 0);
}

// The pool is sized by the view and not by the data, so 28 items exist with none active. Progress
// is reported as 1 when there is nothing to scroll.
TEST_F(GridListViewTest, EmptyListKeepsItsItemsHidden) {
    RecordingGrid* grid = MakeGrid();
    grid->SetDataCount(0);
    ASSERT_NE(grid->content.get(), nullptr);
    EXPECT_EQ(grid->content->name(), "content");
    EXPECT_EQ(grid->itemCount(), 28);
    EXPECT_EQ(ActiveItems(*grid), 0);
    EXPECT_EQ(grid->progress.back(), 1.0f);
}

TEST_F(GridListViewTest, ViewNarrowerThanAnItemIsReportedAndStillBuilt) {
    RecordingGrid* grid = MakeGrid({50, 500});
    // Zero leaves the count per row to the view width. At 50 wide, no item of 100 fits, which logs
    // one error and leaves the content with no height.
    grid->m_MaxRow = 0;
    grid->SetDataCount(10);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "ScrollRect size is too small to contain even one item");
    EXPECT_NE(grid->content.get(), nullptr);
    EXPECT_EQ(grid->content->sizeDelta(), (Vector2{50, 0}));
}

TEST_F(GridListViewTest, ResetPrefabRebuildsFromTheOtherTemplate) {
    RecordingGrid* grid = MakeGrid();
    grid->SetDataCount(52);
    // The reference reads null once its object is destroyed, which shows that the old pool was
    // dropped and not resized.
    engine::Ref<engine::GameObject> old = grid->items()[0];
    grid->ResetPrefab(20, 1, false);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(grid->GetItemSize(0), (Vector2{200, 100}));
    EXPECT_EQ(grid->items()[0]->GetComponent<engine::RectTransform>()->sizeDelta(),
              (Vector2{200, 100}));
    EXPECT_EQ(grid->GetMaxShowItemNum(), 28);  // four a row kept from the first set-up

    // The full set-up fits 440 / 210 = 2 wide items in a row, and 2 x (5 + 2) = 14.
    grid->m_MaxRow = 0;
    grid->ResetPrefab(20, 1, true);  // a full set-up counts the row again: 440 / 210
    EXPECT_EQ(grid->GetMaxShowItemNum(), 14);
}

// The list starts at the bottom. Half-way through the 0.2 seconds the callback must not have run;
// afterwards it has run once, and further frames must not repeat it. The jump ends at 0.999, just
// short of the very top.
TEST_F(GridListViewTest, JumpToTheFirstItemScrollsToTheTopThenCallsBack) {
    RecordingGrid* grid = MakeGrid();
    grid->SetDataCount(40);
    grid->m_ScrollRect->SetVerticalNormalizedPosition(0);
    int called = 0;
    grid->Jump2Index(0, 0.2f, [&called] { ++called; });
    Step(0.1);
    EXPECT_EQ(called, 0);
    Step(0.1, 3);
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(grid->normalizedPosition().y, 0.999f, 1e-3f);
    Step(0.1, 3);
    EXPECT_EQ(called, 1);
}

TEST_F(GridListViewTest, ClickFindsTheItemUnderThePointer) {
    RecordingGrid* grid = MakeGrid();
    grid->SetDataCount(52);
    // The first point is one pitch plus half an item in from the corner on both axes: column 1,
    // row 1, so item 5. The second is 105 from the left, between the end of column 0 at 100 and
    // the start of column 1 at 110, and must record nothing.
    engine::PointerEventData click;
    // The view is centred on the origin: its top-left corner is (-220, 250).
    click.position = {-220 + 110 + 50, 250 - 110 - 50};
    grid->OnPointerClick(click);
    click.position = {-220 + 105, 250 - 50};  // in the gap between two items
    grid->OnPointerClick(click);
    EXPECT_EQ(grid->clicks, (std::vector<int>{5}));
}

// Dragging to -300 pushes the normalized position above 1. A single very short frame is enough for
// the guard to bring it back, so the correction does not depend on elapsed time.
TEST_F(GridListViewTest, ScrollGuardKeepsThePositionInside) {
    RecordingGrid* grid = MakeGrid();
    grid->SetDataCount(52);
    grid->gameObject()->AddComponent<Vorn::ScrollRectProtect>();
    grid->content->SetAnchoredPosition({0, -300});  // dragged beyond the top
    ASSERT_GT(grid->normalizedPosition().y, 1.0f);
    Step(0.001);
    EXPECT_NEAR(grid->normalizedPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(grid->content->anchoredPosition().y, 0.0f, 1e-2f);
}

}  // namespace
