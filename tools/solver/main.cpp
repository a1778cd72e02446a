// Grades seeded Spider deals: prints each deal's card indexes on one line and its verdict on the
// next, then how many of the range were proved winnable and the time per deal.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "cards/data/seeded_random.h"
#include "tools/solver/deal_solver.h"

namespace {

// Returning the exit code lets every bad-argument path in main end with `return Usage();`. The
// text goes to stderr, so stdout carries only results.
int Usage() {
    std::cerr << "usage: spider_solver --suits 1|2|3|4 --seed S [--count N] [--budget POSITIONS]\n"
                 "  [--easy-budget POSITIONS] [--easy-burying MOVES] [--seconds LIMIT]\n"
                 "The budgets and the burying moves default to the grading of the built-in "
                 "lists.\n";
    return 2;
}

// An empty `line` marks the first card, so commas stand only between cards. std::to_string prints
// each uint8_t as a number, where streaming it directly would print a character.
std::string DealLine(const SpiderSolver::Table::Deal& deal) {
    std::string line;
    for (const uint8_t card : deal) {
        if (!line.empty()) {
            line += ',';
        }
        line += std::to_string(card);
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    int suits = 0;
    int64_t seed = 0;
    bool haveSeed = false;
    int64_t count = 1;
    // The defaults depend on the suit count, which may come later on the command line, so these
    // stay unset until parsing ends. An explicit 0 thus still differs from a missing flag.
    std::optional<uint64_t> budget;
    std::optional<uint64_t> easyBudget;
    std::optional<int> easyBurying;
    SpiderSolver::Grading grading;
    try {
        // Arguments are read in pairs. With argc 4, the pair at 1 is read and the lone flag at 3
        // is not; the parity test below then rejects the command.
        for (int i = 1; i + 1 < argc; i += 2) {
            const std::string_view flag = argv[i];
            const std::string value = argv[i + 1];
            if (flag == "--suits") {
                suits = std::stoi(value);
            } else if (flag == "--seed") {
                seed = std::stoll(value);
                haveSeed = true;
            } else if (flag == "--count") {
                count = std::stoll(value);
            } else if (flag == "--budget") {
                budget = std::stoull(value);
            } else if (flag == "--easy-budget") {
                easyBudget = std::stoull(value);
            } else if (flag == "--seconds") {
                grading.seconds = std::stod(value);
            } else if (flag == "--easy-burying") {
                easyBurying = std::stoi(value);
            } else {
                return Usage();
            }
        }
    } catch (const std::exception&) {
        // The std::sto* calls throw on text without a number and on values out of range.
        return Usage();
    }
    // The program name plus whole pairs makes argc odd. Each seed is later cast to int32_t, so the
    // last one counts too: seed 2147483647 passes with count 1 but not with count 2.
    if (argc % 2 == 0 || suits < 1 || suits > 4 || !haveSeed || count < 1 || seed < INT32_MIN ||
        seed + count - 1 > INT32_MAX) {
        return Usage();
    }
    // Suits 1 to 4 become values 0 to 3, so this relies on the numbering of GameMode.
    const auto gameMode = static_cast<SpiderSolver::GameMode>(suits - 1);
    // DefaultGrading replaces the whole struct, so the parsed time limit is saved first and put
    // back afterwards.
    const double seconds = grading.seconds;
    grading = SpiderSolver::DefaultGrading(gameMode);
    grading.seconds = seconds;
    grading.positions = budget.value_or(grading.positions);
    grading.easyPositions = easyBudget.value_or(grading.easyPositions);
    grading.easyBuryingMoves = easyBurying.value_or(grading.easyBuryingMoves);

    using Clock = std::chrono::steady_clock;
    int won = 0;
    int unwinnable = 0;
    double totalSeconds = 0;
    double slowest = 0;
    std::cout << std::fixed << std::setprecision(3);
    // A 64-bit counter can step one past INT32_MAX to end the loop without overflowing.
    for (int64_t s = seed; s < seed + count; ++s) {
        const auto deal = CardGame::DealFromSeed(static_cast<int32_t>(s));
        // Started after the deal is built, so the time covers Prove alone.
        const auto started = Clock::now();
        const auto proof = SpiderSolver::Prove(deal, gameMode, grading);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        totalSeconds += seconds;
        slowest = std::max(slowest, seconds);
        // Each comparison adds 0 or 1. OutOfBudget enters neither tally, so the two may sum to
        // less than `count`.
        won += proof.verdict == SpiderSolver::Verdict::Easy ||
               proof.verdict == SpiderSolver::Verdict::Winnable;
        unwinnable += proof.verdict == SpiderSolver::Verdict::Exhausted;
        std::cout << DealLine(deal) << '\n'
                  << SpiderSolver::VerdictName(proof.verdict) << " seed " << s << " positions "
                  << proof.positions << " moves " << proof.moves.size() << " burying "
                  << proof.buryingMoves << " seconds " << seconds
                  << (proof.firstHint ? " first-hint" : "");
        if (!proof.moves.empty()) {
            std::cout << " win " << SpiderSolver::MovesText(proof.moves);
        }
        // std::endl flushes, so finished deals show at once during a long run.
        std::cout << std::endl;
    }
    // `count` is at least 1 here, so the divisions are defined; 3 wins in 8 deals print as 37.5%.
    std::cout << std::setprecision(1) << "proved " << won << " of " << count << " winnable ("
              << 100.0 * won / static_cast<double>(count) << "%), " << unwinnable << " unwinnable, "
              << std::setprecision(3) << totalSeconds / static_cast<double>(count)
              << " s per deal, slowest " << slowest << " s, budget " << grading.positions
              << " positions" << std::endl;
    return 0;
}
