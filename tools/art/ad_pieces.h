#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the advert screens' art: the loading picture of the ad-break overlay.
inline constexpr const char* kAdBundle = "adui";

// Draws the advert pieces into their bundle folder. The empty text on success, else what failed.
std::string WriteAdPieces(const std::filesystem::path& root);

}  // namespace art
