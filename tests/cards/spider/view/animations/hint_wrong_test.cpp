/*
 * Runs the hint animations and the shake of a refused tap on a stepped clock, and checks what the
 * canvas shows at chosen moments: dimming, ghost cards, pile lights and the number of reported
 * ends. The times given to RunTo are points on one clock, not steps, so they rise within a run,
 * and ResetClock precedes a further animation in the same test. The hint tests read the dimming
 * from the alpha of the mask light, where 0.45 is fully dimmed and 0 is lit. Table changes are
 * followed by ReloadAndSave before an animation starts, because the animations end at the saved
 * real statuses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cards/spider/view/animations/table_animation_hint.h"
#include "cards/spider/view/animations/table_animation_wrong.h"
#include "tests/cards/spider/view/animations/animation_fixture.h"
#include "tests/cards/spider/view/play_table.h"
#include "tests/framework/log_capture.h"

namespace CardGame::Spider::testing {
namespace {

using engine::Vector3;

class HintTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // Dimming dereferences the mask light, and a fatal failure here keeps the test body from
        // running.
        ASSERT_NE(canvas->maskLight(), nullptr);
    }

    float Dimming() const { return canvas->maskLight()->color().a; }

    // One ghost of the top card of column 0 whose real status lies on column 5.
    std::vector<CardUI::Status> GhostFromColumn0To5() const {
        canvas->ShowFakeCard(round.table()->tableau[0], 1, true);
        CardUI* ghost = canvas->usedFakeCardUIs().front().get();
        // Captured before the ghost is moved: this is the start of the glide, while the status
        // saved after the move is its target.
        std::vector<CardUI::Status> from{ghost->GetCurrentUIStatus()};
        ghost->transform()->SetPosition(Where(ViewAt(Type::Tableau, 5, 4)));
        ghost->SaveCurrentUIStatus();
        return from;
    }
};

TEST_F(HintTest, CardHintGlidesFadesAndLightsTheTableOnTime) {
    TableAnimationHintCard animation("Hint", 2, GhostFromColumn0To5(), true, true, 0.8f);
    EXPECT_EQ(animation.hintStep(), 2);
    const CardUI* ghost = canvas->usedFakeCardUIs().front().get();
    const Vector3 target = ghost->realUIStatus()->worldPosition;
    Play(animation);

    // With a duration of 0.8 s the ghost still glides at 0.7 s and has arrived by 0.9 s, when it
    // is already partly faded. It is invisible by 1.19 s.
    RunTo(0.25);
    EXPECT_FLOAT_EQ(Dimming(), 0.45f);
    RunTo(0.7);
    EXPECT_GT(Vector3::Distance(Where(ghost), target), 0.01f) << "still gliding";
    RunTo(0.9);
    EXPECT_EQ(Where(ghost), target);
    EXPECT_GT(ghost->imageCardFront()->Alpha(), 0.0f);
    EXPECT_LT(ghost->imageCardFront()->Alpha(), 1.0f);
    RunTo(1.19);
    EXPECT_FLOAT_EQ(ghost->imageCardFront()->Alpha(), 0);
    EXPECT_FLOAT_EQ(Dimming(), 0.45f);
    // The light starts to return before the end is reported: at 1.28 s the dimming is already
    // falling, the finish comes by 1.32 s, and the table is fully lit by 1.41 s.
    RunTo(1.28);
    EXPECT_EQ(finished, 0);
    EXPECT_GT(Dimming(), 0);
    EXPECT_LT(Dimming(), 0.45f);
    RunTo(1.32);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(canvas->usedFakeCardUIs().empty());
    RunTo(1.41);
    EXPECT_FLOAT_EQ(Dimming(), 0);
}

TEST_F(HintTest, CardHintInTheMiddleOfAChainNeitherDimsNorLights) {
    // Dims the table beforehand, as an earlier hint of the chain would have left it. An unchanged
    // 0.45 at the end shows that this hint did not touch the light.
    canvas->SwitchLight(false, 0, nullptr);
    TableAnimationHintCard animation("Hint", 1, GhostFromColumn0To5(), false, false, 0.8f);
    Play(animation);
    RunTo(2);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(Dimming(), 0.45f);
}

TEST_F(HintTest, CardHintWithoutGhostsStillFinishesAndLightsTheTable) {
    // Nothing to fade must not hold the table's animation slot for ever.
    TableAnimationHintCard animation("Hint", 0, {}, true, true, 0.8f);
    Play(animation);
    // Without a ghost there is no fade to wait for, so the finish comes around the 0.8 s duration
    // itself and not near 1.3 s as with a ghost.
    RunTo(0.75);
    EXPECT_EQ(finished, 0);
    RunTo(0.85);
    EXPECT_EQ(finished, 1);
    RunTo(1.45);
    EXPECT_FLOAT_EQ(Dimming(), 0);
}

TEST_F(HintTest, CancelledCardHintClearsTheGhostsAndLightsTheTableAtOnce) {
    TableAnimationHintCard animation("Hint", 0, GhostFromColumn0To5(), true, true, 0.8f);
    Play(animation);
    RunTo(0.4);
    animation.Cancel();
    EXPECT_TRUE(canvas->usedFakeCardUIs().empty());
    EXPECT_FLOAT_EQ(Dimming(), 0);
    // Runs past the moments at which the uncancelled hint would have finished and changed the
    // light.
    RunTo(2);
    EXPECT_EQ(finished, 0);
    EXPECT_FLOAT_EQ(Dimming(), 0) << "the planned light change is gone too";
}

TEST_F(HintTest, DestroyedCardHintLeavesNoTimerBehind) {
    {
        TableAnimationHintCard animation("Hint", 0, GhostFromColumn0To5(), true, true, 0.8f);
        Play(animation);
        RunTo(0.4);
    }
    // Destruction differs from Cancel here: the dimming stays at 0.45 instead of being cleared,
    // and no callback arrives.
    RunTo(2);
    EXPECT_EQ(finished, 0);
    EXPECT_FLOAT_EQ(Dimming(), 0.45f) << "nothing lights the table any more";
}

class EmptyColumnHintTest : public HintTest {
protected:
    void SetUp() override {
        HintTest::SetUp();
        LayOutPlayTable(*round.table());  // column 9 left empty
        // Together with column 9 this gives two empty columns, so the tests can tell one finish
        // per column from one finish per hint.
        round.table()->tableau[8].ClearCards();
        ReloadAndSave();
    }

    auto* Column(int index) const {
        // The cast is unchecked, so it holds for tableau piles only, whose views have a pile
        // light.
        return static_cast<SpiderTableauPile*>(canvas->GetPileUI(Type::Tableau, index));
    }
};

TEST_F(EmptyColumnHintTest, EveryEmptyColumnBlinksAndReportsItsOwnFinish) {
    TableAnimationHintEmptyPile animation("Hint", 3, 3.0f);
    Play(animation);
    RunTo(0.25);
    EXPECT_FLOAT_EQ(Dimming(), 0.45f);
    EXPECT_TRUE(Column(8)->pileLight()->gameObject()->activeSelf());
    EXPECT_TRUE(Column(9)->pileLight()->gameObject()->activeSelf());
    EXPECT_FALSE(Column(7)->pileLight()->gameObject()->activeSelf());
    // For a 3 s hint the table is still fully dimmed at 2.78 s, and it is lit again by 3.05 s,
    // when the ends have been reported.
    RunTo(2.78);
    EXPECT_FLOAT_EQ(Dimming(), 0.45f);
    RunTo(2.95);
    EXPECT_EQ(finished, 0);
    RunTo(3.05);
    // One report for column 8 and one for column 9: code that waits for this hint must expect as
    // many calls as there are empty columns.
    EXPECT_EQ(finished, 2);
    EXPECT_FLOAT_EQ(Dimming(), 0);
}

TEST_F(EmptyColumnHintTest, CancelledEmptyColumnHintStopsTheBlinks) {
    TableAnimationHintEmptyPile animation("Hint", 0, 3.0f);
    Play(animation);
    RunTo(1);
    animation.Cancel();
    EXPECT_FALSE(Column(9)->pileLight()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Dimming(), 0);
    RunTo(4);
    EXPECT_EQ(finished, 0);
}

TEST_F(HintTest, StockHintBlinksTheFirstStockPileWithCards) {
    // Deals a row, which uses up stock pile 0, so pile 1 becomes the first with cards and is the
    // one expected to light up.
    ASSERT_NE(round.OnPileClick(), nullptr);
    ReloadAndSave();
    TableAnimationHintHandPile animation("Hint", 0, true, true, 3.0f);
    Play(animation);
    RunTo(0.25);
    const auto* stock = static_cast<const SpiderHandPile*>(canvas->GetPileUI(Type::Hand, 1));
    EXPECT_TRUE(stock->pileLight()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Dimming(), 0.45f);
    RunTo(3.05);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(Dimming(), 0);
}

TEST_F(HintTest, StockHintOutsidePlayOrWithoutStockNeverFinishes) {
    struct Case {
        const char* name;
        bool stopRound;
        const char* warning;
    };
    // The first case keeps a full stock but stops the round, the second keeps the round running on
    // a table without stock. The index -1 in the warning means that no stock pile with cards was
    // found.
    for (const Case& c : {Case{"not playing", true, nullptr},
                          Case{"empty stock", false, "TableAnimationHintHandPile index = -1"}}) {
        // Each case starts from a fresh deal, because the previous one has stopped the round or
        // changed its table.
        ASSERT_TRUE(round.InitByDatas(IdentityDeal(), GameMode::TwoSuit));
        canvas->SetGameRound(&round);
        if (c.stopRound) {
            round.Stop();
        } else {
            LayOutPlayTable(*round.table());
        }
        ReloadAndSave();
        LogCapture log;
        finished = 0;
        ResetClock();
        TableAnimationHintHandPile animation("Hint", 0, true, true, 3.0f);
        Play(animation);
        RunTo(4);
        EXPECT_EQ(finished, 0) << c.name;
        EXPECT_FLOAT_EQ(Dimming(), 0) << c.name << ": the table was never dimmed";
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.warning)) << c.name;
        }
    }
}

class RefusalTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // Adds two cards to stock pile 0, so index 1 used below is its top card.
        LayOutPlayTable(*round.table()).Stock(0, "AS 2S");
        ReloadAndSave();
    }
};

TEST_F(RefusalTest, TappedCardAndTheCardsAboveItShakeAndSnapBack) {
    struct Case {
        const char* name;
        CardUI* tapped;
        std::vector<CardUI*> shaken;
    };
    const Case cases[] = {
        {"third from the top of a column",
         ViewAt(Type::Tableau, 3, 1),
         {ViewAt(Type::Tableau, 3, 1), ViewAt(Type::Tableau, 3, 2), ViewAt(Type::Tableau, 3, 3)}},
        {"stock card", ViewAt(Type::Hand, 0, 1), {ViewAt(Type::Hand, 0, 1)}},
    };
    for (const Case& c : cases) {
        // Recorded plays add up, so they are cleared to let each case expect exactly one error
        // sound.
        engine::AudioDevice::ClearRecordedPlays();
        finished = 0;
        ResetClock();
        TableAnimationUserOperationWrong animation("UserOperationWrong", c.tapped, 0.2f);
        Play(animation);
        // Fatal on a mismatch, since the loop below indexes both lists with the same counter.
        ASSERT_EQ(animation.animatedCards().size(), c.shaken.size()) << c.name;
        for (size_t i = 0; i < c.shaken.size(); ++i) {
            EXPECT_EQ(animation.animatedCards()[i].get(), c.shaken[i]) << c.name;
            EXPECT_TRUE(c.shaken[i]->isAnimating()) << c.name;
        }
        // The card beneath the tapped one in column 3 must stay still; in the stock case nothing
        // in the tableau moves.
        EXPECT_FALSE(ViewAt(Type::Tableau, 3, 0)->isAnimating()) << c.name;
        EXPECT_EQ(Plays("Error"), 1) << c.name;
        // Half of the 0.2 s shake, when the card is away from its resting place; by 0.25 s it is
        // back.
        RunTo(0.1);
        EXPECT_NE(Where(c.tapped), c.tapped->realUIStatus()->worldPosition) << c.name;
        RunTo(0.25);
        EXPECT_EQ(finished, 1) << c.name;
        for (const CardUI* view : c.shaken) {
            EXPECT_FALSE(view->isAnimating()) << c.name;
            EXPECT_EQ(Where(view), view->realUIStatus()->worldPosition) << c.name;
        }
    }
}

TEST_F(RefusalTest, CancelledOrDiscardedShakeSnapsBackAtOnce) {
    CardUI* nine = ViewAt(Type::Tableau, 3, 1);
    // Checked in place of the tapped card: it shakes only because it lies above it, so the whole
    // run of cards has to be released.
    CardUI* seven = ViewAt(Type::Tableau, 3, 3);
    {
        TableAnimationUserOperationWrong animation("UserOperationWrong", nine, 0.2f);
        Play(animation);
        RunTo(0.05);
        animation.Cancel();
        EXPECT_FALSE(seven->isAnimating());
        EXPECT_EQ(Where(seven), seven->realUIStatus()->worldPosition);

        ResetClock();
        TableAnimationUserOperationWrong discarded("UserOperationWrong", nine, 0.2f);
        Play(discarded);
        // Leaves the shake unfinished, so the destructor at the closing brace has to put the cards
        // back.
        RunTo(0.05);
    }
    EXPECT_FALSE(seven->isAnimating());
    EXPECT_EQ(Where(seven), seven->realUIStatus()->worldPosition);
    RunTo(0.5);
    EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace CardGame::Spider::testing
