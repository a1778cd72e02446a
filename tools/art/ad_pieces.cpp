/*
 * Draws the loading picture of the ad bundle and writes it through a BundleWriter. The picture is
 * built from the back to the front, the dots first, then the disc and the play triangle, all
 * measured from one size so that it scales as a whole.
 */
#include "tools/art/ad_pieces.h"

#include <cmath>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kGold{0.98, 0.78, 0.25};

// A play button in a ring of twelve dots that fade round the circle, as a loading spinner.
void AdLoading(cairo_t* cr, double size) {
    const double centre = size / 2;
    const double ring = size * 0.40;
    constexpr int kDots = 12;
    for (int dot = 0; dot < kDots; ++dot) {
        // The quarter turn puts dot 0 at the top. As y grows downwards, the angles run clockwise,
        // so dot 3 is at the right.
        const double angle = kTurn * dot / kDots - kTurn / 4;
        // Opacity goes from 0.25 at dot 0 to 1 at dot 11, and the radius below from about 9 to
        // 15.4 pixels at size 256. Each product starts with a double, so the division is not cut
        // to a whole number.
        const double alpha = 0.25 + 0.75 * dot / (kDots - 1);
        cairo_new_path(cr);
        cairo_arc(cr, centre + ring * std::cos(angle), centre + ring * std::sin(angle),
                  size * (0.035 + 0.025 * dot / (kDots - 1)), 0, kTurn);
        SetColor(cr, kGold, alpha);
        cairo_fill(cr);
    }
    const double disc = size * 0.27;
    cairo_new_path(cr);
    cairo_arc(cr, centre, centre, disc, 0, kTurn);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    const double side = disc * 0.95;
    cairo_new_path(cr);
    // The tip reaches further from the centre than the flat side, 0.55 against 0.38, which keeps
    // the triangle's weight near the middle of the disc.
    cairo_move_to(cr, centre - side * 0.38, centre - side * 0.52);
    cairo_line_to(cr, centre + side * 0.55, centre);
    cairo_line_to(cr, centre - side * 0.38, centre + side * 0.52);
    cairo_close_path(cr);
    SetColor(cr, kGold.Darker(0.25));
    cairo_fill(cr);
}

}  // namespace

std::string WriteAdPieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kAdBundle);
    constexpr int kLoadingSize = 256;
    Painting loading(kLoadingSize, kLoadingSize);
    AdLoading(loading.cr(), kLoadingSize);
    bundle.Picture("AdLoading", loading);
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
