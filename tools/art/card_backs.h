#pragma once

#include <filesystem>
#include <string>

#include <cairo.h>

namespace art {

inline constexpr int kCardBackCount = 8;

// Draws back `index` (0..7) as a whole card, kCardWidth x kCardHeight, at (0, 0).
void PaintCardBack(cairo_t* cr, int index);

// The bundles "cardback/s01e01" to "cardback/s01e08", one "card_back" each.
std::string WriteCardBacks(const std::filesystem::path& root);

}  // namespace art
