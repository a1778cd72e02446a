#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cards/spider/round.h"
#include "cards/spider/table.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "engine/core/object.h"
#include "framework/mono_singleton.h"

// The round controller: the one owner of the Spider round in play. It chooses and starts deals,
// resumes the saved round, saves it under "GameMgr_Save", books it when it is won or given up,
// keeps the first-game tutorial flags, and drives the data, task and notification managers and
// the back key every frame. It lives on a kept object.
class GameMgr : public Vorn::TMonoSingleton<GameMgr> {
public:
    using Round = CardGame::Spider::Round;
    using Deal = CardGame::Spider::Table::Deal;

    static constexpr const char* kStorgePrefix = "GameMgr";
    static constexpr const char* kSaveKey = "GameMgr_Save";
    static constexpr const char* kRandomGameID = "random game";
    // A round ends in a give-up interstitial after this much play.
    static constexpr int kGiveupInterstitialSeconds = 59;
    // Extras that no start path sets; a random replay copies them from its source.
    static constexpr const char* kIsRandom = "IsRandom";
    static constexpr const char* kExplicitDifficulty = "ExplicitDifficulty";
    static constexpr const char* kImplicitDifficulty = "ImplicitDifficulty";
    static constexpr const char* kRoundInfo = "RoundInfo";

    // The next game page re-applies every theme and setting once and clears it.
    bool needReloadTheme = true;
    // The table canvas of the game scene while one is set up.
    engine::Ref<CardGame::Spider::SpiderTableCanvas> playingTableUI;

    Round* playingRound() const { return m_currentRound.get(); }
    // The round in play, else the last won one: what the result and record screens show.
    Round* recordRound() const;
    bool isResumedRound() const { return m_isResumedRound; }
    const std::string& GameID() const { return m_gameID; }
    // The player's suit setting (0 to 3), also the round's game mode.
    static int gameMode();
    // "1suit" to "4suit".
    static std::string GameTypeText(int mode);

    // Makes `round` the round in play without booking the old one; null ends it.
    void SetPlayingRound(std::unique_ptr<Round> round);

    // ---- starting, resuming and saving ----
    // The start-up reset of the data, UI, notification and task managers.
    void ResetGame();
    // Chooses the next deal from the graded pools (or a random one) and starts it.
    Round* StartGradedGame();
    // Ends the round in play, then starts the deal (random without one) and saves it.
    Round* StartGame(const std::optional<Deal>& datas, int gameMode, const std::string& fileName,
                     int gameId, int randomSeed);
    // The daily challenge in play; null while there is none.
    Round* StartChallengeGame(bool isReplay);
    // Replays the deal of the round in play, else of the saved one; null when there is neither.
    Round* RestartRandomGame();
    Round* RestartChallengeGame();
    // The saved round, else a new graded deal when there is none or it cannot be played on.
    Round* ResumeGame();
    bool HasSave() const;
    // The saved record; nothing when there is none. An unreadable one is logged and deleted.
    std::optional<CardGame::Spider::SavedRound> GetSavedGameInfo();
    // Stores the round in play; unless `bForce`, not while a wand use is pending or the round
    // completes itself or is won.
    void SaveGame(bool bForce);
    // Stores the round in play once after each completed step, in the first frame after it in
    // which the table rests (no card animation, no drag), so a large record is not written in
    // the frames that animate the step; nothing when no step came since the last save.
    void SaveAfterSteps();
    void ClearSave();
    // Both tutorials count as done once the player has won.
    void ManageGuideStatus();

    // ---- ending rounds ----
    // Books the won round in play and keeps it as the last round.
    void Win();
    // Books the round in play as passed or lost (only when touched) and ends it.
    void Giveup();
    // The app came back after a pause that the game did not start itself.
    void SystemComeBack();

    // The first-move tutorial is done ("FirstStepGuidePassed" above 0).
    static bool FirstStepGuidePassed();
    static void FirstStepGuidePassed(bool value);
    // The first-game tutorial is done ("FirstLevelGuidePassed" above 0).
    static bool FirstLevelGuidePassed();
    static void FirstLevelGuidePassed(bool value);

    // Installs the hooks of the data layer that reach the table in play.
    void OnSingletonInit() override;

protected:
    // The per-frame step: the data, task and notification managers, the save after steps, then
    // the back key.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // What a replay takes from the round it replays.
    struct ReplaySource {
        Deal layout{};
        int gameMode = 0;
        std::string gameModeText;
        int gameId = 0;
        int seed = -1;
        std::optional<std::string> isRandom;
        std::optional<std::string> explicitDifficulty;
        std::optional<std::string> implicitDifficulty;
        std::optional<std::string> roundInfo;
    };

    std::unique_ptr<Round> NewRound() const;
    // The round in play ends; it is kept alive until the next round is bound to the table.
    void RetireCurrentRound();
    void BindToTable(Round* round) const;
    std::optional<ReplaySource> GetReplaySource();
    Round* Replay(const ReplaySource& source);
    Round* StartRandomDeal(int mode, int stage);
    // The analytics game_start and the native "game_start" event of one start.
    static void ReportGameStart(const std::string& stage, const std::string& gameMode,
                                const std::string& gameId, const std::string& gameType,
                                const std::string& startType, const std::string& seed);
    // Records, experience and coins of a won or passed round.
    static void BookPassedRound(Round& round);
    static void SendGameFinish(Round& round, int stage, bool isClear);
    void ReportLevelEnd(Round& round, int stage, bool passed, int winCount);

    std::unique_ptr<Round> m_lastRound;
    std::unique_ptr<Round> m_currentRound;
    // A round that ended while still bound to the table.
    std::unique_ptr<Round> m_retiredRound;
    // The round and its change count as last saved (or found unsavable).
    const Round* m_savedRound = nullptr;
    std::uint64_t m_savedChanges = 0;
    double m_lastPausedSecs = 0;
    bool m_isResumedRound = false;
    std::string m_gameID;
    static int m_firstStepGuidePassed;
    static int m_firstLevelGuidePassed;
};
