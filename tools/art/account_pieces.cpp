/*
 * Draws the icons of the account bundle with Cairo and writes them as pictures. Each drawing
 * function gets a context and the canvas size and places its shapes as fractions of that size, so
 * a picture can be resized by changing only its numbers in WriteAccountPieces. That function makes
 * the canvas, runs the drawing and hands the result to the BundleWriter, whose state decides the
 * returned text.
 */
#include "tools/art/account_pieces.h"

#include <functional>
#include <string>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

using Draw = std::function<void(cairo_t*, double, double)>;

constexpr Rgb kSky{0.35, 0.65, 0.95};
constexpr Rgb kGreen{0.20, 0.60, 0.30};
constexpr Rgb kOrange{0.91, 0.51, 0.09};

// A cloud of three bumps with an arrow up and one down through it.
void Cloud(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.30, h * 0.60, h * 0.24, 0, kTurn);
    // Without a new sub-path, cairo_arc would draw a straight line from the end of the previous
    // circle to the start of the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.52, h * 0.42, h * 0.32, 0, kTurn);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.72, h * 0.60, h * 0.22, 0, kTurn);
    cairo_new_sub_path(cr);
    RoundedRectPath(cr, w * 0.18, h * 0.55, w * 0.66, h * 0.29, h * 0.14);
    // The bumps and the base overlap. The even-odd rule would leave holes where two of them cross,
    // so the winding rule is set.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, kSky);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, h * 0.03);
    SetColor(cr, kSky.Darker(0.35));
    cairo_stroke(cr);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, h * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Side -1 is the up arrow on the left and side 1 the down arrow. At a height of 200 the first
    // runs from y 148 to its tip at 60, with the barbs ending at 78, below the tip because y grows
    // downwards; the second runs from 60 to 148 with barbs at 130.
    for (const double side : {-1.0, 1.0}) {
        const double x = w * 0.52 + side * w * 0.09;
        const double tip = side < 0 ? h * 0.30 : h * 0.74;
        const double tail = side < 0 ? h * 0.74 : h * 0.30;
        const double head = side < 0 ? h * 0.09 : -h * 0.09;
        cairo_move_to(cr, x, tail);
        cairo_line_to(cr, x, tip);
        cairo_move_to(cr, x - w * 0.06, tip + head);
        cairo_line_to(cr, x, tip);
        cairo_line_to(cr, x + w * 0.06, tip + head);
        cairo_stroke(cr);
    }
}

// A green shield with a star: the player's level.
void LevelBadge(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, h * 0.04);
    cairo_line_to(cr, w * 0.92, h * 0.18);
    cairo_curve_to(cr, w * 0.92, h * 0.62, w * 0.72, h * 0.84, w * 0.5, h * 0.96);
    // Mirrors the curve above about the middle, 0.72 against 0.28 and 0.92 against 0.08, so a
    // change to one side needs the same change to the other. Closing the path adds the upper left
    // edge.
    cairo_curve_to(cr, w * 0.28, h * 0.84, w * 0.08, h * 0.62, w * 0.08, h * 0.18);
    cairo_close_path(cr);
    SetColor(cr, kGreen);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, w * 0.05);
    SetColor(cr, kGreen.Darker(0.4));
    cairo_stroke(cr);
    StarPath(cr, w * 0.5, h * 0.47, w * 0.28, w * 0.12);
    SetColor(cr, {1, 0.85, 0.3});
    cairo_fill(cr);
}

// Three linked dots on an orange disc.
void Share(cairo_t* cr, double w, double h) {
    EllipsePath(cr, w / 2, h / 2, w * 0.47, h * 0.47);
    SetColor(cr, kOrange);
    cairo_fill(cr);
    const double points[3][2] = {{0.68, 0.28}, {0.32, 0.50}, {0.68, 0.72}};
    cairo_set_line_width(cr, w * 0.06);
    SetColor(cr, kWhite);
    cairo_move_to(cr, w * points[0][0], h * points[0][1]);
    cairo_line_to(cr, w * points[1][0], h * points[1][1]);
    cairo_line_to(cr, w * points[2][0], h * points[2][1]);
    cairo_stroke(cr);
    // The dots come after the lines and cover their ends. On a canvas of 220 they have a radius of
    // 22 and sit at (149.6, 61.6), (70.4, 110) and (149.6, 158.4).
    for (const auto& point : points) {
        EllipsePath(cr, w * point[0], h * point[1], w * 0.10, h * 0.10);
        cairo_fill(cr);
    }
}

}  // namespace

std::string WriteAccountPieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kAccountBundle);
    // Passes one size to both the canvas and the drawing, so the fractions always refer to the
    // real canvas.
    const auto picture = [&bundle](const std::string& name, int width, int height,
                                   const Draw& draw) {
        Painting painting(width, height);
        draw(painting.cr(), width, height);
        bundle.Picture(name, painting);
    };
    picture("CloudIcon", 260, 200, Cloud);
    picture("LevelIcon", 96, 96, LevelBadge);
    picture("ShareIcon", 220, 220, Share);
    // Failures are asked for once, after all pictures, and not after each one.
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
