/*
 * Wraps a Cairo image surface and its context, and adds the outlines, gradient and text that
 * pictures are built from. A path helper only lays down an outline; the caller then sets a colour
 * and fills or strokes it, which also clears the path for the next shape. StarPath drops the
 * current path first, while the other outlines add to it. Since y points down, angles grow
 * clockwise on screen and minus a quarter turn is straight up.
 */
#include "tools/art/painting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

// Cairo returns an error object, not null, when creation fails, so a failure here first shows as
// false from WritePng. The surface is declared before the context, which needs it.
Painting::Painting(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Painting::~Painting() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Painting::WritePng(const std::filesystem::path& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void SetColor(cairo_t* cr, const Rgb& color, double alpha) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double width, double height, double radius) {
    constexpr double kQuarter = 1.5707963267948966;
    // Larger corners would overlap. At the limit, a box of 156 by 44 with radius 22 gets half
    // circles for ends.
    radius = std::min({radius, width / 2, height / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -kQuarter, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, kQuarter);
    cairo_arc(cr, x + radius, y + height - radius, radius, kQuarter, 2 * kQuarter);
    cairo_arc(cr, x + radius, y + radius, radius, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double radiusX, double radiusY) {
    // A unit circle is stretched into place, and the scale is undone before the caller strokes, so
    // the pen keeps an even width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, radiusX, radiusY);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTurn);
    cairo_restore(cr);
}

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

void HexagonGridPath(cairo_t* cr, double width, double height, double radius) {
    const double dx = radius * std::sqrt(3.0);
    int row = 0;
    // Rows lie 1.5 radii apart and odd rows shift by half a column, so neighbours share edges. The
    // radius must be above zero, as both loops step by it.
    for (double y = 0; y < height + radius; y += 1.5 * radius, ++row) {
        for (double x = (row % 2) * dx / 2; x < width + dx; x += dx) {
            for (int i = 0; i <= 6; ++i) {
                const double angle = kTurn / 12 + i * kTurn / 6;
                const double px = x + radius * std::cos(angle);
                const double py = y + radius * std::sin(angle);
                i == 0 ? cairo_move_to(cr, px, py) : cairo_line_to(cr, px, py);
            }
        }
    }
}

void TextPathFit(cairo_t* cr, const std::string& text, const FontChoice& font, double cx, double cy,
                 double boxWidth, double boxHeight) {
    cairo_save(cr);
    cairo_select_font_face(cr, font.family,
                           font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text.c_str(), &ink);
    const double scaleY = ink.height > 0 ? boxHeight / ink.height : 1;
    // Ink of 200 by 50 in a box of 58 by 26 is scaled 0.52 in height and 0.29 in width; narrow
    // text keeps its proportions.
    const double scaleX = ink.width > 0 ? std::min(scaleY, boxWidth / ink.width) : scaleY;
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scaleX, scaleY);
    cairo_move_to(cr, -ink.x_bearing - ink.width / 2, -ink.y_bearing - ink.height / 2);
    cairo_text_path(cr, text.c_str());
    cairo_restore(cr);
}

void VerticalGradient(cairo_t* cr, double top, double bottom, const Rgb& from, const Rgb& to) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(shade, 0, from.r, from.g, from.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, to.r, to.g, to.b);
    cairo_set_source(cr, shade);
    cairo_pattern_destroy(shade);
}

}  // namespace art
