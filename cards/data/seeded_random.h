#pragma once

#include <array>
#include <cstdint>

#include "cards/spider/table.h"

namespace CardGame {

// The subtractive generator behind every built-in and daily-challenge deal. Its sequence is
// part of each deal, so it must never change: the arithmetic wraps around at 32 bits exactly
// like signed 32-bit integers would.
class SeededRandom {
public:
    explicit SeededRandom(int32_t seed);

    // The next number in [0, 1).
    double NextDouble();

private:
    static constexpr int32_t kBig = 2147483647;
    static constexpr int32_t kSeed = 161803398;

    std::array<int32_t, 56> m_seedArray{};
    int m_next = 0;
    int m_nextP = 21;
};

// The deal of a seed: card indexes 0 to 103 ordered by one draw each, smallest draw first.
Spider::Table::Deal DealFromSeed(int32_t seed);

}  // namespace CardGame
