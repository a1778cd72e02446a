/*
 * Starts, replays, resumes and saves rounds. New deals, challenges and replays all pass through
 * StartGame, which builds a Round, binds it to the table and tags it with the values a replay
 * later reads back. ResumeGame rebuilds the saved round instead and falls back to a new graded
 * deal. GameMgr owns the rounds while the table holds a raw pointer, so a replaced round waits in
 * m_retiredRound until the table has the next one. Saves go to the preferences as text, and
 * SaveAfterSteps uses a change count to avoid needless writes.
 */
#include "shell/game/game_mgr.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "bridge/vel_game_plugin.h"
#include "bridge/vel_sta.h"
#include "cards/data/data_mgr.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/record.h"
#include "data/blocks/settings.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/json/json.h"
#include "framework/log.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/tasks/tasks_mgr.h"
#include "services/analytics/ta_events.h"
#include "shell/notifications/notification_mgr.h"
#include "shell/ui/ui_mgr.h"

using DealDifficulty = CardGame::Difficulty;
using CardGame::Spider::GameMode;
using CardGame::Spider::SavedRound;
using Round = GameMgr::Round;

// -1 means not read yet; after that the cache holds the stored number, where anything above 0 is
// passed.
int GameMgr::m_firstStepGuidePassed = -1;
int GameMgr::m_firstLevelGuidePassed = -1;

namespace {

constexpr std::array<const char*, 4> kGameTypes{"1suit", "2suit", "3suit", "4suit"};
// Redraws of a deal played lately; the last one is taken untested.
constexpr int kMaxRedraws = 11;

// Goes to the store only while the cache is negative; a missing key reads as 0, not passed.
bool ReadFlag(int& cache, const char* key) {
    if (cache < 0) {
        cache = PlayerPrefsMgr::GetInt(key, 0);
    }
    return cache > 0;
}

// Updates cache and store together, otherwise ReadFlag would keep returning the old cached value.
void WriteFlag(int& cache, const char* key, bool value) {
    cache = value ? 1 : 0;
    PlayerPrefsMgr::SetInt(key, cache, true);
}

// A round that is autocompleting already counts as won, so it is neither saved without force nor
// resumed.
bool IsPassed(Round::Status status) {
    return status == Round::Status::Autocompleting || status == Round::Status::Win;
}

// The whole text as a decimal int.
std::optional<int> ParseInt(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // "12a" stops before the end and a number too large for int sets an error; both give no value
    // rather than part of one.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

int TotalWins() {
    return DataMgr::S().player().totalWinCount();
}

}  // namespace

void GameMgr::OnSingletonInit() {
    // The tutorial flags are read again from the store of the next test's engine.
    Vorn::Singletons::AddResetHook([] {
        m_firstStepGuidePassed = -1;
        m_firstLevelGuidePassed = -1;
    });
    Settings::hooks().cancelGuideHintOfPlayingTable = [] {
        // The hook can be called with no engine running, so the engine is checked before the
        // manager is asked for, and the manager before its table.
        GameMgr* manager = engine::Engine::HasCurrent() ? GameMgr::S() : nullptr;
        if (manager != nullptr && manager->playingTableUI) {
            manager->playingTableUI->CancelGuideHint(true);
        }
    };
}

void GameMgr::OnDestroy() {
    // The hook lives in Settings and would otherwise outlast this object.
    Settings::hooks().cancelGuideHintOfPlayingTable = nullptr;
}

// Null if there is neither a current nor a last round.
Round* GameMgr::recordRound() const {
    return m_currentRound ? m_currentRound.get() : m_lastRound.get();
}

// The result is an index into kGameTypes, so 0 stands for "1suit" and 3 for "4suit". A stored
// value outside 0 to 3 is logged and played as 0, which keeps later casts to GameMode in range.
int GameMgr::gameMode() {
    const int suit = DataMgr::S().settings().suit();
    if (suit < 0 || suit >= static_cast<int>(kGameTypes.size())) {
        engine::Log::Error("GameMgr: stored suit mode " + std::to_string(suit) +
                           " is out of range; one suit is played");
        return 0;
    }
    return suit;
}

std::string GameMgr::GameTypeText(int mode) {
    return mode >= 0 && mode < static_cast<int>(kGameTypes.size()) ? kGameTypes[mode] : "";
}

void GameMgr::SetPlayingRound(std::unique_ptr<Round> round) {
    m_currentRound = std::move(round);
}

std::unique_ptr<Round> GameMgr::NewRound() const {
    CardGame::Spider::RoundHooks hooks;
    // The manager is looked up when the hook fires instead of being captured, so a round cannot
    // call into a manager that no longer exists.
    hooks.saveGame = [](bool force) {
        if (GameMgr* manager = GameMgr::S()) {
            manager->SaveGame(force);
        }
    };
    return std::make_unique<Round>(std::move(hooks));
}

// Parks the round instead of destroying it, because the table may still point to it. StartGame and
// ResumeGame free it after binding its successor. With no current round, an already parked one is
// left alone.
void GameMgr::RetireCurrentRound() {
    if (m_currentRound) {
        m_retiredRound = std::move(m_currentRound);
    }
}

void GameMgr::BindToTable(Round* round) const {
    if (playingTableUI) {
        playingTableUI->SetGameRound(round);
    }
}

// ---- start-up reset ----

void GameMgr::ResetGame() {
    // The data is reset first because ManageGuideStatus, at the end, reads the win total from it.
    DataMgr::S().Reset();
    UIMgr::S().Reset();
    NotificationMgr::S().Reset();
    TasksMgr::S().OnStart();
    RetireCurrentRound();
    needReloadTheme = true;
    ManageGuideStatus();
}

void GameMgr::ManageGuideStatus() {
    // A player with at least one win needs no tutorial, whatever the stored flags say.
    if (TotalWins() > 0) {
        FirstStepGuidePassed(true);
        FirstLevelGuidePassed(true);
    }
}

// ---- deal choice ----

Round* GameMgr::StartGradedGame() {
    // Chooses a list of built-in deals by play count, suit mode and wins, draws one not played
    // lately, and starts it. Whenever the chosen list is empty, a random deal is played instead.
    DataMgr& data = DataMgr::S();
    CardGame::DataMgr& deals = CardGame::DataMgr::S();
    const int plays = data.GetTotalPlayCount();
    const int mode = gameMode();
    // These wins count for the current suit mode and steer the difficulty, while the stage number
    // below comes from the wins of all modes.
    const int wins = data.record().GetTotalRecord(true, mode).winCount;
    const int stage = TotalWins() + 1;
    const auto suitMode = static_cast<GameMode>(mode);

    CardGame::DataMgr::RoundList* pool = nullptr;
    std::string poolName;
    DealDifficulty difficulty = DealDifficulty::Easy;
    // Only the very first game, and only with one suit, takes a guide deal. If that list is empty,
    // the normal choice below applies.
    if (plays == 0 && mode == 0) {
        pool = &deals.GetSpiderGuideRounds();
        poolName = "Guide";
    }
    if (pool == nullptr || pool->empty()) {
        poolName.clear();
        if (wins < 5) {
            if (mode == 0) {
                pool = &deals.GetSpiderNewPlayerRounds();
                poolName = "NewPlayer";
            } else {
                pool = &deals.GetBuiltinSpiderRounds(DealDifficulty::Easy, suitMode);
            }
        } else if ((wins - 5) % 3 != 0) {
            // From the fifth win on, one easy deal is followed by two standard ones: 5 wins gives
            // 0 % 3 = 0 and Easy, 6 and 7 give Standard, 8 gives Easy again.
            pool = &deals.GetBuiltinSpiderRounds(DealDifficulty::Standard, suitMode);
            difficulty = DealDifficulty::Standard;
        } else {
            pool = &deals.GetBuiltinSpiderRounds(DealDifficulty::Easy, suitMode);
        }
    }
    if (pool->empty()) {
        return StartRandomDeal(mode, stage);
    }

    // pool is captured by reference, so after the loop below switches lists, the next draw uses
    // the size of the new one.
    const auto draw = [&pool] { return engine::Random::Range(0, static_cast<int>(pool->size())); };
    int index = draw();
    // The loop ends at the first deal that is not on record. At most twelve draws are made, the
    // first one and eleven redraws, so a list whose deals are all on record cannot hang the game.
    for (int redraws = 0; data.record().IsPlayedLevel(mode, (*pool)[index].randomSeed);) {
        // With no plays yet, a deal already on record moves the choice to the new-player list. The
        // name test makes this switch happen at most once.
        if (plays == 0 && poolName != "NewPlayer") {
            pool = &deals.GetSpiderNewPlayerRounds();
            poolName = "NewPlayer";
            if (pool->empty()) {
                return StartRandomDeal(mode, stage);
            }
        }
        index = draw();
        if (++redraws == kMaxRedraws) {
            DebugUtil::Log("===== StartGradedGame ===== loopIndex > maxLoopCount");
            break;
        }
    }

    CardGame::DataMgr::BuiltinRound& deal = (*pool)[index];
    // Puts the seed on record, which is what the IsPlayedLevel test above looks up in later games.
    data.record().AddLevelRecord(mode, deal.randomSeed);
    // poolName is still empty only for the built-in lists, which are named after their difficulty.
    if (poolName.empty()) {
        poolName = difficulty == DealDifficulty::Standard ? "Standard" : "Easy";
    }
    // A standard deal with seed 1234 after 6 wins in this mode becomes "Standard_1234_6".
    m_gameID = poolName + "_" + std::to_string(deal.randomSeed) + "_" + std::to_string(wins);
    ReportGameStart(std::to_string(stage), deal.gameFile, std::to_string(deal.gameId),
                    GameTypeText(mode), "newdeal", std::to_string(deal.randomSeed));
    return StartGame(deal.datas(), mode, deal.gameFile, deal.gameId, deal.randomSeed);
}

// Passing no layout makes StartGame deal at random; the id and seed of -1 mean that no built-in
// deal lies behind the round.
Round* GameMgr::StartRandomDeal(int mode, int stage) {
    m_gameID = kRandomGameID;
    ReportGameStart(std::to_string(stage), "Random", "-1", GameTypeText(mode), "newdeal",
                    "randomgame");
    return StartGame(std::nullopt, mode, "", -1, -1);
}

// Sends the same start to two receivers, the analytics event and the native plugin; the seed goes
// only into the first.
void GameMgr::ReportGameStart(const std::string& stage, const std::string& gameMode,
                              const std::string& gameId, const std::string& gameType,
                              const std::string& startType, const std::string& seed) {
    TAData::Event::game_start event;
    event.stage_id = stage;
    event.game_mode = gameMode;
    event.game_id = gameId;
    event.game_type = gameType;
    event.start_type = startType;
    event.seed_num = seed;
    TAData::Event::Send(event);
    engine::Json native = engine::Json::object();
    native["stage_id"] = stage;
    native["game_mode"] = gameMode;
    native["game_id"] = gameId;
    native["game_type"] = gameType;
    native["start_type"] = startType;
    VelGamePlugin::OnGameEvent("game_start", engine::json::Write(native));
}

// ---- the start sequence ----

Round* GameMgr::StartGame(const std::optional<Deal>& datas, int mode, const std::string& fileName,
                          int gameId, int randomSeed) {
    // Has to come before m_currentRound is replaced further down, while the old round can still be
    // reached.
    Giveup();
    // The name "challenge" doubles as a marker: any other start drops the daily challenge in play,
    // so its result cannot be credited to a normal round.
    if (fileName != "challenge") {
        if (TaskDailyChallenge* challenge = TaskDailyChallenge::S()) {
            challenge->playingChallenge(nullptr);
        }
    }
    DataMgr& data = DataMgr::S();
    const int wins = TotalWins();
    // The stage is the one being attempted: after 4 wins, stage 5.
    const int stage = wins + 1;
    VelSta::OnPlayLevel(stage, std::string());
    VelGamePlugin::OnPlayLevel(stage, wins, std::string());
    m_isResumedRound = false;
    data.record().StartAGameProcedure();

    std::unique_ptr<Round> round = NewRound();
    const auto suitMode = static_cast<GameMode>(mode);
    // Both a missing layout and one that fails to load end in a random deal, so a round always
    // results; only the failure is logged.
    if (!datas || !round->InitByDatas(*datas, suitMode)) {
        if (datas) {
            engine::Log::Error("GameMgr.StartGame: the deal " + fileName + " " +
                               std::to_string(gameId) + " is broken; a random deal is played");
        }
        round->InitByRandom(suitMode);
    }
    m_currentRound = std::move(round);
    BindToTable(m_currentRound.get());
    // Freed only now that the table has the new round, so the pointer it held before stays valid
    // until the switch.
    m_retiredRound.reset();
    TasksMgr::S().OnGameStart();

    Round& started = *m_currentRound;
    // These tags belong to the round itself. GetReplaySource reads game_mode, game_id and
    // game_seed back from them to start the same deal again.
    started.SetUserExtraInfo("stage_id", std::to_string(stage));
    started.SetUserExtraInfo("game_mode", fileName);
    started.SetUserExtraInfo("game_id", std::to_string(gameId));
    started.SetUserExtraInfo("game_type", GameTypeText(mode));
    started.SetUserExtraInfo("game_seed", std::to_string(randomSeed));
    Player& player = data.player();
    player.totalAllPlayCount(player.totalAllPlayCount() + 1);
    return &started;
}

// Returns null, with nothing changed, unless a daily challenge has been set as playing beforehand.
// The deal is looked up by the challenge's date, and its seed also serves as the game id.
Round* GameMgr::StartChallengeGame(bool isReplay) {
    const TaskDailyChallenge* task = TaskDailyChallenge::S();
    const auto challenge = task != nullptr ? task->playingChallenge() : nullptr;
    if (!challenge) {
        engine::Log::Error("GameMgr.StartChallengeGame: no daily challenge is in play");
        return nullptr;
    }
    FirstLevelGuidePassed(true);
    FirstStepGuidePassed(true);
    const auto day = challenge->day();
    CardGame::DataMgr::BuiltinRound deal = CardGame::DataMgr::GetSpiderChallangeRound(
        static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
        static_cast<int>(static_cast<unsigned>(day.day())));
    const std::string seed = std::to_string(deal.randomSeed);
    const int stage = TotalWins() + 1;
    ReportGameStart(std::to_string(stage), "challenge", seed, "1suit",
                    isReplay ? "replay" : "newdeal", seed);
    // The comparison must come before StartGame, which replaces the round it looks at. The event
    // carries 13 if that round has the same seed, else 14.
    if (m_currentRound != nullptr) {
        const bool sameChallenge = m_currentRound->GetUserExtraInfo("game_seed") == seed;
        TAData::Event::Send(TAData::Event::game_progress_record(sameChallenge ? 13 : 14));
    }
    Round* round = StartGame(deal.datas(), 0, "challenge", deal.randomSeed, deal.randomSeed);
    m_gameID = "challenge";
    return round;
}

// ---- replays ----

std::optional<GameMgr::ReplaySource> GameMgr::GetReplaySource() {
    // Uses the round in play, or else rebuilds the saved one in a local object. Returns nothing
    // when neither is available.
    Round* source = m_currentRound.get();
    Round saved;
    if (source == nullptr) {
        const std::optional<SavedRound> record = GetSavedGameInfo();
        if (!record || !saved.InitDataBySavedObj(*record)) {
            return std::nullopt;
        }
        // source now points to a local, so every value is copied into replay before the function
        // returns.
        source = &saved;
    }
    ReplaySource replay;
    replay.layout = source->defaultDatas();
    replay.gameMode = static_cast<int>(source->gameMode());
    replay.gameModeText = source->GetUserExtraInfo("game_mode").value_or("");
    // Missing or unreadable text falls back to id 0 and seed -1 instead of stopping the replay.
    replay.gameId = ParseInt(source->GetUserExtraInfo("game_id")).value_or(0);
    replay.seed = ParseInt(source->GetUserExtraInfo("game_seed")).value_or(-1);
    replay.isRandom = source->GetUserExtraInfo(kIsRandom);
    replay.explicitDifficulty = source->GetUserExtraInfo(kExplicitDifficulty);
    replay.implicitDifficulty = source->GetUserExtraInfo(kImplicitDifficulty);
    replay.roundInfo = source->GetUserExtraInfo(kRoundInfo);
    return replay;
}

// The source holds its own values, so StartGame can replace the round they were read from.
Round* GameMgr::Replay(const ReplaySource& source) {
    ReportGameStart(std::to_string(TotalWins() + 1), source.gameModeText,
                    std::to_string(source.gameId), GameTypeText(gameMode()), "replay",
                    std::to_string(source.seed));
    return StartGame(source.layout, source.gameMode, source.gameModeText, source.gameId,
                     source.seed);
}

Round* GameMgr::RestartRandomGame() {
    const std::optional<ReplaySource> source = GetReplaySource();
    if (!source) {
        return nullptr;
    }
    Round* round = Replay(*source);
    // StartGame creates a new round without these tags, so they are copied over afterwards. The
    // two difficulties are always written, empty if unknown; the other two only if they hold text.
    // Replay never returns null, so round needs no check.
    if (source->isRandom && !source->isRandom->empty()) {
        round->SetUserExtraInfo(kIsRandom, *source->isRandom);
    }
    round->SetUserExtraInfo(kExplicitDifficulty, source->explicitDifficulty.value_or(""));
    round->SetUserExtraInfo(kImplicitDifficulty, source->implicitDifficulty.value_or(""));
    if (source->roundInfo && !source->roundInfo->empty()) {
        round->SetUserExtraInfo(kRoundInfo, *source->roundInfo);
    }
    return round;
}

Round* GameMgr::RestartChallengeGame() {
    const std::optional<ReplaySource> source = GetReplaySource();
    // A source tagged "challenge" passes that name on to StartGame, which then leaves the
    // challenge in play untouched.
    return source ? Replay(*source) : nullptr;
}

// ---- resume and save ----

Round* GameMgr::ResumeGame() {
    // Continues the saved round. If there is none, it cannot be rebuilt, or it is already won, the
    // resumed mark is taken back and a graded deal starts instead.
    RetireCurrentRound();
    m_isResumedRound = true;
    const std::optional<SavedRound> saved = GetSavedGameInfo();
    if (!saved) {
        engine::Log::Warning("ResumeGame savedRound == null");
        m_isResumedRound = false;
        return StartGradedGame();
    }
    std::unique_ptr<Round> round = NewRound();
    if (!round->InitDataBySavedObj(*saved)) {
        engine::Log::Error("GameMgr.ResumeGame: the saved round cannot be rebuilt; it is deleted");
        // Deleted so that the same broken save does not fail again at the next resume.
        ClearSave();
        m_isResumedRound = false;
        return StartGradedGame();
    }
    if (IsPassed(round->status())) {
        m_isResumedRound = false;
        return StartGradedGame();
    }
    m_currentRound = std::move(round);
    BindToTable(m_currentRound.get());
    // As in StartGame, the old round may go only after the table has been bound to the new one.
    m_retiredRound.reset();
    TasksMgr::S().OnGameResume();
    return m_currentRound.get();
}

// Tells only that some text is stored; GetSavedGameInfo can still return nothing if that text is
// unreadable.
bool GameMgr::HasSave() const {
    return !PlayerPrefsMgr::GetString(kSaveKey).empty();
}

std::optional<SavedRound> GameMgr::GetSavedGameInfo() {
    const std::string text = PlayerPrefsMgr::GetString(kSaveKey);
    if (text.empty()) {
        return std::nullopt;
    }
    std::optional<SavedRound> saved = SavedRound::Parse(text);
    if (!saved) {
        engine::Log::Warning("ex.msg = the saved round is not a readable record; it is deleted");
        ClearSave();
    }
    return saved;
}

void GameMgr::SaveGame(bool bForce) {
    if (m_currentRound == nullptr) {
        return;
    }
    // Noted before the skip test below, so a round that is deliberately not written counts as
    // handled too, and SaveAfterSteps does not try again until its next change.
    m_savedRound = m_currentRound.get();
    m_savedChanges = m_currentRound->changeCount();
    // A forced save skips this test and writes even a won round or one tagged DoMagic.
    if (!bForce && (m_currentRound->GetUserExtraInfo("DoMagic") == "true" ||
                    IsPassed(m_currentRound->status()))) {
        return;
    }
    PlayerPrefsMgr::SetString(kSaveKey, m_currentRound->jsonString(), true);
    PlayerPrefsMgr::Save(false);
}

void GameMgr::SaveAfterSteps() {
    const Round* round = m_currentRound.get();
    // Saves only after a change: if count 7 was noted and the round is now at 8, it goes on; at 7
    // it returns. The round is compared as well, since a new one may have the same count.
    if (round == nullptr || (round == m_savedRound && round->changeCount() == m_savedChanges)) {
        return;
    }
    // While cards are animated or dragged the save is only put off: the noted count stays old, so
    // a later call still sees the change.
    if (const CardGame::Spider::SpiderTableCanvas* table = playingTableUI.get();
        table != nullptr && (table->tableAnimation() != nullptr || table->isCardDragging())) {
        return;
    }
    SaveGame(false);
}

void GameMgr::ClearSave() {
    PlayerPrefsMgr::DeleteKey(kSaveKey, true);
    PlayerPrefsMgr::Save(false);
}

// ---- tutorial flags ----

bool GameMgr::FirstStepGuidePassed() {
    return ReadFlag(m_firstStepGuidePassed, "FirstStepGuidePassed");
}

void GameMgr::FirstStepGuidePassed(bool value) {
    WriteFlag(m_firstStepGuidePassed, "FirstStepGuidePassed", value);
}

// Has its own cache and key, so it can be set apart from the first-step flag.
bool GameMgr::FirstLevelGuidePassed() {
    return ReadFlag(m_firstLevelGuidePassed, "FirstLevelGuidePassed");
}

void GameMgr::FirstLevelGuidePassed(bool value) {
    WriteFlag(m_firstLevelGuidePassed, "FirstLevelGuidePassed", value);
}
