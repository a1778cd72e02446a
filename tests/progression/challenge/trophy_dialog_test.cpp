/*
 * Opens the level trophy list from the top bar's badge and checks its rows for a player at level
 * 1. The test moves from the dealt table to the badge, the dialog, the drawn picture, the top of
 * the list and the back key, each step needing the one before. Rows are found through the table's
 * visible cells, so what is scrolled into view decides what can be checked.
 */
#include "progression/challenge/trophy_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"
#include "framework/event_system.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

// The level trophy list over the real start-up, for a level-1 player.
class TrophyDialogTest : public GameStartTest {
protected:
    // Looked up anew at each call, so it turns null once the dialog has closed.
    static engine::GameObject* Dialog() {
        return UIMgr::S().GetOpenedUIDialogByName(UIDialogName::TrophyDialog);
    }
    // Needs the dialog to be open. Null means that the level has no visible row, not that the list
    // lacks it.
    static TrophyCell* RowOfLevel(int level) {
        auto* table = Dialog()->GetComponent<TrophyDialog>()->m_tableView.get();
        for (const auto& ref : table->GetVisibleCells()) {
            auto* cell = dynamic_cast<TrophyCell*>(ref.get());
            if (cell != nullptr && cell->m_trophy->m_nLevel == level) {
                return cell;
            }
        }
        return nullptr;
    }
};

TEST_F(TrophyDialogTest, ListsEveryLevelFromTheTopScrolledToThePlayersOwn) {
    BootToDealtTable();
    // The page's top bar slides in as in the win flow; its level badge opens the list.
    Vorn::EventSystem::S().Send(UICommonMessage::TopBarShow);
    // Gives the bar time to slide in before its badge is tapped.
    Step(kFrame, 15);
    engine::Transform* bar = GamePage::S()->transform()->Find("TopBar/Container/ExpBar/Badge");
    ASSERT_NE(bar, nullptr);
    auto* button = bar->gameObject()->GetComponent<ButtonTrophy>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_trophy->m_nLevel, 1) << "the player's level";
    TapAndSee(bar->gameObject(), 4, 0.2);
    ASSERT_NE(Dialog(), nullptr);

    TrophyCell* own = RowOfLevel(1);
    ASSERT_NE(own, nullptr) << "the player's row is in view";
    EXPECT_TRUE(own->m_textLevel->gameObject()->activeSelf());
    EXPECT_FALSE(own->m_goLock->activeSelf());
    EXPECT_EQ(own->m_textLevel->text(), "Level  1");
    TrophyCell* next = RowOfLevel(2);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->m_goLock->activeSelf()) << "above the player's level: locked";
    EXPECT_TRUE(next->m_textLevelLock->gameObject()->activeSelf());
    EXPECT_FALSE(next->m_trophy->isUnlock());

    // Set up with the test's renderer before the two steps, so that they draw the list into the
    // picture sampled below.
    engine::UiSystem ui(engine(), &m_renderer);
    Step(kFrame, 2);
    const engine::render::Image& shot = m_renderer.screen();
    if (const char* folder = std::getenv("SPIDER_SHOTS")) {
        shot.SavePng(std::string(folder) + "/trophy_list.png");
    }
    const auto cupOf = [&](TrophyCell* cell) {
        const engine::Vector3 at = cell->m_trophy->transform()->position();
        // UI positions count upwards and image rows downwards, hence the flip at 960: a cup at y =
        // 500 is sampled in row 960 - 500 - 12 = 448. The offsets move the sample off the centre
        // of the trophy.
        return shot.Pixel(static_cast<int>(at.x) - 22, static_cast<int>(960 - at.y) - 12);
    };
    const auto gold = cupOf(own);
    // Colours are compared by their differences, which leaves room for shading; gold has far more
    // red than blue.
    EXPECT_GT(gold.r, gold.b + 80) << "the player's gold cup";
    const auto grey = cupOf(next);
    EXPECT_GT(gold.r + gold.g, grey.r + grey.g + 100) << "a locked cup is greyed";

    auto* table = Dialog()->GetComponent<TrophyDialog>()->m_tableView.get();
    table->ScrollToOffset({0, 0});
    Step(kFrame, 2);
    // Looked up only after the scroll and two more frames, since the top row was not among the
    // visible cells before.
    TrophyCell* top = RowOfLevel(2520);
    ASSERT_NE(top, nullptr) << "the highest level first";
    EXPECT_FALSE(top->m_line->activeSelf()) << "no row above it";
    EXPECT_TRUE(RowOfLevel(2519)->m_line->activeSelf());

    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(), nullptr);
}

}  // namespace
}  // namespace spider_app
