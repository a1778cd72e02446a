#pragma once

namespace CardGame {

// The player's table settings, copied in by the shell.
struct Setting {
    enum class CardSize : int { Medium = 0, Large = 1 };
    enum class AnimationSpeed : int { Slow = 0, Normal = 1, Fast = 2 };
    enum class Hand : int { Left = 0, Right = 1 };
    // Names the setting a table view is told has changed.
    enum class Type : int { CardSize = 0, AnimationSpeed = 1, Hand = 2, Hint = 3 };

    CardSize cardSize = CardSize::Medium;
    AnimationSpeed animationSpeed = AnimationSpeed::Normal;
    Hand hand = Hand::Right;
};

}  // namespace CardGame
