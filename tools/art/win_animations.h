#pragma once

#include <filesystem>
#include <string>

namespace art {

inline constexpr int kWinAnimationCount = 6;
inline constexpr int kWinCardCount = 104;
// Where the clips find the card views, from the table view that plays them: the card views
// are named "C_<card id>" and lie in the animation pile's container when the round is won.
inline constexpr const char* kWinCardsPath = "AnimationPile/Cards";

// Where card `card` of win animation `index` is at `time`: anchored position in canvas units
// from the container's origin, rotation in degrees and scale.
struct CardPlace {
    double x = 0;
    double y = 0;
    double rotation = 0;
    double scale = 1;
};
CardPlace WinCardPlace(int index, int card, double time);
double WinAnimationLength(int index);

// The clip of win animation `index`, in the animator's clip format.
std::string WinAnimationJson(int index);

// The bundles "winanim/win01" to "winanim/win06", one clip "win_animation" each.
std::string WriteWinAnimations(const std::filesystem::path& root);

}  // namespace art
