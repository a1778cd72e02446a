#pragma once

#include <random>

namespace engine {

// The engine's random source (seeded from the system at start; InitState makes it repeatable).
class Random {
public:
    // The generator's whole state: saved before a seeded draw and put back after it.
    using State = std::mt19937;

    static void InitState(unsigned int seed);
    static State state();
    static void state(const State& saved);
    // In [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // In [min, max], both inclusive.
    static float Range(float min, float max);
    // In [0, 1], both inclusive.
    static float value();
};

}  // namespace engine
