// Jack, queen and king pictures: a bust under its headwear, in the card's ink with the face's
// accent, drawn in one of six looks.

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/art/card_faces.h"
#include "tools/art/sizes.h"

namespace art {

namespace {

// Skin, gold and feature colours are fixed. Only ink and accent vary from card to card.
constexpr Rgb kSkin{0.98, 0.86, 0.74};
constexpr Rgb kCrownGold{0.95, 0.76, 0.22};
constexpr Rgb kFeature{0.25, 0.15, 0.10};

// RoundRect and Oval frame the bust and clip it, while Disc is only a backdrop. None makes
// PaintCourt skip the panel step.
enum class Panel { None, RoundRect, Disc, Oval };

// Filled by position in LookOf and Monogram. Swapping two of the bool fields would still compile
// and silently change the looks.
struct Look {
    Panel panel = Panel::RoundRect;
    // Read only by Robe, where `pale` wins over it.
    bool gradient = true;
    double outline = 0;  // stroke width of every shape, 0 for none
    bool pale = false;   // fills are pale tints of their colour, lines carry the drawing
    bool soft = false;   // lighter, softer robe
};

// Monogram falls through to the default Look, but PaintCourt handles that style before it gets
// here.
Look LookOf(CourtLook court) {
    switch (court) {
        case CourtLook::Traditional:
            return {Panel::RoundRect, true, 2, false, false};
        case CourtLook::Flat:
            return {Panel::Disc, false, 0, false, false};
        case CourtLook::Engraved:
            return {Panel::RoundRect, false, 2.5, true, false};
        case CourtLook::Soft:
            return {Panel::Disc, true, 0, false, true};
        case CourtLook::Cameo:
            return {Panel::Oval, true, 1.5, false, false};
        case CourtLook::Monogram:
            break;
    }
    return {};
}

// Fills the current path in `color` (pale in the engraved look) and outlines it.
void Shape(cairo_t* cr, const Look& look, const Rgb& color, const Rgb& line) {
    // Both branches consume the current path, so callers can start the next shape without clearing
    // it. The stroke is centred on the edge: a 2.5 outline reaches 1.25 beyond the filled shape.
    SetColor(cr, look.pale ? color.Lighter(0.72) : color);
    if (look.outline > 0) {
        cairo_fill_preserve(cr);
        SetColor(cr, line);
        cairo_set_line_width(cr, look.outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// Only lays the path. PaintCourt decides whether to fill, stroke or clip with it.
void PanelPath(cairo_t* cr, Panel panel) {
    switch (panel) {
        case Panel::RoundRect:
            RoundedRectPath(cr, 4, 4, kMainWidth - 8, kMainHeight - 8, 12);
            break;
        case Panel::Disc:
            cairo_arc(cr, kMainWidth / 2.0, 96, 70, 0, kTurn);
            break;
        case Panel::Oval:
            EllipsePath(cr, kMainWidth / 2.0, kMainHeight / 2.0, 72, 94);
            break;
        case Panel::None:
            break;
    }
}

// Shoulders symmetrical about x = 80, from 14 to 146, rising from y = 200 to 136. The collar and
// emblem go on top, so they come last.
void Robe(cairo_t* cr, const Look& look, const Rgb& ink, const Rgb& accent) {
    cairo_move_to(cr, 14, 200);
    cairo_line_to(cr, 14, 176);
    cairo_curve_to(cr, 14, 150, 44, 136, 80, 136);
    cairo_curve_to(cr, 116, 136, 146, 150, 146, 176);
    cairo_line_to(cr, 146, 200);
    cairo_close_path(cr);
    // The soft look lightens the fill only; outlines below still derive from the full ink.
    const Rgb robe = look.soft ? ink.Lighter(0.3) : ink;
    if (look.gradient && !look.pale) {
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, 136, 0, 200);
        const Rgb top = robe.Lighter(0.3);
        cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(shade, 1, robe.r, robe.g, robe.b);
        cairo_set_source(cr, shade);
        cairo_fill_preserve(cr);
        // The context holds its own reference to its source pattern, so this drops only the local
        // one.
        cairo_pattern_destroy(shade);
        if (look.outline > 0) {
            SetColor(cr, ink.Darker(0.3));
            cairo_set_line_width(cr, look.outline);
            cairo_stroke(cr);
        } else {
            // The fill kept the path. Left in place, it would be stroked again in the accent
            // together with the collar.
            cairo_new_path(cr);
        }
    } else {
        // The robe keeps its full ink in every look, so red and black courts stay apart.
        SetColor(cr, robe);
        cairo_fill_preserve(cr);
        SetColor(cr, ink.Darker(0.3));
        cairo_set_line_width(cr, std::max(look.outline, 1.0));
        cairo_stroke(cr);
    }
    // Collar and front band with an emblem.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The collar is stroked directly, not through Shape, so it keeps the full accent in the
    // engraved look too.
    SetColor(cr, accent);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 54, 140);
    cairo_line_to(cr, 80, 168);
    cairo_line_to(cr, 106, 140);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 80, 168);
    cairo_line_to(cr, 80, 200);
    cairo_stroke(cr);
    // A diamond 16 wide and 20 high, centred on the front band at x = 80.
    cairo_move_to(cr, 80, 172);
    cairo_line_to(cr, 88, 182);
    cairo_line_to(cr, 80, 192);
    cairo_line_to(cr, 72, 182);
    cairo_close_path(cr);
    Shape(cr, look, kWhite, ink);
}

// The neck goes first so that the face covers its upper end. It reaches down to y = 140, over the
// robe's top edge at 136.
void Head(cairo_t* cr, const Look& look, const Rgb& ink) {
    cairo_rectangle(cr, 71, 116, 18, 24);
    Shape(cr, look, kSkin, ink);
    EllipsePath(cr, 80, 104, 24, 28);
    Shape(cr, look, kSkin, ink);
}

// Eyes, nose and mouth look the same in each look. Must run after Head and Hair, which would
// otherwise paint over them.
void Face(cairo_t* cr, int court) {
    SetColor(cr, kFeature);
    for (double x : {72.0, 88.0}) {
        cairo_arc(cr, x, 102, 2.4, 0, kTurn);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 80, 104);
    cairo_line_to(cr, 78, 112);
    cairo_line_to(cr, 81, 113);
    cairo_stroke(cr);
    // Court 1 gets a red, thicker mouth. The others go on with the colour and the 1.8 width of the
    // nose.
    if (court == 1) {
        SetColor(cr, {0.80, 0.25, 0.30});
        cairo_set_line_width(cr, 2.4);
    }
    // From an eighth to three eighths of a turn, which with y growing downwards is the bottom of
    // the circle: a smile.
    cairo_arc(cr, 80, 112, 6, 0.25 * kTurn / 2, 0.75 * kTurn / 2);
    cairo_stroke(cr);
}

// Court 1's hair passes behind the face and must be drawn before Head. The other courts' hair and
// the beard lie on the face and must come after it. PaintCourt keeps that order.
void Hair(cairo_t* cr, const Look& look, int court, const Rgb& ink) {
    if (court == 1) {
        // Long hair falling to the shoulders.
        cairo_move_to(cr, 80, 74);
        cairo_curve_to(cr, 46, 74, 48, 110, 44, 150);
        cairo_line_to(cr, 62, 146);
        cairo_curve_to(cr, 58, 120, 60, 96, 80, 88);
        cairo_curve_to(cr, 100, 96, 102, 120, 98, 146);
        cairo_line_to(cr, 116, 150);
        cairo_curve_to(cr, 112, 110, 114, 74, 80, 74);
        cairo_close_path(cr);
        Shape(cr, look, {0.85, 0.62, 0.22}, ink);
        return;
    }
    cairo_move_to(cr, 55, 104);
    cairo_curve_to(cr, 52, 78, 66, 72, 80, 72);
    cairo_curve_to(cr, 94, 72, 108, 78, 105, 104);
    cairo_curve_to(cr, 100, 88, 92, 82, 80, 82);
    cairo_curve_to(cr, 68, 82, 60, 88, 55, 104);
    cairo_close_path(cr);
    Shape(cr, look, court == 0 ? Rgb{0.45, 0.28, 0.14} : Rgb{0.62, 0.60, 0.58}, ink);
    // The beard's upper edge crosses x = 80 at y = 118, just where the mouth's arc ends (112 + 6),
    // so the mouth stays readable.
    if (court == 2) {
        // Beard and moustache.
        cairo_move_to(cr, 58, 108);
        cairo_curve_to(cr, 60, 140, 72, 146, 80, 146);
        cairo_curve_to(cr, 88, 146, 100, 140, 102, 108);
        cairo_curve_to(cr, 96, 122, 90, 118, 80, 118);
        cairo_curve_to(cr, 70, 118, 64, 122, 58, 108);
        cairo_close_path(cr);
        Shape(cr, look, {0.88, 0.87, 0.85}, ink);
    }
}

// Coordinates are those of the full bust. Monogram reuses them through a scaled context, so moving
// a shape here moves it there as well.
void Headwear(cairo_t* cr, const Look& look, int court, const Rgb& ink, const Rgb& accent) {
    if (court == 2) {
        // Crown of five points with jewels.
        cairo_move_to(cr, 54, 84);
        cairo_line_to(cr, 50, 46);
        cairo_line_to(cr, 62, 62);
        cairo_line_to(cr, 70, 40);
        cairo_line_to(cr, 80, 58);
        cairo_line_to(cr, 90, 40);
        cairo_line_to(cr, 98, 62);
        cairo_line_to(cr, 110, 46);
        cairo_line_to(cr, 106, 84);
        cairo_close_path(cr);
        Shape(cr, look, kCrownGold, ink.Darker(0.2));
        for (double x : {64.0, 80.0, 96.0}) {
            cairo_arc(cr, x, 74, 4, 0, kTurn);
            // The exact comparison holds because x takes its values from the literals above. The
            // middle jewel is in ink, the outer two in the accent mixed with blue.
            Shape(cr, look, x == 80 ? ink : accent.Mix({0.2, 0.4, 0.9}, 0.5), ink);
        }
    } else if (court == 1) {
        // Tiara with pearl tips.
        cairo_move_to(cr, 58, 82);
        cairo_curve_to(cr, 62, 66, 70, 60, 80, 56);
        cairo_curve_to(cr, 90, 60, 98, 66, 102, 82);
        cairo_close_path(cr);
        Shape(cr, look, kCrownGold, ink.Darker(0.2));
        // The top pearl, radius 4.5 around y = 52, reaches 56.5 and so caps the tiara's tip at 56.
        for (const auto& pearl : {std::array<double, 2>{64, 66}, {80, 52}, {96, 66}}) {
            cairo_arc(cr, pearl[0], pearl[1], 4.5, 0, kTurn);
            Shape(cr, look, {0.97, 0.96, 0.92}, ink);
        }
        cairo_arc(cr, 80, 72, 4, 0, kTurn);
        Shape(cr, look, ink, ink);
    } else {
        // Beret with a feather.
        cairo_move_to(cr, 100, 70);
        cairo_curve_to(cr, 118, 56, 130, 36, 128, 24);
        cairo_curve_to(cr, 118, 36, 106, 52, 96, 66);
        cairo_close_path(cr);
        Shape(cr, look, accent, ink);
        // Painted after the feather so that the beret covers its root.
        EllipsePath(cr, 80, 74, 34, 14);
        // The same lightening as in Robe, so hat and robe match in the soft look.
        Shape(cr, look, look.soft ? ink.Lighter(0.3) : ink, ink.Darker(0.3));
        cairo_rectangle(cr, 56, 80, 48, 6);
        Shape(cr, look, accent, ink);
    }
}

// Draws a frame, a rank letter and a headwear instead of a bust, with no panel or clip. RankText
// gets 10, 11 or 12 for courts 0 to 2.
void Monogram(cairo_t* cr, int court, const Rgb& ink, const Rgb& accent) {
    RoundedRectPath(cr, 6, 6, kMainWidth - 12, kMainHeight - 12, 14);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    TextPathFit(cr, RankText(10 + court), {"DejaVu Serif", true, false}, kMainWidth / 2.0, 124, 104,
                108);
    SetColor(cr, ink);
    cairo_fill(cr);
    // A small headwear above the letter, drawn in the accent.
    const Look flat{Panel::None, false, 0, false, false};
    cairo_save(cr);
    // Maps x to 16 + 0.8x and y to 0.8y - 26. The centre x = 80 stays at 80, and the crown's base
    // moves from y = 84 to 41.2, above the letter.
    cairo_translate(cr, 16, -26);
    cairo_scale(cr, 0.8, 0.8);
    Headwear(cr, flat, court, ink, accent);
    cairo_restore(cr);
}

}  // namespace

// Paints back to front: panel, robe, head, face, headwear. `court` is 0 for the jack, 1 for the
// queen and 2 for the king.
void PaintCourt(cairo_t* cr, int court, bool red, const FaceStyle& style) {
    const Rgb ink = red ? kRed : kBlack;
    if (style.court == CourtLook::Monogram) {
        Monogram(cr, court, ink, style.accent);
        return;
    }
    const Look look = LookOf(style.court);
    // Keeps the panel's clip from reaching whatever the caller draws next.
    cairo_save(cr);
    if (look.panel != Panel::None) {
        PanelPath(cr, look.panel);
        SetColor(cr, style.accent.Lighter(look.panel == Panel::Disc ? 0.75 : 0.85));
        cairo_fill_preserve(cr);
        if (look.panel != Panel::Disc) {
            SetColor(cr, look.panel == Panel::Oval ? style.accent : ink);
            cairo_set_line_width(cr, look.panel == Panel::Oval ? 6 : 3);
            // The frame is stroked before clipping, so its outer half survives. The clip runs
            // along the middle of the line, and the bust may cover the inner half.
            cairo_stroke_preserve(cr);
            cairo_clip(cr);
        } else {
            // The disc does not clip: it ends at y = 166 while the robe goes on to 200. Its path
            // must still be dropped, or the robe's fill would include it.
            cairo_new_path(cr);
        }
    }
    Robe(cr, look, ink, style.accent);
    if (court == 1) {
        Hair(cr, look, court, ink);
    }
    Head(cr, look, ink);
    if (court != 1) {
        Hair(cr, look, court, ink);
    }
    Face(cr, court);
    Headwear(cr, look, court, ink, style.accent);
    cairo_restore(cr);
}

}  // namespace art
