/*
 * Builds the steps that open and close the win show, each with a single operation on the given
 * table. The caller owns the returned step, and the table must outlive its use.
 */
#include "klondike/win_animation_solution.h"

#include "klondike/operations.h"

namespace CardGame::Solitaire {

std::unique_ptr<WinAnimationStep> WinAnimationSolution::ShowAnimation(Table& table) {
    auto step = std::make_unique<WinAnimationStep>();
    step->operations.push_back(std::make_unique<OperationShowWinAnimation>(table));
    return step;
}

std::unique_ptr<WinAnimationStep> WinAnimationSolution::EndAnimation(Table& table) {
    auto step = std::make_unique<WinAnimationStep>();
    step->operations.push_back(std::make_unique<OperationEndWinAnimation>(table));
    return step;
}

}  // namespace CardGame::Solitaire
