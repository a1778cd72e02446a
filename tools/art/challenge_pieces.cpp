/*
 * Paints the pictures of a calendar-and-trophy screen with cairo and writes them, with the JSON
 * that refers to them, into one bundle folder. Each painter takes a cairo context and draws from
 * (0, 0) in fractions of the size it is given, so later shapes cover earlier ones and the order of
 * fills matters. WriteChallengePieces first gathers names, sizes and painters in one list, then
 * hands the list to the BundleWriter, then adds the JSON entries that name the ramp pictures and
 * the stretch borders. The painters share only the colour tables above them, and a failure is
 * reported once, at the end.
 */
#include "tools/art/challenge_pieces.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

// The three metals are also the cup colours of tiers 1 to 3 in WriteChallengePieces, so a change
// here recolours the old trophies as well as the crowns and bars.
constexpr Rgb kGoldInk{0.96, 0.74, 0.18};
constexpr Rgb kSilverInk{0.78, 0.80, 0.84};
constexpr Rgb kBronzeInk{0.80, 0.50, 0.25};
constexpr Rgb kCellInk{0.99, 0.97, 0.92};
constexpr Rgb kLockInk{0.62, 0.62, 0.64};
constexpr Rgb kAccent{0.98, 0.55, 0.12};

// One colour a month, for its trophy's emblem and its picture's motifs.
constexpr Rgb kMonthInk[12] = {
    {0.36, 0.62, 0.92}, {0.92, 0.40, 0.62}, {0.36, 0.72, 0.42}, {0.40, 0.74, 0.90},
    {0.56, 0.78, 0.26}, {0.98, 0.66, 0.20}, {0.16, 0.72, 0.78}, {0.96, 0.42, 0.22},
    {0.78, 0.56, 0.26}, {0.86, 0.44, 0.14}, {0.52, 0.42, 0.82}, {0.84, 0.22, 0.24},
};

// The shadow is the same square drawn 4 units lower and painted first, so just its bottom edge
// shows. At size 120 the shadow spans y 6 to 118 and the cell y 2 to 114, both with a corner
// radius of 24.
void RoundCell(cairo_t* cr, double size, const Rgb& colour, double alpha) {
    RoundedRectPath(cr, 4, 6, size - 8, size - 8, size * 0.2);
    SetColor(cr, {0, 0, 0}, 0.12);
    cairo_fill(cr);
    RoundedRectPath(cr, 4, 2, size - 8, size - 8, size * 0.2);
    SetColor(cr, colour, alpha);
    cairo_fill(cr);
}

// The inset leaves room for the outline, half of which falls outside the path. At size 120 the
// path starts at (5, 3) and the line is 6 wide, so its outer edge reaches x 2 and y 0 and nothing
// is cut off.
void SelectedRing(cairo_t* cr, double size) {
    RoundedRectPath(cr, 5, 3, size - 10, size - 10, size * 0.2);
    SetColor(cr, kAccent, 0.95);
    // Keeps the path, so the outline below follows the same shape.
    cairo_fill_preserve(cr);
    SetColor(cr, kAccent.Darker(0.25));
    cairo_set_line_width(cr, size * 0.05);
    cairo_stroke(cr);
}

void Padlock(cairo_t* cr, double size) {
    RoundCell(cr, size, kLockInk.Lighter(0.55), 1);
    // Small in the top corner, clear of a two-digit day number in the middle.
    const double cx = size * 0.84;
    const double cy = size * 0.15;
    const double s = size * 0.11;
    // With y growing downwards, the angles from pi to two pi trace the upper half of the circle,
    // which makes the shackle. Its ends stop at cy, where the body starts.
    cairo_arc(cr, cx, cy, s * 0.55, M_PI, 2 * M_PI);
    SetColor(cr, kLockInk.Darker(0.3));
    cairo_set_line_width(cr, s * 0.25);
    cairo_stroke(cr);
    // The body takes the colour already set for the shackle, so a colour change between the two
    // would split them.
    RoundedRectPath(cr, cx - s * 0.8, cy, s * 1.6, s * 1.2, s * 0.2);
    cairo_fill(cr);
}

// Only lays the outline and paints nothing, so Crown can use it once for the shadow and once for
// the metal.
void CrownPath(cairo_t* cr, double size) {
    const double base = size * 0.78;
    const double top = size * 0.22;
    cairo_move_to(cr, size * 0.12, base);
    cairo_line_to(cr, size * 0.12, size * 0.38);
    cairo_line_to(cr, size * 0.32, size * 0.55);
    cairo_line_to(cr, size * 0.5, top);
    cairo_line_to(cr, size * 0.68, size * 0.55);
    cairo_line_to(cr, size * 0.88, size * 0.38);
    cairo_line_to(cr, size * 0.88, base);
    cairo_close_path(cr);
}

void Crown(cairo_t* cr, double size, const Rgb& colour) {
    cairo_save(cr);
    // The shift has to come before the path is laid, as cairo fixes points by the transform in
    // force at that moment. The restore then puts the second outline back in place, 3% of the size
    // above the shadow.
    cairo_translate(cr, 0, size * 0.03);
    CrownPath(cr, size);
    SetColor(cr, {0, 0, 0}, 0.2);
    cairo_fill(cr);
    cairo_restore(cr);
    CrownPath(cr, size);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, size * 0.2, 0, size * 0.8);
    const Rgb light = colour.Lighter(0.4);
    const Rgb dark = colour.Darker(0.2);
    cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern once it is the source, so this drops just
    // the local one.
    cairo_pattern_destroy(shade);
    SetColor(cr, colour.Darker(0.45));
    cairo_set_line_width(cr, size * 0.04);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    for (const double x : {0.12, 0.5, 0.88}) {
        // The middle ball sits higher because the middle point does: 0.2 against 0.36. The exact
        // comparison works because x comes from the same literal 0.5.
        cairo_arc(cr, size * x, x == 0.5 ? size * 0.2 : size * 0.36, size * 0.06, 0, kTurn);
        SetColor(cr, kWhite);
        cairo_fill(cr);
    }
}

// The radius is half the height of the inset shape, which gives round ends: a height of 40 leaves
// a bar 38 high with a radius of 19.
void Bar(cairo_t* cr, double width, double height, const Rgb& colour, double alpha) {
    RoundedRectPath(cr, 1, 1, width - 2, height - 2, height / 2 - 1);
    SetColor(cr, colour, alpha);
    cairo_fill(cr);
}

void Arrow(cairo_t* cr, double size, bool left) {
    cairo_arc(cr, size / 2, size / 2, size * 0.44, 0, kTurn);
    SetColor(cr, kWhite, 0.9);
    cairo_fill(cr);
    // Mirrors the chevron about the centre. At size 96 the right arrow has its ends at x 38.4 and
    // its tip at 61.44, and the left arrow has them at 57.6 and 34.56.
    const double dir = left ? -1 : 1;
    cairo_move_to(cr, size / 2 - dir * size * 0.1, size * 0.28);
    cairo_line_to(cr, size / 2 + dir * size * 0.14, size * 0.5);
    cairo_line_to(cr, size / 2 - dir * size * 0.1, size * 0.72);
    SetColor(cr, kAccent.Darker(0.1));
    cairo_set_line_width(cr, size * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A cup on a plinth; `emblem` draws inside the bowl.
void Cup(cairo_t* cr, double size, const Rgb& metal, double alpha,
         const std::function<void()>& emblem) {
    const double cx = size / 2;
    // Handles.
    for (const double dir : {-1.0, 1.0}) {
        // The handles are full rings painted before the bowl, so the bowl lies over their inner
        // parts and the outer parts read as handles.
        cairo_arc(cr, cx + dir * size * 0.3, size * 0.32, size * 0.1, 0, kTurn);
        SetColor(cr, metal.Darker(0.2), alpha);
        cairo_set_line_width(cr, size * 0.045);
        cairo_stroke(cr);
    }
    // Bowl.
    cairo_move_to(cr, cx - size * 0.3, size * 0.16);
    cairo_line_to(cr, cx + size * 0.3, size * 0.16);
    cairo_curve_to(cr, cx + size * 0.3, size * 0.5, cx + size * 0.12, size * 0.6, cx + size * 0.06,
                   size * 0.64);
    cairo_line_to(cr, cx - size * 0.06, size * 0.64);
    cairo_curve_to(cr, cx - size * 0.12, size * 0.6, cx - size * 0.3, size * 0.5, cx - size * 0.3,
                   size * 0.16);
    cairo_close_path(cr);
    // The gradient runs across the bowl's width with its light band left of the centre, at 35%. At
    // size 256 it goes from x 51.2 to 204.8 and is brightest near x 105. The alpha goes into every
    // stop, since the fill takes its opacity from the pattern.
    cairo_pattern_t* shade = cairo_pattern_create_linear(cx - size * 0.3, 0, cx + size * 0.3, 0);
    const Rgb light = metal.Lighter(0.45);
    const Rgb dark = metal.Darker(0.2);
    cairo_pattern_add_color_stop_rgba(shade, 0, dark.r, dark.g, dark.b, alpha);
    cairo_pattern_add_color_stop_rgba(shade, 0.35, light.r, light.g, light.b, alpha);
    cairo_pattern_add_color_stop_rgba(shade, 1, dark.r, dark.g, dark.b, alpha);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Stem and plinth.
    cairo_rectangle(cr, cx - size * 0.05, size * 0.64, size * 0.1, size * 0.14);
    SetColor(cr, metal.Darker(0.15), alpha);
    cairo_fill(cr);
    RoundedRectPath(cr, cx - size * 0.22, size * 0.78, size * 0.44, size * 0.14, size * 0.03);
    SetColor(cr, {0.36, 0.22, 0.14}, alpha);
    cairo_fill(cr);
    // Callers pass nullptr for a plain cup, which makes an empty function that must not be called.
    // The emblem comes last so that it lies on top of the bowl.
    if (emblem) {
        emblem();
    }
}

// The month counts from 1 to 12 and is used as an index less one, so 0 or 13 would read outside
// the colour table. The centre at 0.34 of the height places the disc within the bowl that Cup
// draws.
void MonthEmblem(cairo_t* cr, double size, int month, double alpha) {
    const double cx = size / 2;
    const double cy = size * 0.34;
    cairo_arc(cr, cx, cy, size * 0.12, 0, kTurn);
    SetColor(cr, kMonthInk[month - 1], alpha);
    cairo_fill(cr);
    SetColor(cr, kWhite, alpha);
    TextPathFit(cr, std::to_string(month), {}, cx, cy, size * 0.14, size * 0.12);
    cairo_fill(cr);
}

// A loose pattern of the month's motif: snowflakes, hearts, leaves, drops, suns...
void MonthPicture(cairo_t* cr, int width, int height, int month) {
    const Rgb ink = kMonthInk[month - 1].Lighter(0.5);
    const int columns = 5;
    const double step = width / static_cast<double>(columns);
    // Rows lie only 0.9 of a step apart while the loop counts whole steps, so the extra step in
    // the limit fills the bottom. At 540 x 960 the step is 108 and rows 0 to 9 are drawn, the last
    // at y 907.2; without the extra step the last would be at 810.
    for (int row = 0; row * step < height + step; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Odd rows move half a step to the right, like bricks. The quarter step of margin
            // keeps the last motif inside: at width 540 it is centred at x 513 with a radius of at
            // most 25.92, which ends just before the edge.
            const double x = (column + (row % 2 ? 0.5 : 0.0)) * step + step * 0.25;
            const double y = row * step * 0.9 + step * 0.3;
            // Gives three sizes in turn, 0.14, 0.19 and 0.24 of a step, so neighbours in a row or
            // a column differ and the pattern shifts with the month.
            const double r = step * (0.14 + 0.05 * ((row + column + month) % 3));
            SetColor(cr, ink, 0.28);
            // There are four motifs for twelve months, so each serves three: months 4, 8 and 12
            // get flakes, 1, 5 and 9 blossoms, 2, 6 and 10 rays, and 3, 7 and 11 leaves. The
            // month's colour tells those three apart.
            switch (month % 4) {
                case 0:  // flakes
                    for (int arm = 0; arm < 6; ++arm) {
                        const double a = arm * kTurn / 6;
                        cairo_move_to(cr, x, y);
                        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
                    }
                    cairo_set_line_width(cr, r * 0.18);
                    // All six arms are stroked as one path, so the translucent ink does not build
                    // up where they cross in the middle.
                    cairo_stroke(cr);
                    break;
                case 1:  // blossoms
                    for (int petal = 0; petal < 5; ++petal) {
                        const double a = petal * kTurn / 5;
                        cairo_arc(cr, x + r * 0.5 * std::cos(a), y + r * 0.5 * std::sin(a),
                                  r * 0.42, 0, kTurn);
                        // Each petal is filled on its own, so the overlaps of neighbouring petals
                        // come out denser: two layers at 0.28 cover about 0.48.
                        cairo_fill(cr);
                    }
                    break;
                case 2:  // rays
                    cairo_arc(cr, x, y, r * 0.5, 0, kTurn);
                    cairo_fill(cr);
                    for (int ray = 0; ray < 8; ++ray) {
                        const double a = ray * kTurn / 8;
                        // Rays begin at 0.7 of the radius and the disc ends at 0.5, which leaves a
                        // clear gap between them.
                        cairo_move_to(cr, x + r * 0.7 * std::cos(a), y + r * 0.7 * std::sin(a));
                        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
                    }
                    cairo_set_line_width(cr, r * 0.14);
                    cairo_stroke(cr);
                    break;
                default:  // leaves
                    cairo_save(cr);
                    cairo_translate(cr, x, y);
                    // The angle depends on the row alone, so the leaves of one row are parallel
                    // and each row turns 0.3 radians further.
                    cairo_rotate(cr, 0.6 + row * 0.3);
                    cairo_scale(cr, 1, 0.5);
                    cairo_arc(cr, 0, 0, r, 0, kTurn);
                    // Restoring before the fill is fine because the path is not part of cairo's
                    // saved state and keeps its squashed, turned shape. It also stops the move and
                    // turn from adding up over the motifs.
                    cairo_restore(cr);
                    cairo_fill(cr);
                    break;
            }
        }
    }
}

// A burst of sparks in white, for an image colour to tint.
void Firework(cairo_t* cr, double size) {
    const double c = size / 2;
    // Keep this even: long and short rays alternate, and an odd count would put two long ones side
    // by side where the circle closes.
    constexpr int kRays = 14;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int ray = 0; ray < kRays; ++ray) {
        const double a = ray * kTurn / kRays;
        const double inner = size * (ray % 2 == 0 ? 0.12 : 0.2);
        const double outer = size * (ray % 2 == 0 ? 0.44 : 0.36);
        cairo_move_to(cr, c + inner * std::cos(a), c + inner * std::sin(a));
        cairo_line_to(cr, c + outer * std::cos(a), c + outer * std::sin(a));
        SetColor(cr, kWhite, 0.95);
        cairo_set_line_width(cr, size * 0.025);
        cairo_stroke(cr);
        // The stroke has cleared the path, so the arc starts afresh with no line joining it to the
        // ray. At size 256 the spark ends about 118 units from the centre, inside the picture's
        // 128.
        cairo_arc(cr, c + outer * std::cos(a), c + outer * std::sin(a), size * 0.022, 0, kTurn);
        cairo_fill(cr);
    }
    cairo_arc(cr, c, c, size * 0.06, 0, kTurn);
    cairo_fill(cr);
}

// Soft gold rays behind a presented trophy.
void TrophyLight(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.7, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, kGoldInk.r, kGoldInk.g, kGoldInk.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, kGoldInk.r, kGoldInk.g, kGoldInk.b, 0);
    constexpr int kRays = 16;
    for (int ray = 0; ray < kRays; ++ray) {
        const double a = ray * kTurn / kRays;
        // Half a ray's width is a quarter of the spacing, so rays and gaps are equally wide: with
        // 16 rays, 11.25 degrees each.
        const double half = kTurn / kRays / 4;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + c * std::cos(a - half), c + c * std::sin(a - half));
        cairo_line_to(cr, c + c * std::cos(a + half), c + c * std::sin(a + half));
        cairo_close_path(cr);
    }
    // The disc joins the rays in one path, and the single fill below paints their overlap just
    // once. The rays and the arc turn the same way, so the default winding rule leaves no holes.
    // The glow is fully clear at the rim, which hides the rays' straight outer ends.
    cairo_arc(cr, c, c, size * 0.26, 0, kTurn);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// A gold frame with a soft outer glow; nine-sliced around the calendar.
void FrameGlow(cairo_t* cr, double size) {
    for (int ring = 0; ring < 4; ++ring) {
        // Each ring moves 5 units inwards and grows stronger, with alphas of 0.18, 0.38, 0.58 and
        // 0.78. The innermost is also the widest, so it reads as the frame and the others as its
        // glow.
        const double inset = 4 + ring * 5;
        RoundedRectPath(cr, inset, inset, size - 2 * inset, size - 2 * inset, size * 0.18);
        SetColor(cr, kGoldInk.Lighter(0.2), 0.18 + ring * 0.2);
        cairo_set_line_width(cr, ring == 3 ? 8 : 5);
        cairo_stroke(cr);
    }
}

// A grey padlock on its own.
void BarePadlock(cairo_t* cr, double size) {
    const double cx = size / 2;
    const double s = size * 0.34;
    cairo_arc(cr, cx, size * 0.42, s * 0.55, M_PI, 2 * M_PI);
    // Straight legs carry the half circle down to 0.5 of the size. The body starts at 0.48 and is
    // painted afterwards, so it covers their ends.
    cairo_line_to(cr, cx + s * 0.55, size * 0.5);
    cairo_move_to(cr, cx - s * 0.55, size * 0.42);
    cairo_line_to(cr, cx - s * 0.55, size * 0.5);
    SetColor(cr, kLockInk.Darker(0.3));
    cairo_set_line_width(cr, s * 0.25);
    cairo_stroke(cr);
    RoundedRectPath(cr, cx - s * 0.85, size * 0.48, s * 1.7, s * 1.3, s * 0.2);
    SetColor(cr, kLockInk.Darker(0.1));
    cairo_fill(cr);
}

// A calendar page with its header in `header`; with `crown`, the crown of a daily challenge on
// it, else blank for a date.
void CalendarIcon(cairo_t* cr, double size, const Rgb& header, bool crown = true) {
    RoundedRectPath(cr, size * 0.1, size * 0.14, size * 0.8, size * 0.76, size * 0.1);
    SetColor(cr, {0, 0, 0}, 0.18);
    cairo_fill(cr);
    RoundedRectPath(cr, size * 0.1, size * 0.1, size * 0.8, size * 0.76, size * 0.1);
    SetColor(cr, kCellInk);
    cairo_fill(cr);
    // The header has the page's own left edge, top, width and radius, so its upper corners match
    // the page's. The rings painted next straddle the top edge.
    RoundedRectPath(cr, size * 0.1, size * 0.1, size * 0.8, size * 0.22, size * 0.1);
    SetColor(cr, header);
    cairo_fill(cr);
    for (const double x : {0.3, 0.7}) {
        RoundedRectPath(cr, size * (x - 0.04), size * 0.04, size * 0.08, size * 0.16, size * 0.04);
        SetColor(cr, header.Darker(0.35));
        cairo_fill(cr);
    }
    if (!crown) {
        return;
    }
    cairo_save(cr);
    // Crown draws from (0, 0), so the move places it. At size 160 it gets a box of 80 at (40,
    // 57.6), which ends level with the page's bottom at 137.6.
    cairo_translate(cr, size * 0.25, size * 0.36);
    Crown(cr, size * 0.5, kGoldInk);
    cairo_restore(cr);
}

// A trophy tier's finish: the colour a picture's lightness turns to, dark on the left to light
// on the right.
struct Finish {
    // Becomes part of the asset names, as in TrophyRampBronze and TrophyFinishBronze, so a new
    // name here renames both assets.
    const char* name;
    Rgb stops[5];  // at lightness 0, 0.3, 0.55, 0.8 and 1
};

constexpr Finish kFinishes[3] = {
    {"Bronze",
     {{0.22, 0.10, 0.04},
      {0.45, 0.22, 0.09},
      {0.72, 0.42, 0.20},
      {0.90, 0.64, 0.40},
      {1.0, 0.86, 0.70}}},
    {"Silver",
     {{0.16, 0.18, 0.22},
      {0.38, 0.41, 0.46},
      {0.66, 0.69, 0.74},
      {0.86, 0.88, 0.92},
      {1.0, 1.0, 1.0}}},
    {"Gold",
     {{0.28, 0.16, 0.02},
      {0.55, 0.36, 0.04},
      {0.88, 0.64, 0.10},
      {1.0, 0.84, 0.30},
      {1.0, 0.96, 0.70}}},
};

void FinishRamp(cairo_t* cr, double width, double height, const Finish& finish) {
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, width, 0);
    // These positions must stay in step with the lightness values noted at Finish::stops. A
    // lightness is found at that share of the width: 0.55 lies at x 140.8 in a ramp 256 wide.
    constexpr double kAt[5] = {0, 0.3, 0.55, 0.8, 1};
    for (int stop = 0; stop < 5; ++stop) {
        const Rgb& c = finish.stops[stop];
        cairo_pattern_add_color_stop_rgb(ramp, kAt[stop], c.r, c.g, c.b);
    }
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, ramp);
    cairo_fill(cr);
    cairo_pattern_destroy(ramp);
}

}  // namespace

std::string WriteChallengePieces(const std::filesystem::path& root) {
    // Each entry gives its size twice, once for the picture and once for the painter. The two must
    // agree, or the drawing is cut off or leaves part of the picture empty.
    std::vector<BundleWriter::Piece> pieces = {
        {"CalendarCell", 120, 120, [](cairo_t* cr) { RoundCell(cr, 120, kCellInk, 1); }},
        {"CalendarCellSelected", 120, 120, [](cairo_t* cr) { SelectedRing(cr, 120); }},
        {"CalendarCellLocked", 120, 120, [](cairo_t* cr) { Padlock(cr, 120); }},
        {"CrownToday", 96, 96, [](cairo_t* cr) { Crown(cr, 96, kGoldInk); }},
        {"CrownLater", 96, 96, [](cairo_t* cr) { Crown(cr, 96, kSilverInk); }},
        {"MedalBarBg", 400, 40,
         [](cairo_t* cr) {
             Bar(cr, 400, 40, {0, 0, 0}, 0.3);
         }},
        {"MedalBarFill", 400, 40, [](cairo_t* cr) { Bar(cr, 400, 40, kGoldInk, 1); }},
        {"MedalMark", 12, 56, [](cairo_t* cr) { Bar(cr, 12, 56, kWhite, 1); }},
        {"MonthLeft", 96, 96, [](cairo_t* cr) { Arrow(cr, 96, true); }},
        {"MonthRight", 96, 96, [](cairo_t* cr) { Arrow(cr, 96, false); }},
        {"MedalRoomEntry", 160, 160, [](cairo_t* cr) { Cup(cr, 160, kGoldInk, 1, nullptr); }},
        {"Firework", 256, 256, [](cairo_t* cr) { Firework(cr, 256); }},
        {"TrophyLight", 512, 512, [](cairo_t* cr) { TrophyLight(cr, 512); }},
        {"FrameGlow", 160, 160, [](cairo_t* cr) { FrameGlow(cr, 160); }},
        {"Padlock", 96, 96, [](cairo_t* cr) { BarePadlock(cr, 96); }},
        {"ChallengeIconToday", 160, 160, [](cairo_t* cr) { CalendarIcon(cr, 160, kAccent); }},
        {"CalendarPage", 96, 96, [](cairo_t* cr) { CalendarIcon(cr, 96, kAccent, false); }},
        {"ChallengeIconPast", 160, 160,
         [](cairo_t* cr) {
             CalendarIcon(cr, 160, {0.30, 0.55, 0.90});
         }},
    };
    constexpr Rgb kTierMetal[4] = {{0.6, 0.6, 0.6}, kBronzeInk, kSilverInk, kGoldInk};
    for (int tier = 0; tier < 4; ++tier) {
        // Captures by copy because the painter is stored and outlives this turn of the loop. Tier
        // 0 is the grey, faint cup; tiers 1 to 3 are solid bronze, silver and gold.
        pieces.push_back({"TrophyOld" + std::to_string(tier), 256, 256, [=](cairo_t* cr) {
                              Cup(cr, 256, kTierMetal[tier], tier == 0 ? 0.45 : 1, nullptr);
                          }});
    }
    for (int month = 1; month <= 12; ++month) {
        // The month trophy in grey shades that a tier's finish turns to metal; and its look
        // before a tier.
        pieces.push_back(
            {"TrophyMonth" + std::to_string(month), 256, 256, [=](cairo_t* cr) {
                 // The inner function copies the month as well, and Cup calls it before returning.
                 // The cup itself is a neutral grey and only the emblem has the month's colour.
                 Cup(cr, 256, {0.66, 0.66, 0.66}, 1, [=] { MonthEmblem(cr, 256, month, 1); });
             }});
        pieces.push_back(
            {"TrophyMonthNone" + std::to_string(month), 256, 256, [=](cairo_t* cr) {
                 Cup(cr, 256, {0.7, 0.7, 0.72}, 0.5, [=] { MonthEmblem(cr, 256, month, 0.6); });
             }});
        pieces.push_back({"MonthPicture" + std::to_string(month), 540, 960,
                          [=](cairo_t* cr) { MonthPicture(cr, 540, 960, month); }});
    }

    for (const Finish& finish : kFinishes) {
        // The reference stays valid for the stored painter because it points into kFinishes, which
        // lives as long as the program.
        pieces.push_back({std::string("TrophyRamp") + finish.name, 256, 4,
                          [&finish](cairo_t* cr) { FinishRamp(cr, 256, 4, finish); }});
    }

    BundleWriter bundle(root, kChallengeBundle);
    bundle.Pictures(pieces);
    for (const Finish& finish : kFinishes) {
        // Ties a finish to its ramp by name. For Bronze the text is {"ramp": {"bundle":
        // "challengeui", "asset": "TrophyRampBronze"}}, so the asset must match the piece added
        // above.
        bundle.Json(std::string("TrophyFinish") + finish.name,
                    std::string(R"({"ramp": {"bundle": ")") + kChallengeBundle +
                        R"(", "asset": "TrophyRamp)" + finish.name + R"("}})");
    }
    // The borders must enclose the rounded corners, or stretching would distort them. The bars
    // need 1 + 19 = 20, the cell's lower corners 6 + 24 = 30, and the innermost frame ring 19 +
    // 28.8 = 47.8, hence 48. Work them out again when a size, inset or radius changes.
    bundle.Json("SpriteBorders", R"({"MedalBarBg": [20, 0, 20, 0], "MedalBarFill": [20, 0, 20, 0],
 "CalendarCell": [30, 30, 30, 30], "FrameGlow": [48, 48, 48, 48]})");
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
