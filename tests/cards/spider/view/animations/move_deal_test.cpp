/*
 * Checks the animations that move cards between table layouts: the whole-table move, the new deal
 * and the deal of a row from the stock. They share one pattern: the card statuses are captured
 * first, the table is then changed and reloaded, the new real statuses are saved, and the
 * animation flies the views from the captured to the saved ones. The captured list is indexed by
 * card ID, so its order must not change. Start times are tested just before and just after the
 * expected moment, and the clock runs forward between checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/animations/table_animation_deal.h"
#include "cards/spider/view/animations/table_animation_hand.h"
#include "cards/spider/view/animations/table_animation_status_changed.h"
#include "tests/cards/spider/view/animations/animation_fixture.h"

namespace CardGame::Spider::testing {
namespace {

using engine::Vector3;

class MoveDealTest : public AnimationTest {
protected:
    // The captured statuses with the view of `cardId` taken 300 units to the left.
    std::vector<CardUI::Status> FromWithOneCardAway(int cardId) const {
        std::vector<CardUI::Status> from = CaptureAll();
        // A copy, because a Status is a shared pointer: shifting the captured object itself would
        // also change it for other holders.
        auto moved = std::make_shared<CardUI::CardUIStatus>(*from[static_cast<size_t>(cardId)]);
        moved->worldPosition.x -= 300;
        from[static_cast<size_t>(cardId)] = moved;
        return from;
    }

    // Cancels at `at` seconds: `moving` stays where it stopped and nothing finishes.
    void ExpectCancelFreezes(TableAnimation& animation, const CardUI* moving, double at) {
        // `at` must fall while `moving` is in flight; before its start or after its landing, the
        // last two checks would not show a stop on the way.
        RunTo(at);
        animation.Cancel();
        const Vector3 stopped = Where(moving);
        // Three more seconds outlast the rest of the animation, so a forgotten timer would show up
        // as movement or as a finish.
        RunTo(at + 3);
        EXPECT_EQ(finished, 0);
        EXPECT_FALSE(moving->isAnimating());
        EXPECT_EQ(Where(moving), stopped);
        EXPECT_NE(Where(moving), moving->realUIStatus()->worldPosition) << "stopped on the way";
    }

    // Folds every card view into the deal pile face down, captures them, reloads the table
    // and saves every view face down, as the table prepares a new deal.
    std::vector<CardUI::Status> FoldForDeal() const {
        PileUI* deal = canvas->GetPileUI(Type::DealCards, 0);
        // Away from the first stock pile, so that every card has somewhere to fly.
        deal->transform()->SetPosition(deal->transform()->position() + Vector3{0, -400, 0});
        std::vector<CardUI::Status> from;
        for (int id = 0; id < Table::kCardCount; ++id) {
            deal->AddCard(canvas->GetCardUI(id));
            canvas->GetCardUI(id)->SetFaceUp(false);
            // Pushed in ID order, which makes `from[id]` the status of that card, and taken before
            // the reload moves the views out of the deal pile.
            from.push_back(canvas->GetCardUI(id)->GetCurrentUIStatus());
        }
        canvas->Reload();
        for (int id = 0; id < Table::kCardCount; ++id) {
            // The reload applies the faces of the table's cards, so the views are turned down
            // again before saving; the deal animation turns the top cards itself.
            canvas->GetCardUI(id)->SetFaceUp(false);
        }
        SaveAll();
        return from;
    }
};

TEST_F(MoveDealTest, WholeTableMoveLastsItsDurationAtTheSpeedSetting) {
    using Speed = Setting::AnimationSpeed;
    struct Case {
        Speed speed;
        float base;
        double seconds;
    };
    const CardUI* moved = canvas->GetCardUI(103);
    // The speed setting scales the base duration: Fast by 0.7 and Slow by 1.4. For example, 0.25 s
    // becomes 0.175 s or 0.35 s, and 0.355 s at Fast becomes 0.2485 s.
    for (const Case& c : {Case{Speed::Normal, 0.25f, 0.25}, Case{Speed::Fast, 0.25f, 0.175},
                          Case{Speed::Slow, 0.25f, 0.35}, Case{Speed::Fast, 0.355f, 0.2485}}) {
        // Set before the animation is built and played, so that the duration follows this case's
        // speed.
        DataMgr::S().settings().animationSpeed = c.speed;
        TableAnimationRealCardsUIStatusChanged animation("Move", FromWithOneCardAway(103), c.base);
        finished = 0;
        ResetClock();
        Play(animation);
        EXPECT_NE(Where(moved), moved->realUIStatus()->worldPosition);
        RunTo(c.seconds - 0.01);
        EXPECT_EQ(finished, 0) << c.seconds;
        RunTo(c.seconds + 0.01);
        EXPECT_EQ(finished, 1) << c.seconds;
        EXPECT_EQ(Where(moved), moved->realUIStatus()->worldPosition);
    }
}

TEST_F(MoveDealTest, WholeTableMoveWithoutCardsFinishesAtOnce) {
    // One view without a card is enough to skip the move for the whole table: card 103 has a card
    // and a shifted start, yet it does not move either.
    canvas->GetCardUI(40)->cardInfo = nullptr;
    TableAnimationRealCardsUIStatusChanged animation("Undo", FromWithOneCardAway(103));
    Play(animation);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(canvas->GetCardUI(103)->isAnimating());
}

TEST_F(MoveDealTest, CancelledWholeTableMoveLeavesTheCardOnItsWay) {
    TableAnimationRealCardsUIStatusChanged animation("Move", FromWithOneCardAway(103));
    Play(animation);
    ExpectCancelFreezes(animation, canvas->GetCardUI(103), 0.1);
}

TEST_F(MoveDealTest, NewDealGoesRowByRowThenStockTopsAndTurnsTheTenTopCards) {
    const std::vector<CardUI::Status> from = FoldForDeal();
    TableAnimationDealCards animation("DealCards", 0.3f, from);
    Play(animation);

    // Every card not on top of a stock pile waits off the table.
    for (int pile = 0; pile < Hand::kPileCount; ++pile) {
        const auto& views = canvas->GetPileUI(Type::Hand, pile)->cardUIs();
        ASSERT_EQ(views.size(), 10u);
        // Stops before the last view, the top of the pile, which is dealt like a tableau card.
        // That makes 54 tableau cards and 5 stock tops, 59 in flight.
        for (size_t k = 0; k + 1 < views.size(); ++k) {
            EXPECT_EQ(Where(views[k].get()), TableAnimationDealCards::kParkingPosition);
        }
    }
    struct Card {
        const CardUI* view;
        double start;  // the n-th dealt card starts after n x 0.03 s
    };
    // Cards count from 1, ten to a row: column 0 of the second row is the 11th and starts at 0.33
    // s. The stock tops follow from pile 4 down to pile 0, as cards 55 to 59, so the list is in
    // rising time order as RunTo needs.
    const Card cards[] = {
        {ViewAt(Type::Tableau, 0, 0), 0.03},
        {ViewAt(Type::Tableau, 9, 0), 0.30},
        {ViewAt(Type::Tableau, 0, 1), 0.33},
        {ViewAt(Type::Tableau, 3, 5), 1.62},  // the 54th: last of the tableau
        {canvas->GetPileUI(Type::Hand, 4)->cardUIs().back().get(), 1.65},
        {canvas->GetPileUI(Type::Hand, 0)->cardUIs().back().get(), 1.77},  // the 59th
    };
    for (const Card& card : cards) {
        const Vector3 dealSpot =
            from[static_cast<size_t>(card.view->cardInfo->cardID)]->worldPosition;
        RunTo(card.start - 0.01);
        EXPECT_LT(Vector3::Distance(Where(card.view), dealSpot), 0.01f) << card.start;
        RunTo(card.start + 0.02);
        EXPECT_GT(Vector3::Distance(Where(card.view), dealSpot), 0.01f) << card.start;
    }

    // The last face-up card lands at 1.92 s and turns over until 2.22 s.
    RunTo(2.2);
    // The 54th card starts at 1.62 s, flies for 0.3 s and turns for another 0.3 s, which gives
    // 2.22 s; the checks lie 0.02 s to either side.
    EXPECT_EQ(finished, 0);
    RunTo(2.24);
    EXPECT_EQ(finished, 1);
    int faceUp = 0;
    for (int id = 0; id < Table::kCardCount; ++id) {
        const CardUI* view = canvas->GetCardUI(id);
        faceUp += view->isFaceUp() ? 1 : 0;
        EXPECT_EQ(view->isFaceUp(), view->cardInfo->faceUp) << id;
        // The parked stock cards are left out, since they stay off the table and do not reach
        // their real positions.
        if (Where(view) != TableAnimationDealCards::kParkingPosition) {
            EXPECT_EQ(Where(view), view->realUIStatus()->worldPosition) << id;
        }
    }
    EXPECT_EQ(faceUp, Tableau::kPileCount);
    RunTo(4);
    EXPECT_EQ(finished, 1);
}

TEST_F(MoveDealTest, CancelledDealLeavesTheCardsWhereTheyStopped) {
    TableAnimationDealCards animation("DealCards", 0.3f, FoldForDeal());
    Play(animation);
    // This card is in the third row, sixth column: number 26, starting at 0.78 s. At 0.8 s it has
    // just left the deal pile.
    ExpectCancelFreezes(animation, ViewAt(Type::Tableau, 5, 2), 0.8);
}

class StockDealTest : public MoveDealTest {
protected:
    // Deals a row from the stock as the table does: captured, reloaded, dealt views face down.
    void SetUp() override {
        MoveDealTest::SetUp();
        // Must come before the click, which moves the ten cards out of the stock in the table's
        // data.
        from = CaptureAll();
        ASSERT_NE(round.OnPileClick(), nullptr);
        canvas->Reload();
        for (int i = 0; i < Tableau::kPileCount; ++i) {
            dealt.push_back(ViewOf(round.table()->tableau[i].Top()));
            dealt.back()->SetFaceUp(false);
        }
        SaveAll();
    }

    std::vector<CardUI::Status> from;
    // In column order, which is also the order in which the cards leave the stock.
    std::vector<CardUI*> dealt;
};

TEST_F(StockDealTest, DealtCardsLeave006SecondsApartAndFinishOnceTheTenthHasTurned) {
    TableAnimationHand animation("", dealt, from);
    Play(animation);
    for (const int column : {0, 4, 9}) {
        const CardUI* view = dealt[static_cast<size_t>(column)];
        const Vector3 start = from[static_cast<size_t>(view->cardInfo->cardID)]->worldPosition;
        // Column c starts at 0.06 x (c + 1) s, so columns 0, 4 and 9 start at 0.06, 0.30 and 0.60
        // s.
        RunTo(0.06 * (column + 1) - 0.01);
        EXPECT_LT(Vector3::Distance(Where(view), start), 0.01f) << column;
        RunTo(0.06 * (column + 1) + 0.02);
        EXPECT_GT(Vector3::Distance(Where(view), start), 0.01f) << column;
    }
    // The tenth card starts at 0.60 s and needs another 0.60 s to fly and turn, so the finish is
    // due at 1.20 s.
    RunTo(1.18);
    EXPECT_EQ(finished, 0);
    RunTo(1.22);
    EXPECT_EQ(finished, 1);
    for (const CardUI* view : dealt) {
        EXPECT_TRUE(view->isFaceUp());
        EXPECT_EQ(Where(view), view->realUIStatus()->worldPosition);
    }
}

TEST_F(StockDealTest, CancelledStockDealLeavesTheDealtCardsWhereTheyStopped) {
    TableAnimationHand animation("", dealt, from);
    Play(animation);
    // The sixth card starts at 0.36 s, so at 0.45 s it is in flight.
    ExpectCancelFreezes(animation, dealt[5], 0.45);
}

}  // namespace
}  // namespace CardGame::Spider::testing
