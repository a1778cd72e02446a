/*
 * Checks which pool of prepared deals a graded game draws from, given the plays finished, the suit
 * mode and the wins, and what is reported when it starts. The fixture swaps the real lists for
 * small pools whose seeds reveal where a deal came from. A test sets the history, starts a game
 * and reads the seed back from the round's extra info. The pools live in the running engine's
 * data, so they are installed again after a restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/record.h"
#include "data/blocks/settings.h"
#include "tests/shell/game/round_fixture.h"

namespace {

using CardGame::Difficulty;
using CardGame::Spider::GameMode;
using Pool = CardGame::DataMgr::RoundList;

// Deals whose seed tells their pool: 1xxx guide, 2xxx new player, 3mxx easy and 4mxx standard of
// suit mode m. The three-suit easy list is empty.
Pool MakePool(int firstSeed, int count, const std::string& file) {
    Pool pool;
    // Seeds and ids both run on by one: a pool made from 3100 with three deals holds the seeds
    // 3100 to 3102 and the ids 0 to 2.
    for (int i = 0; i < count; ++i) {
        CardGame::DataMgr::BuiltinRound deal;
        deal.randomSeed = firstSeed + i;
        deal.gameId = i;
        deal.gameFile = file;
        pool.push_back(deal);
    }
    return pool;
}

class DealChoiceTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        InstallPools();
    }

    static void InstallPools() {
        CardGame::DataMgr& deals = CardGame::DataMgr::S();
        deals.GetSpiderGuideRounds() = MakePool(1000, 1, "Round1");
        deals.GetSpiderNewPlayerRounds() = MakePool(2000, 2, "newplayer");
        for (int mode = 0; mode < 4; ++mode) {
            const auto suit = static_cast<GameMode>(mode);
            // Each mode has its own hundred, so the pools never share a seed: four suits, mode 3,
            // gives 3300 to 3302 here. Mode 2 is left empty for the random deal test.
            deals.GetBuiltinSpiderRounds(Difficulty::Easy, suit) =
                mode == 2 ? Pool{} : MakePool(3000 + mode * 100, 3, "Easy");
            deals.GetBuiltinSpiderRounds(Difficulty::Standard, suit) =
                MakePool(4000 + mode * 100, 3, "Standard");
        }
    }

    // The player's history: plays finished, the suit setting and that mode's all-time wins.
    static void SetHistory(int plays, int mode, int wins) {
        DataMgr& data = DataMgr::S();
        data.player().totalPlayCount(plays);
        data.settings().suit(mode);
        data.record().GetTotalRecord(true, mode).winCount = wins;
    }

    // Needs a round in play. A random deal gives -1, which belongs to no pool.
    int DealtSeed() { return std::stoi(*mgr().playingRound()->GetUserExtraInfo("game_seed")); }
};

// The first three fields are the history, the last two the pool expected from it.
struct GradedCase {
    int plays;
    int mode;
    int wins;
    const char* poolName;
    int poolDigit;  // the thousands of the seeds of the pool
};

class GradedPoolTest : public DealChoiceTest, public ::testing::WithParamInterface<GradedCase> {};

TEST_P(GradedPoolTest, DealsFromThePoolOfTheTable) {
    const GradedCase c = GetParam();
    SetHistory(c.plays, c.mode, c.wins);

    ASSERT_NE(mgr().StartGradedGame(), nullptr);

    // Dividing drops the mode and the place in the pool: 3302 / 1000 is 3, an easy deal. With four
    // wins its game ID would be "Easy_3302_4".
    const int seed = DealtSeed();
    EXPECT_EQ(seed / 1000, c.poolDigit);
    EXPECT_EQ(mgr().GameID(),
              std::string(c.poolName) + "_" + std::to_string(seed) + "_" + std::to_string(c.wins));
    // A deal is marked as played when it starts, not when it ends.
    EXPECT_TRUE(DataMgr::S().record().IsPlayedLevel(c.mode, seed));
    const auto starts = Tracked("game_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["seed_num"], std::to_string(seed));
    EXPECT_EQ(starts[0]["start_type"], "newdeal");
    // Modes count from 0 and the reported suits from 1, so mode 0 is "1suit".
    EXPECT_EQ(starts[0]["game_type"], std::to_string(c.mode + 1) + "suit");
    EXPECT_EQ(starts[0]["game_mode"], *mgr().playingRound()->GetUserExtraInfo("game_mode"));
    EXPECT_EQ(static_cast<int>(mgr().playingRound()->gameMode()), c.mode);
}

// Without plays, one suit gets the guide deal and two suits an easy one; after three plays, one
// suit gets a new-player deal and four suits an easy one. After nine plays the wins decide: with
// one suit 5 is easy, 6 and 7 are standard and 8 is easy again, and with two suits 9 is standard
// and 11 easy.
INSTANTIATE_TEST_SUITE_P(
    Table, GradedPoolTest,
    ::testing::Values(GradedCase{0, 0, 0, "Guide", 1}, GradedCase{0, 1, 0, "Easy", 3},
                      GradedCase{3, 0, 4, "NewPlayer", 2}, GradedCase{3, 3, 4, "Easy", 3},
                      GradedCase{9, 0, 5, "Easy", 3}, GradedCase{9, 0, 6, "Standard", 4},
                      GradedCase{9, 0, 7, "Standard", 4}, GradedCase{9, 0, 8, "Easy", 3},
                      GradedCase{9, 1, 9, "Standard", 4}, GradedCase{9, 1, 11, "Easy", 3}),
    [](const ::testing::TestParamInfo<GradedCase>& info) {
        const GradedCase& c = info.param;
        return "Plays" + std::to_string(c.plays) + "Suits" + std::to_string(c.mode + 1) + "Wins" +
               std::to_string(c.wins);
    });

TEST_F(DealChoiceTest, AnEmptyPoolDealsAtRandom) {
    for (const int wins : {0, 8}) {  // both land on the empty three-suit easy list
        SetHistory(3, 2, wins);
        // Both passes expect exactly one start event, so those of the pass before have to go.
        ClearEvents();
        ASSERT_NE(mgr().StartGradedGame(), nullptr);

        GameMgr::Round* round = mgr().playingRound();
        EXPECT_EQ(mgr().GameID(), "random game");
        EXPECT_EQ(round->GetUserExtraInfo("game_id"), "-1");
        EXPECT_EQ(round->GetUserExtraInfo("game_seed"), "-1");
        // The entry is present but empty, although the event below names the mode "Random". The
        // seed differs likewise: "-1" in the round, "randomgame" in the event.
        EXPECT_EQ(round->GetUserExtraInfo("game_mode"), "");
        EXPECT_EQ(round->gameMode(), GameMode::ThreeSuit);
        const auto starts = Tracked("game_start");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0]["game_mode"], "Random");
        EXPECT_EQ(starts[0]["game_id"], "-1");
        EXPECT_EQ(starts[0]["seed_num"], "randomgame");
        const auto native = NativeGameStarts();
        ASSERT_EQ(native.size(), 1u);
        // Compared as one text, so the order of the keys is checked along with their values.
        EXPECT_EQ(native[0].dump(),
                  R"({"stage_id":"1","game_mode":"Random","game_id":"-1","game_type":"3suit",)"
                  R"("start_type":"newdeal"})");
    }
}

TEST_F(DealChoiceTest, AFirstPlayerWhoseGuideDealWasJustDealtGetsANewPlayerDeal) {
    SetHistory(0, 0, 0);
    // Seed 1000 is the only guide deal. With it marked as played, the same history that gives
    // "Guide" in the table above moves on to the new-player pool.
    DataMgr::S().record().AddLevelRecord(0, 1000);

    mgr().StartGradedGame();

    EXPECT_EQ(DealtSeed() / 1000, 2);
    EXPECT_EQ(mgr().GameID().rfind("NewPlayer_", 0), 0u) << mgr().GameID();
}

TEST_F(DealChoiceTest, APoolPlayedThroughStillDealsAfterTheLastRedraw) {
    StopEngine();
    // Written while the engine is stopped, so that the next start finds the switch already set.
    WriteNativeSettings(R"({"testSwitches": {"Debug": true}})");
    StartEngine();
    InstallPools();
    SetHistory(3, 0, 0);
    // These are both seeds of the new-player pool, so each draw meets a deal already played. The
    // redraws run into their limit, and the deal drawn last is used instead of none.
    DataMgr::S().record().AddLevelRecord(0, 2000);
    DataMgr::S().record().AddLevelRecord(0, 2001);

    ASSERT_NE(mgr().StartGradedGame(), nullptr);

    EXPECT_EQ(DealtSeed() / 1000, 2);
    EXPECT_TRUE(Logged("===== StartGradedGame ===== loopIndex > maxLoopCount"));
}

}  // namespace
