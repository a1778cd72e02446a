#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the rate and update prompts' art: the empty and the filled star, the rate
// badge and the update gift.
inline constexpr const char* kRateBundle = "rateui";

// Draws the rate pieces into their bundle folder. The empty text on success, else what failed.
std::string WriteRatePieces(const std::filesystem::path& root);

}  // namespace art
