/*
 * Paints the shared interface pictures and writes them, with their nine-slice borders, into one
 * bundle. WriteUiPieces keeps a table of pieces, each with a name, a size, a painter and optional
 * borders, and runs them one by one on a fresh Painting. The painters work from back to front,
 * usually shadow, base, shading and then outline or symbol, so the order of their calls decides
 * what covers what. Some leave a line cap, join or source colour set on the context, which ends
 * with that piece's own Painting. The size passed to a painter has to match the size in its table
 * row.
 */
#include "tools/art/ui_pieces.h"

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "tools/art/bundle_writer.h"
#include "tools/art/card_faces.h"
#include "tools/art/painting.h"
#include "tools/art/sizes.h"
#include "tools/art/suits.h"
#include "tools/art/tables.h"

namespace art {

namespace {

// The dialog colours: a cream paper panel in a gold trim, green headers and main buttons.
constexpr Rgb kCream{0.984, 0.972, 0.945};
// Besides the trim, this colours the ribbon's edges, the loading line and the second line of the
// title, mostly through Lighter and Darker.
constexpr Rgb kGold{0.85, 0.68, 0.32};
constexpr Rgb kGreen{0.18, 0.49, 0.20};
// Used for the parts of the ribbon that lie behind the band.
constexpr Rgb kDeepGreen{0.11, 0.37, 0.13};
constexpr Rgb kOrange{0.96, 0.55, 0.10};
constexpr Rgb kRedButton{0.86, 0.22, 0.20};

// A soft shadow under a rounded rectangle: rings of fading alpha.
void SoftShadow(cairo_t* cr, double x, double y, double width, double height, double radius,
                double spread, double alpha) {
    // The rings are filled shapes laid over each other, largest first, so the alpha builds up
    // inwards. With alpha 0.45 each adds 0.075, and where all six overlap the shadow reaches 1 -
    // 0.925^6, about 0.37.
    for (int ring = 0; ring < 6; ++ring) {
        const double grow = spread * (6 - ring) / 6;
        // The radius grows with the ring, which keeps the corners concentric.
        RoundedRectPath(cr, x - grow, y - grow, width + 2 * grow, height + 2 * grow, radius + grow);
        SetColor(cr, {0, 0, 0}, alpha / 6);
        cairo_fill(cr);
    }
}

// A gloss over the upper half of a rounded face.
void Gloss(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // The clip keeps the square-cornered strip below inside the rounded face; the restore removes
    // it again.
    cairo_save(cr);
    RoundedRectPath(cr, x, y, width, height, radius);
    cairo_clip(cr);
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, y, 0, y + height * 0.55);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.38);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0.04);
    cairo_set_source(cr, shine);
    cairo_rectangle(cr, x, y, width, height * 0.55);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up just the one taken at
    // creation.
    cairo_pattern_destroy(shine);
    cairo_restore(cr);
}

// Stacks a gold square, a cream one 7 pixels inside it and a thin line, with the radius shrinking
// at each step so the corners stay parallel. At size 160 the gold runs from 12 to 148 and its
// corners end at 52, within the 64 pixel borders given in WriteUiPieces, so stretching the middle
// leaves them round.
void DialogPanel(cairo_t* cr, double size) {
    const double margin = 12;
    const double radius = 40;
    const double inner = size - 2 * margin;
    SoftShadow(cr, margin, margin + 4, inner, inner, radius, 10, 0.45);
    RoundedRectPath(cr, margin, margin, inner, inner, radius);
    VerticalGradient(cr, margin, size - margin, kGold.Lighter(0.25), kGold.Darker(0.25));
    cairo_fill(cr);
    const double trim = 7;
    RoundedRectPath(cr, margin + trim, margin + trim, inner - 2 * trim, inner - 2 * trim,
                    radius - trim);
    VerticalGradient(cr, margin, size - margin, kCream.Lighter(0.5), kCream.Darker(0.04));
    cairo_fill(cr);
    // A fine line inside the trim.
    RoundedRectPath(cr, margin + trim + 5.5, margin + trim + 5.5, inner - 2 * trim - 11,
                    inner - 2 * trim - 11, radius - trim - 5);
    SetColor(cr, kGold, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A green banner whose folded tails hang behind its ends.
void HeaderRibbon(cairo_t* cr, double width, double height) {
    // At 320 x 150 the band spans y 8 to 114 and the tails y 34 to 140. A tail reaches x 110, 24
    // pixels in under the band, which is less than the 120 pixel side borders, so slicing
    // stretches just the plain middle.
    const double tail = 86;
    const double drop = 26;
    const double bandTop = 8;
    const double bandBottom = height - drop - 10;
    for (const int side : {0, 1}) {
        cairo_save(cr);
        if (side == 1) {
            // Maps x to width - x, so the right tail is the left one mirrored and needs no
            // coordinates of its own.
            cairo_translate(cr, width, 0);
            cairo_scale(cr, -1, 1);
        }
        // The tail with a notch at its end, then the fold that joins it to the band.
        cairo_move_to(cr, 4, bandTop + drop);
        cairo_line_to(cr, tail + 24, bandTop + drop);
        cairo_line_to(cr, tail + 24, bandBottom + drop);
        cairo_line_to(cr, 4, bandBottom + drop);
        cairo_line_to(cr, 30, (bandTop + bandBottom) / 2 + drop);
        cairo_close_path(cr);
        VerticalGradient(cr, bandTop + drop, bandBottom + drop, kGreen.Darker(0.05),
                         kDeepGreen.Darker(0.2));
        cairo_fill(cr);
        // The small triangle hangs from the band's lower edge, at y 114, down to the tail's, at y
        // 140. Its darker green reads as the underside of the folded cloth.
        cairo_move_to(cr, tail, bandBottom);
        cairo_line_to(cr, tail + 24, bandBottom + drop);
        cairo_line_to(cr, tail + 24, bandBottom);
        cairo_close_path(cr);
        SetColor(cr, kDeepGreen.Darker(0.45));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The band and its gold edges.
    cairo_rectangle(cr, tail, bandTop, width - 2 * tail, bandBottom - bandTop);
    VerticalGradient(cr, bandTop, bandBottom, kGreen.Lighter(0.22), kGreen.Darker(0.12));
    cairo_fill(cr);
    // Both edges go into one path and are stroked together after the loop.
    for (const double y : {bandTop + 7, bandBottom - 7}) {
        cairo_move_to(cr, tail, y);
        cairo_line_to(cr, width - tail, y);
    }
    SetColor(cr, kGold.Lighter(0.2), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A rounded button face over a darker edge that shows below it; its pressed look is the
// button's colour tint.
void ButtonFace(cairo_t* cr, double width, double height, const Rgb& colour) {
    // For the 180 x 136 buttons the face is 116 high and spans y 6 to 122, while the edge below it
    // spans 14 to 130, so 8 pixels of it show. The corners end 46 pixels from the top and sides
    // and 54 from the bottom, inside the borders of 56, 64 and 62.
    const double margin = 6;
    const double depth = 8;
    const double radius = 40;
    const double faceHeight = height - 2 * margin - depth;
    SoftShadow(cr, margin, margin + depth, width - 2 * margin, faceHeight, radius, 5, 0.3);
    RoundedRectPath(cr, margin, margin + depth, width - 2 * margin, faceHeight, radius);
    SetColor(cr, colour.Darker(0.42));
    cairo_fill(cr);
    RoundedRectPath(cr, margin, margin, width - 2 * margin, faceHeight, radius);
    VerticalGradient(cr, margin, margin + faceHeight, colour.Lighter(0.28), colour.Darker(0.08));
    cairo_fill(cr);
    Gloss(cr, margin + 4, margin + 3, width - 2 * margin - 8, faceHeight - 6, radius - 4);
    // The inset is half the line width, so the straight sides of the outline stay within the face
    // instead of spilling over its edge.
    RoundedRectPath(cr, margin + 0.75, margin + 0.75, width - 2 * margin - 1.5, faceHeight - 1.5,
                    radius);
    SetColor(cr, colour.Darker(0.3), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A round badge: a shaded disc in a white ring with a soft shadow.
void Badge(cairo_t* cr, double size, const Rgb& colour) {
    const double centre = size / 2;
    const double radius = size / 2 - 8;
    // Five discs of shrinking radius overlap, so the shadow is densest inside, at 1 - 0.93^5 or
    // about 0.30, and thins out towards the rim.
    for (int ring = 0; ring < 5; ++ring) {
        cairo_arc(cr, centre, centre + 4, radius + 5 - ring, 0, kTurn);
        SetColor(cr, {0, 0, 0}, 0.07);
        cairo_fill(cr);
    }
    cairo_arc(cr, centre, centre, radius, 0, kTurn);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    cairo_arc(cr, centre, centre, radius - size * 0.06, 0, kTurn);
    // The light starts from a point above the centre, as if the badge were lit from the top. The
    // outer circle is a little larger than the disc, so the rim stops short of the darkest shade.
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(centre, centre - radius * 0.4, 0, centre, centre, radius * 1.1);
    const Rgb light = colour.Lighter(0.3);
    const Rgb dark = colour.Darker(0.18);
    cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void CloseButton(cairo_t* cr, double size) {
    Badge(cr, size, kRedButton);
    const double centre = size / 2;
    // At size 112 the arms run about 18 pixels each way from the centre, and the round caps add
    // some 6 more.
    const double arm = size * 0.16;
    cairo_move_to(cr, centre - arm, centre - arm);
    cairo_line_to(cr, centre + arm, centre + arm);
    cairo_move_to(cr, centre + arm, centre - arm);
    cairo_line_to(cr, centre - arm, centre + arm);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, size * 0.11);
    SetColor(cr, kWhite);
    cairo_stroke(cr);
}

// A door standing open with an arrow leaving through it.
void QuitIcon(cairo_t* cr, double size) {
    Badge(cr, size, kGreen);
    // The symbol is laid out on a 192 unit grid; scaling the context fits coordinates and line
    // widths to any size together. The badge is drawn before this because it already works from
    // the size.
    const double s = size / 192;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    // The door frame and the open door leaf.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Three sides of the frame, left open on the right where the arrow passes out.
    cairo_move_to(cr, 104, 58);
    cairo_line_to(cr, 62, 58);
    cairo_line_to(cr, 62, 136);
    cairo_line_to(cr, 104, 136);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The leaf shares its hinge side, x 62, with the frame, and its free side sits 10 units lower,
    // which makes it look swung towards the viewer. It is filled with the white still set from the
    // frame.
    cairo_move_to(cr, 62, 58);
    cairo_line_to(cr, 92, 68);
    cairo_line_to(cr, 92, 146);
    cairo_line_to(cr, 62, 136);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 83, 104, 4.5, 0, kTurn);
    SetColor(cr, kGreen);
    cairo_fill(cr);
    // The arrow.
    cairo_move_to(cr, 106, 97);
    cairo_line_to(cr, 140, 97);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
    // The head's base is at x 132, behind the shaft's end at 140, so the two overlap without a
    // gap.
    cairo_move_to(cr, 156, 97);
    cairo_line_to(cr, 132, 76);
    cairo_line_to(cr, 132, 118);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A warning triangle with an exclamation mark.
void NoticeIcon(cairo_t* cr, double size) {
    const double s = size / 192;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    // Leaves a triangle as the current path: a positive grow pushes the corners outwards, a
    // negative one pulls them in, and dy moves the whole shape down. The caller then strokes and
    // fills it.
    auto triangle = [cr](double grow, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, 96, 22 - grow + dy);
        cairo_line_to(cr, 176 + grow, 164 + grow * 0.6 + dy);
        cairo_line_to(cr, 16 - grow, 164 + grow * 0.6 + dy);
        cairo_close_path(cr);
    };
    // The corners get their roundness from this join, since each triangle is stroked with a wide
    // line as well as filled.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int ring = 0; ring < 4; ++ring) {
        triangle(6 - ring, 5);
        SetColor(cr, {0, 0, 0}, 0.08);
        cairo_set_line_width(cr, 28);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    // The stroke adds 13 units around the white triangle and 8 around the smaller orange one. At
    // the base the white ends at 177 and the orange at about 166.6, leaving a white border of some
    // 10 units.
    triangle(0, 0);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 26);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    triangle(-9, 0);
    VerticalGradient(cr, 20, 170, kOrange.Lighter(0.35), kOrange.Darker(0.05));
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 96, 72);
    cairo_line_to(cr, 96, 118);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 17);
    SetColor(cr, kWhite);
    cairo_stroke(cr);
    // The stroke before this cleared the path; otherwise the arc would be joined to the bar by a
    // line. The dot takes the white already set.
    cairo_arc(cr, 96, 145, 10, 0, kTurn);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The loading screen: the first table's felt, darkened towards the edges.
void LoadingBackground(cairo_t* cr, int width, int height) {
    PaintTable(cr, 0, width, height);
    // Both circles share a centre slightly above the middle. Inside 30% of the width the felt
    // stays untouched; from there the black rises to 0.45 at a distance of 75% of the height, and
    // cairo keeps the last stop's value beyond it.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(
        width / 2.0, height * 0.45, width * 0.3, width / 2.0, height * 0.45, height * 0.75);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
}

// A fan of the four aces over the game's name.
void LoadingLogo(cairo_t* cr, double width) {
    // Uses the first face style. The heights below, such as 400 for the fan's pivot, are fixed
    // numbers meant for the 620 pixel high picture; just the horizontal layout follows the width.
    const FaceStyle& style = FaceStyles().front();
    const double angles[kSuitCount] = {-36, -12, 12, 36};
    const int suits[kSuitCount] = {0, 1, 2, 3};
    for (int i = 0; i < kSuitCount; ++i) {
        cairo_save(cr);
        cairo_translate(cr, width / 2, 400);
        // The cards are 24 degrees apart and symmetric about upright. Each is turned before it is
        // moved up its own axis, so their lower ends stay a little away from the shared pivot.
        cairo_rotate(cr, angles[i] * kTurn / 360);
        cairo_scale(cr, 1.6, 1.6);
        // A shadow, then the card (drawn at half its picture size).
        cairo_translate(cr, 0, -25);
        RoundedRectPath(cr, -kCardWidth / 4.0 + 3, -kCardHeight / 2.0 + 4, kCardWidth / 2.0,
                        kCardHeight / 2.0, kCardCorner / 2.0);
        SetColor(cr, {0, 0, 0}, 0.3);
        cairo_fill(cr);
        // Value 0 is the ace. The corner matches the shadow's without its offset of 3 and 4, so
        // the shadow shows at the card's right and lower sides.
        PaintCard(cr, style, suits[i], 0, -kCardWidth / 4.0, -kCardHeight / 2.0);
        cairo_restore(cr);
    }
    const FontChoice title{"DejaVu Serif", true, false};
    // The first pass draws both words as a shadow 5 pixels lower and the second draws them in
    // colour, so no shadow falls on a finished word.
    for (const auto& [dy, colour, alpha] :
         {std::tuple{5.0, Rgb{0, 0, 0}, 0.45}, std::tuple{0.0, kWhite, 1.0}}) {
        TextPathFit(cr, "Spider", title, width / 2, 488 + dy, width * 0.7, 116);
        SetColor(cr, colour, alpha);
        cairo_fill(cr);
        TextPathFit(cr, "Solitaire", title, width / 2, 582 + dy, width * 0.46, 54);
        // A dy above 0 marks the shadow pass, which keeps its black; in the other pass this word
        // turns gold while the first stays white.
        SetColor(cr, dy > 0 ? colour : kGold.Lighter(0.35), alpha);
        cairo_fill(cr);
    }
}

// A suit of the busy indicator: the suit in its ink on a white disc.
void SuitIcon(cairo_t* cr, int suit, double size) {
    // At size 96 the shadow has radius 45 around y 50 and the disc radius 44 around y 48, so a
    // thin dark rim shows mostly below.
    cairo_arc(cr, size / 2, size / 2 + 2, size / 2 - 3, 0, kTurn);
    SetColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, size / 2, size / 2, size / 2 - 4, 0, kTurn);
    VerticalGradient(cr, 0, size, kWhite, kCream.Darker(0.06));
    cairo_fill(cr);
    SetColor(cr, IsRedSuit(suit) ? kRed : kBlack);
    FillSuit(cr, suit, size / 2, size / 2, size * 0.56);
}

// A line of the busy indicator: gold, fading out at both ends (its image fills along it).
void LoadingLine(cairo_t* cr, double width, double height) {
    // The stops share one gold and differ in alpha alone, so the ends fade without changing hue.
    // At width 320 the line is fully opaque from 96 to 224.
    cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, width, 0);
    const Rgb gold = kGold.Lighter(0.3);
    cairo_pattern_add_color_stop_rgba(line, 0, gold.r, gold.g, gold.b, 0);
    cairo_pattern_add_color_stop_rgba(line, 0.3, gold.r, gold.g, gold.b, 1);
    cairo_pattern_add_color_stop_rgba(line, 0.7, gold.r, gold.g, gold.b, 1);
    cairo_pattern_add_color_stop_rgba(line, 1, gold.r, gold.g, gold.b, 0);
    // The radius is half the bar's height, which makes the ends full half circles.
    RoundedRectPath(cr, 0, 1, width, height - 2, (height - 2) / 2);
    cairo_set_source(cr, line);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
}

// A day card of the sign-in: a blue card, or a gold one for today.
void SignCard(cairo_t* cr, double width, double height, const Rgb& colour) {
    const double margin = 6;
    SoftShadow(cr, margin, margin + 3, width - 2 * margin, height - 2 * margin, 18, 5, 0.35);
    RoundedRectPath(cr, margin, margin, width - 2 * margin, height - 2 * margin, 18);
    VerticalGradient(cr, margin, height - margin, colour.Lighter(0.3), colour.Darker(0.15));
    cairo_fill(cr);
    RoundedRectPath(cr, margin + 5, margin + 5, width - 2 * margin - 10, height - 2 * margin - 10,
                    14);
    SetColor(cr, {1, 1, 1}, 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Laid on last, so the gloss also brightens the white outline, unlike on the buttons, where
    // the outline goes over it.
    Gloss(cr, margin, margin, width - 2 * margin, height - 2 * margin, 18);
}

// A gold coin with a star-like rim.
void CoinIcon(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_arc(cr, c, c + 2, c - 4, 0, 2 * M_PI);
    SetColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, c, c, c - 4, 0, 2 * M_PI);
    VerticalGradient(cr, 0, size, {1.0, 0.86, 0.35}, {0.88, 0.56, 0.08});
    cairo_fill(cr);
    // The rim is a plain ring stroked at 0.68 of the half size, with a paler disc in the middle.
    cairo_arc(cr, c, c, c * 0.68, 0, 2 * M_PI);
    SetColor(cr, {0.80, 0.50, 0.05}, 1);
    cairo_set_line_width(cr, size * 0.06);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, c * 0.4, 0, 2 * M_PI);
    SetColor(cr, {1.0, 0.93, 0.55}, 1);
    cairo_fill(cr);
}

// A green tick on a white disc: the day was signed.
void CheckMark(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_arc(cr, c, c, c - 3, 0, 2 * M_PI);
    SetColor(cr, {1, 1, 1}, 1);
    // Keeps the circle so that the next stroke can ring it. At size 96 the ring's outer edge lies
    // at 47.88 of 48; above size 100 it would run past the picture.
    cairo_fill_preserve(cr);
    SetColor(cr, kGreen, 1);
    cairo_set_line_width(cr, size * 0.06);
    cairo_stroke(cr);
    cairo_move_to(cr, size * 0.27, size * 0.52);
    cairo_line_to(cr, size * 0.44, size * 0.69);
    cairo_line_to(cr, size * 0.74, size * 0.34);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size * 0.12);
    cairo_stroke(cr);
}

// A play triangle in a rounded screen: a rewarded video.
void VideoIcon(cairo_t* cr, double size) {
    RoundedRectPath(cr, size * 0.08, size * 0.2, size * 0.84, size * 0.6, size * 0.12);
    SetColor(cr, {1, 1, 1}, 1);
    cairo_fill(cr);
    // The corners' x values, 0.42, 0.42 and 0.66, average 0.5, so the triangle's centre of mass
    // sits in the middle of the screen.
    cairo_move_to(cr, size * 0.42, size * 0.34);
    cairo_line_to(cr, size * 0.66, size * 0.5);
    cairo_line_to(cr, size * 0.42, size * 0.66);
    cairo_close_path(cr);
    SetColor(cr, kOrange, 1);
    cairo_fill(cr);
}

// A gift box with a ribbon: the daily sign-in.
void DailySignIcon(cairo_t* cr, double size) {
    const Rgb box{0.90, 0.30, 0.28};
    const Rgb ribbon{0.98, 0.80, 0.22};
    RoundedRectPath(cr, size * 0.16, size * 0.42, size * 0.68, size * 0.46, size * 0.06);
    SetColor(cr, box, 1);
    cairo_fill(cr);
    // The lid is wider than the box and reaches from 0.30 to 0.46 of the size, covering the box's
    // top edge at 0.42. The ribbon comes afterwards so that it crosses both.
    RoundedRectPath(cr, size * 0.1, size * 0.3, size * 0.8, size * 0.16, size * 0.05);
    SetColor(cr, box.Lighter(0.15), 1);
    cairo_fill(cr);
    cairo_rectangle(cr, size * 0.44, size * 0.3, size * 0.12, size * 0.58);
    SetColor(cr, ribbon, 1);
    cairo_fill(cr);
    for (const double dir : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, size * (0.5 + dir * 0.13), size * 0.22);
        cairo_scale(cr, size * 0.14, size * 0.08);
        cairo_arc(cr, 0, 0, 1, 0, kTurn);
        // Restoring before the stroke matters: the path keeps its ellipse shape, but the pen is no
        // longer squashed, so the loop has an even thickness.
        cairo_restore(cr);
        cairo_set_line_width(cr, size * 0.05);
        cairo_stroke(cr);
    }
}

// A white ring, tinted and filled round by the image.
void ProgressRing(cairo_t* cr, double size) {
    // The stroke covers 0.37 to 0.47 of the size from the centre, which leaves a small empty
    // margin at the picture's edge.
    cairo_arc(cr, size / 2, size / 2, size * 0.42, 0, kTurn);
    SetColor(cr, {1, 1, 1}, 1);
    cairo_set_line_width(cr, size * 0.1);
    cairo_stroke(cr);
}

// White fading from the top edge to nothing at the bottom: a soft light over a backdrop.
void FadeDown(cairo_t* cr, double width, double height) {
    // The colour changes from top to bottom alone, so a picture 16 pixels wide holds the whole
    // effect and can be stretched sideways.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 0);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

struct Piece {
    // Goes unescaped into the borders JSON as a key, so it must not contain quotes or backslashes.
    const char* name;
    int width;
    int height;
    // A std::function rather than a plain function pointer, because the suit painters capture
    // their suit.
    std::function<void(cairo_t*)> paint;
    // Nine-slice borders (left, bottom, right, top) in pixels; none when all are 0.
    int border[4] = {0, 0, 0, 0};
};

}  // namespace

std::string WriteUiPieces(const std::filesystem::path& root) {
    // Indexed by suit number, so the order has to follow the one FillSuit and IsRedSuit use.
    const char* kSuitNames[kSuitCount] = {"SuitSpade", "SuitHeart", "SuitClub", "SuitDiamond"};
    std::vector<Piece> pieces = {
        {"DialogPanel", 160, 160, [](cairo_t* cr) { DialogPanel(cr, 160); }, {64, 64, 64, 64}},
        {"HeaderRibbon",
         320,
         150,
         [](cairo_t* cr) { HeaderRibbon(cr, 320, 150); },
         {120, 0, 120, 0}},
        {"ButtonPrimary",
         180,
         136,
         [](cairo_t* cr) { ButtonFace(cr, 180, 136, kGreen); },
         {64, 62, 64, 56}},
        {"ButtonSecondary",
         180,
         136,
         [](cairo_t* cr) { ButtonFace(cr, 180, 136, kOrange); },
         {64, 62, 64, 56}},
        {"CloseButton", 112, 112, [](cairo_t* cr) { CloseButton(cr, 112); }},
        {"QuitIcon", 192, 192, [](cairo_t* cr) { QuitIcon(cr, 192); }},
        {"NoticeIcon", 192, 192, [](cairo_t* cr) { NoticeIcon(cr, 192); }},
        {"LoadingBackground", kPortraitWidth, kPortraitHeight,
         [](cairo_t* cr) { LoadingBackground(cr, kPortraitWidth, kPortraitHeight); }},
        {"LoadingLogo", 720, 620, [](cairo_t* cr) { LoadingLogo(cr, 720); }},
        {"LoadingLine", 320, 10, [](cairo_t* cr) { LoadingLine(cr, 320, 10); }},
        {"SignCard", 180, 220,
         [](cairo_t* cr) {
             SignCard(cr, 180, 220, {0.24, 0.52, 0.85});
         }},
        {"SignCardToday", 180, 220,
         [](cairo_t* cr) {
             SignCard(cr, 180, 220, {0.95, 0.66, 0.18});
         }},
        {"CoinIcon", 96, 96, [](cairo_t* cr) { CoinIcon(cr, 96); }},
        {"CheckMark", 96, 96, [](cairo_t* cr) { CheckMark(cr, 96); }},
        {"VideoIcon", 96, 96, [](cairo_t* cr) { VideoIcon(cr, 96); }},
        {"DailySignIcon", 128, 128, [](cairo_t* cr) { DailySignIcon(cr, 128); }},
        {"ProgressRing", 160, 160, [](cairo_t* cr) { ProgressRing(cr, 160); }},
        {"FadeDown", 16, 256, [](cairo_t* cr) { FadeDown(cr, 16, 256); }},
    };
    for (int suit = 0; suit < kSuitCount; ++suit) {
        // The suit is captured by value because the painter runs later, after this loop's variable
        // is gone.
        pieces.push_back(
            {kSuitNames[suit], 96, 96, [suit](cairo_t* cr) { SuitIcon(cr, suit, 96); }});
    }

    BundleWriter bundle(root, kUiBundle);
    // The borders object is built by hand. A length above 1 means an entry follows the opening
    // brace, so a comma is due; the ribbon, for example, adds "HeaderRibbon": [120, 0, 120, 0].
    std::string borders = "{";
    for (const Piece& piece : pieces) {
        Painting painting(piece.width, piece.height);
        piece.paint(painting.cr());
        bundle.Picture(piece.name, painting);
        const int* b = piece.border;
        // Pieces whose borders are all 0 get no entry.
        if (b[0] + b[1] + b[2] + b[3] > 0) {
            borders += std::string(borders.size() > 1 ? ", " : "") + "\"" + piece.name + "\": [" +
                       std::to_string(b[0]) + ", " + std::to_string(b[1]) + ", " +
                       std::to_string(b[2]) + ", " + std::to_string(b[3]) + "]";
        }
    }
    bundle.Json("SpriteBorders", borders + "}");
    // Failures are checked once here, so a failed picture does not stop the later ones from being
    // painted.
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
