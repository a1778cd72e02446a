#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the end-of-round screens: the victory banner, the new-best medal, the level
// badge, the experience bar, the reward chest, lights and fireworks.
inline constexpr const char* kResultBundle = "resultui";

// Draws the result pieces into their bundle folder. The empty text on success, else what
// failed.
std::string WriteResultPieces(const std::filesystem::path& root);

}  // namespace art
