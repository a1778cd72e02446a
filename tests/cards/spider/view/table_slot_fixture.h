/*
 * Provides the fixture for tests of the table's animation slot. It binds a round to a canvas and
 * records, through the canvas's callbacks, which animation tags start and finish and how often a
 * move is reported. Tests step time with Play and compare these records with the round and the
 * views.
 */
#pragma once

#include <string>
#include <vector>

#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "shell/game/game_mgr.h"
#include "tests/cards/spider/table_builder.h"
#include "tests/cards/spider/view/view_fixture.h"

namespace CardGame::Spider::testing {

// A table with a bound round whose animations are followed by their tags.
class TableSlotTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        GameMgr::FirstStepGuidePassed(true);
        GameMgr::FirstLevelGuidePassed(true);
        m_canvas = SpiderTableCanvas::Create(root());
        ASSERT_TRUE(m_round.InitByDatas(IdentityDeal(), GameMode::TwoSuit));
        m_canvas->SetGameRound(&m_round);
        m_canvas->Reload();
        // The callbacks are added after the reload, so the records begin with what the test itself
        // sets off.
        m_canvas->animationStartCallback.Add(
            [this](const std::string& tag) { m_started.push_back(tag); });
        m_canvas->animationFinishedCallback.Add(
            [this](const std::string& tag) { m_finished.push_back(tag); });
        m_canvas->moveCallback.Add([this] { ++m_moves; });
    }

    void TearDown() override {
        // A test may hand GameMgr a table and a round of its own; both are dropped before the base
        // fixture takes the host down.
        GameMgr::S()->playingTableUI = nullptr;
        GameMgr::S()->SetPlayingRound(nullptr);
        ViewTest::TearDown();
    }

    // Frames of 0.05 s for `seconds`.
    void Play(double seconds) { Step(0.05, static_cast<int>(seconds / 0.05 + 0.5)); }

    const std::string& Running() const {
        // The result is a reference, so the idle case needs a string that outlives the call.
        static const std::string none;
        return m_canvas->tableAnimation() != nullptr ? m_canvas->tableAnimation()->tag() : none;
    }

    // Counts in the round, not in the views, so a run shows up here before its cards have flown.
    int CollectedPiles() const {
        int full = 0;
        for (int i = 0; i < Collection::kPileCount; ++i) {
            full += m_round.table()->collection[i].cards.size() == 13 ? 1 : 0;
        }
        return full;
    }

    Round m_round;
    SpiderTableCanvas* m_canvas = nullptr;
    std::vector<std::string> m_started;
    std::vector<std::string> m_finished;
    int m_moves = 0;
};

}  // namespace CardGame::Spider::testing
