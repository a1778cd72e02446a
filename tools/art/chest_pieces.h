#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the star chest's and the daily goals' art: the star, the chest, reward slots,
// light, bars, the goal chests of three levels, goal icons and the task token.
inline constexpr const char* kChestBundle = "chestui";

// Draws the chest and goal pieces into their bundle folder. The empty text on success, else
// what failed.
std::string WriteChestPieces(const std::filesystem::path& root);

}  // namespace art
