#pragma once

#include <filesystem>
#include <string>

namespace art {

// The bundle of the sign-in cards' reveal: the day's gift box (a chest on day 7), its rays,
// sparkles and ring of light, and the flash over the card.
inline constexpr const char* kSignBundle = "signui";

// Draws the sign-in pieces into their bundle folder. The empty text on success, else what
// failed.
std::string WriteSignPieces(const std::filesystem::path& root);

}  // namespace art
