#pragma once

#include <memory>

#include "klondike/steps.h"
#include "klondike/table.h"

namespace CardGame::Solitaire {

// The two steps of the win animation: the foundations gathered into the animation pile, then
// every card gathered into the hand.
class WinAnimationSolution {
public:
    static std::unique_ptr<WinAnimationStep> ShowAnimation(Table& table);
    static std::unique_ptr<WinAnimationStep> EndAnimation(Table& table);
};

}  // namespace CardGame::Solitaire
