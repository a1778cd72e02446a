#include <benchmark/benchmark.h>

#include "cards/data/seeded_random.h"
#include "tools/solver/deal_solver.h"

namespace {

// Positions stored per second by the search on a four-suit deal it cannot finish in the graded
// budget; the budget is meant to take at most a second on one core.
void BM_SearchPositions(benchmark::State& state) {
    const auto deal = CardGame::DealFromSeed(300000);
    const auto gameMode = SpiderSolver::GameMode::FourSuit;
    uint64_t positions = 0;
    for (auto _ : state) {
        const auto proof =
            SpiderSolver::Search(deal, gameMode, SpiderSolver::DefaultGrading(gameMode).positions);
        positions += proof.positions;
        benchmark::DoNotOptimize(proof.verdict);
    }
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchPositions)->Unit(benchmark::kMillisecond);

// The whole proof of one easy one-suit deal: first-hint play through the rules engine.
void BM_ProveEasyOneSuitDeal(benchmark::State& state) {
    const auto deal = CardGame::DealFromSeed(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        const auto gameMode = SpiderSolver::GameMode::OneSuit;
        const auto proof =
            SpiderSolver::Prove(deal, gameMode, SpiderSolver::DefaultGrading(gameMode));
        benchmark::DoNotOptimize(proof.verdict);
    }
}
BENCHMARK(BM_ProveEasyOneSuitDeal)->Arg(17)->Unit(benchmark::kMillisecond);

}  // namespace
