#pragma once

#include <functional>

#include "engine/core/random.h"

namespace CardGame::Solitaire {

// A uniform draw in [min, maxExclusive).
using RandomRange = std::function<int(int min, int maxExclusive)>;

// The engine's random source (needs a running engine).
inline int EngineRandomRange(int min, int maxExclusive) {
    return engine::Random::Range(min, maxExclusive);
}

}  // namespace CardGame::Solitaire
