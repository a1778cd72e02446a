#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the daily challenge's screens: calendar cells and crowns, the medal bar, the
// month switches, the month trophies in their tiers and the month pictures.
inline constexpr const char* kChallengeBundle = "challengeui";

// Draws the challenge pieces into their bundle folder. The empty text on success, else what
// failed.
std::string WriteChallengePieces(const std::filesystem::path& root);

}  // namespace art
