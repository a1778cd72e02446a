#include "tools/solver/deal_solver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "cards/data/data_mgr.h"
#include "cards/data/seeded_random.h"
#include "tests/framework/engine_fixture.h"

namespace {

using CardGame::DataMgr;
using CardGame::Difficulty;
using SpiderSolver::GameMode;
using SpiderSolver::Move;
using SpiderSolver::Verdict;

constexpr uint64_t kBudget = 400000;

TEST(DealSolver, FoundWinReplaysThroughTheRulesAndABrokenOneDoesNot) {
    const auto deal = CardGame::DealFromSeed(1);
    const auto proof = SpiderSolver::Search(deal, GameMode::OneSuit, kBudget);
    ASSERT_EQ(proof.verdict, Verdict::Winnable);
    EXPECT_TRUE(SpiderSolver::ReplayWins(deal, GameMode::OneSuit, proof.moves));

    auto truncated = proof.moves;
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(SpiderSolver::ReplayWins(deal, GameMode::OneSuit, truncated));
    auto illegal = proof.moves;
    illegal.insert(illegal.begin(), Move{0, 5, 1});  // five face-down cards cannot move
    EXPECT_FALSE(SpiderSolver::ReplayWins(deal, GameMode::OneSuit, illegal));
}

TEST(DealSolver, AnEmptyBudgetProvesNothing) {
    const auto proof = SpiderSolver::Prove(CardGame::DealFromSeed(2), GameMode::FourSuit, 1);
    EXPECT_NE(proof.verdict, Verdict::Winnable);
}

using PackedDealLists = PackedAssetsTest;

bool Listed(const DataMgr::RoundList& rounds, int32_t seed) {
    return std::any_of(rounds.begin(), rounds.end(),
                       [seed](const auto& round) { return round.randomSeed == seed; });
}

// Easy deals fall to the first hint; a sample of each Standard list (the cheaper proofs, to keep
// the suite fast) falls to the search.
TEST_F(PackedDealLists, SampledDealsAreWinnable) {
    DataMgr& data = DataMgr::S();
    auto& easy = data.GetBuiltinSpiderRounds(Difficulty::Easy, GameMode::OneSuit);
    ASSERT_FALSE(easy.empty());
    for (auto* round : {&easy.front(), &easy.back()}) {
        EXPECT_TRUE(SpiderSolver::WinsByFirstHint(round->datas(), GameMode::OneSuit))
            << round->randomSeed;
    }
    for (auto& round : data.GetSpiderGuideRounds()) {
        EXPECT_TRUE(SpiderSolver::WinsByFirstHint(round.datas(), GameMode::OneSuit));
    }
    auto& newPlayer = data.GetSpiderNewPlayerRounds();
    ASSERT_FALSE(newPlayer.empty());
    EXPECT_TRUE(SpiderSolver::WinsByFirstHint(newPlayer.back().datas(), GameMode::OneSuit));

    const struct {
        GameMode gameMode;
        int32_t seed;
    } samples[] = {{GameMode::OneSuit, 1},
                   {GameMode::TwoSuit, 100034},
                   {GameMode::ThreeSuit, 200011},
                   {GameMode::FourSuit, 300007}};
    for (const auto& sample : samples) {
        const auto& standard = data.GetBuiltinSpiderRounds(Difficulty::Standard, sample.gameMode);
        ASSERT_TRUE(Listed(standard, sample.seed)) << sample.seed;
        const auto proof =
            SpiderSolver::Prove(CardGame::DealFromSeed(sample.seed), sample.gameMode, kBudget);
        EXPECT_TRUE(proof.verdict == Verdict::Winnable || proof.verdict == Verdict::Easy)
            << sample.seed;
    }
}

}  // namespace
