#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the game screen's bars: the bar strip, the button icons, the coin and the
// experience token.
inline constexpr const char* kBarBundle = "barui";

// Draws the bar pieces into their bundle folder. The empty text on success, else what failed.
std::string WriteBarPieces(const std::filesystem::path& root);

}  // namespace art
