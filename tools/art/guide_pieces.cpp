/*
 * Paints the guides' pictures and stores them in one bundle: a pointing hand, a plain mask and
 * three pages of cards on felt. The painters share one signature, context plus width and height,
 * and work in fractions of that size. WriteGuidePieces gives each one a fresh canvas and saves the
 * result under its name. Fan and AnyTime both build on Card, so a change there shows on all three
 * suit pages.
 */
#include "tools/art/guide_pieces.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"
#include "tools/art/suits.h"

namespace art {

namespace {

using Draw = std::function<void(cairo_t*, double, double)>;

constexpr Rgb kSkin{1.00, 0.86, 0.72};
constexpr Rgb kSkinShadow{0.86, 0.62, 0.48};
constexpr Rgb kOutline{0.35, 0.22, 0.16};
constexpr Rgb kArrowGold{1.00, 0.80, 0.20};
constexpr Rgb kCardWhite{0.99, 0.98, 0.95};
constexpr Rgb kFelt{0.12, 0.48, 0.30};

// A hand pointing up-left with its index finger; the fingertip is at the picture's top left
// quarter, where the finger presses.
void Hand(cairo_t* cr, double w, double h) {
    // One unit is 1/200 of the width, and heights use it too. The drawing therefore needs a 200 by
    // 240 proportion; at that size u is 1.
    const double u = w / 200;
    cairo_new_path(cr);
    // Index finger.
    RoundedRectPath(cr, 40 * u, 10 * u, 44 * u, 130 * u, 22 * u);
    // Palm with the folded fingers.
    RoundedRectPath(cr, 40 * u, 100 * u, 130 * u, 120 * u, 40 * u);
    // Thumb.
    RoundedRectPath(cr, 10 * u, 120 * u, 60 * u, 40 * u, 20 * u);
    // Finger, palm and thumb form one path. The fill merges them, and the stroke then follows each
    // outline, also where they overlap, which marks the joints.
    SetColor(cr, kSkin);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6 * u);
    SetColor(cr, kOutline);
    cairo_stroke(cr);
    // Knuckle lines of the folded fingers.
    cairo_set_line_width(cr, 4 * u);
    SetColor(cr, kSkinShadow);
    // Lines at x = 96, 120 and 144 units, gathered into one path and stroked once.
    for (int k = 0; k < 3; ++k) {
        const double x = (96 + 24 * k) * u;
        cairo_move_to(cr, x, 110 * u);
        cairo_line_to(cr, x, 150 * u);
    }
    cairo_stroke(cr);
    // Nail.
    RoundedRectPath(cr, 50 * u, 18 * u, 24 * u, 26 * u, 10 * u);
    // Partly transparent, so the skin tone shows through the nail.
    SetColor(cr, kWhite, 0.7);
    cairo_fill(cr);
    (void)h;
}

// Plain white: the mask takes its colour from the image tint.
void Shade(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// A small card with a big suit pip.
void Card(cairo_t* cr, double x, double y, double w, double h, int suit) {
    // Corner, edge and pip all scale with the card's width.
    RoundedRectPath(cr, x, y, w, h, w * 0.1);
    SetColor(cr, kCardWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, w * 0.03);
    SetColor(cr, kOutline.Lighter(0.4));
    cairo_stroke(cr);
    // The colour must be set before FillSuit, which is given only shape, place and size.
    SetColor(cr, IsRedSuit(suit) ? kRed : kBlack);
    FillSuit(cr, suit, x + w / 2, y + h / 2, w * 0.55);
}

// The felt with a fan of cards in the given suits.
void Fan(cairo_t* cr, double w, double h, const std::initializer_list<int>& suits) {
    RoundedRectPath(cr, 0, 0, w, h, h * 0.08);
    SetColor(cr, kFelt);
    cairo_fill(cr);
    const double cardW = w * 0.2;
    const double cardH = cardW * 1.4;
    const double step = cardW * 0.75;
    // Centres the whole row. At width 560 a card is 112 wide and the step 84, so four cards take 3
    // * 84 + 112 = 364 and start at x = 98.
    double x = (w - (step * static_cast<double>(suits.size() - 1) + cardW)) / 2;
    for (const int suit : suits) {
        Card(cr, x, (h - cardH) / 2, cardW, cardH, suit);
        // The step is three quarters of a card, so each card covers the right quarter of the one
        // before it.
        x += step;
    }
}

// Two suits beside an arrow of change.
void AnyTime(cairo_t* cr, double w, double h) {
    RoundedRectPath(cr, 0, 0, w, h, h * 0.08);
    SetColor(cr, kFelt);
    cairo_fill(cr);
    const double cardW = w * 0.2;
    const double cardH = cardW * 1.4;
    // The cards leave 12% of the width free on either side and a gap from 0.32 to 0.68 for the
    // arrows.
    Card(cr, w * 0.12, (h - cardH) / 2, cardW, cardH, 0);
    Card(cr, w * 0.68, (h - cardH) / 2, cardW, cardH, 1);
    cairo_set_line_width(cr, h * 0.05);
    SetColor(cr, kArrowGold);
    cairo_move_to(cr, w * 0.38, h * 0.42);
    cairo_line_to(cr, w * 0.62, h * 0.42);
    cairo_move_to(cr, w * 0.62, h * 0.58);
    cairo_line_to(cr, w * 0.38, h * 0.58);
    cairo_stroke(cr);
    // `back` points from the tip to the arrowhead's base. The upper tip at 0.64 has its base at
    // 0.59, so the head covers the shaft's end at 0.62. The gold set for the shafts still applies.
    for (const auto& [tipX, tipY, back] :
         {std::tuple{0.64, 0.42, -1.0}, std::tuple{0.36, 0.58, 1.0}}) {
        cairo_move_to(cr, w * tipX, h * tipY);
        cairo_line_to(cr, w * (tipX + back * 0.05), h * (tipY - 0.07));
        cairo_line_to(cr, w * (tipX + back * 0.05), h * (tipY + 0.07));
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

}  // namespace

std::string WriteGuidePieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kGuideBundle);
    // Passes the canvas size on to the painter, so each size is written only once.
    const auto picture = [&bundle](const std::string& name, int width, int height,
                                   const Draw& draw) {
        Painting painting(width, height);
        draw(painting.cr(), width, height);
        bundle.Picture(name, painting);
    };
    picture("GuideHand", 200, 240, [](cairo_t* cr, double w, double h) { Hand(cr, w, h); });
    picture("GuideShade", 16, 16, [](cairo_t* cr, double w, double h) { Shade(cr, w, h); });
    picture("SuitGuideChallenge", 560, 300, [](cairo_t* cr, double w, double h) {
        Fan(cr, w, h, {0, 1, 0, 1});
    });
    picture("SuitGuideContinue", 560, 300, [](cairo_t* cr, double w, double h) {
        Fan(cr, w, h, {1, 0, 1});
    });
    picture("SuitGuideAnyTime", 560, 300,
            [](cairo_t* cr, double w, double h) { AnyTime(cr, w, h); });
    // One check after all five pictures decides the result.
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
