#pragma once

#include <memory>

#include "cards/spider/round.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/object.h"
#include "framework/mono_singleton.h"

// The round controller: the owner of the Spider round in play, its save and the first-game
// tutorial flags. It lives on a kept object.
class GameMgr : public Vorn::TMonoSingleton<GameMgr> {
public:
    static constexpr const char* kStorgePrefix = "GameMgr";
    static constexpr const char* kSaveKey = "GameMgr_Save";

    // The table canvas of the game scene while one is set up.
    engine::Ref<CardGame::Spider::SpiderTableCanvas> playingTableUI;

    CardGame::Spider::Round* playingRound() const { return m_currentRound.get(); }
    // Makes `round` the round in play; null ends it.
    void SetPlayingRound(std::unique_ptr<CardGame::Spider::Round> round);

    // Stores the round in play; unless `bForce`, not while a wand use is pending or the round
    // completes itself or is won.
    void SaveGame(bool bForce);

    // The first-move tutorial is done ("FirstStepGuidePassed" above 0).
    static bool FirstStepGuidePassed();
    static void FirstStepGuidePassed(bool value);
    // The first-game tutorial is done ("FirstLevelGuidePassed" above 0).
    static bool FirstLevelGuidePassed();
    static void FirstLevelGuidePassed(bool value);

private:
    std::unique_ptr<CardGame::Spider::Round> m_currentRound;
    static int m_firstStepGuidePassed;
    static int m_firstLevelGuidePassed;
};
