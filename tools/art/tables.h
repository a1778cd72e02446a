#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace art {

inline constexpr int kTableCount = 8;

// Draws background `index` (0..7) over a width x height picture.
void PaintTable(cairo_t* cr, int index, int width, int height);

// The bundles "tablebg/bg01" to "tablebg/bg08": "Portrait", "Lanscape", "area_bg",
// "area_foundation" and "area_hand".
std::string WriteTables(const std::filesystem::path& root);

}  // namespace art
