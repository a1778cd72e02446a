#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bag's art: the item tiles with their lock, selection, owned and "new" marks, the price
// button, the card-face rows, the detail button, a locked card and the arrival panel's glow.
inline constexpr const char* kBagBundle = "bagui";

// Draws the bag pieces into their bundle folder. The empty text on success, else what failed.
std::string WriteBagPieces(const std::filesystem::path& root);

}  // namespace art
