// The round controller's end of a round (win and give-up), the app's pause, focus and quit, and
// the per-frame step.
#include <charconv>
#include <climits>
#include <string>

#include "bridge/tor_jni.h"
#include "bridge/vel_game_plugin.h"
#include "bridge/vel_sta.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/difficulty.h"
#include "data/blocks/player.h"
#include "data/blocks/record.h"
#include "data/defines/game_defines.h"
#include "data/sound/sfx_mgr.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/json/json.h"
#include "framework/date_time.h"
#include "framework/utils.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/tasks/tasks_mgr.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_events.h"
#include "services/stats/ry_sta_record.h"
#include "shell/game/game_mgr.h"
#include "shell/home/pause_panel.h"
#include "shell/notifications/notification_mgr.h"
#include "shell/ui/ui_mgr.h"

using Round = GameMgr::Round;

namespace {

// A pause longer than this counts as a new launch for analytics.
constexpr double kRelaunchSeconds = 120;
// The pause panel shows after a pause longer than this, the challenge banner after kBanner.
constexpr double kPausePanelSeconds = 1;
constexpr double kBannerSeconds = 5;
constexpr int kGiveupInterstitialPlacement = 8;
// Seconds the ad break shows before the give-up interstitial.
constexpr float kGiveupInterstitialLoading = 0.3F;

// Autocompleting counts as passed, so giving up while the round plays itself out is booked as a
// win rather than a loss.
bool IsPassed(const Round& round) {
    return round.status() == Round::Status::Autocompleting || round.status() == Round::Status::Win;
}

bool HasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// Accepts the text only when all of it is one int: "2" gives 2, while "2x", " 2", "+2", an empty
// text and a number too large for int give nothing.
std::optional<int> ParseIndex(const std::optional<std::string>& text) {
    if (!HasText(text)) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    return error == std::errc() && stop == end ? std::optional<int>(value) : std::nullopt;
}

// The explicit difficulty tier the round's extras name, when both extras name valid entries.
Difficulty::ExplicitDifficulty* NamedTier(Round& round, bool needImplicit) {
    // Without needImplicit only the tier extra has to be valid, which is the looser check Giveup
    // asks for; Win demands both extras.
    Difficulty& difficulty = DataMgr::S().difficulty();
    auto& tiers = difficulty.explicitDifficulties();
    const std::optional<int> tier =
        ParseIndex(round.GetUserExtraInfo(GameMgr::kExplicitDifficulty));
    // The tier is an index from 0: with 3 tiers, 0 to 2 pass and 3 yields null.
    if (!tier || *tier < 0 || *tier >= static_cast<int>(tiers.size())) {
        return nullptr;
    }
    if (needImplicit) {
        const std::optional<int> implicit =
            ParseIndex(round.GetUserExtraInfo(GameMgr::kImplicitDifficulty));
        const int count = static_cast<int>(difficulty.implicitDifficulties().size());
        // The implicit number counts from 1, unlike the tier: with 4 entries, 1 to 4 pass while 0
        // and 5 yield null.
        if (!implicit || *implicit < 1 || *implicit > count) {
            return nullptr;
        }
    }
    // Points into the list held by the data layer, so callers use it at once and neither keep nor
    // delete it.
    return &tiers[static_cast<size_t>(*tier)];
}

double NowSeconds() {
    return Utils::ConvertToUnixTimestamp(Vorn::DateTime::UtcNow());
}

bool IsRandomRound(Round& round) {
    // The text itself does not matter: any non-empty value marks the round as random, even "0".
    return HasText(round.GetUserExtraInfo(GameMgr::kIsRandom));
}

}  // namespace

// Both callers pass the number of wins before this round as winCount and one more as stage: after
// 7 wins, stage is 8 and winCount is 7.
void GameMgr::ReportLevelEnd(Round& round, int stage, bool passed, int winCount) {
    engine::Json extra = engine::Json::object();
    extra["remain_life"] = round.timePassed();
    VelSta::OnLevelEnd(stage, passed, 0, engine::json::Write(extra));
    VelGamePlugin::OnLevelEnd(stage, passed, winCount, std::string());
    RyStaRecord::OnEventLevelEnd();
}

// Adds only the record, experience and coins. Play counts, win counts and the last-deal flags stay
// with the callers, because Win and Giveup update them differently.
void GameMgr::BookPassedRound(Round& round) {
    DataMgr::S().record().AddNewRecord(true, static_cast<int>(round.gameMode()), round.score(),
                                       round.moves(), round.timePassed());
    Player& player = DataMgr::S().player();
    player.totalExp(player.totalExp() + GameDefines::Value(&GameDefines::kWinExp));
    player.coins(player.coins() + GameDefines::Value(&GameDefines::kWinCoins));
}

// Takes the stage as an argument instead of reading the player's win count, which Win has already
// raised by the time it sends this event.
void GameMgr::SendGameFinish(Round& round, int stage, bool isClear) {
    TAData::Event::game_finish event;
    event.stage_id = std::to_string(stage);
    event.game_mode = round.GetUserExtraInfo("game_mode").value_or("");
    event.game_id = round.GetUserExtraInfo("game_id");
    event.game_type = round.GetUserExtraInfo("game_type");
    event.is_clear = isClear;
    event.is_die = round.isDie();
    event.die_num = round.dieNum();
    event.hint_num = round.hintNum();
    event.undo_num = round.undoNum();
    event.magic_num = round.magicNum();
    event.seed_num = round.GetUserExtraInfo("game_seed");
    event.is_move = round.is_move;
    event.is_tap = round.is_tap;
    event.magic_position_logo = round.magic_position_logo;
    event.magic_position_big = round.magic_position_big;
    event.magic_position_banner = round.magic_position_banner;
    TAData::Event::Send(event);
}

void GameMgr::Win() {
    if (m_currentRound == nullptr) {
        engine::Log::Error("GameMgr.Win: no round is in play");
        return;
    }
    Round& round = *m_currentRound;
    DataMgr& data = DataMgr::S();
    Player& player = data.player();
    // Read before the counters rise below, so that every report of this win names the same stage:
    // with 7 earlier wins it stays 8 here and in SendGameFinish.
    const int stage = player.totalWinCount() + 1;

    FirstLevelGuidePassed(true);
    ReportLevelEnd(round, stage, true, stage - 1);
    RyStaRecord::OnEventLevelPassed(stage);

    player.totalPlayCount(player.totalPlayCount() + 1);
    player.totalWinCount(player.totalWinCount() + 1);
    player.dailyPlayCount(player.dailyPlayCount() + 1);
    player.dailyWinCount(player.dailyWinCount() + 1);
    if (IsRandomRound(round)) {
        player.totalRandomPlayCount(player.totalRandomPlayCount() + 1);
        player.totalRandomWinCount(player.totalRandomWinCount() + 1);
        player.lastRandomDealIsWin(true);
    }
    player.lastDealIsWin(true);
    BookPassedRound(round);
    // A round without valid difficulty extras leaves the tiers alone.
    if (Difficulty::ExplicitDifficulty* tier = NamedTier(round, true)) {
        tier->Win(false);
    }

    // BookPassedRound has already added these coins to the balance. Here the same amount is
    // reported as earned and added to the separate undisplayed tally, so it must not be added to
    // the balance again.
    const int coins = GameDefines::Value(&GameDefines::kWinCoins);
    TAData::Event::coin_earn earned;
    earned.earn = coins;
    earned.gain_type = "levelwin";
    TAData::Event::Send(earned);
    player.undisplayedCoins(player.undisplayedCoins() + coins);

    TasksMgr::S().OnGameWin();
    // A record left behind would make HasSave true and let the next start resume a finished round.
    ClearSave();
    SendGameFinish(round, stage, true);
    // Only the ownership moves, so the round object stays alive as the last round and the one
    // before it is destroyed. With m_currentRound now null, a second Win logs an error and a
    // following Giveup books nothing.
    m_lastRound = std::move(m_currentRound);
}

void GameMgr::Giveup() {
    DataMgr& data = DataMgr::S();
    // Runs even when no round is in play, so it has to stay above the null check.
    data.record().CompleteAGameProcedure();
    if (m_currentRound == nullptr) {
        return;
    }
    Round& round = *m_currentRound;
    Player& player = data.player();
    const int stage = player.totalWinCount() + 1;
    // Both answers are taken before the round is retired, because the task calls at the end still
    // need them.
    const bool passed = IsPassed(round);
    const bool touched = round.isDirty();
    // The level-end and game-finish reports go out for an untouched round too; counters, records,
    // difficulty, the ad and tasks depend on touched.
    ReportLevelEnd(round, stage, passed, player.totalWinCount());

    if (touched) {
        player.totalPlayCount(player.totalPlayCount() + 1);
        player.dailyPlayCount(player.dailyPlayCount() + 1);
        if (IsRandomRound(round)) {
            player.totalRandomPlayCount(player.totalRandomPlayCount() + 1);
            if (passed) {
                player.totalRandomWinCount(player.totalRandomWinCount() + 1);
            }
            player.lastRandomDealIsWin(passed);
        }
        player.lastDealIsWin(passed);
        if (passed) {
            BookPassedRound(round);
        } else {
            // A lost round has no real result: score 0 is the lowest, and INT_MAX for moves and
            // time can never undercut a real value.
            data.record().AddNewRecord(false, static_cast<int>(round.gameMode()), 0, INT_MAX,
                                       INT_MAX);
        }
        if (Difficulty::ExplicitDifficulty* tier = NamedTier(round, false)) {
            tier->Lose();
        }
        // The limit is exclusive: 59 seconds of play show no ad, 60 do.
        if (round.timePassed() > kGiveupInterstitialSeconds) {
            TAData::Event::Send(
                TAData::Event::ad_should_show(kGiveupInterstitialPlacement, "fullscreen"));
            // The event above is sent whether or not an ad appears; the one below needs a true
            // answer from this call.
            if (ADMgr::S().ShowInterstitialAD(kGiveupInterstitialPlacement,
                                              kGiveupInterstitialLoading)) {
                TAData::Event::Send(
                    TAData::Event::reward_button_show(kGiveupInterstitialPlacement));
            }
        }
    }
    SendGameFinish(round, stage, passed);
    ClearSave();
    RetireCurrentRound();
    // Tasks hear of the result after the save is cleared and the round retired. In Win they hear
    // of it while the round is still current.
    if (touched) {
        if (passed) {
            TasksMgr::S().OnGameWin();
        } else {
            TasksMgr::S().OnGameFailed();
        }
    }
}

// ---- the app's pause, focus and quit ----

void GameMgr::OnApplicationPause(bool paused) {
    if (paused) {
        // The time is noted before anything else, as the return measures the length of the pause
        // from it.
        m_lastPausedSecs = NowSeconds();
        SaveGame(false);
    } else {
        RyStaRecord::OnEventAppOpen();
        // Still 0 until the first pause, so a resume call that comes before one is not taken for a
        // return.
        if (m_lastPausedSecs > 0) {
            // The flag covers a single return: it is cleared here, and the next pause counts as
            // the player's own unless the flag is set again.
            if (TorJni::sIsPausedByApp) {
                TorJni::sIsPausedByApp = false;
            } else {
                SystemComeBack();
            }
            // Checked for both kinds of pause: after 130 seconds the launch event is sent even if
            // the app caused the pause itself.
            if (NowSeconds() - m_lastPausedSecs > kRelaunchSeconds) {
                TAData::Event::Send(TAData::Event::app_launch(false));
            }
        }
    }
    DataMgr::S().OnApplicationPause(paused);
    TasksMgr::S().OnApplicationPause(paused);
    SFXMgr::S().OnApplicationPause(paused);
}

void GameMgr::SystemComeBack() {
    const double elapsed = NowSeconds() - m_lastPausedSecs;
    // Each limit is tested on its own: 3 seconds away can bring the panel but no banner, 10
    // seconds can bring both. An ad on screen holds back only the panel.
    if (elapsed > kPausePanelSeconds && !ADMgr::S().m_adIsPresenting && !TorJni::IsIAPNoAD()) {
        PausePanel::Show(PausePanel::PanelType::Pause);
    }
    if (elapsed > kBannerSeconds && m_currentRound != nullptr) {
        if (TaskDailyChallenge* challenge = TaskDailyChallenge::S()) {
            challenge->ShowNotification();
        }
    }
}

void GameMgr::OnApplicationFocus(bool focused) {
    // Only losing the focus saves; this covers cases where the app loses focus without being
    // paused.
    if (!focused) {
        SaveGame(false);
    }
}

void GameMgr::OnApplicationQuit() {
    // The round is stored before the other managers run their own quit steps.
    SaveGame(false);
    TasksMgr::S().OnApplicationQuit();
    NotificationMgr::S().OnApplicationQuit();
}

// ---- every frame ----

void GameMgr::Update() {
    DataMgr::S().Update();
    TasksMgr::S().Update();
    NotificationMgr::S().Update(engine::Time::deltaTime());
    // Runs after the managers and before the back key, so a step that is ready to be stored is
    // saved before the key is handled.
    SaveAfterSteps();
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        UIMgr::S().OnBackKeyReleased();
    }
}
