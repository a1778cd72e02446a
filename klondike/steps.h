#pragma once

#include "cards/card.h"
#include "cards/step.h"

namespace CardGame::Solitaire {

// One or three cards turned from the hand per draw.
enum class GameMode : int { Draw1Card = 0, Draw3Cards = 1 };

enum class ComSolutionType : int {
    TableauToFoundation = 0,
    WasteToFoundation = 1,
    TableauSwapSingle = 2,
    WasteToTableau = 3,
    TableauSwapComplex = 4,
    FoundationBackflow = 5,
    Draw = 6,
    WasteToHand = 7
};

enum class UserSolutionType : int {
    TableauToFoundation = 0,
    TableauSwap = 1,
    WasteToFoundation = 2,
    WasteToTableau = 3,
    FoundationToTableau = 4,
    Draw = 5,
    WasteToHand = 6,
    NoSolution = 7
};

// A step with the bit set of the kinds of change it makes (ScoreRule::OperationType).
class SolitaireStep : public Step {
public:
    int scoreHints = 0;
};

// Found by the computer's searches.
class ComStep : public SolitaireStep {
public:
    explicit ComStep(ComSolutionType type) : solutionType(type) {}
    ComSolutionType solutionType;
};

// Made from a tap or a drag.
class UserStep : public SolitaireStep {
public:
    explicit UserStep(UserSolutionType type) : solutionType(type) {}
    UserSolutionType solutionType;
};

// Puts targetCard on its foundation.
class MagicStep : public SolitaireStep {
public:
    explicit MagicStep(Card& target) : targetCard(&target) {}
    Card* targetCard;
};

class ShuffleStep : public SolitaireStep {};

class WinAnimationStep : public SolitaireStep {};

}  // namespace CardGame::Solitaire
