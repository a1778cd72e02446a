/*
 * Starts graded, fixed, challenge and replayed deals and checks three views of each start: the
 * round in play, the extras stored with its save, and the events sent to analytics and the native
 * side. A start first ends the round in play, so the order of events matters as well as their
 * content. Replays take their cards and extras from the round in play or, after an engine restart,
 * from the stored save. Events are cleared before the start under test wherever an earlier start
 * would add its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/spider/round.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "data/prefs/player_prefs_mgr.h"
#include "progression/challenge/task_daily_challenge.h"
#include "tests/shell/game/round_fixture.h"

namespace {

using CardGame::Spider::GameMode;
using CardGame::Spider::SavedRound;

// Whether `names` holds `wanted` in this order, other events between them allowed.
bool InOrder(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
    // The search moves forward only. With names a, b, a the wanted list a, a matches at 0 and 2,
    // while b, b fails, as nothing after index 1 matches.
    auto at = names.begin();
    for (const std::string& name : wanted) {
        at = std::find(at, names.end(), name);
        if (at == names.end()) {
            return false;
        }
        // Steps past the match so that one event cannot stand for two wanted names. At the end of
        // the list the next search finds nothing and the answer is false.
        ++at;
    }
    return true;
}

engine::Json SavedExtras() {
    // The extras are JSON text held in a field of the save's own JSON, so two parses are needed. A
    // save that does not parse gives an empty Json, which makes the comparisons fail instead of
    // crashing.
    const auto saved = SavedRound::Parse(PlayerPrefsMgr::GetString(GameMgr::kSaveKey));
    return saved ? *engine::json::Parse(saved->m_userExtraData) : engine::Json();
}

using RoundStartTest = RoundTest;

TEST_F(RoundStartTest, AStartEndsTheRoundInPlayThenReportsAndSavesTheNewOne) {
    ASSERT_NE(mgr().StartGradedGame(), nullptr);
    ASSERT_NE(mgr().playingRound()->OnPileClick(), nullptr);  // touched: the give-up books it
    ClearEvents();

    // Each argument can be followed into the results below: 1 becomes TwoSuit and "2suit", "Easy"
    // the game_mode, 7 the game_id and 1234 the game_seed.
    GameMgr::Round* round = mgr().StartGame(std::nullopt, 1, "Easy", 7, 1234);

    ASSERT_EQ(round, mgr().playingRound());
    // The old round's three end reports must come before the new round's two start reports; other
    // events may lie between them. The full list is printed on failure.
    EXPECT_TRUE(
        InOrder(EventNames(), {"VelmoSta:onLevelEnd", "NexoGame:onLevelEnd", "track:game_finish",
                               "VelmoSta:onPlayLevel", "NexoGame:onPlayLevel"}))
        << ::testing::PrintToString(EventNames());
    EXPECT_EQ(NativeCalls(kStaClass, "onPlayLevel").at(0).dump(), R"([1,""])");
    EXPECT_EQ(NativeCalls(kGameClass, "onPlayLevel").at(0).dump(), R"([1,0,""])");
    EXPECT_EQ(round->gameMode(), GameMode::TwoSuit);
    EXPECT_FALSE(mgr().isResumedRound());
    // Stored from its first moment, with the extras in their order.
    EXPECT_EQ(SavedExtras().dump(),
              R"({"stage_id":"1","game_mode":"Easy","game_id":"7","game_type":"2suit",)"
              R"("game_seed":"1234"})");
    Player& player = DataMgr::S().player();
    // Two rounds were started but just the first has ended, so the count of all plays is 2 and the
    // count of booked plays is 1.
    EXPECT_EQ(player.totalAllPlayCount(), 2);
    EXPECT_EQ(player.totalPlayCount(), 1);
}

TEST_F(RoundStartTest, AChallengeIsTheOneSuitDealOfItsDayUnderTheChallengeId) {
    EXPECT_EQ(mgr().StartChallengeGame(false), nullptr) << "no challenge in play";
    DataMgr::S().settings().suit(3);  // the player's four suits do not count for a challenge
    // From another deal in play, the calendar's day chosen: progress 14.
    ASSERT_NE(mgr().StartGradedGame(), nullptr);
    TaskDailyChallenge& task = *TaskDailyChallenge::S();
    task.RefreshRecord();
    // Makes the selected day's challenge the one in play; until this is set, StartChallengeGame
    // answers null, as checked at the top.
    task.playingChallenge(task.currentMonthlyRecord()->selectedDailyRecord()->challenges);
    const auto day = task.playingChallenge()->day();
    // The expected cards are looked up from the date alone, apart from the controller, so the
    // comparison below proves that the right day was dealt.
    CardGame::DataMgr::BuiltinRound deal = CardGame::DataMgr::GetSpiderChallangeRound(
        static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
        static_cast<int>(static_cast<unsigned>(day.day())));
    const std::string seed = std::to_string(deal.randomSeed);

    // The graded start above sent its own game_start, which would break the count of exactly one
    // below.
    ClearEvents();
    GameMgr::Round* round = mgr().StartChallengeGame(false);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round, mgr().playingRound());
    EXPECT_EQ(round->gameMode(), GameMode::OneSuit);
    EXPECT_EQ(round->defaultDatas(), deal.datas()) << "the deal of the challenge's day";
    EXPECT_EQ(mgr().GameID(), "challenge");
    EXPECT_TRUE(round->IsChallenge());
    EXPECT_EQ(SavedExtras()["game_mode"], "challenge");
    EXPECT_EQ(SavedExtras()["game_seed"], seed);
    EXPECT_TRUE(GameMgr::FirstStepGuidePassed() && GameMgr::FirstLevelGuidePassed())
        << "no tutorial over a challenge";
    const auto starts = Tracked("game_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["game_mode"], "challenge");
    EXPECT_EQ(starts[0]["game_type"], "1suit");
    EXPECT_EQ(starts[0]["start_type"], "newdeal");
    auto progress = Tracked("game_progress_record");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0]["progress_id"], 14);

    // The same challenge again: progress 13.
    ClearEvents();
    // The flag sets the reported start type: false gave "newdeal" above, true gives "replay". The
    // cards are the same either way.
    ASSERT_NE(mgr().StartChallengeGame(true), nullptr);
    EXPECT_EQ(Tracked("game_start").at(0)["start_type"], "replay");
    progress = Tracked("game_progress_record");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0]["progress_id"], 13);
    EXPECT_EQ(mgr().playingRound()->defaultDatas(), deal.datas());
}

TEST_F(RoundStartTest, ARandomReplayDealsTheSameCardsAndCarriesTheRandomExtras) {
    // The setting and the deal's mode are separate: the deal gets its mode from the argument 1
    // below, and the setting is later moved to 3 to tell the two apart.
    DataMgr::S().settings().suit(1);
    mgr().StartGame(std::nullopt, 1, "Standard", 3, 99);
    GameMgr::Round& source = *mgr().playingRound();
    source.SetUserExtraInfo(GameMgr::kIsRandom, "1");
    source.SetUserExtraInfo(GameMgr::kExplicitDifficulty, "2");
    source.SetUserExtraInfo(GameMgr::kImplicitDifficulty, "5");
    source.SetUserExtraInfo(GameMgr::kRoundInfo, "tier 2");
    // Copied out before the replay, because the restart ends the round that source refers to.
    const auto layout = source.defaultDatas();
    const std::string gameId = mgr().GameID();
    DataMgr::S().settings().suit(3);  // the replay keeps the source's mode, reports the setting's
    ClearEvents();

    GameMgr::Round* replay = mgr().RestartRandomGame();

    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->defaultDatas(), layout);
    EXPECT_EQ(replay->gameMode(), GameMode::TwoSuit);
    EXPECT_EQ(mgr().GameID(), gameId);
    // The first three values come from the StartGame arguments and the last four were set by hand,
    // so both kinds must be carried over.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"game_mode", "Standard"},
                                                          {"game_id", "3"},
                                                          {"game_seed", "99"},
                                                          {GameMgr::kIsRandom, "1"},
                                                          {GameMgr::kExplicitDifficulty, "2"},
                                                          {GameMgr::kImplicitDifficulty, "5"},
                                                          {GameMgr::kRoundInfo, "tier 2"}}) {
        EXPECT_EQ(replay->GetUserExtraInfo(key), value) << key;
    }
    const auto starts = Tracked("game_start");
    ASSERT_EQ(starts.size(), 1u);
    // The suit setting 3 shows up as "4suit" although the replayed round is TwoSuit. Comparing the
    // whole dump also pins the order of the keys.
    EXPECT_EQ(starts[0].dump(),
              R"({"stage_id":"1","game_mode":"Standard","game_id":"3","game_type":"4suit",)"
              R"("start_type":"replay","seed_num":"99"})");
    ASSERT_EQ(NativeGameStarts().size(), 1u);
    EXPECT_EQ(NativeGameStarts()[0]["start_type"], "replay");
}

TEST_F(RoundStartTest, AReplayOfAPlainDealLeavesTheRandomMarkOutAndTheDifficultiesEmpty) {
    mgr().StartGame(std::nullopt, 0, "Easy", 1, 5);

    GameMgr::Round* replay = mgr().RestartRandomGame();

    ASSERT_NE(replay, nullptr);
    // A missing key and an empty value are told apart: the random mark and the round info stay
    // absent, while both difficulties are written as empty strings.
    EXPECT_EQ(replay->GetUserExtraInfo(GameMgr::kIsRandom), std::nullopt);
    EXPECT_EQ(replay->GetUserExtraInfo(GameMgr::kExplicitDifficulty), "");
    EXPECT_EQ(replay->GetUserExtraInfo(GameMgr::kImplicitDifficulty), "");
    EXPECT_EQ(replay->GetUserExtraInfo(GameMgr::kRoundInfo), std::nullopt);

    // The mark is put on the replay so that the challenge restart has something to leave out;
    // otherwise the last check would hold trivially.
    replay->SetUserExtraInfo(GameMgr::kIsRandom, "1");
    GameMgr::Round* challenge = mgr().RestartChallengeGame();
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->GetUserExtraInfo(GameMgr::kIsRandom), std::nullopt);
}

TEST_F(RoundStartTest, AReplayAfterARestartTakesTheSavedDealAndWithoutOneDoesNothing) {
    // Nothing is in play and the data folder is new, so there is no deal to repeat. Both calls
    // answer null and send no start event.
    EXPECT_EQ(mgr().RestartRandomGame(), nullptr);
    EXPECT_EQ(mgr().RestartChallengeGame(), nullptr);
    EXPECT_TRUE(Tracked("game_start").empty());

    mgr().StartGame(std::nullopt, 0, "Easy", 4, 44);
    const auto layout = mgr().playingRound()->defaultDatas();
    Play(1.5);  // the deferred flush
    // The engine goes down without a quit message, so the restart has just what was flushed
    // before. No round is in play afterwards, and the replay must take its cards and seed from the
    // save.
    StopEngine();
    StartEngine();

    GameMgr::Round* replay = mgr().RestartRandomGame();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->defaultDatas(), layout);
    EXPECT_EQ(replay->GetUserExtraInfo("game_seed"), "44");
}

}  // namespace
