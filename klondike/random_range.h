#pragma once

#include <functional>

namespace CardGame::Solitaire {

// A uniform draw in [min, maxExclusive), as the engine's random source gives it.
using RandomRange = std::function<int(int min, int maxExclusive)>;

}  // namespace CardGame::Solitaire
