/*
 * Paints the lucky wheel, the flip cards, coins, lights and entry buttons, one transparent picture
 * each. Small painters such as Wheel, Hub, Pointer, CardBack and OneCoin take their size as an
 * argument, so the same code serves a full picture and, moved or turned by the context, a part of
 * a button. The wheel, its dividing lines and the prize ring share the angles from SegmentMiddle,
 * so they agree on where a segment lies. Painters that start with an arc and no new path need an
 * empty path, which the fill or stroke before them leaves.
 */
#include "tools/art/reward_pieces.h"

#include <cmath>
#include <functional>
#include <string>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

constexpr Rgb kGold{0.98, 0.78, 0.25};
constexpr Rgb kRim{0.62, 0.16, 0.22};
constexpr Rgb kRedRing{0.94, 0.16, 0.14};
constexpr Rgb kCardBlue{0.16, 0.36, 0.78};
constexpr Rgb kCream{0.99, 0.95, 0.84};
// The five segments' colours, in segment order.
constexpr Rgb kSegmentInk[5] = {{0.93, 0.30, 0.28},
                                {0.98, 0.70, 0.18},
                                {0.24, 0.62, 0.90},
                                {0.36, 0.74, 0.36},
                                {0.62, 0.42, 0.86}};
// One segment, 72 degrees. The loops over the wheel and the colour table count on five segments
// too.
constexpr double kSegmentTurn = kTurn / 5;

// Cairo angle of the middle of segment k: segment 0 at the top, the others counter-clockwise
// on screen, so that turning the wheel clockwise by k fifths brings segment k to the top.
double SegmentMiddle(int k) {
    // For k = 1 this gives -90 - 72 = -162 degrees, the upper left. The minus sign makes the order
    // counter-clockwise, as Cairo's angles grow clockwise.
    return -kTurn / 4 - kSegmentTurn * k;
}

void WedgePath(cairo_t* cr, double c, double radius, int k) {
    const double middle = SegmentMiddle(k);
    cairo_new_path(cr);
    cairo_move_to(cr, c, c);
    // Cairo joins the centre to the start of the arc with a straight line, and closing the path
    // draws the other side. Segment 0 spans -126 to -54 degrees.
    cairo_arc(cr, c, c, radius, middle - kSegmentTurn / 2, middle + kSegmentTurn / 2);
    cairo_close_path(cr);
}

void Wheel(cairo_t* cr, double size) {
    const double c = size / 2;
    const double radius = c - 2;
    for (int k = 0; k < 5; ++k) {
        WedgePath(cr, c, radius, k);
        SetColor(cr, kSegmentInk[k]);
        cairo_fill(cr);
        // A lighter band near the rim.
        cairo_new_path(cr);
        const double middle = SegmentMiddle(k);
        cairo_arc(cr, c, c, radius * 0.96, middle - kSegmentTurn / 2, middle + kSegmentTurn / 2);
        // The inner arc runs backwards so that the outline returns along the band instead of
        // crossing it. The band covers 0.80 to 0.96 of the radius.
        cairo_arc_negative(cr, c, c, radius * 0.80, middle + kSegmentTurn / 2,
                           middle - kSegmentTurn / 2);
        cairo_close_path(cr);
        SetColor(cr, kSegmentInk[k].Lighter(0.25));
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, size * 0.012);
    // The dividing lines wait until all segments are filled, or the next wedge would cover half of
    // a line. The pen width follows the size, so the small wheel on the button keeps its look.
    for (int k = 0; k < 5; ++k) {
        const double edge = SegmentMiddle(k) + kSegmentTurn / 2;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + radius * std::cos(edge), c + radius * std::sin(edge));
    }
    SetColor(cr, kCream);
    cairo_stroke(cr);
}

void Rim(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, c - 4, 0, kTurn);
    // Running the inner circle the other way leaves a hole under Cairo's default winding rule. At
    // size 760 the hole has a radius of 326.8, which leaves room for the wheel's 318 when both are
    // shown at the same scale.
    cairo_arc_negative(cr, c, c, c * 0.86, kTurn, 0);
    SetColor(cr, kRim);
    cairo_fill(cr);
    cairo_set_line_width(cr, size * 0.014);
    // At size 760 the pen is 10.64 wide, so a radius of c - 6 keeps the outer half of the line
    // within the picture.
    cairo_arc(cr, c, c, c - 6, 0, kTurn);
    SetColor(cr, kGold);
    cairo_stroke(cr);
    // This stroke reuses the pen width and the gold set for the outer line.
    cairo_arc(cr, c, c, c * 0.86, 0, kTurn);
    cairo_stroke(cr);
}

// Sixteen bulbs round the rim, lit.
void Bulbs(cairo_t* cr, double size) {
    const double c = size / 2;
    // At 0.93 of the half size the bulbs sit near the middle of the rim band, which starts at
    // 0.86. Bulbs and Rim are drawn on canvases of the same size, so the lit layer fits over the
    // rim.
    const double ring = c * 0.93;
    for (int bulb = 0; bulb < 16; ++bulb) {
        const double angle = kTurn * bulb / 16;
        const double x = c + ring * std::cos(angle);
        const double y = c + ring * std::sin(angle);
        // The gradient is wider than the bulb, 0.03 against 0.022 of the size, so the bulb's edge
        // stops short of the full outer colour.
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, size * 0.03);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.85, 1);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 1);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, size * 0.022, 0, kTurn);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
}

// The red pointer at the top, its tip down into the wheel.
void Pointer(cairo_t* cr, double width, double height) {
    cairo_new_path(cr);
    // The arc goes over the top from 153 to 387 degrees; the line to the tip and the closing line
    // form the two slanted sides. At 120 by 170 the tip lies at y 166.
    cairo_arc(cr, width / 2, width / 2, width / 2 - 4, M_PI * 0.85, M_PI * 2.15);
    cairo_line_to(cr, width / 2, height - 4);
    cairo_close_path(cr);
    SetColor(cr, kRedRing.Darker(0.2));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    SetColor(cr, kGold);
    cairo_stroke(cr);
    cairo_arc(cr, width / 2, width / 2, width * 0.16, 0, kTurn);
    SetColor(cr, kGold.Lighter(0.3));
    cairo_fill(cr);
}

void Hub(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_arc(cr, c, c, c - 4, 0, kTurn);
    SetColor(cr, kGold.Darker(0.3));
    cairo_fill(cr);
    // The gold disc is 8 pixels smaller and 3 higher, so the dark rim shows 5 pixels at the top
    // and 11 at the bottom, which makes the hub look raised.
    cairo_arc(cr, c, c - 3, c - 12, 0, kTurn);
    SetColor(cr, kGold);
    cairo_fill(cr);
    StarPath(cr, c, c - 3, c * 0.5, c * 0.22);
    SetColor(cr, kWhite, 0.9);
    cairo_fill(cr);
}

// The red outline of segment 0's wedge that marks the prize; the segment object turns it.
void SegmentRing(cairo_t* cr, double size) {
    const double c = size / 2;
    // At size 640 the pen is 16 wide, and its outer half ends exactly at the picture's edge. Wheel
    // and ring share that canvas size and centre, so one picture can mark any segment once turned
    // about its middle.
    WedgePath(cr, c, c - 8, 0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.025);
    SetColor(cr, kRedRing);
    cairo_stroke_preserve(cr);
    SetColor(cr, kWhite, 0.25);
    cairo_fill(cr);
}

void OneCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    // The dark disc lies slightly lower and is slightly larger than the gold one, which gives the
    // coin its thickness. All parts scale with r.
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, kTurn);
    SetColor(cr, kGold.Darker(0.35));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.94, 0, kTurn);
    SetColor(cr, kGold);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.66, 0, kTurn);
    SetColor(cr, kGold.Lighter(0.3));
    cairo_fill(cr);
    StarPath(cr, cx, cy, r * 0.42, r * 0.18);
    SetColor(cr, kGold.Darker(0.25));
    cairo_fill(cr);
}

// A heap of `count` coins, more for the bigger prizes.
void CoinHeap(cairo_t* cr, double size, int count) {
    const double r = size * (count == 1 ? 0.40 : 0.26);
    const double places[6][2] = {{0.5, 0.5},  {0.32, 0.64}, {0.68, 0.64},
                                 {0.5, 0.36}, {0.22, 0.40}, {0.78, 0.40}};
    // Row n - 1 lists the places for n coins from back to front. A count of 3 draws the lower
    // left, the lower right and then the upper coin over both.
    const int order[6][6] = {{0},          {1, 2},          {1, 2, 3},
                             {1, 2, 4, 3}, {1, 2, 4, 5, 3}, {1, 2, 4, 5, 3, 0}};
    // Limits the count to the six rows of the table; zero or less still draws one coin.
    const int n = count < 1 ? 1 : (count > 6 ? 6 : count);
    for (int i = 0; i < n; ++i) {
        const int at = count == 1 ? 0 : order[n - 1][i];
        OneCoin(cr, size * places[at][0], size * places[at][1], r);
    }
}

void Glow(cairo_t* cr, double width, double height, const Rgb& colour) {
    const double r = std::min(width, height) / 2;
    cairo_save(cr);
    cairo_translate(cr, width / 2, height / 2);
    // Stretches a circle to the picture's shape: at 400 by 480, r is 200 and the scale is 1 across
    // and 1.2 down. The pattern is set under the same scale, so the fade becomes an ellipse too
    // and reaches zero at the edges.
    cairo_scale(cr, width / (2 * r), height / (2 * r));
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 0.55, colour.r, colour.g, colour.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
    cairo_arc(cr, 0, 0, r, 0, kTurn);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

void Sparkles(cairo_t* cr, double size) {
    // Each row holds x, y and the outer radius as fractions of the size. The first one at size 400
    // is a star at (80, 120) with radii 28 and 8.4.
    constexpr double kSpots[][3] = {{0.2, 0.3, 0.07},  {0.8, 0.22, 0.05}, {0.72, 0.78, 0.08},
                                    {0.3, 0.82, 0.05}, {0.5, 0.12, 0.04}, {0.9, 0.55, 0.05},
                                    {0.1, 0.6, 0.04},  {0.55, 0.9, 0.04}};
    for (const auto& spot : kSpots) {
        StarPath(cr, size * spot[0], size * spot[1], size * spot[2], size * spot[2] * 0.3);
        SetColor(cr, kGold.Lighter(0.5), 0.95);
        cairo_fill(cr);
    }
}

// Stacks a shadow 4 pixels lower, the edge and the face. The face is 10 pixels smaller on each
// side, which leaves the edge as a frame. These margins are fixed, while the corner radii follow
// the width.
void CardBody(cairo_t* cr, double width, double height, const Rgb& face, const Rgb& edge) {
    RoundedRectPath(cr, 6, 8, width - 12, height - 12, width * 0.09);
    SetColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    RoundedRectPath(cr, 6, 4, width - 12, height - 12, width * 0.09);
    SetColor(cr, edge);
    cairo_fill(cr);
    RoundedRectPath(cr, 16, 14, width - 32, height - 32, width * 0.06);
    SetColor(cr, face);
    cairo_fill(cr);
}

void CardBack(cairo_t* cr, double width, double height) {
    CardBody(cr, width, height, kCardBlue, kGold);
    cairo_save(cr);
    // This must be the same outline as the face in CardBody, so that the lattice stops at the
    // frame. The restore below lifts the clip again.
    RoundedRectPath(cr, 16, 14, width - 32, height - 32, width * 0.06);
    cairo_clip(cr);
    cairo_set_line_width(cr, 3);
    SetColor(cr, kCardBlue.Lighter(0.3));
    // Lines run at 45 degrees both ways. Starting at minus the height lets the slanted lines reach
    // the lower left corner, which would stay bare if d began at 0.
    for (double d = -height; d < width + height; d += 24) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + height, height);
        cairo_move_to(cr, d + height, 0);
        cairo_line_to(cr, d, height);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, width / 2, height / 2, width * 0.22, 0, kTurn);
    SetColor(cr, kGold);
    cairo_fill(cr);
    // Both box sides follow the width, as the disc does, so the sign stays inside it on cards of
    // other proportions.
    TextPathFit(cr, "?", {}, width / 2, height / 2, width * 0.2, width * 0.26);
    SetColor(cr, kCardBlue.Darker(0.2));
    cairo_fill(cr);
}

void CardFront(cairo_t* cr, double width, double height) {
    CardBody(cr, width, height, kCream, kGold);
}

// The entry button of the lucky spin: a small wheel on a round gold badge.
void SpinButton(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_arc(cr, c, c + 4, c - 6, 0, kTurn);
    SetColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, c, c, c - 6, 0, kTurn);
    SetColor(cr, kRim);
    cairo_fill(cr);
    cairo_save(cr);
    // Offset and size belong together: at size 180 the wheel starts at 19.8 and is 140.4 wide,
    // which puts its middle at 90. The hub is centred the same way, and each restore returns to
    // the button's own origin.
    cairo_translate(cr, c * 0.22, c * 0.22);
    Wheel(cr, size - c * 0.44);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, c - size * 0.14, c - size * 0.14);
    Hub(cr, size * 0.28);
    cairo_restore(cr);
    cairo_save(cr);
    // The pointer comes last to lie over the wheel. At size 180 its tip is at y 35.6, past the
    // wheel's upper edge at 21.8.
    cairo_translate(cr, c - size * 0.08, 0);
    Pointer(cr, size * 0.16, size * 0.22);
    cairo_restore(cr);
}

// The entry button of the flip card: two fanned cards, the front one showing a coin.
void FlipCardButton(cairo_t* cr, double size) {
    const double w = size * 0.46;
    const double h = size * 0.62;
    cairo_save(cr);
    // Moving to the card's middle, turning and then moving back by half its size turns the card
    // about its middle. The negative angle leans it left; the front card leans right and is drawn
    // later to overlap it.
    cairo_translate(cr, size * 0.36, size * 0.52);
    cairo_rotate(cr, -0.28);
    cairo_translate(cr, -w / 2, -h / 2);
    CardBack(cr, w, h);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, size * 0.62, size * 0.50);
    cairo_rotate(cr, 0.2);
    cairo_translate(cr, -w / 2, -h / 2);
    CardFront(cr, w, h);
    // Drawn before the restore, so the coin tilts with its card.
    OneCoin(cr, w / 2, h / 2, w * 0.28);
    cairo_restore(cr);
}

using Draw = std::function<void(cairo_t*, double, double)>;

}  // namespace

std::string WriteRewardPieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kRewardBundle);
    // Every picture gets a new canvas, which keeps paths, clips and pens from leaking into the
    // next one. The name is a std::string because some names are put together in the loop below.
    const auto picture = [&bundle](const std::string& name, int width, int height,
                                   const Draw& draw) {
        Painting painting(width, height);
        draw(painting.cr(), width, height);
        bundle.Picture(name, painting);
    };
    picture("Wheel", 640, 640, [](cairo_t* cr, double w, double) { Wheel(cr, w); });
    picture("WheelRim", 760, 760, [](cairo_t* cr, double w, double) { Rim(cr, w); });
    picture("WheelBulbs", 760, 760, [](cairo_t* cr, double w, double) { Bulbs(cr, w); });
    picture("WheelPointer", 120, 170, [](cairo_t* cr, double w, double h) { Pointer(cr, w, h); });
    picture("WheelHub", 180, 180, [](cairo_t* cr, double w, double) { Hub(cr, w); });
    picture("SegmentRing", 640, 640, [](cairo_t* cr, double w, double) { SegmentRing(cr, w); });
    picture("CoinLarge", 128, 128, [](cairo_t* cr, double w, double) { CoinHeap(cr, w, 3); });
    picture("CoinSmall", 128, 128, [](cairo_t* cr, double w, double) { CoinHeap(cr, w, 1); });
    picture("SpinLight", 400, 400,
            [](cairo_t* cr, double w, double h) { Glow(cr, w, h, kGold.Lighter(0.4)); });
    picture("Sparkles", 400, 400, [](cairo_t* cr, double w, double) { Sparkles(cr, w); });
    picture("CardBack", 240, 320, [](cairo_t* cr, double w, double h) { CardBack(cr, w, h); });
    picture("CardFront", 240, 320, [](cairo_t* cr, double w, double h) { CardFront(cr, w, h); });
    picture("CardLight", 400, 480, [](cairo_t* cr, double w, double h) {
        Glow(cr, w, h, {1, 1, 0.85});
    });
    // The level is also the number of coins. Level 1 shows a single large coin with radius 48, the
    // higher levels heaps of coins with radius 31.2.
    for (int level = 1; level <= 5; ++level) {
        picture("RewardCoins" + std::to_string(level), 120, 120,
                [level](cairo_t* cr, double w, double) { CoinHeap(cr, w, level); });
    }
    picture("ButtonSpin", 180, 180, [](cairo_t* cr, double w, double) { SpinButton(cr, w); });
    picture("ButtonFlipCard", 180, 180,
            [](cairo_t* cr, double w, double) { FlipCardButton(cr, w); });
    picture("ButtonGlow", 220, 220,
            [](cairo_t* cr, double w, double h) { Glow(cr, w, h, kGold.Lighter(0.5)); });
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
