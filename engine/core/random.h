#pragma once

namespace engine {

// The engine's random source (seeded from the system at start; InitState makes it repeatable).
class Random {
public:
    static void InitState(unsigned int seed);
    // In [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // In [min, max], both inclusive.
    static float Range(float min, float max);
    // In [0, 1], both inclusive.
    static float value();
};

}  // namespace engine
