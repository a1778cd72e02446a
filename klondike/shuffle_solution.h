#pragma once

#include <memory>

#include "klondike/random_range.h"
#include "klondike/steps.h"
#include "klondike/table.h"

namespace CardGame::Solitaire {

// Reshuffles the hidden cards (waste, hand and face-down tableau cards) among their places:
// every pile keeps its card count and the face-up tableau cards do not move.
class ShuffleSolution {
public:
    explicit ShuffleSolution(RandomRange random) : m_random(std::move(random)) {}

    // Two snapshots: the hidden cards gathered in the shuffle area, then dealt back. Null when
    // the hand and waste are empty or no tableau card is face down.
    std::unique_ptr<ShuffleStep> Find(Table& table) const;

private:
    RandomRange m_random;
};

}  // namespace CardGame::Solitaire
