// Proves seeded Spider deals winnable: prints each deal's card indexes on one line and its
// verdict on the next.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "cards/data/seeded_random.h"
#include "tools/solver/deal_solver.h"

namespace {

int Usage() {
    std::cerr << "usage: spider_solver --suits 1|2|3|4 --seed S [--count N] [--budget POSITIONS]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int suits = 0;
    int64_t seed = 0;
    bool haveSeed = false;
    int64_t count = 1;
    uint64_t budget = 1'000'000;
    try {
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
            } else {
                return Usage();
            }
        }
    } catch (const std::exception&) {
        return Usage();
    }
    if (argc % 2 == 0 || suits < 1 || suits > 4 || !haveSeed || count < 1 || seed < INT32_MIN ||
        seed + count - 1 > INT32_MAX) {
        return Usage();
    }
    const auto gameMode = static_cast<SpiderSolver::GameMode>(suits - 1);
    for (int64_t s = seed; s < seed + count; ++s) {
        const auto deal = CardGame::DealFromSeed(static_cast<int32_t>(s));
        std::string line;
        for (const uint8_t card : deal) {
            if (!line.empty()) {
                line += ',';
            }
            line += std::to_string(card);
        }
        const auto proof = SpiderSolver::Prove(deal, gameMode, budget);
        std::cout << line << '\n'
                  << SpiderSolver::VerdictName(proof.verdict) << " seed " << s << " positions "
                  << proof.positions << " moves " << proof.moves.size() << std::endl;
    }
    return 0;
}
