/*
 * Paints the shop's pictures with cairo and hands them one by one to a single BundleWriter.
 * WriteShopPieces gives each picture a new Painting, calls a draw function with its context and
 * pixel size, then passes the result on under its name. Apart from the row, whose insets are fixed
 * pixels, the drawings place everything as fractions of the size, so one function serves several
 * sizes. Shapes are painted back to front, and each leaves the path empty for the next.
 */
#include "tools/art/shop_pieces.h"

#include <cmath>
#include <functional>
#include <string>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

constexpr Rgb kGold{0.98, 0.76, 0.20};
constexpr Rgb kGoldEdge{0.72, 0.48, 0.08};
constexpr Rgb kPaper{0.99, 0.94, 0.82};
constexpr Rgb kRowEdge{0.80, 0.60, 0.30};
constexpr Rgb kVideoBlue{0.20, 0.52, 0.90};
constexpr Rgb kBundleRed{0.86, 0.22, 0.26};
constexpr Rgb kOwnedGreen{0.22, 0.64, 0.30};
constexpr Rgb kDisabledGrey{0.62, 0.62, 0.64};

using Draw = std::function<void(cairo_t*, double, double)>;

// The darker disc sits 12% of the radius lower and shows as the coin's thick edge, so a coin
// reaches 1.12 r below its centre. The path must be empty on entry, because cairo_arc draws a line
// from any current point to its start.
void Coin(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + r * 0.12, r, 0, kTurn);
    SetColor(cr, kGoldEdge);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, kTurn);
    SetColor(cr, kGold);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.68, 0, kTurn);
    SetColor(cr, kGold.Lighter(0.35));
    // The stroke is centred on 0.68 r, so the light ring covers 0.61 r to 0.75 r.
    cairo_set_line_width(cr, r * 0.14);
    cairo_stroke(cr);
}

// A pile of coins that grows with the pack: 2, 4 or 7 coins.
void CoinPack(cairo_t* cr, double size, int tier) {
    // Centres as fractions of the picture, used from the front of the list, so a bigger pack keeps
    // the smaller pack's coins and adds to them. With a radius of 0.17 the outermost coins span
    // 0.05 to 0.95 of the width.
    static constexpr double kPlaces[7][2] = {{0.34, 0.66}, {0.66, 0.66}, {0.50, 0.56}, {0.22, 0.52},
                                             {0.78, 0.52}, {0.40, 0.38}, {0.60, 0.38}};
    const int counts[3] = {2, 4, 7};
    // Out-of-range tiers are clamped rather than read past the array: -1 gives 2 coins and 5 gives
    // 7.
    const int n = counts[tier < 0 ? 0 : (tier > 2 ? 2 : tier)];
    for (int i = 0; i < n; ++i) {
        Coin(cr, size * kPlaces[i][0], size * kPlaces[i][1], size * 0.17);
    }
}

// A shop row: warm paper with a gold edge and a soft shadow.
void Row(cairo_t* cr, double width, double height) {
    // The shadow ends at height - 2 and the paper at height - 8, so 6 px of shadow show below the
    // row.
    RoundedRectPath(cr, 4, 8, width - 8, height - 10, 28);
    SetColor(cr, {0.45, 0.30, 0.12}, 0.30);
    cairo_fill(cr);
    RoundedRectPath(cr, 4, 4, width - 8, height - 12, 28);
    SetColor(cr, kPaper);
    // The path is kept so that the edge is stroked on the same outline. Half of the 5 px line
    // falls outside it, which the 4 px inset leaves room for.
    cairo_fill_preserve(cr);
    SetColor(cr, kRowEdge);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// The darker copy lies 3% lower to give the disc a thickness. Its lowest point is 0.53 + 0.46 =
// 0.99 of the size, just inside the picture.
void Disc(cairo_t* cr, double size, const Rgb& colour) {
    cairo_arc(cr, size / 2, size / 2 + size * 0.03, size * 0.46, 0, kTurn);
    SetColor(cr, colour.Darker(0.35));
    cairo_fill(cr);
    cairo_arc(cr, size / 2, size / 2, size * 0.46, 0, kTurn);
    SetColor(cr, colour);
    cairo_fill(cr);
}

// A triangle pointing right. It reaches 0.85 r right but only 0.5 r left, which puts its centre of
// mass close to cx, so it looks centred.
void PlaySign(cairo_t* cr, double cx, double cy, double r, const Rgb& colour) {
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.85, cy);
    cairo_line_to(cr, cx - r * 0.5, cy + r * 0.75);
    cairo_close_path(cr);
    SetColor(cr, colour);
    cairo_fill(cr);
}

// A screen with a play sign and a coin: coins for a video.
void VideoCoins(cairo_t* cr, double size, const Rgb& colour) {
    Disc(cr, size, colour);
    RoundedRectPath(cr, size * 0.20, size * 0.26, size * 0.50, size * 0.38, size * 0.07);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    // The sign takes the disc's colour and so looks cut out of the white screen. The coin then
    // covers the screen's lower right corner and stays gold whatever colour is passed, in the grey
    // picture too.
    PlaySign(cr, size * 0.44, size * 0.45, size * 0.12, colour);
    Coin(cr, size * 0.68, size * 0.66, size * 0.15);
}

// "AD" struck through in red.
void NoAds(cairo_t* cr, double size) {
    Disc(cr, size, kWhite.Darker(0.04));
    SetColor(cr, kBlack);
    TextPathFit(cr, "AD", {}, size / 2, size / 2, size * 0.50, size * 0.30);
    cairo_fill(cr);
    cairo_arc(cr, size / 2, size / 2, size * 0.38, 0, kTurn);
    // The move starts a second subpath, so ring and bar are stroked together. The bar's ends lie
    // 0.27 * 1.414 = 0.38 of the size from the middle, right on the ring's line, which hides their
    // square ends.
    cairo_move_to(cr, size * 0.23, size * 0.23);
    cairo_line_to(cr, size * 0.77, size * 0.77);
    SetColor(cr, kBundleRed);
    cairo_set_line_width(cr, size * 0.08);
    cairo_stroke(cr);
}

// A gift box with a ribbon and coins spilling at its foot.
void SaleBundle(cairo_t* cr, double size) {
    const double x = size * 0.20;
    const double w = size * 0.60;
    RoundedRectPath(cr, x, size * 0.38, w, size * 0.44, size * 0.04);
    SetColor(cr, kBundleRed);
    cairo_fill(cr);
    // The lid is wider than the box by 0.04 on both sides and overlaps its top, from 0.38 to 0.42,
    // so no gap shows.
    RoundedRectPath(cr, x - size * 0.04, size * 0.28, w + size * 0.08, size * 0.14, size * 0.03);
    SetColor(cr, kBundleRed.Lighter(0.15));
    cairo_fill(cr);
    cairo_rectangle(cr, size * 0.46, size * 0.28, size * 0.08, size * 0.54);
    SetColor(cr, kGold);
    cairo_fill(cr);
    EllipsePath(cr, size * 0.40, size * 0.22, size * 0.10, size * 0.06);
    EllipsePath(cr, size * 0.60, size * 0.22, size * 0.10, size * 0.06);
    // The bow's loops are stroked in the gold still set from the ribbon.
    cairo_set_line_width(cr, size * 0.04);
    cairo_stroke(cr);
    Coin(cr, size * 0.20, size * 0.82, size * 0.11);
    Coin(cr, size * 0.82, size * 0.80, size * 0.11);
}

// The owned mark: a green disc with a white tick.
void Owned(cairo_t* cr, double size) {
    Disc(cr, size, kOwnedGreen);
    cairo_move_to(cr, size * 0.28, size * 0.52);
    cairo_line_to(cr, size * 0.44, size * 0.68);
    cairo_line_to(cr, size * 0.74, size * 0.34);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, size * 0.10);
    // Round caps and joins stay set on the context; that does no harm here because the next
    // picture starts with its own Painting.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The red disc covers all but a white rim of a tenth of the size: 4.8 px at 48 px.
void RedDot(cairo_t* cr, double size) {
    cairo_arc(cr, size / 2, size / 2, size * 0.44, 0, kTurn);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    cairo_arc(cr, size / 2, size / 2, size * 0.34, 0, kTurn);
    SetColor(cr, {0.92, 0.16, 0.14});
    cairo_fill(cr);
}

}  // namespace

std::string WriteShopPieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kShopBundle);
    // The bundle is captured by reference and must outlive the lambda; the Painting lives for one
    // call only.
    const auto picture = [&bundle](const std::string& name, int width, int height,
                                   const Draw& draw) {
        Painting painting(width, height);
        draw(painting.cr(), width, height);
        bundle.Picture(name, painting);
    };
    picture("ShopRow", 840, 150, [](cairo_t* cr, double w, double h) { Row(cr, w, h); });
    // Tiers count from 0 but names from 1, so tier 0 with 2 coins becomes CoinPack1.
    for (int tier = 0; tier < 3; ++tier) {
        picture("CoinPack" + std::to_string(tier + 1), 160, 160,
                [tier](cairo_t* cr, double w, double) { CoinPack(cr, w, tier); });
    }
    picture("NoAds", 160, 160, [](cairo_t* cr, double w, double) { NoAds(cr, w); });
    picture("SaleBundle", 220, 220, [](cairo_t* cr, double w, double) { SaleBundle(cr, w); });
    picture("Owned", 96, 96, [](cairo_t* cr, double w, double) { Owned(cr, w); });
    picture("VideoCoins", 160, 160,
            [](cairo_t* cr, double w, double) { VideoCoins(cr, w, kVideoBlue); });
    picture("ButtonWatchVideo", 180, 180,
            [](cairo_t* cr, double w, double) { VideoCoins(cr, w, kVideoBlue); });
    picture("ButtonWatchVideoOff", 180, 180,
            [](cairo_t* cr, double w, double) { VideoCoins(cr, w, kDisabledGrey); });
    picture("RedDot", 48, 48, [](cairo_t* cr, double w, double) { RedDot(cr, w); });
    // The state is looked at only here, after the last picture, so an earlier failure does not end
    // the drawing.
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
