/*
 * Paints eight card backs, each on its own picture and into its own bundle. PaintCardBack lays
 * down the pale card, clips to an inner panel, shades it and then runs the pattern its index
 * selects. The pattern functions draw with the source colour already set on the context and may
 * run past the panel, as the clip trims them. Each ends by clearing the path with a fill or
 * stroke, which the shapes that follow rely on.
 */
#include "tools/art/card_backs.h"

#include <cmath>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"
#include "tools/art/sizes.h"
#include "tools/art/suits.h"

namespace art {

namespace {

constexpr double kW = kCardWidth;
constexpr double kH = kCardHeight;
constexpr double kMargin = 12;

struct BackLook {
    Rgb base;
    Rgb line;
};

// Row n belongs to back n and gives its ground colour and its line colour. PaintCardBack reads the
// row before its switch, so index must lie in 0 to 7 even though the switch has a default.
constexpr BackLook kLooks[kCardBackCount] = {
    {{0.10, 0.22, 0.55}, {0.45, 0.62, 0.95}}, {{0.62, 0.08, 0.12}, {0.92, 0.45, 0.45}},
    {{0.06, 0.40, 0.22}, {0.55, 0.85, 0.60}}, {{0.38, 0.14, 0.50}, {0.80, 0.60, 0.92}},
    {{0.06, 0.10, 0.26}, {0.95, 0.78, 0.30}}, {{0.02, 0.42, 0.46}, {0.60, 0.92, 0.90}},
    {{0.85, 0.42, 0.08}, {1.00, 0.80, 0.45}}, {{0.18, 0.19, 0.22}, {0.62, 0.66, 0.72}},
};

void Lattice(cairo_t* cr, double step) {
    // Starts a card height left of the edge because each line runs kH across as it goes kH down,
    // so the first one just reaches the lower left corner. A step of 22 puts parallel lines about
    // 15.6 apart.
    for (double d = -kH; d < kW + kH; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + kH, kH);
        cairo_move_to(cr, d, kH);
        cairo_line_to(cr, d + kH, 0);
    }
    cairo_stroke(cr);
}

void Frames(cairo_t* cr) {
    // The limit keeps the innermost frame more than 12 wide.
    for (double inset = kMargin + 8; inset < kW / 2 - 6; inset += 10) {
        RoundedRectPath(cr, inset, inset, kW - 2 * inset, kH - 2 * inset, 10);
    }
    cairo_stroke(cr);
}

void Dots(cairo_t* cr) {
    int row = 0;
    for (double y = 6; y < kH; y += 16, ++row) {
        // Odd rows start 9 units to the right, half the spacing of the dots.
        for (double x = (row % 2) * 9.0; x < kW + 9; x += 18) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 4.5, 0, kTurn);
        }
    }
    cairo_fill(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int i = 0; i < 2 * points; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -kTurn / 4 + i * kTurn / (2 * points);
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void Stars(cairo_t* cr) {
    for (double y = 30; y < kH; y += 34) {
        for (double x = 26; x < kW; x += 34) {
            // Rows at y 30 and 98 leave remainder 30 and stay in place; the row between them at 64
            // leaves 64 and shifts by 17, half the spacing.
            Star(cr, x + (static_cast<int>(y) % 68 == 30 ? 0 : 17), y, 5, 2.2, 5);
        }
    }
    cairo_fill(cr);
    cairo_arc(cr, kW / 2, kH / 2, 58, 0, kTurn);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Star(cr, kW / 2, kH / 2, 52, 16, 8);
    cairo_fill(cr);
}

void Waves(cairo_t* cr) {
    for (double y = 0; y < kH + 14; y += 14) {
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= kW; x += 4) {
            // Three full waves fit the width, so each line meets both sides of the card at its mid
            // height.
            cairo_line_to(cr, x, y + 5 * std::sin(x / kW * 3 * kTurn));
        }
    }
    cairo_stroke(cr);
}

void Chevrons(cairo_t* cr) {
    for (double y = -20; y < kH + 20; y += 22) {
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= kW; x += 27) {
            cairo_line_to(cr, x + 13.5, y + 12);
            cairo_line_to(cr, x + 27, y);
        }
    }
    cairo_stroke(cr);
}

void Hexagons(cairo_t* cr) {
    HexagonGridPath(cr, kW, kH, 14);
    cairo_stroke(cr);
}

// A round badge with a suit in the middle of the back.
void Badge(cairo_t* cr, const BackLook& look, int suit) {
    cairo_arc(cr, kW / 2, kH / 2, 40, 0, kTurn);
    SetColor(cr, look.base);
    cairo_fill_preserve(cr);
    SetColor(cr, look.line);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    SetColor(cr, look.line);
    FillSuit(cr, suit, kW / 2, kH / 2, 46);
}

}  // namespace

void PaintCardBack(cairo_t* cr, int index) {
    const BackLook& look = kLooks[index];
    cairo_save(cr);
    RoundedRectPath(cr, 1, 1, kW - 2, kH - 2, kCardCorner);
    SetColor(cr, {0.98, 0.98, 0.97});
    cairo_fill_preserve(cr);
    SetColor(cr, {0.62, 0.62, 0.62});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    RoundedRectPath(cr, kMargin, kMargin, kW - 2 * kMargin, kH - 2 * kMargin, kCardCorner - 6);
    // Keeps the path, so the same panel can be filled with the shade below.
    cairo_clip_preserve(cr);
    cairo_pattern_t* shade = cairo_pattern_create_radial(kW / 2, kH / 2, 10, kW / 2, kH / 2, kH);
    const Rgb centre = look.base.Lighter(0.18);
    const Rgb edge = look.base.Darker(0.25);
    cairo_pattern_add_color_stop_rgb(shade, 0, centre.r, centre.g, centre.b);
    cairo_pattern_add_color_stop_rgb(shade, 0.6, edge.r, edge.g, edge.b);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);

    SetColor(cr, look.line, 0.55);
    cairo_set_line_width(cr, 2);
    switch (index) {
        case 0:
            Lattice(cr, 22);
            Badge(cr, look, 0);
            break;
        case 1:
            cairo_set_line_width(cr, 1.2);
            Lattice(cr, 8);
            Badge(cr, look, 1);
            break;
        case 2:
            Frames(cr);
            Badge(cr, look, 2);
            break;
        case 3:
            Dots(cr);
            Badge(cr, look, 3);
            break;
        case 4:
            SetColor(cr, look.line, 0.9);
            Stars(cr);
            break;
        case 5:
            Waves(cr);
            break;
        case 6:
            cairo_set_line_width(cr, 5);
            Chevrons(cr);
            break;
        default:
            Hexagons(cr);
            Badge(cr, look, 0);
            break;
    }
    // The rim is centred on the clip's edge, so with the clip still on its outer half would be cut
    // off. Its path is built again because the fill has used it up.
    cairo_reset_clip(cr);
    RoundedRectPath(cr, kMargin, kMargin, kW - 2 * kMargin, kH - 2 * kMargin, kCardCorner - 6);
    SetColor(cr, look.base.Darker(0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

std::string WriteCardBacks(const std::filesystem::path& root) {
    for (int index = 0; index < kCardBackCount; ++index) {
        // Numbers start at 1, so index 0 goes to cardback/s01e01. A failure ends the loop, and the
        // bundles written before it stay.
        BundleWriter bundle(root, Numbered("cardback/s01e", index + 1));
        Painting back(kCardWidth, kCardHeight);
        PaintCardBack(back.cr(), index);
        bundle.Picture("card_back", back);
        if (!bundle.ok()) {
            return bundle.error();
        }
    }
    return {};
}

}  // namespace art
