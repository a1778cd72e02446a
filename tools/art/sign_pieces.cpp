/*
 * Paints the gift box, the chest and the light effects of the sign-in reveal and writes them as
 * one bundle. The solid objects are built from back to front out of paths that Fill shades and
 * keeps, and that Rim then outlines and clears. The light effects use radial gradients or
 * translucent colour over an untouched background, so that they can lie over other pictures.
 * WriteSignPieces lists every picture with its size and draw function and reports the bundle's
 * state at the end.
 */
#include "tools/art/sign_pieces.h"

#include <cmath>
#include <string>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

constexpr Rgb kRibbon{0.92, 0.20, 0.26};
constexpr Rgb kBoxBody{0.24, 0.56, 0.92};
constexpr Rgb kGoldLight{1.0, 0.86, 0.40};
constexpr Rgb kWood{0.62, 0.36, 0.16};

// Fills the path from light at the top to dark at the bottom, keeping the path.
void Fill(cairo_t* cr, double top, double bottom, const Rgb& light, const Rgb& dark) {
    // Since the path stays, the caller must end it with Rim or cairo_new_path; otherwise the next
    // shape is added to it and painted along with it.
    VerticalGradient(cr, top, bottom, light, dark);
    cairo_fill_preserve(cr);
}

// Strokes and clears the path that Fill left. The line is centred on the outline, so half its
// width lies outside the shape. The round join stays set for later strokes.
void Rim(cairo_t* cr, const Rgb& colour, double width) {
    SetColor(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A gift box with a ribbon and a bow, seen a little from above.
void GiftBox(cairo_t* cr, double size) {
    const double s = size;
    // The shadow on the ground comes first, so the box covers its upper part.
    EllipsePath(cr, s * 0.5, s * 0.9, s * 0.36, s * 0.05);
    SetColor(cr, {0, 0, 0}, 0.22);
    cairo_fill(cr);
    RoundedRectPath(cr, s * 0.18, s * 0.44, s * 0.64, s * 0.44, s * 0.04);
    Fill(cr, s * 0.44, s * 0.88, kBoxBody.Lighter(0.15), kBoxBody.Darker(0.3));
    Rim(cr, kBoxBody.Darker(0.5), s * 0.02);
    // The lid reaches down to 0.48 while the body starts at 0.44, which hides the body's top edge.
    // The ribbon follows and runs over both, from 0.32 to 0.88.
    RoundedRectPath(cr, s * 0.12, s * 0.32, s * 0.76, s * 0.16, s * 0.04);
    Fill(cr, s * 0.32, s * 0.48, kBoxBody.Lighter(0.35), kBoxBody.Darker(0.1));
    Rim(cr, kBoxBody.Darker(0.5), s * 0.02);
    cairo_rectangle(cr, s * 0.44, s * 0.32, s * 0.12, s * 0.56);
    Fill(cr, s * 0.32, s * 0.88, kRibbon.Lighter(0.25), kRibbon.Darker(0.25));
    Rim(cr, kRibbon.Darker(0.45), s * 0.015);
    for (const double dir : {-1.0, 1.0}) {
        cairo_save(cr);
        // Each loop is turned about its own centre, and dir mirrors place and angle, so both outer
        // ends dip. At size 160 the right loop is centred on (97.6, 40).
        cairo_translate(cr, s * 0.5 + dir * s * 0.11, s * 0.25);
        cairo_rotate(cr, dir * 0.5);
        EllipsePath(cr, 0, 0, s * 0.12, s * 0.07);
        // Restoring drops the shift and the turn but not the path, which cairo keeps already
        // transformed. The gradient's range and the rim's width below are therefore measured in
        // the picture's own coordinates again.
        cairo_restore(cr);
        Fill(cr, s * 0.16, s * 0.32, kRibbon.Lighter(0.3), kRibbon.Darker(0.2));
        Rim(cr, kRibbon.Darker(0.45), s * 0.015);
    }
    cairo_arc(cr, s * 0.5, s * 0.3, s * 0.045, 0, kTurn);
    Fill(cr, s * 0.26, s * 0.34, kRibbon.Lighter(0.4), kRibbon);
    // The knot gets no rim, so the path kept by Fill is cleared here.
    cairo_new_path(cr);
}

// The seventh day's treasure chest: wood with gold bands and a lock.
void Chest(cairo_t* cr, double size) {
    const double s = size;
    EllipsePath(cr, s * 0.5, s * 0.9, s * 0.4, s * 0.05);
    SetColor(cr, {0, 0, 0}, 0.22);
    cairo_fill(cr);
    RoundedRectPath(cr, s * 0.12, s * 0.48, s * 0.76, s * 0.4, s * 0.04);
    Fill(cr, s * 0.48, s * 0.88, kWood.Lighter(0.15), kWood.Darker(0.35));
    Rim(cr, kWood.Darker(0.55), s * 0.02);
    cairo_move_to(cr, s * 0.12, s * 0.5);
    // The curve does not reach its control points: its top is at 0.25 * 0.5 + 0.75 * 0.22 = 0.29,
    // which is why the gradient starts at 0.28. The lid's lower edge at 0.5 overlaps the body's
    // top at 0.48.
    cairo_curve_to(cr, s * 0.12, s * 0.22, s * 0.88, s * 0.22, s * 0.88, s * 0.5);
    cairo_close_path(cr);
    Fill(cr, s * 0.28, s * 0.5, kWood.Lighter(0.3), kWood.Darker(0.15));
    Rim(cr, kWood.Darker(0.55), s * 0.02);
    // Left edges of the bands. With a width of 0.06 they cover 0.22 to 0.28 and 0.72 to 0.78,
    // mirrored about the middle.
    for (const double x : {0.22, 0.72}) {
        cairo_rectangle(cr, s * x, s * 0.3, s * 0.06, s * 0.58);
        Fill(cr, s * 0.3, s * 0.88, kGoldLight, kGoldLight.Darker(0.35));
        cairo_new_path(cr);
    }
    // The lock comes after lid and body because it lies across the seam between them.
    RoundedRectPath(cr, s * 0.43, s * 0.44, s * 0.14, s * 0.16, s * 0.03);
    Fill(cr, s * 0.44, s * 0.6, kGoldLight.Lighter(0.3), kGoldLight.Darker(0.3));
    Rim(cr, kWood.Darker(0.55), s * 0.012);
    cairo_arc(cr, s * 0.5, s * 0.51, s * 0.02, 0, kTurn);
    SetColor(cr, kWood.Darker(0.6));
    cairo_fill(cr);
}

// Soft gold rays from the middle, fading outwards.
void Rays(cairo_t* cr, double size) {
    const double c = size / 2;
    constexpr int kRays = 16;
    // Cairo extends a gradient's end colours by default, so inside the small circle the light
    // stays at its full 0.85.
    cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, size * 0.08, c, c, c);
    cairo_pattern_add_color_stop_rgba(fade, 0, kGoldLight.r, kGoldLight.g, kGoldLight.b, 0.85);
    cairo_pattern_add_color_stop_rgba(fade, 1, kGoldLight.r, kGoldLight.g, kGoldLight.b, 0);
    for (int ray = 0; ray < kRays; ++ray) {
        const double a = ray * kTurn / kRays;
        // Half a ray's angle: 22.5 degrees * 0.28 = 6.3, so a ray is 12.6 degrees wide with a gap
        // of 9.9 before the next.
        const double half = kTurn / kRays * 0.28;
        cairo_move_to(cr, c, c);
        // The tips lie on the circle where the gradient reaches zero, so their straight ends do
        // not show.
        cairo_line_to(cr, c + c * std::cos(a - half), c + c * std::sin(a - half));
        cairo_line_to(cr, c + c * std::cos(a + half), c + c * std::sin(a + half));
        cairo_close_path(cr);
    }
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    // The context holds its own reference to the source; this gives up ours.
    cairo_pattern_destroy(fade);
}

// A halo: a bright ring that fades inwards and outwards.
void Ring(cairo_t* cr, double size) {
    const double c = size / 2;
    // Stops are measured from the inner circle to the outer one. At size 320 these have radii 72
    // and 160, so the brightest stop lies at 72 + 0.55 * 88 = 120.4 px. Nothing shows inside 72
    // px.
    cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, c * 0.45, c, c, c);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.7, 0);
    cairo_pattern_add_color_stop_rgba(halo, 0.55, 1, 0.9, 0.55, 0.9);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.85, 0.4, 0);
    cairo_arc(cr, c, c, c, 0, kTurn);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
}

// Twinkling four-pointed stars scattered round the middle.
void Sparkles(cairo_t* cr, double size) {
    // Centre x, centre y and radius as fractions of the size. A star must keep its radius away
    // from the border; the last one, 0.95 + 0.05, just touches the right edge.
    constexpr double kStars[][3] = {{0.16, 0.22, 0.07}, {0.82, 0.16, 0.09}, {0.9, 0.62, 0.06},
                                    {0.12, 0.7, 0.08},  {0.5, 0.06, 0.05},  {0.62, 0.9, 0.07},
                                    {0.3, 0.92, 0.05},  {0.95, 0.38, 0.05}};
    for (const auto& star : kStars) {
        const double x = star[0] * size;
        const double y = star[1] * size;
        const double r = star[2] * size;
        cairo_move_to(cr, x, y - r);
        // Both control points share one place close to the centre, which pulls the side inwards
        // and leaves a thin point at either end.
        cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
        cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
        cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
        cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
        cairo_close_path(cr);
        SetColor(cr, {1, 0.98, 0.86});
        cairo_fill(cr);
        cairo_arc(cr, x, y, r * 0.5, 0, kTurn);
        SetColor(cr, kGoldLight, 0.35);
        cairo_fill(cr);
    }
}

// A white light in the shape of the card, brightest at its middle.
void CardFlash(cairo_t* cr, double width, double height) {
    cairo_pattern_t* light =
        cairo_pattern_create_radial(width / 2, height / 2, 0, width / 2, height / 2, height * 0.6);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 0.95, 0.95);
    // The outer stop keeps an alpha of 0.45, so the whole card lights up. At 180 x 220 the
    // gradient ends 132 px from the middle, and beyond that the corners keep this last colour.
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.92, 0.7, 0.45);
    RoundedRectPath(cr, 6, 6, width - 12, height - 12, 18);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

}  // namespace

std::string WriteSignPieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kSignBundle);
    // The size stands twice in a row, for the picture and for its draw function, and both must
    // change together or the drawing no longer fits.
    bundle.Pictures({
        {"SignBox", 160, 160, [](cairo_t* cr) { GiftBox(cr, 160); }},
        {"SignChest", 160, 160, [](cairo_t* cr) { Chest(cr, 160); }},
        {"SignRays", 400, 400, [](cairo_t* cr) { Rays(cr, 400); }},
        {"SignRing", 320, 320, [](cairo_t* cr) { Ring(cr, 320); }},
        {"SignSparkles", 320, 320, [](cairo_t* cr) { Sparkles(cr, 320); }},
        {"SignCardFlash", 180, 220, [](cairo_t* cr) { CardFlash(cr, 180, 220); }},
    });
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
