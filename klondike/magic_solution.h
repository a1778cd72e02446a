#pragma once

#include <memory>

#include "klondike/steps.h"
#include "klondike/table.h"

namespace CardGame::Solitaire {

// The magic wand: the lowest card a foundation needs next (value first, then suit) goes onto
// it from wherever it lies; the cards above it stay where they are.
class MagicSolution {
public:
    // Null when every foundation ends with its king.
    static std::unique_ptr<MagicStep> Find(Table& table);
};

}  // namespace CardGame::Solitaire
