#pragma once

#include <cairo.h>

namespace art {

// Suits in the order of the card model: spade 0, heart 1, club 2, diamond 3.
inline constexpr int kSuitCount = 4;
inline bool IsRedSuit(int suit) {
    return suit % 2 == 1;
}

// Fills the suit with the current source, centred on (cx, cy), `size` wide and high.
void FillSuit(cairo_t* cr, int suit, double cx, double cy, double size);

}  // namespace art
