#pragma once

#include <cairo.h>

#include <filesystem>
#include <numbers>
#include <string>

namespace art {

inline constexpr double kTurn = 2 * std::numbers::pi;

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;

    Rgb Mix(const Rgb& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
    }
    Rgb Lighter(double t) const { return Mix({1, 1, 1}, t); }
    Rgb Darker(double t) const { return Mix({0, 0, 0}, t); }
};

// The two ink colours of the faces; every face draws its coloured parts in these.
inline constexpr Rgb kRed{0.80, 0.10, 0.12};
inline constexpr Rgb kBlack{0.08, 0.08, 0.10};
inline constexpr Rgb kWhite{1, 1, 1};

// One ARGB picture being drawn with Cairo, transparent at first.
class Painting {
public:
    Painting(int width, int height);
    ~Painting();
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // False when the file cannot be written.
    bool WritePng(const std::filesystem::path& path) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void SetColor(cairo_t* cr, const Rgb& color, double alpha = 1);
void RoundedRectPath(cairo_t* cr, double x, double y, double width, double height, double radius);
void EllipsePath(cairo_t* cr, double cx, double cy, double radiusX, double radiusY);
// Outlines of pointy-topped hexagons of this radius, tiling a width x height area.
void HexagonGridPath(cairo_t* cr, double width, double height, double radius);
// Sets the source to a gradient from `from` at y = top to `to` at y = bottom.
void VerticalGradient(cairo_t* cr, double top, double bottom, const Rgb& from, const Rgb& to);
// A five-pointed star, one point up, with its outer and inner radius.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner);

// Draws `text` in the font centred on (cx, cy) so that its ink fits a box of the given size,
// as large as the box allows; wide text is narrowed rather than shrunk.
struct FontChoice {
    const char* family = "DejaVu Sans";
    bool bold = true;
    bool italic = false;
};
void TextPathFit(cairo_t* cr, const std::string& text, const FontChoice& font, double cx, double cy,
                 double boxWidth, double boxHeight);

}  // namespace art
