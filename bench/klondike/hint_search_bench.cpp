#include <benchmark/benchmark.h>

#include <random>

#include "klondike/com_solution.h"
#include "klondike/table.h"

namespace CardGame::Solitaire {
namespace {

// A seeded deal played forward by the first hint for a while, so that foundations, waste and
// runs are all in use.
std::unique_ptr<Table> MidGame() {
    std::mt19937 engine(42);
    const RandomRange random = [&engine](int min, int max) {
        return std::uniform_int_distribution<int>(min, max - 1)(engine);
    };
    auto table = Table::Deal(Table::RandomDeal(random));
    for (int move = 0; move < 30; ++move) {
        ComSteps steps = HintSolution::Find(*table, GameMode::Draw1Card);
        if (steps.empty()) {
            break;
        }
        steps.front()->Apply();
    }
    return table;
}

void BM_HintSearchMidGame(benchmark::State& state) {
    auto table = MidGame();
    size_t found = 0;
    for (auto _ : state) {
        ComSteps steps = HintSolution::Find(*table, GameMode::Draw1Card);
        found = steps.size();
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = static_cast<double>(found);
}
BENCHMARK(BM_HintSearchMidGame);

}  // namespace
}  // namespace CardGame::Solitaire
