#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the account screens' art: the cloud of the cloud save, the level badge beside
// the coin in the save summaries and the share icon of the share offer.
inline constexpr const char* kAccountBundle = "accountui";

// Draws the account pieces into their bundle folder. The empty text on success, else what failed.
std::string WriteAccountPieces(const std::filesystem::path& root);

}  // namespace art
