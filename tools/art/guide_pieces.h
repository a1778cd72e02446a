#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the guides' art: the pointing hand, the mask's shade and the
// three pictures of the suit guide's pages.
inline constexpr const char* kGuideBundle = "guideui";

// Draws the guide pieces into their bundle folder. The empty text on success, else what failed.
std::string WriteGuidePieces(const std::filesystem::path& root);

}  // namespace art
