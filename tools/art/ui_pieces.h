#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the shared UI pieces: dialog panel, header ribbon, buttons, close button, the
// quit and notice icons and the loading screen's art.
inline constexpr const char* kUiBundle = "commonui";

// Draws the UI pieces into their bundle folder, with the nine-slice borders of the sliced ones in
// the bundle's "SpriteBorders" text. The empty text on success, else what failed.
std::string WriteUiPieces(const std::filesystem::path& root);

}  // namespace art
