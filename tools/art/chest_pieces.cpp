/*
 * Paints chests, stars, bars and goal icons with cairo and writes them into one bundle folder.
 * WriteChestPieces makes a fresh Painting for each picture, runs one painter on it at once and
 * hands the result to the BundleWriter, so no colour or path carries over between pictures. The
 * painters build up layers from back to front, mostly a darker shape first and a smaller or
 * shifted bright one over it to suggest depth. Many insets are fixed units and not shares of the
 * size, so drawing at another size also changes the proportions. The stretch borders come last and
 * depend on the corner sizes used in the painters.
 */
#include "tools/art/chest_pieces.h"

#include <cmath>
#include <string>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

constexpr Rgb kStarGold{1.00, 0.80, 0.18};
// A purple in spite of the name; it is the body colour of the star chest.
constexpr Rgb kWood{0.55, 0.30, 0.62};
constexpr Rgb kBand{0.98, 0.76, 0.26};
constexpr Rgb kBarTrough{0.30, 0.20, 0.12};
constexpr Rgb kBarFill{1.00, 0.70, 0.16};
constexpr Rgb kTaskBlue{0.22, 0.58, 0.96};
// Bronze, silver and gold: the goal chests of levels 1 to 3.
constexpr Rgb kLevelInk[3] = {{0.78, 0.48, 0.24}, {0.66, 0.72, 0.80}, {0.98, 0.76, 0.20}};

// Ten points 36 degrees apart alternate between the outer and inner radius. The quarter turn taken
// off puts point 0 straight up, at (cx, cy - outer), as y grows downwards. Starting a new path
// drops whatever was left on the context.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_path(cr);
    for (int point = 0; point < 10; ++point) {
        const double angle = kTurn * point / 10 - kTurn / 4;
        const double r = point % 2 == 0 ? outer : inner;
        const double x = cx + r * std::cos(angle);
        const double y = cy + r * std::sin(angle);
        point == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Three stars lie on each other: a dark one 3 units lower as the rim, the face, and a small light
// one 2 units higher. At size 96 their outer radii are 44, 42 and 21.6.
void Star(cairo_t* cr, double size) {
    const double c = size / 2;
    StarPath(cr, c, c + 3, c - 4, c * 0.45);
    SetColor(cr, kStarGold.Darker(0.35));
    cairo_fill(cr);
    StarPath(cr, c, c, c - 6, c * 0.42);
    SetColor(cr, kStarGold);
    cairo_fill(cr);
    StarPath(cr, c, c - 2, c * 0.45, c * 0.2);
    SetColor(cr, kStarGold.Lighter(0.45));
    cairo_fill(cr);
}

// A chest of `body` colour with golden bands; open shows a glowing inside and a raised lid.
void Chest(cairo_t* cr, double width, double height, const Rgb& body, bool open, bool locked) {
    const double w = width;
    const double h = height;
    const double bodyTop = h * 0.45;
    if (open) {
        // The glow is centred on the body's top edge and painted before the body, which then hides
        // its lower half, so light seems to rise from inside.
        EllipsePath(cr, w / 2, bodyTop, w * 0.42, h * 0.16);
        SetColor(cr, {1.0, 0.95, 0.6});
        cairo_fill(cr);
        RoundedRectPath(cr, w * 0.08, h * 0.04, w * 0.84, h * 0.26, h * 0.08);
        SetColor(cr, body.Darker(0.15));
        cairo_fill(cr);
        RoundedRectPath(cr, w * 0.08, h * 0.20, w * 0.84, h * 0.06, h * 0.02);
        SetColor(cr, kBand);
        cairo_fill(cr);
    } else {
        // The closed lid reaches down to half the height and the body starts at 0.45, so the
        // overlap leaves no gap between them.
        RoundedRectPath(cr, w * 0.06, h * 0.14, w * 0.88, h * 0.36, h * 0.14);
        SetColor(cr, body.Darker(0.1));
        cairo_fill(cr);
    }
    RoundedRectPath(cr, w * 0.06, bodyTop, w * 0.88, h * 0.5, h * 0.06);
    SetColor(cr, body.Darker(0.4));
    cairo_fill(cr);
    // The darker body below stays visible as a rim, 3 units at the top and 6 at the bottom.
    RoundedRectPath(cr, w * 0.09, bodyTop + 3, w * 0.82, h * 0.5 - 9, h * 0.05);
    SetColor(cr, body);
    cairo_fill(cr);
    for (double x : {0.22, 0.72}) {
        // On a closed chest the bands run over lid and body, from 0.14 to 0.95 of the height. On
        // an open one they start at the body's top, since the raised lid has its own band.
        cairo_rectangle(cr, w * x, open ? bodyTop : h * 0.14, w * 0.06, open ? h * 0.5 : h * 0.81);
        SetColor(cr, kBand);
        cairo_fill(cr);
    }
    RoundedRectPath(cr, w * 0.42, bodyTop - h * 0.06, w * 0.16, h * 0.18, h * 0.03);
    SetColor(cr, kBand.Darker(0.2));
    cairo_fill(cr);
    // The padlock comes last, so it lies over the clasp. No call here asks for a chest that is
    // both open and locked.
    if (locked) {
        cairo_arc(cr, w / 2, h * 0.62, w * 0.09, M_PI, 2 * M_PI);
        SetColor(cr, {0.25, 0.25, 0.28});
        cairo_set_line_width(cr, w * 0.035);
        cairo_stroke(cr);
        RoundedRectPath(cr, w * 0.38, h * 0.62, w * 0.24, h * 0.2, w * 0.03);
        SetColor(cr, {0.35, 0.35, 0.38});
        cairo_fill(cr);
    }
}

// Needs a height above 10, or the inner bar has no height left. At 40 the rim spans y 2 to 38 and
// the colour y 4 to 34, which makes the lower rim thicker. The unnamed namespace keeps this apart
// from the other Bar with the same parameter types but the last.
void Bar(cairo_t* cr, double width, double height, const Rgb& colour, bool light) {
    RoundedRectPath(cr, 2, 2, width - 4, height - 4, (height - 4) / 2);
    SetColor(cr, colour.Darker(0.2));
    cairo_fill(cr);
    RoundedRectPath(cr, 4, 4, width - 8, height - 10, (height - 10) / 2);
    SetColor(cr, colour);
    cairo_fill(cr);
    if (light) {
        RoundedRectPath(cr, 10, 6, width - 20, height * 0.22, height * 0.11);
        SetColor(cr, colour.Lighter(0.5), 0.8);
        cairo_fill(cr);
    }
}

void Glow(cairo_t* cr, double size, const Rgb& colour) {
    const double c = size / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, glow);
    // Paints the whole surface, with no path. Beyond the circle the gradient goes on with its last
    // stop, which is fully clear, so the corners stay empty.
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

void Slot(cairo_t* cr, double size) {
    RoundedRectPath(cr, 6, 8, size - 12, size - 12, size * 0.18);
    SetColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    RoundedRectPath(cr, 6, 4, size - 12, size - 12, size * 0.18);
    SetColor(cr, {0.42, 0.24, 0.56});
    // Keeps the path for the golden outline, which is centred on the edge and so reaches 2.5 units
    // beyond it.
    cairo_fill_preserve(cr);
    SetColor(cr, kBand);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// Both circles touch the same top line, so the rim shows mainly below: at size 120 the dark one
// spans y 6 to 118 and the face y 6 to 114.
void Disc(cairo_t* cr, double size, const Rgb& colour) {
    const double c = size / 2;
    cairo_arc(cr, c, c + 2, c - 4, 0, kTurn);
    SetColor(cr, colour.Darker(0.35));
    cairo_fill(cr);
    cairo_arc(cr, c, c, c - 6, 0, kTurn);
    SetColor(cr, colour);
    cairo_fill(cr);
}

// A card with a spade: win rounds.
void PlayIcon(cairo_t* cr, double size) {
    Disc(cr, size, {0.30, 0.68, 0.32});
    RoundedRectPath(cr, size * 0.32, size * 0.22, size * 0.36, size * 0.52, size * 0.05);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    // The two lobes and the triangle form one path with one fill. They all turn the same way, so
    // the default winding rule keeps their overlaps black, and the line cairo adds between the two
    // arcs lies inside the shape.
    cairo_arc(cr, size * 0.44, size * 0.5, size * 0.07, 0, kTurn);
    cairo_arc(cr, size * 0.56, size * 0.5, size * 0.07, 0, kTurn);
    cairo_move_to(cr, size * 0.37, size * 0.47);
    cairo_line_to(cr, size * 0.5, size * 0.32);
    cairo_line_to(cr, size * 0.63, size * 0.47);
    cairo_close_path(cr);
    SetColor(cr, kBlack);
    cairo_fill(cr);
}

// A calendar page: the daily challenge.
void ChallengeIcon(cairo_t* cr, double size) {
    Disc(cr, size, {0.95, 0.55, 0.16});
    RoundedRectPath(cr, size * 0.26, size * 0.28, size * 0.48, size * 0.44, size * 0.05);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    cairo_rectangle(cr, size * 0.26, size * 0.28, size * 0.48, size * 0.11);
    SetColor(cr, kRed);
    cairo_fill(cr);
    StarPath(cr, size * 0.5, size * 0.56, size * 0.11, size * 0.05);
    SetColor(cr, kStarGold.Darker(0.1));
    cairo_fill(cr);
}

// A film screen with a play sign: win a round or watch a video.
void VideoIcon(cairo_t* cr, double size) {
    Disc(cr, size, kTaskBlue);
    RoundedRectPath(cr, size * 0.24, size * 0.30, size * 0.52, size * 0.40, size * 0.07);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    cairo_move_to(cr, size * 0.44, size * 0.39);
    cairo_line_to(cr, size * 0.60, size * 0.50);
    cairo_line_to(cr, size * 0.44, size * 0.61);
    cairo_close_path(cr);
    // The same blue as the disc, so the play sign looks cut out of the white screen.
    SetColor(cr, kTaskBlue);
    cairo_fill(cr);
}

// A goal's row: warm paper with a gold edge.
void GoalRow(cairo_t* cr, double width, double height) {
    RoundedRectPath(cr, 3, 6, width - 6, height - 8, 26);
    SetColor(cr, {0.55, 0.38, 0.18}, 0.35);
    cairo_fill(cr);
    RoundedRectPath(cr, 3, 3, width - 6, height - 9, 26);
    SetColor(cr, {0.99, 0.93, 0.80});
    // The outline reuses this path. The radius is a fixed 26, so it does not follow the row's size
    // and stays within the 40-unit stretch border set in WriteChestPieces.
    cairo_fill_preserve(cr);
    SetColor(cr, kBand.Darker(0.1));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A blue diamond: the token a claimed goal flies into the day's bar.
void TaskToken(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_move_to(cr, c, 6);
    cairo_line_to(cr, size - 10, c);
    cairo_line_to(cr, c, size - 6);
    cairo_line_to(cr, 10, c);
    cairo_close_path(cr);
    SetColor(cr, kTaskBlue.Darker(0.3));
    cairo_fill(cr);
    // The lighter diamond is inset by 8 units at the sides, 6 at the top and 8 at the bottom,
    // which leaves the dark one as an edge.
    cairo_move_to(cr, c, 12);
    cairo_line_to(cr, size - 18, c);
    cairo_line_to(cr, c, size - 14);
    cairo_line_to(cr, 18, c);
    cairo_close_path(cr);
    SetColor(cr, kTaskBlue.Lighter(0.25));
    cairo_fill(cr);
}

}  // namespace

std::string WriteChestPieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kChestBundle);
    // Runs the painter before it returns, so painters need not outlive the call. The size given
    // here must match the one the painter passes on.
    const auto draw = [&bundle](const std::string& name, int width, int height, auto paint) {
        Painting painting(width, height);
        paint(painting.cr());
        bundle.Picture(name, painting);
    };
    draw("Star", 96, 96, [](cairo_t* cr) { Star(cr, 96); });
    draw("StarChest", 260, 220, [](cairo_t* cr) { Chest(cr, 260, 220, kWood, false, false); });
    draw("StarChestOpen", 260, 220, [](cairo_t* cr) { Chest(cr, 260, 220, kWood, true, false); });
    draw("RewardSlot", 200, 200, [](cairo_t* cr) { Slot(cr, 200); });
    draw("Light", 256, 256, [](cairo_t* cr) { Glow(cr, 256, {1.0, 0.9, 0.5}); });
    draw("BarTrough", 400, 40, [](cairo_t* cr) { Bar(cr, 400, 40, kBarTrough, false); });
    draw("BarFill", 400, 40, [](cairo_t* cr) { Bar(cr, 400, 40, kBarFill, true); });
    draw("GoalBoxBase", 160, 160, [](cairo_t* cr) { Glow(cr, 160, {1.0, 0.85, 0.45}); });
    // Levels count from 1 while the colour table counts from 0. Each level gives three pictures,
    // for example GoalChest1Closed, GoalChest1Open and GoalChest1Locked.
    for (int level = 1; level <= 3; ++level) {
        const Rgb ink = kLevelInk[level - 1];
        const std::string n = std::to_string(level);
        draw("GoalChest" + n + "Closed", 160, 140,
             [ink](cairo_t* cr) { Chest(cr, 160, 140, ink, false, false); });
        draw("GoalChest" + n + "Open", 160, 140,
             [ink](cairo_t* cr) { Chest(cr, 160, 140, ink, true, false); });
        draw("GoalChest" + n + "Locked", 160, 140,
             [ink](cairo_t* cr) { Chest(cr, 160, 140, ink, false, true); });
    }
    draw("GoalIconPlay", 120, 120, [](cairo_t* cr) { PlayIcon(cr, 120); });
    draw("GoalIconChallenge", 120, 120, [](cairo_t* cr) { ChallengeIcon(cr, 120); });
    draw("GoalIconVideo", 120, 120, [](cairo_t* cr) { VideoIcon(cr, 120); });
    draw("TaskToken", 96, 96, [](cairo_t* cr) { TaskToken(cr, 96); });
    draw("GoalRow", 160, 120, [](cairo_t* cr) { GoalRow(cr, 160, 120); });
    // The bars' round ends take 2 + 18 = 20 units on each side, which is exactly their border. A
    // change to the bar's height or inset changes that sum.
    bundle.Json("SpriteBorders", R"({"BarTrough": [20, 0, 20, 0], "BarFill": [20, 0, 20, 0],)"
                                 R"( "GoalRow": [40, 40, 40, 40]})");
    // The result is checked only here, so a failed picture does not stop the later calls.
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
