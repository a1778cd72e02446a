/*
 * Checks that a jump in a horizontal list ends at the expected normalized position and reports its
 * completion. Each case puts a new item count on the same list, runs a frame so the layout can
 * take it up, starts a 0.1 s jump and steps 0.2 s before it reads the result. Tweens sit behind a
 * static manager, so the fixture clears it before and after each test.
 */
#include "framework/views/simple_list_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/scroll_rect.h"
#include "tests/framework/engine_fixture.h"

namespace {

class SimpleListViewTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TweenManager::KillAll();
        engine::TweenManager::InstallFrameStage(engine());
    }
    void TearDown() override {
        engine::TweenManager::KillAll();
        EngineTest::TearDown();
    }

    // A 300 x 100 horizontal line of 100 x 100 items.
    Vorn::USimpleListView* MakeLine() {
        engine::GameObject* item = engine::GameObject::Create("Item");
        item->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
        item->AddComponent<Vorn::UListItemView>();
        item->SetActive(false);
        engine::GameObject* view = engine::GameObject::Create("Line");
        view->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
        view->AddComponent<engine::ScrollRect>();
        auto* line = view->AddComponent<Vorn::USimpleListView>();
        line->layout = Vorn::Layout::Horizontal;
        line->alignment = Vorn::Alignment::Left;
        line->itemPrefab = item;
        return line;
    }
};

TEST_F(SimpleListViewTest, JumpsAlongTheLineAndToAnOnlyItem) {
    Vorn::USimpleListView* line = MakeLine();
    const struct {
        int count;
        int index;
        float target;
    } cases[] = {{9, 4, 0.5f}, {9, 8, 0.999f}, {9, 0, 0.001f}, {1, 0, 0.001f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count * 10 + c.index);
        line->SetDataCount(c.count);
        Step(0.02);
        float reached = -1;
        line->Jump2Index(c.index, 0.1f, [&] { reached = line->normalizedPosition().x; });
        Step(0.05, 4);
        EXPECT_FALSE(std::isnan(line->normalizedPosition().x));
        EXPECT_FALSE(std::isnan(line->content->anchoredPosition().x));
        // Three items of 100 fill the 300-wide view exactly, so a scroll range needs more than
        // three. One item leaves no range to divide by, hence the NaN checks above and a plain
        // test that the callback replaced -1.
        if (c.count > 3) {
            EXPECT_NEAR(reached, c.target, 1e-3);
        } else {
            EXPECT_NE(reached, -1) << "the jump completes";
        }
    }
}

}  // namespace
