/*
 * Draws the pictures of the game's bars with cairo and writes them into one bundle, together with
 * a JSON text of stretch borders for the three strips. Each painter builds paths on the context it
 * is given, fills or strokes them and keeps nothing between calls. WriteBarPieces lists the
 * painters by picture name, gives each a fresh Painting and hands the result to the BundleWriter.
 * Later shapes cover earlier ones, so the order of calls inside a painter is part of the drawing.
 * Y grows downwards, so growing angles turn clockwise.
 */
#include "tools/art/bar_pieces.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

constexpr Rgb kGold{0.98, 0.76, 0.20};
constexpr Rgb kNavy{0.07, 0.12, 0.20};
constexpr Rgb kSky{0.30, 0.66, 0.98};
// Side of every picture. The icon painters use bare numbers with 80 as the centre, so a change
// here alone would leave them off-centre.
constexpr double kIcon = 160;

// Strokes the current path with round caps and joins and uses it up: cairo_stroke clears the path,
// so a shape that also needs a fill is filled first with cairo_fill_preserve. The round settings
// stay on the context afterwards.
void Stroke(cairo_t* cr, double width, const Rgb& colour = kWhite) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    SetColor(cr, colour);
    cairo_stroke(cr);
}

// Adds a five-pointed star to the path and leaves the painting to the caller. Ten corners
// alternate between the two radii, starting a quarter turn back so that the first point faces up:
// centre (80, 80) with outer 30 starts at (80, 50).
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int point = 0; point < 10; ++point) {
        const double angle = kTurn * point / 10 - kTurn / 4;
        const double radius = point % 2 == 0 ? outer : inner;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        point == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Fills a white triangle around (x, y), which is its middle and not its tip. The tip lies size
// ahead along angle, the back corners 2.3 radians to either side of it. With x 130, angle 0 and
// size 22 the tip is at 152 and the back edge near 115, so a line ending at 118 runs into the head
// without a gap.
void Arrowhead(cairo_t* cr, double x, double y, double angle, double size) {
    cairo_move_to(cr, x + size * std::cos(angle), y + size * std::sin(angle));
    cairo_line_to(cr, x + size * std::cos(angle + 2.3), y + size * std::sin(angle + 2.3));
    cairo_line_to(cr, x + size * std::cos(angle - 2.3), y + size * std::sin(angle - 2.3));
    cairo_close_path(cr);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// The strip behind the bar's buttons: a dark, half-clear rounded band with a light rim.
void BarStrip(cairo_t* cr, double size) {
    RoundedRectPath(cr, 4, 4, size - 8, size - 8, 48);
    SetColor(cr, kNavy, 0.62);
    cairo_fill_preserve(cr);
    SetColor(cr, kWhite, 0.18);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A hook arrow turning back to the left.
void IconUndo(cairo_t* cr) {
    cairo_new_path(cr);
    // Runs clockwise from the top (86, 48) round the right side to the bottom (86, 128), then
    // left. The upper bar is a separate stroke from the same top point, where the round caps blend
    // the two.
    cairo_arc(cr, 86, 88, 40, -kTurn / 4, kTurn / 4);
    cairo_line_to(cr, 52, 128);
    Stroke(cr, 15);
    cairo_new_path(cr);
    cairo_move_to(cr, 86, 48);
    cairo_line_to(cr, 50, 48);
    Stroke(cr, 15);
    Arrowhead(cr, 34, 48, kTurn / 2, 26);
}

// A light bulb with its screw base.
void IconHint(cairo_t* cr) {
    cairo_new_path(cr);
    // The arc covers 0.78 of a turn and leaves its gap centred on straight down, where the neck's
    // corners and cairo_close_path complete the outline.
    cairo_arc(cr, 80, 66, 38, kTurn * 0.36, kTurn * 1.14);
    cairo_line_to(cr, 96, 112);
    cairo_line_to(cr, 64, 112);
    cairo_close_path(cr);
    SetColor(cr, kGold);
    cairo_fill_preserve(cr);
    Stroke(cr, 6);
    RoundedRectPath(cr, 62, 118, 36, 11, 4);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    RoundedRectPath(cr, 66, 133, 28, 10, 4);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 70, 58, 12, kTurn / 2, kTurn * 0.75);
    Stroke(cr, 6);
}

// A wand lying from the lower left with a star at its tip.
void IconMagic(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 36, 128);
    cairo_line_to(cr, 100, 64);
    Stroke(cr, 16, kWhite);
    cairo_new_path(cr);
    cairo_move_to(cr, 36, 128);
    cairo_line_to(cr, 52, 112);
    Stroke(cr, 16, kNavy.Lighter(0.2));
    StarPath(cr, 110, 52, 30, 13);
    SetColor(cr, kGold);
    cairo_fill(cr);
    for (const auto& [x, y, r] :
         {std::tuple{58.0, 48.0, 6.0}, {132.0, 100.0, 5.0}, {76.0, 30.0, 4.0}}) {
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, kTurn);
        SetColor(cr, kWhite);
        cairo_fill(cr);
    }
}

// Two arrows crossing, as on a shuffle switch.
void IconShuffle(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 54);
    // The control points sit level with their ends, so each curve leaves and arrives horizontally
    // and meets a head that points right.
    cairo_curve_to(cr, 80, 54, 80, 106, 118, 106);
    Stroke(cr, 13);
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 106);
    cairo_curve_to(cr, 80, 106, 80, 54, 118, 54);
    Stroke(cr, 13);
    Arrowhead(cr, 130, 54, 0, 22);
    Arrowhead(cr, 130, 106, 0, 22);
}

// Two cards fanned, the play menu.
void IconPlay(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 80, 84);
    // The first card leans left, the second leans right and covers it. The inner save and restore
    // undo each rotation, so the second angle does not add to the first and the red pip below is
    // drawn upright.
    for (const double angle : {-0.28, 0.16}) {
        cairo_save(cr);
        cairo_rotate(cr, angle);
        RoundedRectPath(cr, -30, -46, 60, 88, 10);
        SetColor(cr, kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, kNavy, 0.5);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 6, -20);
    cairo_curve_to(cr, -14, -8, -6, 10, 6, 16);
    cairo_curve_to(cr, 18, 10, 26, -8, 6, -20);
    SetColor(cr, kRed);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A cog with eight teeth.
void IconSettings(cairo_t* cr) {
    constexpr int kTeeth = 8;
    cairo_new_path(cr);
    for (int tooth = 0; tooth < kTeeth * 4; ++tooth) {
        const double angle = kTurn * tooth / (kTeeth * 4);
        // Four corners make one tooth: numbers 0 and 3 lie at radius 42, numbers 1 and 2 at 56.
        const double radius = (tooth % 4 == 1 || tooth % 4 == 2) ? 56 : 42;
        const double x = 80 + radius * std::cos(angle);
        const double y = 80 + radius * std::sin(angle);
        tooth == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    // Without a new sub-path a line would join the arc to the cog's outline. The even-odd rule
    // then leaves the inner circle unpainted; it is context state, so it is set back after the
    // fill.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 80, 80, 18, 0, -kTurn);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Two triangles pointing right: finish the deal by itself.
void IconAutoWin(cairo_t* cr) {
    for (const double x : {30.0, 80.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 40);
        cairo_line_to(cr, x + 52, 80);
        cairo_line_to(cr, x, 120);
        cairo_close_path(cr);
        SetColor(cr, kGold);
        cairo_fill_preserve(cr);
        Stroke(cr, 6);
    }
}

// A gold coin with a raised rim and a star.
void IconCoin(cairo_t* cr) {
    cairo_new_path(cr);
    // The same disc is drawn twice, the darker one 6 units lower, which leaves a crescent below
    // that reads as the coin's edge.
    cairo_arc(cr, 80, 84, 64, 0, kTurn);
    SetColor(cr, kGold.Darker(0.35));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 80, 78, 64, 0, kTurn);
    SetColor(cr, kGold);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 80, 78, 50, 0, kTurn);
    SetColor(cr, kGold.Darker(0.15));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    StarPath(cr, 80, 80, 30, 13);
    SetColor(cr, kGold.Lighter(0.45));
    cairo_fill(cr);
}

// The experience token: a blue star in a white rim.
void IconToken(cairo_t* cr) {
    StarPath(cr, 80, 84, 70, 32);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    StarPath(cr, 80, 84, 56, 25);
    SetColor(cr, kSky);
    cairo_fill(cr);
}

// A clock face at ten past ten.
void IconClock(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 80, 80, 58, 0, kTurn);
    Stroke(cr, 12);
    cairo_new_path(cr);
    cairo_move_to(cr, 80, 80);
    cairo_line_to(cr, 80, 44);
    cairo_move_to(cr, 80, 80);
    cairo_line_to(cr, 106, 92);
    Stroke(cr, 11);
}

// A pile of cards with a count above it, for the moves.
void IconMoves(cairo_t* cr) {
    for (int card = 0; card < 3; ++card) {
        RoundedRectPath(cr, 40 + card * 14, 30 + card * 14, 62, 86, 9);
        SetColor(cr, kWhite);
        cairo_fill_preserve(cr);
        SetColor(cr, kNavy, 0.5);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

// The task token: a green disc with a white tick.
void IconTask(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 80, 80, 64, 0, kTurn);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 80, 80, 54, 0, kTurn);
    SetColor(cr, Rgb{0.20, 0.68, 0.32});
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 82);
    cairo_line_to(cr, 72, 104);
    cairo_line_to(cr, 112, 60);
    Stroke(cr, 16);
}

// The pill behind the coin count: dark, with a gold rim.
void CoinPill(cairo_t* cr, double size) {
    RoundedRectPath(cr, 6, 6, size - 12, size - 12, 64);
    SetColor(cr, kNavy, 0.78);
    cairo_fill_preserve(cr);
    SetColor(cr, kGold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// The top bar's band: opaque, so the table's status strip does not show through, with a gold
// line along its foot.
void TopStrip(cairo_t* cr, double size) {
    RoundedRectPath(cr, 4, 4, size - 8, size - 8, 48);
    SetColor(cr, kNavy.Lighter(0.08));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 40, size - 10);
    cairo_line_to(cr, size - 40, size - 10);
    SetColor(cr, kGold, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The burst at the wand's tip: a gold star in rays of light.
void WandSparkle(cairo_t* cr) {
    for (int ray = 0; ray < 8; ++ray) {
        const double angle = kTurn * ray / 8;
        // Even rays lie on the axes and reach 74, odd ones on the diagonals stop at 50. With the
        // round cap's 3.5 the longest ends at 77.5, inside the 80 from centre to edge.
        const double length = ray % 2 == 0 ? 74 : 50;
        cairo_new_path(cr);
        cairo_move_to(cr, 80 + 20 * std::cos(angle), 80 + 20 * std::sin(angle));
        cairo_line_to(cr, 80 + length * std::cos(angle), 80 + length * std::sin(angle));
        Stroke(cr, 7, kGold.Lighter(0.5));
    }
    StarPath(cr, 80, 80, 40, 17);
    SetColor(cr, kGold);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 80, 80, 10, 0, kTurn);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// The round plate behind a flying badge: a dark disc in a gold ring with a soft halo.
void NotifyBadge(cairo_t* cr) {
    // The glow fades from radius 50 to nothing at 80, the picture's edge, so no hard rim shows.
    // The plate drawn next covers its even middle.
    cairo_pattern_t* halo = cairo_pattern_create_radial(80, 80, 50, 80, 80, 80);
    cairo_pattern_add_color_stop_rgba(halo, 0, kGold.r, kGold.g, kGold.b, 0.55);
    cairo_pattern_add_color_stop_rgba(halo, 1, kGold.r, kGold.g, kGold.b, 0);
    cairo_new_path(cr);
    cairo_arc(cr, 80, 80, 80, 0, kTurn);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    cairo_new_path(cr);
    cairo_arc(cr, 80, 80, 56, 0, kTurn);
    SetColor(cr, kNavy.Lighter(0.1));
    cairo_fill_preserve(cr);
    SetColor(cr, kGold);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

struct Piece {
    const char* name;
    std::function<void(cairo_t*)> paint;
};

}  // namespace

std::string WriteBarPieces(const std::filesystem::path& root) {
    const std::vector<Piece> pieces = {
        {"BarStrip", [](cairo_t* cr) { BarStrip(cr, kIcon); }},
        {"IconUndo", IconUndo},
        {"IconHint", IconHint},
        {"IconMagic", IconMagic},
        {"IconShuffle", IconShuffle},
        {"IconPlay", IconPlay},
        {"IconSettings", IconSettings},
        {"IconAutoWin", IconAutoWin},
        {"IconCoin", IconCoin},
        {"IconToken", IconToken},
        {"IconClock", IconClock},
        {"IconMoves", IconMoves},
        {"IconTask", IconTask},
        {"CoinPill", [](cairo_t* cr) { CoinPill(cr, kIcon); }},
        {"TopStrip", [](cairo_t* cr) { TopStrip(cr, kIcon); }},
        {"WandSparkle", WandSparkle},
        {"NotifyBadge", NotifyBadge},
    };
    BundleWriter bundle(root, kBarBundle);
    for (const Piece& piece : pieces) {
        Painting painting(static_cast<int>(kIcon), static_cast<int>(kIcon));
        piece.paint(painting.cr());
        bundle.Picture(piece.name, painting);
    }
    // The keys repeat the picture names above and must change with them. Each border holds a whole
    // rounded corner: BarStrip's inset of 4 and radius of 48 make 52, within 56, and CoinPill's 6
    // and 64 make exactly 70, leaving 20 units in the middle to stretch.
    bundle.Json(
        "SpriteBorders",
        R"({"BarStrip": [56, 56, 56, 56], "CoinPill": [70, 70, 70, 70], "TopStrip": [56, 56, 56, 56]})");
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
