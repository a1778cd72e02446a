#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the coin shops and the sale offers: the shop rows, the coin packs, the no-ads
// and bundle icons, the owned mark, the video row's icon and the free-coins button.
inline constexpr const char* kShopBundle = "shopui";

// Draws the shop pieces into their bundle folder. The empty text on success, else what failed.
std::string WriteShopPieces(const std::filesystem::path& root);

}  // namespace art
