#include "cards/spider/view/spider_table_canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cards/spider/round.h"
#include "tests/cards/spider/table_builder.h"
#include "tests/cards/spider/view/view_fixture.h"

namespace CardGame::Spider {
namespace {

using Type = SpiderRegion::Type;

class TableCanvasTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_canvas = SpiderTableCanvas::Create(root());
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
            ASSERT_EQ(view->cardUIs().size(), pile.cards.size()) << i;
            for (size_t k = 0; k < pile.cards.size(); ++k) {
                const CardUI* card = view->cardUIs()[k].get();
                EXPECT_EQ(card->cardInfo, pile.cards[k]);
                EXPECT_EQ(card->movable(), type == Type::Tableau && pile.cards[k]->beCanTouch);
            }
        }
    }

    Round m_round;
    SpiderTableCanvas* m_canvas = nullptr;
};

TEST_F(TableCanvasTest, FreshDealFillsEveryPileView) {
    for (int id : {0, 57, 103}) {
        EXPECT_EQ(m_canvas->GetCardUI(id)->gameObject()->name(), "C_" + std::to_string(id));
        EXPECT_EQ(m_canvas->GetCardUI(id)->cardInfo, m_round.table()->GetCard(id));
    }
    ExpectViewsFollowTheModel(Type::Tableau, Tableau::kPileCount);
    ExpectViewsFollowTheModel(Type::Hand, Hand::kPileCount);
    ExpectViewsFollowTheModel(Type::Collection, Collection::kPileCount);
    // The exposed card of a column lies lowest.
    const PileUI* column = m_canvas->GetPileUI(Type::Tableau, 0);
    EXPECT_LT(column->cardUIs().back()->rectTransform()->anchoredPosition().y,
              column->cardUIs().front()->rectTransform()->anchoredPosition().y);
}

TEST_F(TableCanvasTest, StockDealIsFollowedOnReload) {
    ASSERT_NE(m_round.OnPileClick(), nullptr);
    m_canvas->Reload();
    ExpectViewsFollowTheModel(Type::Tableau, Tableau::kPileCount);
    ExpectViewsFollowTheModel(Type::Hand, Hand::kPileCount);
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

}  // namespace
}  // namespace CardGame::Spider
