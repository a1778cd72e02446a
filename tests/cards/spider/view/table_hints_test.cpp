/*
 * Checks the ways the canvas points out a move: the hint show with ghost cards on a dimmed table,
 * the outline of the idle hint, and the tutorial marker that follows a card. Expected hints are
 * taken from the round's own HintMoves, so the tests hold for whichever moves it proposes first.
 * Ghosts refer to cards of a round and the marker to a card's transform, so some tests replace the
 * round or move the card in between. The tutorial tests first set the progress flags of GameMgr,
 * which are shared and outlive a single canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cards/spider/operations.h"
#include "cards/spider/round.h"
#include "cards/spider/steps.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "shell/game/game_mgr.h"
#include "tests/cards/spider/view/play_table.h"
#include "tests/cards/spider/view/table_slot_fixture.h"

namespace CardGame::Spider {
namespace {

using Type = SpiderRegion::Type;
using HintStep = std::tuple<int, int, UserSolutionType>;

class TableHintsTest : public testing::TableSlotTest {
protected:
    void SetUp() override {
        TableSlotTest::SetUp();
        testing::LayOutPlayTable(*m_round.table()).Tableau(9, "dJS 4H").RestUnder(0);
        m_canvas->Reload();
    }

    // The first hinted transfer and the number of cards it moves.
    const OperationPileTrans& FirstHintedTransfer() {
        // The steps are kept in a member because the returned reference points into them; the next
        // call replaces them and ends the life of the earlier result. The table must offer at
        // least one hint, or front() has nothing to return.
        m_hints = m_round.HintMoves();
        const Operation& first = m_hints.front()->OperationAt(0);
        // The first operation may be a group, in which case its first entry must be the transfer.
        // The casts to a reference throw std::bad_cast if it is anything else.
        if (const auto* group = dynamic_cast<const OperationGroup*>(&first)) {
            return dynamic_cast<const OperationPileTrans&>(*group->operations().front());
        }
        return dynamic_cast<const OperationPileTrans&>(first);
    }

    std::vector<Round::UserStepPtr> m_hints;
};

TEST_F(TableHintsTest, TheHintButtonShowsEveryHintInTurnOnADimmedTable) {
    const std::vector<Round::UserStepPtr> hints = m_round.HintMoves();
    const int count = static_cast<int>(hints.size());
    // With a single hint the order would go untested. The layout offers several moves, such as the
    // five of hearts onto a six and the two of hearts onto the three.
    ASSERT_GE(count, 2);
    std::vector<HintStep> steps;
    int stops = 0;
    m_canvas->hintStepCallback.Add([&](int index, int total, UserSolutionType kind) {
        steps.emplace_back(index, total, kind);
    });
    m_canvas->hintStopCallback.Add([&] { ++stops; });
    m_canvas->Hint();
    // The counter goes up with the call itself, before any frame has played.
    EXPECT_EQ(m_moves, 1);
    // A quarter of a second in, the show is still running: the mask is dark and ghosts are in use.
    Play(0.25);
    EXPECT_FLOAT_EQ(m_canvas->maskLight()->color().a, 0.45f);
    EXPECT_FALSE(m_canvas->usedFakeCardUIs().empty());
    // Allows 1.3 seconds for each hint and 3 to spare, so two hints get 5.6 seconds.
    Play(1.3 * count + 3);
    std::vector<HintStep> expected;
    for (int i = 0; i < count; ++i) {
        expected.emplace_back(i, count, hints[static_cast<size_t>(i)]->solutionType);
        // A hint to draw ends the show, so later hints are not expected, though the total reported
        // with each step remains the full count.
        if (hints[static_cast<size_t>(i)]->solutionType == UserSolutionType::Draw) {
            break;
        }
    }
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(m_canvas->maskLight()->color().a, 0);
    EXPECT_TRUE(m_canvas->usedFakeCardUIs().empty());
}

TEST_F(TableHintsTest, GhostCardsAreReused) {
    const Pile& column = m_round.table()->tableau[3];
    // Column 3 is a face-down king under 9 8 7 of spades, so three cards are exactly its face-up
    // run.
    m_canvas->ShowFakeCard(column, 3, true);
    // This copy holds references, so the first ghosts stay alive after the clearing and comparing
    // pointers with the second set is meaningful.
    const std::vector<engine::Ref<CardUI>> first = m_canvas->usedFakeCardUIs();
    m_canvas->ClearFakeCards();
    m_canvas->ShowFakeCard(column, 3, true);
    ASSERT_EQ(m_canvas->usedFakeCardUIs().size(), 3u);
    for (const auto& ghost : m_canvas->usedFakeCardUIs()) {
        EXPECT_NE(std::find(first.begin(), first.end(), ghost), first.end());
        EXPECT_TRUE(ghost->gameObject()->activeSelf());
    }
    // The ghosts copy the top three cards, in order.
    EXPECT_EQ(m_canvas->usedFakeCardUIs()[2]->transform()->position(),
              m_canvas->GetCardUI(column.cards.back()->cardID)->transform()->position());
}

// A new deal replaces the round whose cards the ghosts copied: the next hint must not read them.
TEST_F(TableHintsTest, GhostCardsForgetTheCardsOfAReplacedRound) {
    auto replaced = std::make_unique<Round>();
    replaced->InitByDatas(testing::IdentityDeal(), GameMode::OneSuit);
    m_canvas->SetGameRound(replaced.get());
    m_canvas->Reload();
    m_canvas->ShowFakeCard(replaced->table()->tableau[3], 3, true);
    // The ghosts are still on show here, with no ClearFakeCards before the swap, so SetGameRound
    // has to retire them and drop their cards itself.
    m_canvas->SetGameRound(&m_round);
    for (const auto& ghost : m_canvas->unusedFakeCardUIs()) {
        EXPECT_EQ(ghost->cardInfo, nullptr);
    }
    // The old round may go only now that the canvas points at m_round again; a ghost still holding
    // one of its cards would dangle from here on.
    replaced.reset();
    m_canvas->Reload();
    m_canvas->ShowFakeCard(m_round.table()->tableau[3], 3, true);
    EXPECT_EQ(m_canvas->usedFakeCardUIs()[2]->cardInfo, m_round.table()->tableau[3].cards.back());
}

TEST_F(TableHintsTest, TheIdleHintWaitsForAQuietTable) {
    CardUI* five = m_canvas->GetPileUI(Type::Tableau, 0)->cardUIs().back().get();
    m_canvas->OnCardWillDraged(five);
    // Lifting the card may already have counted, so the counter restarts before the idle hint is
    // asked for.
    m_moves = 0;
    m_canvas->AutoHint();
    EXPECT_FALSE(m_canvas->autoHintFrame()->activeSelf());
    five->transform()->SetPosition(five->transform()->position() + engine::Vector3{0, 300, 0});
    m_canvas->OnCardDidDraged(five);  // dropped on no pile: the card flies back
    // The drag is over but the flight back is still running, and that alone must hold the idle
    // hint back too.
    ASSERT_NE(m_canvas->tableAnimation(), nullptr);
    m_canvas->AutoHint();
    EXPECT_FALSE(m_canvas->autoHintFrame()->activeSelf());
    EXPECT_EQ(m_moves, 0);
    Play(1);
    m_moves = 0;

    // Read before the hint is shown, while the table is at rest, so the outline can be compared
    // with the very move the round proposes first.
    const OperationPileTrans& transfer = FirstHintedTransfer();
    m_canvas->AutoHint();
    EXPECT_EQ(m_moves, 1);
    ASSERT_TRUE(m_canvas->autoHintFrame()->activeSelf());
    // The outline spans the moved run, a little larger than its cards.
    const auto* frame = m_canvas->autoHintFrame()->GetComponent<engine::RectTransform>();
    const auto* outline = frame->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>();
    const auto* source =
        static_cast<const SpiderTableauPile*>(m_canvas->GetPileUI(Type::Tableau, 0));
    // Finds the view of the column the transfer leaves from; column 0 is only the starting value.
    for (int i = 0; i < Tableau::kPileCount; ++i) {
        if (&m_round.table()->tableau[i] == transfer.from()) {
            source = static_cast<const SpiderTableauPile*>(m_canvas->GetPileUI(Type::Tableau, i));
        }
    }
    // Counts the gaps between the moved cards, not the cards. A single card gives 0 and an outline
    // 7 taller than the frame; three cards at a step of 58 give 2 * 58 + 7 = 123.
    const float runs = static_cast<float>(transfer.moveLength() - 1);
    EXPECT_FLOAT_EQ(outline->sizeDelta().x, frame->sizeDelta().x + 12);
    EXPECT_FLOAT_EQ(outline->sizeDelta().y,
                    frame->sizeDelta().y + source->faceInterval() * runs + 7);
    // The frame sits on the exposed card of the source column, which is the last card of the moved
    // run.
    EXPECT_EQ(frame->position(),
              m_canvas->GetCardUI(transfer.from()->cards.back()->cardID)->transform()->position());
    m_canvas->HideAutoHint();
    EXPECT_FALSE(m_canvas->autoHintFrame()->activeSelf());
}

// The tutorial marker comes once both the table and the control bar are ready, in either order.
TEST_F(TableHintsTest, TheTutorialMarkerNeedsTheTableAndTheBar) {
    for (const bool barFirst : {true, false}) {
        // The flags are shared, so both are cleared again for each pass and the second does not
        // depend on what the first left behind.
        GameMgr::FirstLevelGuidePassed(false);
        GameMgr::FirstStepGuidePassed(false);
        // Each pass takes a new canvas, because one that has already received either signal could
        // no longer test the order.
        SpiderTableCanvas* canvas = SpiderTableCanvas::Create(root());
        canvas->SetGameRound(&m_round);
        canvas->Reload();
        std::vector<UserSolutionType> shown;
        canvas->guideHintShowCallback.Add([&](Card* from, Card*, UserSolutionType kind) {
            EXPECT_NE(from, nullptr);
            shown.push_back(kind);
        });
        if (barFirst) {
            canvas->GuideHint();
        } else {
            canvas->ShowGameTriggerGuide();
        }
        EXPECT_FALSE(canvas->guideHint()->visible()) << barFirst;
        if (barFirst) {
            canvas->ShowGameTriggerGuide();
        } else {
            canvas->GuideHint();
        }
        EXPECT_TRUE(canvas->guideHint()->visible()) << barFirst;
        // Comparing the whole list also proves that the marker was announced just once.
        EXPECT_EQ(shown, std::vector<UserSolutionType>{UserSolutionType::MoveCards}) << barFirst;
        // The canvas lets go of the round and is destroyed at once, so it plays no part in the
        // next pass.
        canvas->SetGameRound(nullptr);
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(TableHintsTest, TheMarkerStaysUntilTheFirstMoveOrAForcedClose) {
    GameMgr::FirstLevelGuidePassed(false);
    GameMgr::FirstStepGuidePassed(false);
    int stops = 0;
    m_canvas->guideHintStopCallback.Add([&] { ++stops; });
    m_canvas->GuideHint();
    m_canvas->ShowGameTriggerGuide();
    SpiderGuideHint* marker = m_canvas->guideHint();
    ASSERT_TRUE(marker->visible());
    // Without force the request is ignored as long as no move has been made, and the stop callback
    // stays silent.
    m_canvas->CancelGuideHint(false);
    EXPECT_TRUE(marker->visible());
    EXPECT_EQ(stops, 0);

    // It rides along with its card.
    ASSERT_NE(marker->follow, nullptr);
    // Only the followed transform is moved; the marker catches up when the next frame plays.
    marker->follow->SetPosition(marker->follow->position() + engine::Vector3{40, -30, 0});
    Play(0.05);
    EXPECT_EQ(marker->transform()->position(), marker->follow->position());

    m_canvas->CancelGuideHint(true);
    EXPECT_FALSE(marker->visible());
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_EQ(stops, 1);
}

TEST_F(TableHintsTest, AVisibleMarkerThatIsHiddenComesBackOnItsTarget) {
    SpiderGuideHint* marker = m_canvas->guideHint();
    marker->follow = nullptr;
    // Being visible is a wish that is kept apart from the object's active state: with no target
    // the object stays inactive, and it appears on the first frame after a target is set.
    marker->SetVisible(true);
    EXPECT_FALSE(marker->gameObject()->activeSelf()) << "nothing to follow yet";
    engine::Transform* card = m_canvas->GetCardUI(0)->transform();
    marker->follow = card;
    Play(0.05);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->transform()->position(), card->position());

    // The object is switched off from outside while the marker still counts as visible, so the
    // next frame must switch it on again at the card's new place.
    marker->gameObject()->SetActive(false);
    card->SetPosition(card->position() + engine::Vector3{25, 10, 0});
    Play(0.05);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->transform()->position(), card->position());
    marker->SetVisible(false);
    Play(0.05);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
}

TEST_F(TableHintsTest, NoTutorialOnceTheFirstGameIsDone) {
    GameMgr::FirstLevelGuidePassed(true);
    int shown = 0;
    m_canvas->guideHintShowCallback.Add([&](Card*, Card*, UserSolutionType) { ++shown; });
    // Both signals arrive, which would otherwise bring up the marker, so the passed flag alone
    // keeps it away.
    m_canvas->GuideHint();
    m_canvas->ShowGameTriggerGuide();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(m_canvas->guideHint()->visible());
}

}  // namespace
}  // namespace CardGame::Spider
