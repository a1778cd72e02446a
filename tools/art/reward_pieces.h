#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the lucky spin's and the flip card's art: the wheel with its rim, bulbs,
// pointer and hub, the coin prizes, the reward cards and the two entry buttons.
inline constexpr const char* kRewardBundle = "rewardui";

// Draws the reward pieces into their bundle folder. The empty text on success, else what failed.
std::string WriteRewardPieces(const std::filesystem::path& root);

}  // namespace art
