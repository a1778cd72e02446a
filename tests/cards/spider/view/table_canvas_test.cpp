/*
 * Checks that the table canvas mirrors a round's model and turns taps, drops and setting changes
 * into moves, refusals and animations. The base fixture gives the canvas a freshly dealt round,
 * and tests then call the canvas's input handlers directly and compare its pile views with the
 * model's piles. The input fixture rewrites that same table in place, so it reloads before any
 * view is used. A move changes the model at once while the views are still animating, which is why
 * many tests look at the state both before and after playing some frames.
 */
#include "cards/spider/view/spider_table_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cards/data/data_mgr.h"
#include "cards/spider/round.h"
#include "tests/cards/spider/view/play_table.h"
#include "tests/cards/spider/view/view_fixture.h"

namespace CardGame::Spider {
namespace {

using Type = SpiderRegion::Type;

// The canvas is handed the address of m_round, so a test may change the round or its table in
// place and needs only a Reload, not another SetGameRound.
class TableCanvasTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_canvas = SpiderTableCanvas::Create(root());
        // A fatal failure here leaves only this SetUp, but GoogleTest then skips the test body, so
        // no test runs on a round that was never dealt.
        ASSERT_TRUE(m_round.InitByDatas(testing::IdentityDeal(), GameMode::TwoSuit));
        m_canvas->SetGameRound(&m_round);
        m_canvas->Reload();
    }

    // Every pile view of a region holds the views of its model pile's cards, in order.
    void ExpectViewsFollowTheModel(Type type, int count) {
        for (int i = 0; i < count; ++i) {
            const PileUI* view = m_canvas->GetPileUI(type, i);
            ASSERT_NE(view, nullptr);
            const Pile& pile = *m_round.table()->GetPile(type, i);
            // The sizes must agree before the loop below, which indexes the views by the model's
            // count.
            ASSERT_EQ(view->cardUIs().size(), pile.cards.size()) << i;
            for (size_t k = 0; k < pile.cards.size(); ++k) {
                const CardUI* card = view->cardUIs()[k].get();
                EXPECT_EQ(card->cardInfo, pile.cards[k]);
                // A view may be dragged only when it lies in a column and the model lets its card
                // be touched; stock and collected cards must stay fixed whatever their flag says.
                EXPECT_EQ(card->movable(), type == Type::Tableau && pile.cards[k]->beCanTouch);
            }
        }
    }

    // Frames until every animation of the table has played.
    void Settle() { Step(0.05, 30); }

    Round m_round;
    SpiderTableCanvas* m_canvas = nullptr;
};

TEST_F(TableCanvasTest, FreshDealFillsEveryPileView) {
    // Card ids run from 0 to 103, so this takes both ends and one id from the middle.
    for (int id : {0, 57, 103}) {
        EXPECT_EQ(m_canvas->GetCardUI(id)->gameObject()->name(), "C_" + std::to_string(id));
        EXPECT_EQ(m_canvas->GetCardUI(id)->cardInfo, m_round.table()->GetCard(id));
    }
    ExpectViewsFollowTheModel(Type::Tableau, Tableau::kPileCount);
    ExpectViewsFollowTheModel(Type::Hand, Hand::kPileCount);
    ExpectViewsFollowTheModel(Type::Collection, Collection::kPileCount);
    // The exposed card of a column lies lowest.
    const PileUI* column = m_canvas->GetPileUI(Type::Tableau, 0);
    // The y axis points up, so lying lower means a smaller y.
    EXPECT_LT(column->cardUIs().back()->rectTransform()->anchoredPosition().y,
              column->cardUIs().front()->rectTransform()->anchoredPosition().y);
}

TEST_F(TableCanvasTest, StockDealIsFollowedOnReload) {
    // The deal goes straight to the round, past the canvas, so nothing is animated and the Reload
    // alone has to bring the views up to date.
    ASSERT_NE(m_round.OnPileClick(), nullptr);
    m_canvas->Reload();
    ExpectViewsFollowTheModel(Type::Tableau, Tableau::kPileCount);
    ExpectViewsFollowTheModel(Type::Hand, Hand::kPileCount);
    // The first stock pile has been dealt out and its view is hidden; the next one still waits and
    // stays visible.
    EXPECT_FALSE(m_canvas->GetPileUI(Type::Hand, 0)->gameObject()->activeSelf());
    EXPECT_TRUE(m_canvas->GetPileUI(Type::Hand, 1)->gameObject()->activeSelf());
}

TEST_F(TableCanvasTest, HideAndShowEveryCardAndArea) {
    auto* column = static_cast<SpiderTableauPile*>(m_canvas->GetPileUI(Type::Tableau, 3));
    m_canvas->HideAll();
    EXPECT_FALSE(m_canvas->GetCardUI(0)->gameObject()->activeSelf());
    EXPECT_FALSE(m_canvas->GetCardUI(103)->gameObject()->activeSelf());
    EXPECT_FALSE(column->areaBg()->gameObject()->activeSelf());
    m_canvas->ShowAll();
    EXPECT_TRUE(m_canvas->GetCardUI(103)->gameObject()->activeSelf());
    EXPECT_TRUE(column->areaBg()->gameObject()->activeSelf());
}

TEST_F(TableCanvasTest, PileViewsByRegionAndIndex) {
    struct Case {
        Type type;
        int index;
        bool found;
    };
    // Each bounded region is tried at its last index and one past it: ten columns, eight
    // foundations and five stock piles. Index 42 of Hint still finds a view, unlike index 10 of
    // Tableau.
    for (const Case& c : {Case{Type::Tableau, 9, true}, Case{Type::Tableau, 10, false},
                          Case{Type::Collection, 7, true}, Case{Type::Collection, 8, false},
                          Case{Type::Hand, 4, true}, Case{Type::Hand, 5, false},
                          Case{Type::Hand, -1, false}, Case{Type::Hint, 42, true},
                          Case{Type::Animation, 3, true}, Case{Type::DealCards, 0, true}}) {
        EXPECT_EQ(m_canvas->GetPileUI(c.type, c.index) != nullptr, c.found)
            << static_cast<int>(c.type) << " " << c.index;
    }
    EXPECT_EQ(m_canvas->GetCardUI(104), nullptr);
    EXPECT_EQ(m_canvas->GetCardUI(-1), nullptr);
}

TEST_F(TableCanvasTest, StockTapDealsWhicheverStockViewWasTapped) {
    int moves = 0;
    m_canvas->moveCallback.Add([&] { ++moves; });
    // The tap lands on the view of pile 4, yet the pile dealt is pile 0, as the check on hand[0]
    // below shows.
    m_canvas->OnPileDidClicked(m_canvas->GetPileUI(Type::Hand, 4));
    EXPECT_EQ(moves, 1);
    Settle();
    EXPECT_EQ(moves, 2);  // and once more when the deal has landed
    EXPECT_TRUE(m_round.table()->hand[0].Empty());
    ExpectViewsFollowTheModel(Type::Tableau, Tableau::kPileCount);
    EXPECT_FALSE(m_canvas->GetPileUI(Type::Hand, 0)->gameObject()->activeSelf());
}

TEST(TableDragScaleTest, CanvasUnitsPerScreenPixel) {
    struct Case {
        float width;
        float height;
        float scale;
    };
    // The expected scale is the larger of the two ratios of reference to screen. For 720x1920
    // these are 1080/720 = 1.5 and 1920/1920 = 1, giving 1.5; an empty screen falls back to 1
    // instead of dividing by zero.
    for (const Case& c : {Case{1080, 1920, 1}, Case{540, 960, 2}, Case{720, 1920, 1.5f},
                          Case{1920, 1080, 1920.0f / 1080}, Case{0, 0, 1}}) {
        EXPECT_FLOAT_EQ(SpiderTableCanvas::DragPixelScale(c.width, c.height, {1080, 1920}), c.scale)
            << c.width << "x" << c.height;
    }
}

// A laid-out table: the five of hearts on column 0 can go onto the sixes of columns 1 and 2.
class TableInputTest : public TableCanvasTest {
protected:
    void SetUp() override {
        TableCanvasTest::SetUp();
        testing::LayOutPlayTable(*m_round.table())
            .Tableau(9, "dJS 4H 3S 9H 8S 7H 6S 5H")
            .RestUnder(0);
        m_canvas->Reload();
        // The counters are attached after the Reload, so they start from zero and count only what
        // a test itself sets off.
        m_canvas->invalidOperationCallback.Add([this] { ++m_invalid; });
        m_canvas->moveCallback.Add([this] { ++m_moves; });
    }

    // The column must hold a card, since back() of an empty list is undefined. A card keeps its
    // view when it changes column, so the pointer can be compared after a move.
    CardUI* Top(int column) const {
        return m_canvas->GetPileUI(Type::Tableau, column)->cardUIs().back().get();
    }
    // Asks the model, not the views, by comparing the card's pile with the address of each column;
    // a card in the stock or on a foundation gives -1.
    int ColumnOf(const Card* card) const {
        for (int i = 0; i < Tableau::kPileCount; ++i) {
            if (card->pile == &m_round.table()->tableau[i]) {
                return i;
            }
        }
        return -1;
    }
    // Drops the dragged view with its centre at the top card of `column`, moved by `offset`.
    void DropOver(CardUI* view, int column, engine::Vector3 offset) {
        // The order matters: the lift takes the view out of its column, and the drop picks its
        // target from where the view lies at that moment.
        m_canvas->OnCardWillDraged(view);
        view->transform()->SetPosition(Top(column)->transform()->position() + offset);
        m_canvas->OnCardDidDraged(view);
    }

    int m_invalid = 0;
    int m_moves = 0;
};

TEST_F(TableInputTest, TapMovesTheCardAndTheViewsFollow) {
    CardUI* five = Top(0);
    m_canvas->OnCardDidClicked(five);
    const int column = ColumnOf(five->cardInfo);
    // Both sixes are legal targets, so the test accepts either column.
    ASSERT_TRUE(column == 1 || column == 2) << column;
    EXPECT_EQ(Top(column), five);
    EXPECT_EQ(m_moves, 0);
    Settle();
    EXPECT_EQ(m_moves, 1);
    EXPECT_EQ(m_invalid, 0);
    EXPECT_TRUE(Top(0)->isFaceUp());  // the king below turned over
    ExpectViewsFollowTheModel(Type::Tableau, Tableau::kPileCount);
}

TEST_F(TableInputTest, TapWithoutAMoveShakesTheCard) {
    // Index 0 is the face-down king, so index 1 is the nine of spades. It would need an open ten,
    // and no column ends in one.
    CardUI* nine = m_canvas->GetPileUI(Type::Tableau, 3)->cardUIs()[1].get();
    const float x = nine->transform()->localPosition().x;
    m_canvas->OnCardDidClicked(nine);
    EXPECT_TRUE(nine->isAnimating());
    EXPECT_EQ(m_invalid, 1);
    EXPECT_EQ(m_moves, 0);
    Step(0.05, 6);
    EXPECT_FALSE(nine->isAnimating());
    EXPECT_FLOAT_EQ(nine->transform()->localPosition().x, x);
    // The move callback also fires once the shake has ended, although no card changed its pile.
    EXPECT_EQ(m_moves, 1);
}

TEST_F(TableInputTest, DropGoesToTheNearestLegalTarget) {
    // At 0.6 of a width to the right of column 1, the five is about 0.4 from column 2 when the
    // columns lie side by side.
    const float width = m_canvas->GetPileUI(Type::Tableau, 1)->rectTransform()->rect().width;
    // Overlapping both sixes, a little nearer column 2.
    DropOver(Top(0), 1, {width * 0.6f, 0, 0});
    EXPECT_EQ(ColumnOf(Top(2)->cardInfo), 2);
    EXPECT_EQ(Top(2)->cardInfo->value, Card::V5);
    EXPECT_EQ(Top(1)->cardInfo->value, Card::V6);
    Settle();
    EXPECT_EQ(m_moves, 1);
    ExpectViewsFollowTheModel(Type::Tableau, Tableau::kPileCount);
}

TEST_F(TableInputTest, DropOnAnIllegalPileChangesNothing) {
    const std::string before = m_round.table()->Serialize();
    CardUI* five = Top(0);
    // Column 5 ends in a three and its neighbours in a two and a four, so nothing under the five
    // can take it.
    DropOver(five, 5, {0, 0, 0});
    EXPECT_EQ(m_round.table()->Serialize(), before);
    EXPECT_EQ(Top(0), five);
    EXPECT_FALSE(m_canvas->isCardDragging());
    // The cards fly back to their places.
    EXPECT_TRUE(five->isAnimating());
    Settle();
    EXPECT_FALSE(five->isAnimating());
    // Sharing a parent with the king again shows that the five was put back in its column and not
    // left in the drag container.
    EXPECT_EQ(five->transform()->parent(),
              m_canvas->GetPileUI(Type::Tableau, 0)->cardUIs().front()->transform()->parent());
    ExpectViewsFollowTheModel(Type::Tableau, Tableau::kPileCount);
}

TEST_F(TableInputTest, DraggingTheMiddleOfARunLiftsTheCardsAboveIt) {
    const auto& column = m_canvas->GetPileUI(Type::Tableau, 3)->cardUIs();
    CardUI* eight = column[2].get();
    CardUI* seven = column[3].get();
    m_canvas->OnCardWillDraged(eight);
    EXPECT_TRUE(m_canvas->isCardDragging());
    EXPECT_EQ(eight->transform()->parent(), m_canvas->transContainer());
    // As a child of the eight, the seven follows every movement of the drag without being moved
    // itself.
    EXPECT_EQ(seven->transform()->parent(), eight->transform());
    EXPECT_FLOAT_EQ(seven->transform()->position().y, eight->transform()->position().y - 58);
    // The count rises on the lift itself, before any drop; no column ends in a nine that could
    // take the eight.
    EXPECT_EQ(m_invalid, 1);

    // The lifted pile is left alone by a rebuild until the drop.
    m_canvas->Reload();
    EXPECT_EQ(seven->transform()->parent(), eight->transform());
    m_canvas->OnCardDidDraged(eight);
    EXPECT_EQ(Top(3), seven);
}

TEST_F(TableInputTest, CardSizeChangeSpreadsTheRuns) {
    const auto& run = m_canvas->GetPileUI(Type::Tableau, 3)->cardUIs();
    const auto step = [&] {
        return run[2]->rectTransform()->anchoredPosition().y -
               run[3]->rectTransform()->anchoredPosition().y;
    };
    EXPECT_FLOAT_EQ(step(), 58);
    DataMgr::S().settings().cardSize = Setting::CardSize::Large;
    // Reloading some other setting must not pick up the new size; only the CardSize reload below
    // changes the step from 58 to 80.
    m_canvas->ReloadSetting(Setting::Type::AnimationSpeed);
    EXPECT_FLOAT_EQ(step(), 58);
    m_canvas->ReloadSetting(Setting::Type::CardSize);
    EXPECT_FLOAT_EQ(step(), 80);
}

TEST_F(TableInputTest, TappingABuriedFaceUpCardFoldsOrSpreadsItsColumn) {
    auto* column = static_cast<SpiderTableauPile*>(m_canvas->GetPileUI(Type::Tableau, 9));
    // This is the four of hearts, face up but covered by the three of spades and a run starting at
    // a nine, so it cannot be moved.
    CardUI* buried = column->cardUIs()[1].get();
    const auto step = [&] {
        return column->cardUIs()[1]->rectTransform()->anchoredPosition().y -
               column->cardUIs()[2]->rectTransform()->anchoredPosition().y;
    };
    EXPECT_FLOAT_EQ(step(), 58);
    m_canvas->OnCardDidClicked(buried);
    EXPECT_TRUE(column->forceRelayout());
    Settle();
    // Folding narrows the step between the four and the three from 58 to 20, and the second tap
    // restores it. Both taps still count as invalid operations.
    EXPECT_FLOAT_EQ(step(), 20);
    EXPECT_EQ(m_invalid, 1);
    m_canvas->OnCardDidClicked(buried);
    EXPECT_FALSE(column->forceRelayout());
    Settle();
    EXPECT_FLOAT_EQ(step(), 58);
    EXPECT_EQ(m_invalid, 2);
}

}  // namespace
}  // namespace CardGame::Spider
