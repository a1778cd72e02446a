/*
 * Fills the four card suits as shapes in a unit box centred on the origin, with y pointing down.
 * FillSuit moves and scales the context, so the shapes need no size of their own. None of them
 * sets a colour; the caller's source is used, and its path must be empty beforehand.
 */
#include "tools/art/suits.h"

#include "tools/art/painting.h"

#include <cmath>

namespace art {

namespace {

// Runs from the lower tip up the left side to the notch, then back down in mirror image; a change
// to one half needs the same change in the other.
void Heart(cairo_t* cr) {
    cairo_move_to(cr, 0, 0.44);
    cairo_curve_to(cr, -0.1, 0.3, -0.5, 0.06, -0.5, -0.17);
    cairo_curve_to(cr, -0.5, -0.36, -0.36, -0.46, -0.25, -0.46);
    cairo_curve_to(cr, -0.12, -0.46, -0.03, -0.38, 0, -0.26);
    cairo_curve_to(cr, 0.03, -0.38, 0.12, -0.46, 0.25, -0.46);
    cairo_curve_to(cr, 0.36, -0.46, 0.5, -0.36, 0.5, -0.17);
    cairo_curve_to(cr, 0.5, 0.06, 0.1, 0.3, 0, 0.44);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The foot shared by spade and club. Its top must lie inside the body above, or a gap would show:
// the spade's body ends at 0.2 in the middle and passes 0.15.
void Stem(cairo_t* cr, double top) {
    cairo_move_to(cr, -0.035, top);
    cairo_curve_to(cr, -0.04, 0.34, -0.1, 0.42, -0.2, 0.47);
    cairo_line_to(cr, 0.2, 0.47);
    cairo_curve_to(cr, 0.1, 0.42, 0.04, 0.34, 0.035, top);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Spade(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.47);
    cairo_curve_to(cr, -0.1, -0.33, -0.5, -0.1, -0.5, 0.1);
    cairo_curve_to(cr, -0.5, 0.27, -0.37, 0.34, -0.26, 0.34);
    cairo_curve_to(cr, -0.15, 0.34, -0.06, 0.28, -0.02, 0.2);
    cairo_line_to(cr, 0.02, 0.2);
    cairo_curve_to(cr, 0.06, 0.28, 0.15, 0.34, 0.26, 0.34);
    cairo_curve_to(cr, 0.37, 0.34, 0.5, 0.27, 0.5, 0.1);
    cairo_curve_to(cr, 0.5, -0.1, 0.1, -0.33, 0, -0.47);
    cairo_close_path(cr);
    cairo_fill(cr);
    Stem(cr, 0.15);
}

void Club(cairo_t* cr) {
    const double lobes[3][2] = {{0, -0.24}, {-0.25, 0.08}, {0.25, 0.08}};
    for (const auto& lobe : lobes) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, lobe[0], lobe[1], 0.215, 0, kTurn);
        cairo_fill(cr);
    }
    // Fills the hole that the three lobes leave between them.
    cairo_arc(cr, 0, 0.02, 0.13, 0, kTurn);
    cairo_fill(cr);
    Stem(cr, 0.05);
}

void Diamond(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.1, -0.3, 0.24, -0.14, 0.4, 0);
    cairo_curve_to(cr, 0.24, 0.14, 0.1, 0.3, 0, 0.5);
    cairo_curve_to(cr, -0.1, 0.3, -0.24, 0.14, -0.4, 0);
    cairo_curve_to(cr, -0.24, -0.14, -0.1, -0.3, 0, -0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

// A size of 46 maps the box's -0.5 to 0.5 onto 23 px either side of (cx, cy). Any suit other than
// 0, 1 or 2 is drawn as a diamond. The caller's transform is put back at the end.
void FillSuit(cairo_t* cr, int suit, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    switch (suit) {
        case 0:
            Spade(cr);
            break;
        case 1:
            Heart(cr);
            break;
        case 2:
            Club(cr);
            break;
        default:
            Diamond(cr);
            break;
    }
    cairo_restore(cr);
}

}  // namespace art
