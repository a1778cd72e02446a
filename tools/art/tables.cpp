/*
 * Paints the card tables' backgrounds and the marks for their piles, with one bundle per table.
 * PaintTable takes a row of kLooks, lays down a gradient and draws the row's pattern over it;
 * WriteTables calls it for portrait and landscape and adds an outline and two icons in the row's
 * area colour. The patterns work in pixels from the width and height they get, so landscape is
 * drawn afresh and not turned. Random patterns use fixed seeds, so another run with the same
 * library gives the same picture.
 */
#include "tools/art/tables.h"

#include <cmath>
#include <random>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"
#include "tools/art/sizes.h"
#include "tools/art/suits.h"

namespace art {

namespace {

enum class Pattern { Diamonds, Dots, Rings, Wood, Stars, Triangles, Hexagons, Hills };

// For the radial base, centre and edge are what they say; LinearBase uses edge for the top and
// centre for the bottom.
struct TableLook {
    Rgb centre;
    Rgb edge;
    Pattern pattern;
    Rgb area;  // pile outlines and icons
};

// A row's place is the table's index, and its bundle number is one higher, so reordering rows
// renames tables. If kTableCount exceeds the rows given, the rest are zeroed without an error:
// black with the Diamonds pattern.
constexpr TableLook kLooks[kTableCount] = {
    {{0.13, 0.52, 0.27}, {0.03, 0.24, 0.11}, Pattern::Diamonds, {1, 1, 1}},
    {{0.14, 0.38, 0.66}, {0.04, 0.14, 0.34}, Pattern::Dots, {1, 1, 1}},
    {{0.55, 0.10, 0.16}, {0.24, 0.03, 0.07}, Pattern::Rings, {1.0, 0.86, 0.60}},
    {{0.55, 0.35, 0.18}, {0.30, 0.17, 0.07}, Pattern::Wood, {1.0, 0.90, 0.70}},
    {{0.16, 0.14, 0.38}, {0.03, 0.03, 0.12}, Pattern::Stars, {0.85, 0.88, 1.0}},
    {{0.05, 0.50, 0.52}, {0.01, 0.22, 0.26}, Pattern::Triangles, {1, 1, 1}},
    {{0.36, 0.42, 0.48}, {0.14, 0.17, 0.21}, Pattern::Hexagons, {1, 1, 1}},
    {{0.98, 0.55, 0.25}, {0.35, 0.12, 0.40}, Pattern::Hills, {1.0, 0.95, 0.85}},
};

void RadialBase(cairo_t* cr, const TableLook& look, double width, double height) {
    // At 1080 x 1920 the reach is about 1322 px, and the farthest corners are about 1238 px from
    // the light's centre, so they come close to the edge colour without quite reaching it.
    const double reach = std::hypot(width, height) * 0.6;
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(width / 2, height * 0.42, 0, width / 2, height * 0.42, reach);
    cairo_pattern_add_color_stop_rgb(shade, 0, look.centre.r, look.centre.g, look.centre.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, look.edge.r, look.edge.g, look.edge.b);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
}

void LinearBase(cairo_t* cr, const TableLook& look, double height) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(shade, 0, look.edge.r, look.edge.g, look.edge.b);
    const Rgb middle = look.edge.Mix(look.centre, 0.55);
    cairo_pattern_add_color_stop_rgb(shade, 0.55, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, look.centre.r, look.centre.g, look.centre.b);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
}

void Diamonds(cairo_t* cr, double width, double height) {
    const double step = 48;
    // The lines run at 45 degrees and move sideways by the full height, so they must start that
    // far left to cover the lower left corner. All go into one path and one stroke, which keeps
    // the crossings of the translucent lines from turning brighter.
    for (double d = -height; d < width + height; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + height, height);
        cairo_move_to(cr, d, height);
        cairo_line_to(cr, d + height, 0);
    }
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void Dots(cairo_t* cr, double width, double height) {
    int row = 0;
    for (double y = 0; y < height + 30; y += 30, ++row) {
        // Odd rows are shifted by 15, half the spacing, which staggers the dots.
        for (double x = (row % 2) * 15.0; x < width + 30; x += 30) {
            // Without a new subpath cairo would join each dot to the one before.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 2.5, 0, kTurn);
        }
    }
    cairo_fill(cr);
}

void Rings(cairo_t* cr, double width, double height) {
    // Half the diagonal, about 1101 px at 1080 x 1920, gives 27 rings, the last with radius 1080.
    // Their centre at 42% of the height is that of the radial base.
    const double reach = std::hypot(width, height) / 2;
    for (double r = 40; r < reach; r += 40) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, width / 2, height * 0.42, r, 0, kTurn);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Paints opaque planks over the whole base and sets its own colours, so the faint white set by
// PaintTable is not used. A width of 1080 takes 6 planks; 1920 takes 11, the last cut off by the
// border.
void Wood(cairo_t* cr, const TableLook& look, double width, double height) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const double plank = 180;
    for (double x = 0; x < width; x += plank) {
        // The numbers are drawn in a fixed order: one for the tone, then two per grain line. An
        // extra draw changes all that follows. The factor here runs from 0.15 to 0.50.
        const Rgb tone = look.centre.Mix(look.edge, 0.15 + 0.35 * unit(random));
        cairo_rectangle(cr, x, 0, plank, height);
        SetColor(cr, tone);
        cairo_fill(cr);
        // Grain: long gently waving lines along the plank.
        SetColor(cr, look.edge.Darker(0.2), 0.22);
        cairo_set_line_width(cr, 1.5);
        for (int line = 0; line < 9; ++line) {
            // Grain starts at least 10 px from the plank's edges and sways by 6, so it stays on
            // its own plank.
            const double base = x + 10 + unit(random) * (plank - 20);
            const double phase = unit(random) * kTurn;
            cairo_move_to(cr, base, 0);
            // One wave is about 1634 px long, so steps of 40 px look smooth. Both 1920 and 1080
            // are multiples of 40; with another height the lines would end short of the bottom.
            for (double y = 0; y <= height; y += 40) {
                cairo_line_to(cr, base + 6 * std::sin(y / 260 + phase), y);
            }
        }
        cairo_stroke(cr);
        SetColor(cr, look.edge.Darker(0.5), 0.6);
        cairo_rectangle(cr, x, 0, 3, height);
        cairo_fill(cr);
    }
    // Light from the middle of the table.
    cairo_pattern_t* glow = cairo_pattern_create_radial(
        width / 2, height * 0.42, 0, width / 2, height * 0.42, std::hypot(width, height) * 0.6);
    // A warm middle turning to translucent black replaces the shading of the base, which the
    // planks have hidden. It has to come last to lie across all of them.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.7, 0.18);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

void Stars(cairo_t* cr, double width, double height) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    // One star per 9000 square pixels: 1080 * 1920 / 9000 = 230.4, so 230, and the same in
    // landscape.
    const int count = static_cast<int>(width * height / 9000);
    for (int i = 0; i < count; ++i) {
        const double x = unit(random) * width;
        const double y = unit(random) * height;
        // Multiplying two random numbers favours small values, so most stars are tiny and few come
        // near the largest radius of 3.
        const double r = 0.8 + 2.2 * unit(random) * unit(random);
        cairo_set_source_rgba(cr, 1, 1, 0.95, 0.35 + 0.6 * unit(random));
        cairo_arc(cr, x, y, r, 0, kTurn);
        cairo_fill(cr);
    }
}

void Triangles(cairo_t* cr, double width, double height) {
    const double side = 90;
    // The height of a triangle with side 90, about 77.9. Over one such row the slanted lines move
    // 45 px sideways, half a side, so both families meet exactly on the horizontal lines. Changing
    // the rise or slope alone would break the grid.
    const double rise = side * std::sqrt(3.0) / 2;
    for (double y = 0; y < height + rise; y += rise) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y);
    }
    for (double d = -height; d < width + height; d += side) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + height / std::sqrt(3.0), height);
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d - height / std::sqrt(3.0), height);
    }
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void Hexagons(cairo_t* cr, double width, double height) {
    HexagonGridPath(cr, width, height, 40);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void Hills(cairo_t* cr, double width, double height) {
    // A low sun and three ranges of hills, darker towards the front.
    cairo_arc(cr, width * 0.7, height * 0.62, std::min(width, height) * 0.12, 0, kTurn);
    cairo_set_source_rgba(cr, 1, 0.92, 0.6, 0.55);
    cairo_fill(cr);
    // Each range lies 9% of the height lower and is painted over the one behind it: at 1920 the
    // bases are 1382, 1555 and 1728, with waves of 96 either way.
    for (int range = 0; range < 3; ++range) {
        const double base = height * (0.72 + 0.09 * range);
        cairo_move_to(cr, 0, height);
        // Going one step past the width makes sure the outline reaches the right border even when
        // it is no multiple of 20.
        for (double x = 0; x <= width + 20; x += 20) {
            const double y =
                base - height * 0.05 * std::sin(x / width * (2 + range) * kTurn / 2 + range * 1.7);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, width, height);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.22 - 0.06 * range, 0.06, 0.26 - 0.05 * range,
                              0.55 + 0.15 * range);
        cairo_fill(cr);
    }
}

void AreaOutline(cairo_t* cr, const TableLook& look) {
    // The 4 px line reaches 2 px outside the path, so the inset of 3 leaves 1 px free. The size
    // comes from the constants, so the Painting must be made with the same ones.
    RoundedRectPath(cr, 3, 3, kPileWidth - 6, kPileHeight - 6, kCardCorner);
    SetColor(cr, look.area, 0.10);
    cairo_fill_preserve(cr);
    SetColor(cr, look.area, 0.55);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The collection piles' mark: a crown over a spade.
void FoundationIcon(cairo_t* cr, const TableLook& look) {
    const double s = kAreaIconSize;
    SetColor(cr, look.area, 0.6);
    cairo_move_to(cr, s * 0.18, s * 0.42);
    cairo_line_to(cr, s * 0.14, s * 0.12);
    cairo_line_to(cr, s * 0.34, s * 0.28);
    cairo_line_to(cr, s * 0.50, s * 0.06);
    cairo_line_to(cr, s * 0.66, s * 0.28);
    cairo_line_to(cr, s * 0.86, s * 0.12);
    cairo_line_to(cr, s * 0.82, s * 0.42);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The spade takes the crown's colour, as FillSuit sets none. It spans about 44 to 90 px and
    // the crown ends at 40, so the translucent shapes do not overlap.
    FillSuit(cr, 0, s / 2, s * 0.70, s * 0.48);
}

// The stock's mark: a circular arrow (tap to deal).
void HandIcon(cairo_t* cr, const TableLook& look) {
    const double s = kAreaIconSize;
    SetColor(cr, look.area, 0.6);
    cairo_set_line_width(cr, s * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Cairo's angles grow clockwise on the screen, so the arc runs from the upper right round the
    // bottom to the upper left, leaving 0.23 of a turn open at the top.
    cairo_arc(cr, s / 2, s / 2, s * 0.32, -kTurn * 0.15, kTurn * 0.62);
    cairo_stroke(cr);
    // Must equal the arc's start, because the arrowhead is built round that point, about (66, 23)
    // in the 96 px icon.
    const double tipAngle = -kTurn * 0.15;
    const double tx = s / 2 + s * 0.32 * std::cos(tipAngle);
    const double ty = s / 2 + s * 0.32 * std::sin(tipAngle);
    cairo_move_to(cr, tx + s * 0.16, ty + s * 0.04);
    cairo_line_to(cr, tx - s * 0.06, ty + s * 0.16);
    cairo_line_to(cr, tx - s * 0.02, ty - s * 0.14);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

// The index is not checked and must lie in 0 to kTableCount - 1. Save and restore give the caller
// back its source and line settings.
void PaintTable(cairo_t* cr, int index, int width, int height) {
    const TableLook& look = kLooks[index];
    const double w = width;
    const double h = height;
    cairo_save(cr);
    if (look.pattern == Pattern::Stars || look.pattern == Pattern::Hills) {
        LinearBase(cr, look, h);
    } else {
        RadialBase(cr, look, w, h);
    }
    // The default colour of the patterns, used by Diamonds, Dots, Rings, Triangles and Hexagons;
    // the others set their own. It must follow the base, which leaves its gradient as the source.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    switch (look.pattern) {
        case Pattern::Diamonds:
            Diamonds(cr, w, h);
            break;
        case Pattern::Dots:
            Dots(cr, w, h);
            break;
        case Pattern::Rings:
            Rings(cr, w, h);
            break;
        case Pattern::Wood:
            Wood(cr, look, w, h);
            break;
        case Pattern::Stars:
            Stars(cr, w, h);
            break;
        case Pattern::Triangles:
            Triangles(cr, w, h);
            break;
        case Pattern::Hexagons:
            Hexagons(cr, w, h);
            break;
        case Pattern::Hills:
            Hills(cr, w, h);
            break;
    }
    cairo_restore(cr);
}

std::string WriteTables(const std::filesystem::path& root) {
    for (int index = 0; index < kTableCount; ++index) {
        BundleWriter bundle(root, Numbered("tablebg/bg", index + 1));
        {
            // The inner block destroys this large Painting before the landscape one is made.
            Painting portrait(kPortraitWidth, kPortraitHeight);
            PaintTable(portrait.cr(), index, kPortraitWidth, kPortraitHeight);
            bundle.Picture("Portrait", portrait);
        }
        {
            Painting landscape(kPortraitHeight, kPortraitWidth);
            PaintTable(landscape.cr(), index, kPortraitHeight, kPortraitWidth);
            bundle.Picture("Lanscape", landscape);
        }
        Painting area(kPileWidth, kPileHeight);
        AreaOutline(area.cr(), kLooks[index]);
        bundle.Picture("area_bg", area);
        Painting foundation(kAreaIconSize, kAreaIconSize);
        FoundationIcon(foundation.cr(), kLooks[index]);
        bundle.Picture("area_foundation", foundation);
        Painting hand(kAreaIconSize, kAreaIconSize);
        HandIcon(hand.cr(), kLooks[index]);
        bundle.Picture("area_hand", hand);
        // Checked once per table, after its five pictures. A failure stops the run there, and the
        // bundles of earlier tables stay as they are.
        if (!bundle.ok()) {
            return bundle.error();
        }
    }
    return {};
}

}  // namespace art
