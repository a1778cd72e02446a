/*
 * Checks which animation the table has in its slot, the one tableAnimation() reports, after each
 * kind of input, and what follows when it ends or is cut short. The round changes at once while
 * the views catch up over stepped frames, so many tests look both right after the input and again
 * after Play. The wand tests replace the external player with a delegate that keeps the completion
 * callback, which lets them hold the animation open for as long as they need.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "shell/game/game_mgr.h"
#include "tests/cards/spider/table_builder.h"
#include "tests/cards/spider/view/play_table.h"
#include "tests/cards/spider/view/table_slot_fixture.h"

namespace CardGame::Spider {
namespace {

using Type = SpiderRegion::Type;
using testing::TableSlotTest;
using Tags = std::vector<std::string>;

TEST_F(TableSlotTest, AMoveCompletingARunPlaysTheMoveAndTheCollectionAsOne) {
    testing::LayOutRunOneAceShort(*m_round.table());
    m_canvas->Reload();
    m_canvas->OnCardDidClicked(m_canvas->GetPileUI(Type::Tableau, 1)->cardUIs().back().get());
    // The click starts one animation for the move and the collection together. The round already
    // holds the full run, but the move is reported only after the animation has played.
    EXPECT_EQ(m_started, Tags{"Collection"});
    EXPECT_EQ(CollectedPiles(), 1);
    EXPECT_EQ(m_moves, 0);
    Play(3);
    // Its completion checks the table again, then moves the rest into place.
    EXPECT_EQ(m_started, (Tags{"Collection", "Move"}));
    EXPECT_EQ(m_finished, m_started);
    EXPECT_EQ(m_canvas->GetPileUI(Type::Collection, 0)->cardUIs().size(), 13u);
    EXPECT_TRUE(m_canvas->GetPileUI(Type::Tableau, 1)->cardUIs().back()->isFaceUp());
    EXPECT_EQ(m_moves, 1);
}

TEST_F(TableSlotTest, AutoCompletionRunsToTheWinAndTheEndOfTheGame) {
    testing::LayOutNearlyWonTable(*m_round.table());
    m_round.RefreshStatus(false);
    // Auto-completion relies on this status, which the refresh above derives from the new layout.
    ASSERT_EQ(m_round.status(), Round::Status::Autocompletable);
    m_canvas->Reload();
    m_canvas->AutoComplete();
    EXPECT_EQ(Running(), "UserOperationSucceed");
    Play(12);
    EXPECT_EQ(m_round.status(), Round::Status::Standby);
    EXPECT_EQ(m_canvas->gameRound(), nullptr);
    EXPECT_NE(std::find(m_started.begin(), m_started.end(), "Win"), m_started.end());
    // Guards the unsigned subtraction below, which would wrap around on a shorter list.
    ASSERT_GE(m_started.size(), 3u);
    // Second to last, because one more animation starts after the end of the win: the turn-over
    // that leaves the cards face down.
    EXPECT_EQ(m_started[m_started.size() - 2], "EndWin");
    EXPECT_EQ(m_finished.back(), "UserOperationSucceed");  // the end of the game's turn-over
    for (int i = 0; i < Table::kCardCount; ++i) {
        EXPECT_FALSE(m_canvas->GetCardUI(i)->isFaceUp()) << i;
    }
}

TEST_F(TableSlotTest, SkippingTheWinGoesStraightToItsEnd) {
    m_canvas->TestWinDirectly();
    EXPECT_EQ(Running(), "Collection");
    // The plan is already full while the cards are still flying, since it is read from the round.
    EXPECT_FLOAT_EQ(m_canvas->collectionPlan(), 1);
    Play(0.5);
    ASSERT_EQ(Running(), "Win");
    // Cancelling counts as finishing: the tag is reported as finished and the next stage starts
    // within the same call, with no frame in between.
    EXPECT_TRUE(m_canvas->CancelSpecifiedAnimation("Win"));
    EXPECT_EQ(m_finished.back(), "Win");
    EXPECT_EQ(m_started.back(), "EndWin");
    // The end of the win plays on outside the slot.
    EXPECT_EQ(m_canvas->tableAnimation(), nullptr);
    Play(0.5);
    EXPECT_EQ(m_finished.back(), "EndWin");
    EXPECT_EQ(m_canvas->gameRound(), nullptr);
}

TEST_F(TableSlotTest, UndoDuringAHintEndsTheHintFirst) {
    testing::LayOutPlayTable(*m_round.table()).Tableau(9, "dJS 4H").RestUnder(0);
    m_canvas->Reload();
    // Makes a move first so that there is something to undo, and lets it play out before the
    // events are recorded.
    m_canvas->OnCardDidClicked(m_canvas->GetPileUI(Type::Tableau, 0)->cardUIs().back().get());
    Play(1);
    Tags events;
    m_canvas->hintStopCallback.Add([&] { events.emplace_back("stop"); });
    m_canvas->animationStartCallback.Add([&](const std::string& tag) { events.push_back(tag); });
    m_canvas->Hint();
    EXPECT_EQ(Running(), "Hint");
    m_canvas->Undo();
    // The hint's stop callback has to run before the undo starts.
    EXPECT_EQ(events, (Tags{"Hint", "stop", "Undo"}));
    Play(1);
    EXPECT_EQ(m_canvas->GetPileUI(Type::Tableau, 0)->cardUIs().back()->cardInfo->value, Card::V5);
}

TEST_F(TableSlotTest, MagicWaitsForItsPlayerThenCollects) {
    ActionVoid<> finishWand;
    std::vector<std::any> info;
    m_canvas->playExternalAnimationDelegate = [&](const std::string& tag, ActionVoid<> finished,
                                                  const std::vector<std::any>& otherInfo) {
        EXPECT_EQ(tag, "Magic");
        finishWand = std::move(finished);
        info = otherInfo;
        // Returning true tells the table that the player has taken the animation on, so it waits
        // for the finished callback.
        return true;
    };
    m_canvas->Magic(EMagicPosition::Big);
    ASSERT_EQ(Running(), "Magic");
    ASSERT_EQ(info.size(), 1u);
    // The pointer form of any_cast yields null on a wrong type instead of throwing, so a mismatch
    // shows up as a failed check.
    EXPECT_NE(std::any_cast<engine::Vector3>(&info.front()), nullptr);
    // The flag is stored in the round while the wand is pending and reads "false" again once the
    // run is collected.
    EXPECT_EQ(m_round.GetUserExtraInfo("DoMagic"), "true");
    // Cancelling goes by tag, so a name other than the running one is refused and leaves the slot
    // alone.
    EXPECT_FALSE(m_canvas->CancelSpecifiedAnimation("Hint"));
    EXPECT_EQ(Running(), "Magic");

    finishWand();
    EXPECT_EQ(Running(), "Collection");
    Play(4);
    EXPECT_EQ(CollectedPiles(), 1);
    EXPECT_EQ(m_canvas->GetPileUI(Type::Collection, 0)->cardUIs().size(), 13u);
    EXPECT_EQ(m_round.GetUserExtraInfo("DoMagic"), "false");
}

// The player holds the wand effect until told.
class WandSlotTest : public TableSlotTest {
protected:
    void SetUp() override {
        TableSlotTest::SetUp();
        m_canvas->playExternalAnimationDelegate = [this](const std::string&, ActionVoid<> finished,
                                                         const std::vector<std::any>&) {
            m_finishWand = std::move(finished);
            return true;
        };
        // Taken before the wand is used, as the state that a single undo must bring back.
        m_before = m_round.table()->Serialize();
    }

    // Plays the wand to its end and checks that it collected one run and left the table whole.
    void FinishWand() {
        ASSERT_TRUE(m_finishWand);
        m_finishWand();
        Play(4);
        EXPECT_EQ(CollectedPiles(), 1);
        EXPECT_TRUE(m_round.table()->animationArea.pile.Empty());
        EXPECT_EQ(m_round.GetUserExtraInfo("DoMagic"), "false");
        EXPECT_EQ(m_canvas->GetPileUI(Type::Collection, 0)->cardUIs().size(), 13u);
        // Undoes in the round alone, so the views are out of date afterwards and a test that goes
        // on needs a reload.
        ASSERT_TRUE(m_round.Undo());
        EXPECT_EQ(m_round.table()->Serialize(), m_before);
    }

    ActionVoid<> m_finishWand;
    std::string m_before;
};

TEST_F(WandSlotTest, ASecondWandIsRefusedWhileTheFirstRuns) {
    m_canvas->Magic(EMagicPosition::Big);
    // Had the second call been accepted, the delegate would have overwritten m_finishWand, so the
    // first callback is kept and put back before finishing.
    ActionVoid<> first = m_finishWand;
    m_canvas->Magic(EMagicPosition::Big);
    EXPECT_EQ(m_started, Tags{"Magic"});
    // Two calls were made, but one use is counted.
    EXPECT_EQ(m_round.magic_position_big, 1);
    m_finishWand = first;
    FinishWand();
}

TEST_F(WandSlotTest, InputWaitsForTheRunningWand) {
    const std::vector<std::pair<const char*, std::function<void()>>> inputs = {
        {"hint", [this] { m_canvas->Hint(); }},
        {"tap",
         [this] {
             m_canvas->OnCardDidClicked(
                 m_canvas->GetPileUI(Type::Tableau, 0)->cardUIs().back().get());
         }},
        {"drag",
         [this] {
             CardUI* card = m_canvas->GetPileUI(Type::Tableau, 1)->cardUIs().back().get();
             m_canvas->OnCardWillDraged(card);
             m_canvas->OnCardDidDraged(card);
         }},
        {"stock", [this] { m_canvas->OnPileDidClicked(m_canvas->GetPileUI(Type::Hand, 0)); }},
        {"undo", [this] { m_canvas->Undo(); }},
    };
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        m_canvas->Magic(EMagicPosition::Big);
        ASSERT_EQ(Running(), "Magic");
        input();
        EXPECT_EQ(Running(), "Magic");
        // Its undo check also shows that the input left the round alone: a move slipped in would
        // make one undo miss the saved state.
        FinishWand();
        // Cleared so that the next pass can finish only with a callback from its own wand.
        m_finishWand = nullptr;
        m_canvas->Reload();
        Play(1);
    }
}

TEST_F(WandSlotTest, HidingTheGameFinishesTheWandInTheRound) {
    // The first pass hides the table while the player still holds the wand, the second while the
    // collected run is flying.
    for (const bool collecting : {false, true}) {
        SCOPED_TRACE(collecting ? "collecting" : "gathering");
        const int uses = m_round.magicNum();
        m_canvas->Magic(EMagicPosition::Big);
        if (collecting) {
            m_finishWand();
            ASSERT_EQ(Running(), "Collection");
        }
        // No frames are stepped before the checks, so hiding must complete the wand in the round
        // within this call.
        m_canvas->HideGame();
        EXPECT_FALSE(m_canvas->isWandRunning());
        EXPECT_EQ(CollectedPiles(), 1);
        EXPECT_TRUE(m_round.table()->animationArea.pile.Empty());
        EXPECT_EQ(m_round.GetUserExtraInfo("DoMagic"), "false");
        // The count is read anew in each pass, so it does not matter here whether the undo gives
        // the use back.
        EXPECT_EQ(m_round.magicNum(), uses + 1);
        ASSERT_TRUE(m_round.Undo());
        EXPECT_EQ(m_round.table()->Serialize(), m_before);
        m_finishWand = nullptr;
        m_canvas->ShowAll();
        m_canvas->Reload();
        Play(1);
    }
}

TEST_F(TableSlotTest, AResumedRoundFinishesAPendingWand) {
    auto round = std::make_unique<Round>();
    ASSERT_TRUE(round->InitByDatas(testing::IdentityDeal(), GameMode::TwoSuit));
    round->SetUserExtraInfo("DoMagic", "true");
    // Ownership moves to GameMgr below, so the raw pointer is taken first.
    Round* resumed = round.get();
    GameMgr::S()->SetPlayingRound(std::move(round));
    GameMgr::S()->playingTableUI = m_canvas;
    m_canvas->SetGameRound(resumed);
    m_canvas->ShowGame(false);
    Play(0.25);
    // No delegate is set here, so the wand does not wait and both stages have begun within five
    // frames.
    EXPECT_EQ(m_started, (Tags{"Magic", "Collection"}));
    Play(4);
    int collected = 0;
    // Counted by hand because CollectedPiles reads m_round, not the resumed round.
    for (int i = 0; i < Collection::kPileCount; ++i) {
        collected += resumed->table()->collection[i].cards.size() == 13 ? 1 : 0;
    }
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(resumed->GetUserExtraInfo("DoMagic"), "false");
    // TearDown makes GameMgr drop this round, so the table lets go of it first.
    m_canvas->SetGameRound(nullptr);
}

TEST_F(TableSlotTest, ANewDealUnfoldsAfterAPause) {
    m_canvas->ShowGame(true);
    // After 0.15 s nothing has started; at 0.25 s the deal is running, which brackets its pause
    // between the two.
    Play(0.15);
    EXPECT_TRUE(m_started.empty());
    Play(0.1);
    EXPECT_EQ(m_started, Tags{"DealCards"});
    EXPECT_EQ(m_canvas->GetPileUI(Type::Tableau, 0)->cardUIs().size(), 6u);
    Play(3);
    EXPECT_EQ(m_finished, Tags{"DealCards"});
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        const auto& views = m_canvas->GetPileUI(Type::Tableau, i)->cardUIs();
        EXPECT_TRUE(views.back()->isFaceUp()) << i;
        EXPECT_FALSE(views.front()->isFaceUp()) << i;
    }
}

TEST_F(TableSlotTest, CollectionPlanCountsFullCollectionPiles) {
    EXPECT_FLOAT_EQ(m_canvas->collectionPlan(), 0);
    testing::TableBuilder(*m_round.table())
        .Collected(Card::Suit::Spade)
        .Collected(Card::Suit::Heart)
        .Collected(Card::Suit::Spade)
        .RestUnder(0);
    // Three full piles out of eight give 3 / 8 = 0.375; the repeated suit counts again.
    EXPECT_FLOAT_EQ(m_canvas->collectionPlan(), 0.375f);
    m_canvas->SetGameRound(nullptr);
    EXPECT_FLOAT_EQ(m_canvas->collectionPlan(), 0);
}

TEST_F(TableSlotTest, TheLightSwitchDimsAtOnceOrOverTime) {
    engine::Image* mask = m_canvas->maskLight();
    ASSERT_NE(mask, nullptr);
    int finished = 0;
    m_canvas->SwitchLight(false, 0, [&] { ++finished; });
    EXPECT_FLOAT_EQ(mask->color().a, 0.45f);
    m_canvas->SwitchLight(true, 0.2f, [&] { ++finished; });
    // With a duration the mask keeps its old alpha until frames are stepped. It is between the
    // ends after 0.1 s and clear at 0.25 s, past the 0.2 s asked for.
    EXPECT_FLOAT_EQ(mask->color().a, 0.45f);
    Play(0.1);
    EXPECT_GT(mask->color().a, 0.0f);
    EXPECT_LT(mask->color().a, 0.45f);
    Play(0.15);
    EXPECT_FLOAT_EQ(mask->color().a, 0);
    EXPECT_EQ(finished, 1);
}

// What each input leaves in the slot, and what follows when it has played.
TEST_F(TableSlotTest, EachActionPlaysItsTag) {
    testing::LayOutPlayTable(*m_round.table())
        .Tableau(9, "dJS 4H")
        .Stock(0, "AS AS AS AS AH AH AH AH 2S 3S")
        .RestUnder(0);
    m_canvas->Reload();
    const auto top = [this](int column) {
        return m_canvas->GetPileUI(Type::Tableau, column)->cardUIs().back().get();
    };
    // Taps the second card from the bottom of the column, which cannot be moved, so the table
    // plays its refusal.
    m_canvas->OnCardDidClicked(m_canvas->GetPileUI(Type::Tableau, 3)->cardUIs()[1].get());
    EXPECT_EQ(Running(), "UserOperationWrong");
    Play(0.5);
    m_canvas->OnCardDidClicked(top(0));
    EXPECT_EQ(Running(), "UserOperationSucceed");
    Play(0.5);
    m_canvas->Undo();
    EXPECT_EQ(Running(), "Undo");
    Play(0.5);
    m_canvas->OnPileDidClicked(m_canvas->GetPileUI(Type::Hand, 0));
    EXPECT_EQ(Running(), "Hand");
    Play(2);
    // "Move" has no input of its own; it follows the successful tap once that has played.
    EXPECT_EQ(m_finished,
              (Tags{"UserOperationWrong", "UserOperationSucceed", "Move", "Undo", "Hand"}));
    EXPECT_EQ(m_moves, 5);  // the refusal, the move, the undo and the stock deal twice
}

// A scene change can take the table away at any moment.
TEST_F(TableSlotTest, DestroyingTheTableMidAnimationLeavesNothingBehind) {
    for (const bool dealing : {true, false}) {
        SpiderTableCanvas* canvas = SpiderTableCanvas::Create(root());
        canvas->SetGameRound(&m_round);
        canvas->ShowGame(dealing);
        // The deal is stopped after 0.6 s, well under way; the other pass gets a single frame and
        // then a hint.
        Play(dealing ? 0.6 : 0.05);
        if (!dealing) {
            canvas->Hint();
        }
        canvas->SetGameRound(nullptr);
        engine::Object::DestroyImmediate(canvas->gameObject());
        // Steps on for 4 s so that a tween or callback left over from the destroyed table would
        // have time to run.
        Play(4);
    }
    // The fixture's own table takes the same round again, which shows that it is still usable and
    // complete.
    m_canvas->SetGameRound(&m_round);
    m_canvas->Reload();
    EXPECT_EQ(m_canvas->GetPileUI(Type::Tableau, 0)->cardUIs().size(), 6u);
}

}  // namespace
}  // namespace CardGame::Spider
