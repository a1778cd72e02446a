/*
 * Times hints, a move applied and taken back, and the saved record of a Spider round. PlayedRound
 * prepares the round before the timed loop, drawing its deal and taps from generators seeded
 * alike, so that runs of one build measure the same position. The record benchmarks use a 500-step
 * round: one times writing and reading together, the other two time each half alone.
 */
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>

#include "cards/spider/round.h"

namespace CardGame::Spider {
namespace {

Table::Deal SeededDeal(uint32_t seed) {
    Table::Deal deal{};
    // Fills the deal with 0, 1, 2 and so on, so the shuffle only reorders the values and none is
    // missing or doubled.
    std::iota(deal.begin(), deal.end(), uint8_t{0});
    std::shuffle(deal.begin(), deal.end(), std::mt19937(seed));
    return deal;
}

// Collects the candidates afresh on each call, since a move can change which cards are touchable.
// Returns null when there are none.
Card* RandomTouchableCard(const Table& table, std::mt19937& random) {
    std::vector<Card*> cards;
    for (const auto& pile : table.tableau.piles) {
        for (Card* card : pile->cards) {
            if (card->beCanTouch) {
                cards.push_back(card);
            }
        }
    }
    if (cards.empty()) {
        return nullptr;
    }
    // The distribution includes both bounds, hence size - 1. The empty check above must come
    // first, because 0 - 1 would wrap to a huge index.
    return cards[std::uniform_int_distribution<size_t>(0, cards.size() - 1)(random)];
}

// Plays seeded taps and stock deals until the round holds `steps` steps.
std::unique_ptr<Round> PlayedRound(size_t steps) {
    // There is no last seed, so `steps` must be a count that seeded play can reach.
    for (uint32_t seed = 1;; ++seed) {
        auto round = std::make_unique<Round>();
        round->InitByDatas(SeededDeal(seed), GameMode::FourSuit);
        std::mt19937 random(seed);
        for (int attempt = 0; attempt < 100000 && round->userSteps().size() < steps; ++attempt) {
            if (round->status() == Round::Status::Win) {
                break;
            }
            // Attempts 39, 79, 119 and so on try the stock. If OnPileClick refuses, the same
            // attempt falls through to a card tap.
            if (attempt % 40 == 39 && round->OnPileClick()) {
                round->CheckCollect();
            } else if (Card* card = RandomTouchableCard(*round->table(), random)) {
                if (const auto step = round->OnCardClick(*card);
                    step && step->solutionType != UserSolutionType::NoSolution) {
                    round->CheckCollect();
                }
            }
        }
        // Play also stops on a win or after 100,000 attempts. A round that ended short is dropped
        // and the next seed tried.
        if (round->userSteps().size() == steps) {
            return round;
        }
    }
}

void HintMoves(benchmark::State& state) {
    auto round = PlayedRound(60);
    for (auto _ : state) {
        benchmark::DoNotOptimize(round->HintMoves());
    }
}
BENCHMARK(HintMoves)->Unit(benchmark::kMicrosecond);

void ApplyAndRevertMoveStep(benchmark::State& state) {
    auto round = PlayedRound(60);
    Table& table = *round->table();
    std::shared_ptr<UserStep> move;
    for (const auto& hint : round->HintMoves()) {
        // A move without operations would leave Apply and Revert nothing to time.
        if (hint->solutionType == UserSolutionType::MoveCards && !hint->operations.empty()) {
            move = hint;
            break;
        }
    }
    if (!move) {
        state.SkipWithError("no move on the table");
        return;
    }
    for (auto _ : state) {
        // The pair puts the table back, so each iteration starts from the same position.
        move->Apply();
        move->Revert();
        benchmark::DoNotOptimize(table.tableau[0].Count());
    }
}
BENCHMARK(ApplyAndRevertMoveStep)->Unit(benchmark::kNanosecond);

void WriteAndReadSavedRecord(benchmark::State& state) {
    auto round = PlayedRound(500);
    for (auto _ : state) {
        const std::string text = round->jsonString();
        const auto saved = SavedRound::Parse(text);
        Round resumed;
        if (!saved || !resumed.InitDataBySavedObj(*saved)) {
            state.SkipWithError("the record did not resume");
            return;
        }
        benchmark::DoNotOptimize(resumed.moves());
    }
}
BENCHMARK(WriteAndReadSavedRecord)->Unit(benchmark::kMillisecond);

void WriteSavedRecord(benchmark::State& state) {
    auto round = PlayedRound(500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(round->jsonString());
    }
}
BENCHMARK(WriteSavedRecord)->Unit(benchmark::kMillisecond);

void ReadSavedRecord(benchmark::State& state) {
    // Only the text outlives this line, so the loop times parsing and resuming without the play or
    // the writing.
    const std::string text = PlayedRound(500)->jsonString();
    for (auto _ : state) {
        const auto saved = SavedRound::Parse(text);
        Round resumed;
        benchmark::DoNotOptimize(saved && resumed.InitDataBySavedObj(*saved));
    }
}
BENCHMARK(ReadSavedRecord)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace CardGame::Spider
