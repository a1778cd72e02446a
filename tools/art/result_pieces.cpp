/*
 * Paints the end-of-round pictures and writes them with the slice borders of the two bar pieces. A
 * table pairs each picture's name and canvas size with a paint function, and one loop makes a
 * canvas, paints it and passes it to the bundle. The paint functions get no size and use fixed
 * pixel coordinates, so a size in the table and the numbers in its function must change together.
 * Within a function later fills cover earlier ones, so shapes run from back to front.
 */
#include "tools/art/result_pieces.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

constexpr Rgb kGold{0.98, 0.78, 0.22};
constexpr Rgb kDeepGold{0.78, 0.52, 0.10};
constexpr Rgb kRibbon{0.84, 0.16, 0.20};
constexpr Rgb kPlum{0.36, 0.16, 0.44};
constexpr Rgb kWood{0.58, 0.34, 0.16};
constexpr Rgb kSky{0.30, 0.66, 0.98};

// Takes the number of tips and places twice as many corners, even ones on the outer radius and odd
// ones on the inner. Inside this unnamed namespace it hides the shared five-pointed StarPath. It
// does not clear the path first; the callers here reach it right after a fill or stroke, which
// leaves the path empty.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int point = 0; point < 2 * points; ++point) {
        const double angle = kTurn * point / (2 * points) - kTurn / 4;
        const double radius = point % 2 == 0 ? outer : inner;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        point == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// A red ribbon across the top of the result with folded ends and a gold rim.
void VictoryBanner(cairo_t* cr) {
    const double w = 640;
    // The factor side mirrors one tail to the other edge: the notch lies at x 40 on the left and
    // 600 on the right. The tails come first because they reach x 110 while the front band starts
    // at 80, so the band hides their inner ends.
    for (const double side : {1.0, -1.0}) {
        const double x0 = side > 0 ? 0 : w;
        cairo_move_to(cr, x0, 70);
        cairo_line_to(cr, x0 + side * 110, 70);
        cairo_line_to(cr, x0 + side * 110, 190);
        cairo_line_to(cr, x0, 190);
        cairo_line_to(cr, x0 + side * 40, 130);
        cairo_close_path(cr);
        SetColor(cr, kRibbon.Darker(0.3));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 80, 40);
    // The upper and lower curves have the same shape 120 pixels apart, which keeps the band
    // equally tall along its bend. In the middle it runs from y 17.5 to 137.5.
    cairo_curve_to(cr, 240, 10, 400, 10, 560, 40);
    cairo_line_to(cr, 560, 160);
    cairo_curve_to(cr, 400, 130, 240, 130, 80, 160);
    cairo_close_path(cr);
    SetColor(cr, kRibbon);
    // The path is kept so that the gold rim follows the same outline.
    cairo_fill_preserve(cr);
    SetColor(cr, kGold);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

// A gold rosette with a red ribbon tail and "NEW" across it.
void MedalBest(cairo_t* cr) {
    // The tails are painted before the rosette, which then covers their upper ends at y 70 and 74.
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 64 + side * 10, 70);
        cairo_line_to(cr, 64 + side * 40, 124);
        cairo_line_to(cr, 64 + side * 22, 114);
        cairo_line_to(cr, 64 + side * 12, 126);
        cairo_line_to(cr, 64 - side * 6, 74);
        cairo_close_path(cr);
        SetColor(cr, kRibbon);
        cairo_fill(cr);
    }
    StarPath(cr, 64, 56, 54, 44, 12);
    SetColor(cr, kDeepGold);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 64, 56, 40, 0, kTurn);
    SetColor(cr, kGold);
    cairo_fill(cr);
    SetColor(cr, kRibbon.Darker(0.2));
    // A box of 58 by 26 has its corners about 32 pixels from the centre, so the word stays within
    // the disc of radius 40.
    TextPathFit(cr, "NEW", FontChoice{}, 64, 56, 58, 26);
    cairo_fill(cr);
}

// The level badge: a gold shield with a star, the bar's trophy and the level-up's.
void LevelBadge(cairo_t* cr) {
    cairo_move_to(cr, 80, 8);
    cairo_line_to(cr, 146, 30);
    cairo_curve_to(cr, 146, 100, 120, 136, 80, 154);
    cairo_curve_to(cr, 40, 136, 14, 100, 14, 30);
    cairo_close_path(cr);
    SetColor(cr, kDeepGold);
    cairo_fill(cr);
    // The inner shield is 12 pixels smaller at the top, the sides and the tip, and the deep gold
    // left round it forms the border.
    cairo_move_to(cr, 80, 20);
    cairo_line_to(cr, 134, 38);
    cairo_curve_to(cr, 134, 96, 112, 126, 80, 142);
    cairo_curve_to(cr, 48, 126, 26, 96, 26, 38);
    cairo_close_path(cr);
    SetColor(cr, kGold);
    cairo_fill(cr);
    StarPath(cr, 80, 74, 40, 17, 5);
    SetColor(cr, kWhite, 0.92);
    cairo_fill(cr);
}

// The bar's trough and its fill: rounded, sliced along their length.
void BarTrough(cairo_t* cr) {
    // Radius 22 is half the height, so each end is a half circle that finishes 24 pixels from the
    // picture's edge. The slice border of 24 depends on this. The rim reaches 1.5 pixels beyond
    // the path and still fits the canvas.
    RoundedRectPath(cr, 2, 2, 156, 44, 22);
    SetColor(cr, kPlum.Darker(0.45), 0.85);
    cairo_fill_preserve(cr);
    SetColor(cr, kWhite, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void BarFill(cairo_t* cr) {
    // Lies 4 pixels inside the trough on each side. Its ends also finish at x 24 and 136, so both
    // pieces can share the same borders.
    RoundedRectPath(cr, 6, 6, 148, 36, 18);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, 6, 0, 42);
    cairo_pattern_add_color_stop_rgb(shine, 0, kSky.Lighter(0.45).r, kSky.Lighter(0.45).g,
                                     kSky.Lighter(0.45).b);
    cairo_pattern_add_color_stop_rgb(shine, 1, kSky.Darker(0.2).r, kSky.Darker(0.2).g,
                                     kSky.Darker(0.2).b);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
}

// Soft rays of light from the middle, fading out.
void Glow(cairo_t* cr) {
    const double c = 128;
    // Each ray is 0.18 radians wide in a step of about 0.39, so the gaps are slightly wider than
    // the rays. They gather in one path and are filled once, so the light does not build up where
    // they meet.
    for (int ray = 0; ray < 16; ++ray) {
        const double a = kTurn * ray / 16;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + 128 * std::cos(a - 0.09), c + 128 * std::sin(a - 0.09));
        cairo_line_to(cr, c + 128 * std::cos(a + 0.09), c + 128 * std::sin(a + 0.09));
        cairo_close_path(cr);
    }
    cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, 0, c, c, 128);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 0.96, 0.72, 0.9);
    // Fading to zero at radius 128 hides the straight outer ends of the rays.
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 0.96, 0.72, 0);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 70, 0, kTurn);
    cairo_pattern_t* core = cairo_pattern_create_radial(c, c, 0, c, c, 70);
    cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 0.9, 0.8);
    cairo_pattern_add_color_stop_rgba(core, 1, 1, 1, 0.9, 0);
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    cairo_pattern_destroy(fade);
}

// A burst of sparks in party colours.
void Firework(cairo_t* cr) {
    const Rgb colours[] = {kGold, kRibbon.Lighter(0.2), kSky, {0.46, 0.84, 0.40}};
    // Each spark is stroked by itself because the colour changes: four colours over twelve sparks
    // give every colour three sparks, a third of a turn apart. With its round cap a spark ends
    // 59.5 pixels from the centre, inside the canvas.
    for (int spark = 0; spark < 12; ++spark) {
        const double a = kTurn * spark / 12;
        cairo_new_path(cr);
        cairo_move_to(cr, 64 + 18 * std::cos(a), 64 + 18 * std::sin(a));
        cairo_line_to(cr, 64 + 56 * std::cos(a), 64 + 56 * std::sin(a));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 7);
        SetColor(cr, colours[spark % 4]);
        cairo_stroke(cr);
    }
    StarPath(cr, 64, 64, 16, 7, 5);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// A wooden chest with gold bands, its lid open and coins showing.
void RewardChest(cairo_t* cr) {
    RoundedRectPath(cr, 30, 130, 260, 130, 16);
    SetColor(cr, kWood);
    cairo_fill(cr);
    // The coins are drawn over the box and reach 14 pixels below its upper edge; the lid and the
    // bands come later and cover parts of them. Odd coins sit 12 pixels higher, which makes the
    // heap uneven.
    for (int coin = 0; coin < 7; ++coin) {
        cairo_new_path(cr);
        EllipsePath(cr, 70 + coin * 30, 128 - (coin % 2) * 12, 24, 16);
        SetColor(cr, kGold);
        cairo_fill_preserve(cr);
        SetColor(cr, kDeepGold);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 36, 110);
    cairo_line_to(cr, 64, 20);
    cairo_line_to(cr, 256, 20);
    cairo_line_to(cr, 284, 110);
    cairo_line_to(cr, 254, 100);
    cairo_line_to(cr, 236, 40);
    cairo_line_to(cr, 84, 40);
    cairo_line_to(cr, 66, 100);
    cairo_close_path(cr);
    SetColor(cr, kWood.Darker(0.15));
    cairo_fill(cr);
    for (const double x : {30.0, 150.0, 270.0}) {
        cairo_rectangle(cr, x - (x == 150.0 ? 20 : 0), 130, x == 150.0 ? 40 : 20, 130);
    }
    SetColor(cr, kGold);
    cairo_fill(cr);
    RoundedRectPath(cr, 136, 170, 48, 54, 8);
    SetColor(cr, kDeepGold);
    cairo_fill(cr);
}

// One row of the table: the canvas size has to hold the fixed coordinates that paint uses.
struct Piece {
    const char* name;
    int width;
    int height;
    std::function<void(cairo_t*)> paint;
};

}  // namespace

std::string WriteResultPieces(const std::filesystem::path& root) {
    const std::vector<Piece> pieces = {
        {"VictoryBanner", 640, 200, VictoryBanner}, {"MedalBest", 128, 128, MedalBest},
        {"LevelBadge", 160, 160, LevelBadge},       {"ExpBarTrough", 160, 48, BarTrough},
        {"ExpBarFill", 160, 48, BarFill},           {"Glow", 256, 256, Glow},
        {"Firework", 128, 128, Firework},           {"RewardChest", 320, 280, RewardChest},
    };
    BundleWriter bundle(root, kResultBundle);
    for (const Piece& piece : pieces) {
        Painting painting(piece.width, piece.height);
        piece.paint(painting.cr());
        bundle.Picture(piece.name, painting);
    }
    // The keys must match the picture names in the table. The value 24 covers the round ends,
    // leaving the straight middle from x 24 to 136 to stretch.
    bundle.Json("SpriteBorders",
                R"({"ExpBarTrough": [24, 0, 24, 0], "ExpBarFill": [24, 0, 24, 0]})");
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
