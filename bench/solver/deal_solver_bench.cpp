#include <benchmark/benchmark.h>

#include "cards/data/seeded_random.h"
#include "tools/solver/deal_solver.h"

namespace {

// Positions stored per second by the search on a two-suit deal it cannot finish in the budget.
void BM_SearchPositions(benchmark::State& state) {
    const auto deal = CardGame::DealFromSeed(5);
    uint64_t positions = 0;
    for (auto _ : state) {
        const auto proof = SpiderSolver::Search(deal, SpiderSolver::GameMode::TwoSuit, 200000);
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
        const auto proof = SpiderSolver::Prove(deal, SpiderSolver::GameMode::OneSuit, 400000);
        benchmark::DoNotOptimize(proof.verdict);
    }
}
BENCHMARK(BM_ProveEasyOneSuitDeal)->Arg(17)->Unit(benchmark::kMillisecond);

}  // namespace
