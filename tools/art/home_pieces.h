#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the pause and settings screens' art: the on and off switch, the coin, the
// video, the sound and the pause icons, the option chips.
inline constexpr const char* kHomeBundle = "homeui";

// Draws the pause and settings pieces into their bundle folder. The empty text on success,
// else what failed.
std::string WriteHomePieces(const std::filesystem::path& root);

}  // namespace art
