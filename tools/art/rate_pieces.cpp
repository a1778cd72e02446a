/*
 * Paints four prompt pictures from flat layers of colour, each on its own transparent canvas that
 * is then handed to the bundle. Depth comes from drawing a darker copy of a shape a few pixels
 * lower and the main shape over it, so the order of the fills matters. Positions are mostly
 * fractions of the canvas size, while the shadow offsets and margins are fixed pixels.
 */
#include "tools/art/rate_pieces.h"

#include <functional>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

constexpr Rgb kStarGold{1.00, 0.78, 0.16};
constexpr Rgb kSlot{0.80, 0.74, 0.64};
constexpr Rgb kGiftRed{0.86, 0.20, 0.24};
constexpr Rgb kRibbon{0.99, 0.82, 0.30};
constexpr Rgb kBadgeBlue{0.20, 0.52, 0.90};

// The star's hollow slot: a soft sunken star the filled one covers.
void EmptyStar(cairo_t* cr, double size) {
    const double c = size / 2;
    // At size 128 the dark star has its centre 2 pixels lower and an outer radius of 60 against
    // 57, so it stays visible as a thin edge round the lighter one.
    StarPath(cr, c, c + 2, c - 4, c * 0.46);
    SetColor(cr, kSlot.Darker(0.25));
    cairo_fill(cr);
    StarPath(cr, c, c, c - 7, c * 0.42);
    SetColor(cr, kSlot);
    cairo_fill(cr);
}

void FullStar(cairo_t* cr, double size) {
    const double c = size / 2;
    StarPath(cr, c, c + 3, c - 4, c * 0.46);
    SetColor(cr, kStarGold.Darker(0.35));
    cairo_fill(cr);
    StarPath(cr, c, c, c - 6, c * 0.42);
    SetColor(cr, kStarGold);
    cairo_fill(cr);
    // The highlight is moved up and to the left, as if lit from there.
    StarPath(cr, c - c * 0.08, c - c * 0.1, c * 0.42, c * 0.18);
    SetColor(cr, kStarGold.Lighter(0.5));
    cairo_fill(cr);
}

// A blue disc with a white heart: the prompt's emblem.
void Badge(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_new_path(cr);
    cairo_arc(cr, c, c + 4, c - 6, 0, kTurn);
    SetColor(cr, kBadgeBlue.Darker(0.35));
    cairo_fill(cr);
    cairo_arc(cr, c, c, c - 8, 0, kTurn);
    SetColor(cr, kBadgeBlue);
    cairo_fill(cr);
    const double s = size * 0.26;
    // Two mirrored curves meet at the notch and the lower tip. At size 200, s is 52, which puts
    // the notch at y 71.4 and the tip at 157.2.
    cairo_new_path(cr);
    cairo_move_to(cr, c, c + s * 1.1);
    cairo_curve_to(cr, c - s * 2.0, c - s * 0.1, c - s * 0.9, c - s * 1.5, c, c - s * 0.55);
    cairo_curve_to(cr, c + s * 0.9, c - s * 1.5, c + s * 2.0, c - s * 0.1, c, c + s * 1.1);
    cairo_close_path(cr);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// A red gift box with a golden ribbon and an up arrow on its lid.
void Gift(cairo_t* cr, double width, double height) {
    const double boxTop = height * 0.42;
    RoundedRectPath(cr, width * 0.14, boxTop, width * 0.72, height * 0.52, 14);
    SetColor(cr, kGiftRed);
    cairo_fill(cr);
    RoundedRectPath(cr, width * 0.08, boxTop - height * 0.12, width * 0.84, height * 0.16, 10);
    SetColor(cr, kGiftRed.Lighter(0.15));
    cairo_fill(cr);
    // The ribbon starts at the top of the lid and ends with the box: at height 240 it runs from 72
    // to 225.6. It has to follow both fills to lie over them.
    cairo_rectangle(cr, width * 0.44, boxTop - height * 0.12, width * 0.12, height * 0.64);
    SetColor(cr, kRibbon);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, width / 2, height * 0.04);
    cairo_line_to(cr, width * 0.68, height * 0.22);
    cairo_line_to(cr, width * 0.57, height * 0.22);
    // The shaft ends at 0.30 of the height, just where the lid begins, so the arrow stands on the
    // lid.
    cairo_line_to(cr, width * 0.57, height * 0.30);
    cairo_line_to(cr, width * 0.43, height * 0.30);
    cairo_line_to(cr, width * 0.43, height * 0.22);
    cairo_line_to(cr, width * 0.32, height * 0.22);
    cairo_close_path(cr);
    SetColor(cr, {0.30, 0.72, 0.34});
    cairo_fill(cr);
}

using Draw = std::function<void(cairo_t*, double, double)>;

}  // namespace

std::string WriteRatePieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kRateBundle);
    // The painting lives only until this lambda returns, so the bundle has to be done with it by
    // then. The outcome is read once, after the last picture.
    const auto picture = [&bundle](const char* name, int width, int height, const Draw& draw) {
        Painting painting(width, height);
        draw(painting.cr(), width, height);
        bundle.Picture(name, painting);
    };
    picture("StarEmpty", 128, 128, [](cairo_t* cr, double w, double) { EmptyStar(cr, w); });
    picture("StarFull", 128, 128, [](cairo_t* cr, double w, double) { FullStar(cr, w); });
    picture("RateBadge", 200, 200, [](cairo_t* cr, double w, double) { Badge(cr, w); });
    picture("UpdateGift", 240, 240, [](cairo_t* cr, double w, double h) { Gift(cr, w, h); });
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
