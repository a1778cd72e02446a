/*
 * Plays the Spider table through simulated touches, so that hit testing, input and round logic are
 * exercised together. The host's pointer events pass through the input and UI systems to the card
 * and pile views, and the tests then compare the views with the piles in m_round. SetUp lays out
 * the cards before binding the round and lets the table unfold before a test touches it. Positions
 * are looked up from the views as they stand, so frames must be stepped between gestures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "tests/cards/spider/view/play_table.h"
#include "tests/cards/spider/view/view_fixture.h"
#include "tests/framework/finger.h"

namespace CardGame::Spider {
namespace {

using engine::Vector2;
using Type = SpiderRegion::Type;

// The table on a portrait screen, played through injected touches.
class TablePointerTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        // The UI system takes a raw pointer to this renderer, so the renderer is created first and
        // released after it in TearDown.
        m_renderer = std::make_unique<engine::render::SoftwareRenderer>(1080, 1920);
        m_input = std::make_unique<engine::InputSystem>(host().engine());
        m_ui = std::make_unique<engine::UiSystem>(host().engine(), m_renderer.get());
        root()->gameObject()->AddComponent<engine::Canvas>();
        m_canvas = SpiderTableCanvas::Create(root());
        ASSERT_TRUE(m_round.InitByDatas(testing::IdentityDeal(), GameMode::TwoSuit));
        // Ten stock cards are laid out, enough for one on each tableau column when the stock is
        // tapped.
        testing::LayOutPlayTable(*m_round.table())
            .Tableau(9, "dJS 4H")
            .Stock(0, "AS AS AS AS AH AH AH AH 2S 3S")
            .RestUnder(0);
        m_canvas->SetGameRound(&m_round);
        Step(0.02);
        // The table as a resumed round shows it: input is open once it has unfolded.
        m_canvas->ShowGame(false);
        // Twelve frames of 0.05 s give the table 0.6 s to unfold.
        Step(0.05, 12);
    }

    void TearDown() override {
        // The views go while the UI and input systems are still there, and m_round, a member,
        // outlives them both.
        engine::Object::DestroyImmediate(root()->gameObject());
        m_ui.reset();
        m_input.reset();
        m_renderer.reset();
        ViewTest::TearDown();
    }

    static Vector2 ScreenOf(const engine::Component* view) {
        return engine::TestHost::CentreOnScreen(*view->gameObject());
    }
    // A finger on the card where it is drawn; the test fails when something else lies on top.
    void TapCard(const CardUI* card) { TapThrough(host(), card->gameObject()); }

    // Looks the card up afresh on each call, so keep the pointer when following a card across a
    // move. The column must not be empty.
    CardUI* Top(int column) const {
        return m_canvas->GetPileUI(Type::Tableau, column)->cardUIs().back().get();
    }

    Round m_round;
    SpiderTableCanvas* m_canvas = nullptr;
    std::unique_ptr<engine::render::SoftwareRenderer> m_renderer;
    std::unique_ptr<engine::InputSystem> m_input;
    std::unique_ptr<engine::UiSystem> m_ui;
};

TEST_F(TablePointerTest, TapsDragsAndStockTapsPlayTheRound) {
    // A tap moves the five onto a six.
    CardUI* five = Top(0);
    TapCard(five);
    Step(0.02);
    // One frame after the tap the round has already moved the card, whether or not its view has
    // arrived.
    EXPECT_NE(five->cardInfo->pile, &m_round.table()->tableau[0]);
    EXPECT_EQ(m_canvas->GetPileUI(Type::Tableau, 0)->cardUIs().size(),
              m_round.table()->tableau[0].cards.size());

    // A drag takes the two of hearts onto the three of hearts.
    CardUI* two = Top(7);
    const Vector2 from = ScreenOf(two);
    // Both points are taken before the finger goes down, so the target does not shift with the
    // drag.
    const Vector2 to = ScreenOf(Top(8));
    host().PointerDown(from);
    Step(0.02);
    // The path is split into eighths with a frame after each: i = 4 is halfway and i = 8 lies on
    // the target card.
    for (int i = 1; i <= 8; ++i) {
        host().PointerMove(from + (to - from) * (static_cast<float>(i) / 8));
        Step(0.02);
    }
    EXPECT_TRUE(m_canvas->isCardDragging());
    host().PointerUp(to);
    Step(0.02);
    EXPECT_FALSE(m_canvas->isCardDragging());
    EXPECT_EQ(two->cardInfo->pile, &m_round.table()->tableau[8]);
    // The dragged view itself becomes the top of the new column; it is not replaced by another
    // one.
    EXPECT_EQ(Top(8), two);

    // A tap on the stock deals a card onto every column.
    std::vector<size_t> counts;
    // Counted only now, because the tap and the drag above have changed the column sizes.
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        counts.push_back(m_canvas->GetPileUI(Type::Tableau, i)->cardUIs().size());
    }
    host().Tap(ScreenOf(m_canvas->GetPileUI(Type::Hand, 0)));
    Step(0.05, 30);
    EXPECT_TRUE(m_round.table()->hand[0].Empty());
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        const auto& views = m_canvas->GetPileUI(Type::Tableau, i)->cardUIs();
        EXPECT_EQ(views.size(), counts[static_cast<size_t>(i)] + 1) << i;
        EXPECT_EQ(Top(i)->cardInfo, m_round.table()->tableau[i].Top()) << i;
        EXPECT_TRUE(Top(i)->isFaceUp()) << i;
    }
}

TEST_F(TablePointerTest, TheLastTapsWinTheRoundAndEveryAnimationPlaysToTheEnd) {
    testing::LayOutNearlyWonTable(*m_round.table());
    m_round.RefreshStatus(false);
    // SetUp bound the table with another layout, so the views are rebuilt before a card is tapped.
    m_canvas->Reload();
    std::vector<std::string> finished;
    m_canvas->animationFinishedCallback.Add(
        [&](const std::string& tag) { finished.push_back(tag); });

    TapCard(Top(1));
    Step(0.05, 40);
    // Index 6 is the seventh collection pile, and 13 cards make a full run.
    EXPECT_EQ(m_canvas->GetPileUI(Type::Collection, 6)->cardUIs().size(), 13u);
    TapCard(Top(3));
    Step(0.05, 200);
    // After 200 frames, 10 s in all, the table has let go of the round by itself, and the round
    // can still be asked for its status.
    EXPECT_EQ(m_canvas->gameRound(), nullptr);
    EXPECT_EQ(m_round.status(), Round::Status::Standby);
    for (const char* tag : {"Collection", "Win", "EndWin"}) {
        EXPECT_NE(std::find(finished.begin(), finished.end(), tag), finished.end()) << tag;
    }
    EXPECT_EQ(m_canvas->tableAnimation(), nullptr);
}

}  // namespace
}  // namespace CardGame::Spider
