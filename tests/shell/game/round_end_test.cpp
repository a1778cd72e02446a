/*
 * Ends rounds by a win, by giving up, or by starting another deal, and checks what gets booked in
 * the player, record and difficulty data against what gets reported in the native event log.
 * Whether a round was touched decides the booking, while the reports go out either way. The tests
 * clear the event log just before the ending, so the first matching event belongs to the round
 * that ends. Counters live in singletons and add up within a test, so looped cases compare with a
 * value read beforehand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "cards/spider/round.h"
#include "data/blocks/difficulty.h"
#include "data/blocks/player.h"
#include "data/blocks/record.h"
#include "tests/shell/game/round_fixture.h"

namespace {

using CardGame::Spider::RoundStatus;
using CardGame::Spider::SavedRound;

class RoundEndTest : public RoundTest {
protected:
    // A one-suit deal in play, touched, played for `seconds`.
    GameMgr::Round& PlayedRound(double seconds) {
        // The fixed arguments make the reports predictable: the last one, 22, comes back as
        // seed_num in the game_finish event.
        mgr().StartGame(std::nullopt, 0, "Easy", 2, 22);
        GameMgr::Round& round = *mgr().playingRound();
        // One click is enough to make the round count as touched; without it the endings below
        // would book nothing.
        round.OnPileClick();
        Play(seconds);
        return round;
    }

    // The round in play replaced by the same deal with another status, as it was saved.
    GameMgr::Round& WithStatus(RoundStatus status) {
        // The status is changed in a saved record and a new round is built from it. A reference
        // got from PlayedRound earlier no longer names the round in play, so callers must use the
        // one returned here.
        SavedRound record = *SavedRound::Parse(mgr().playingRound()->jsonString());
        record.m_status = status;
        auto round = std::make_unique<GameMgr::Round>();
        round->InitDataBySavedObj(record);
        mgr().SetPlayingRound(std::move(round));
        return *mgr().playingRound();
    }

    static Player& player() { return DataMgr::S().player(); }
    static Record::TotalRecord& history() { return DataMgr::S().record().GetTotalRecord(true, 0); }
};

TEST_F(RoundEndTest, AWinBooksTheRoundOnceAndKeepsItAsTheLastRound) {
    GameMgr::Round& round = PlayedRound(95);
    // These extras steer the booking: the random mark feeds the random play and win counts, and
    // the explicit difficulty "0" picks the entry whose progress is compared below.
    round.SetUserExtraInfo(GameMgr::kIsRandom, "1");
    round.SetUserExtraInfo(GameMgr::kExplicitDifficulty, "0");
    round.SetUserExtraInfo(GameMgr::kImplicitDifficulty, "1");
    const float progressBefore = DataMgr::S().difficulty().explicitDifficulties().at(0).progress();
    ClearEvents();

    mgr().Win();

    EXPECT_EQ(mgr().playingRound(), nullptr);
    // The addresses match, so the round object itself is handed over and the reference stays
    // usable after the win.
    EXPECT_EQ(mgr().recordRound(), &round);
    EXPECT_FALSE(mgr().HasSave());
    EXPECT_TRUE(GameMgr::FirstLevelGuidePassed());
    EXPECT_EQ(player().totalPlayCount(), 1);
    EXPECT_EQ(player().totalWinCount(), 1);
    EXPECT_EQ(player().dailyWinCount(), 1);
    EXPECT_EQ(player().totalRandomPlayCount(), 1);
    EXPECT_EQ(player().totalRandomWinCount(), 1);
    EXPECT_EQ(player().coins(), 25);
    EXPECT_EQ(player().undisplayedCoins(), 25);
    EXPECT_EQ(player().totalExp(), 10);
    EXPECT_EQ(history().winCount, 1);
    EXPECT_GT(DataMgr::S().difficulty().explicitDifficulties().at(0).progress(), progressBefore);
    // The last argument is JSON text inside JSON, hence the escaped quotes. Its 95 is the number
    // of seconds played.
    EXPECT_EQ(NativeCalls(kStaClass, "onLevelEnd").at(0).dump(),
              R"([1,true,0,"{\"remain_life\":95}"])");
    EXPECT_EQ(NativeCalls(kGameClass, "onLevelEnd").at(0).dump(), R"([1,true,0,""])");
    EXPECT_EQ(Tracked("coin_earn").at(0).dump(), R"({"earn":25,"gain_type":"levelwin"})");
    const auto finish = Tracked("game_finish").at(0);
    EXPECT_EQ(finish["is_clear"], true);
    EXPECT_EQ(finish["stage_id"], "1");
    EXPECT_EQ(finish["seed_num"], "22");

    // Starting a deal ends a round still in play. The counts stay at 1 because the win already
    // took the round out of play, and the record round then becomes the new deal.
    mgr().StartGradedGame();  // the won round is not booked again
    EXPECT_EQ(player().totalPlayCount(), 1);
    EXPECT_EQ(player().totalRandomPlayCount(), 1);
    EXPECT_EQ(mgr().recordRound(), mgr().playingRound());
}

TEST_F(RoundEndTest, AnUntouchedRoundIsReportedButNotBooked) {
    // Started directly and not through PlayedRound, whose click would make the round touched.
    mgr().StartGame(std::nullopt, 0, "Easy", 2, 22);
    ClearEvents();

    mgr().Giveup();

    EXPECT_EQ(mgr().playingRound(), nullptr);
    EXPECT_FALSE(mgr().HasSave());
    EXPECT_EQ(player().totalPlayCount(), 0);
    EXPECT_EQ(history().playCount, 0);
    EXPECT_EQ(NativeCalls(kStaClass, "onLevelEnd").size(), 1u);
    EXPECT_EQ(Tracked("game_finish").at(0)["is_clear"], false);
}

TEST_F(RoundEndTest, ALostRoundIsBookedAsALossAndAfterAMinuteAsksForTheInterstitial) {
    // The two values sit on either side of the limit: 59 s is 236 frames and asks for nothing, 60
    // s is 240 frames and asks once, so the limit itself counts as reached.
    for (const int seconds : {59, 60}) {
        GameMgr::Round& round = PlayedRound(seconds);
        round.SetUserExtraInfo(GameMgr::kExplicitDifficulty, "0");
        Difficulty::ExplicitDifficulty& tier =
            DataMgr::S().difficulty().explicitDifficulties().at(0);
        // Set again in each pass, since the loss lowers the level from 2 to 1 and the second pass
        // must start from the same place.
        tier.level(2);
        const int playsBefore = player().totalPlayCount();
        ClearEvents();

        mgr().Giveup();

        EXPECT_EQ(player().totalPlayCount(), playsBefore + 1);
        EXPECT_EQ(player().totalWinCount(), 0);
        EXPECT_EQ(history().winCount, 0);
        // The move record still holds INT_MAX, so the lost round's move count was not taken as a
        // result.
        EXPECT_EQ(DataMgr::S().record().GetRoundRecord(0).moves, INT_MAX);
        EXPECT_EQ(tier.level(), 1);
        EXPECT_EQ(Tracked("game_finish").at(0)["is_clear"], false);
        const auto asked = Tracked("ad_should_show");
        if (seconds == 59) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].dump(), R"({"ad_position":8,"ad_type":"fullscreen"})");
            // Asked, but below the placement's open level nothing shows.
            EXPECT_TRUE(Tracked("reward_button_show").empty());
        }
    }
}

TEST_F(RoundEndTest, ACompletingRoundGivenUpIsBookedAsPassedWithoutTheWinCounts) {
    PlayedRound(30);
    GameMgr::Round& completing = WithStatus(RoundStatus::Autocompleting);
    completing.SetUserExtraInfo(GameMgr::kIsRandom, "1");
    ClearEvents();

    // No Win call is made; the start ends the completing round on its own way to a new deal. That
    // explains the split below: history, random wins, coins and experience are credited, while the
    // total and daily win counts stay at 0 and no coin_earn event is sent.
    mgr().StartGradedGame();

    EXPECT_EQ(player().totalPlayCount(), 1);
    EXPECT_EQ(player().totalWinCount(), 0);
    EXPECT_EQ(player().dailyWinCount(), 0);
    EXPECT_EQ(player().totalRandomPlayCount(), 1);
    EXPECT_EQ(player().totalRandomWinCount(), 1);
    EXPECT_EQ(player().coins(), 25);
    EXPECT_EQ(player().totalExp(), 10);
    EXPECT_EQ(history().winCount, 1);
    EXPECT_TRUE(Tracked("coin_earn").empty());
    EXPECT_EQ(Tracked("game_finish").at(0)["is_clear"], true);
    EXPECT_EQ(NativeCalls(kGameClass, "onLevelEnd").at(0).dump(), R"([1,true,0,""])");
}

}  // namespace
