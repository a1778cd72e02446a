/*
 * Draws the pieces of the bag bundle: tiles, badges, buttons, row panels and a glow.
 * WriteBagPieces goes through a table of names, canvas sizes and paint functions, gives each piece
 * its own canvas and stores the result, then adds a JSON text with slice borders for the pieces
 * that get stretched. Most shapes scale with the size they are given, but shadow offsets and
 * insets are fixed pixels, so a resized piece needs a look at its margins and at its borders.
 */
#include "tools/art/bag_pieces.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

constexpr Rgb kPaper{0.98, 0.96, 0.91};
constexpr Rgb kSlate{0.46, 0.47, 0.50};
constexpr Rgb kAccent{0.98, 0.55, 0.12};
constexpr Rgb kGreen{0.30, 0.72, 0.25};
constexpr Rgb kGold{0.96, 0.76, 0.22};
constexpr Rgb kNewRed{0.88, 0.18, 0.18};

// Draws the same shape twice, first as a faint black one 4 pixels lower and then the face over it.
// The drawing therefore ends 4 pixels below y + height, and callers leave room for that: a tile of
// 200 has its face down to 190 and its shadow to 194.
void Shadowed(cairo_t* cr, double x, double y, double width, double height, double radius,
              const Rgb& face) {
    RoundedRectPath(cr, x, y + 4, width, height, radius);
    SetColor(cr, {0, 0, 0}, 0.22);
    cairo_fill(cr);
    RoundedRectPath(cr, x, y, width, height, radius);
    SetColor(cr, face);
    cairo_fill(cr);
}

// A paper tile that frames an item's thumbnail.
void ItemTile(cairo_t* cr, double size) {
    Shadowed(cr, 6, 4, size - 12, size - 14, size * 0.12, kPaper.Darker(0.12));
    // Set in by 6 pixels on every side of the darker shape, which leaves an even rim. At size 200
    // the radii are 24 and 18, also 6 apart, so the corners stay parallel.
    RoundedRectPath(cr, 12, 10, size - 24, size - 26, size * 0.09);
    SetColor(cr, kPaper);
    cairo_fill(cr);
}

// A slate tile with light diagonal stripes: an item not owned yet.
void ItemLocked(cairo_t* cr, double size) {
    Shadowed(cr, 6, 4, size - 12, size - 14, size * 0.12, kSlate);
    // The clip repeats the outline of the face, so the stripes stay off the shadow. A clip can
    // only be narrowed, hence the save and restore around it.
    cairo_save(cr);
    RoundedRectPath(cr, 6, 4, size - 12, size - 14, size * 0.12);
    cairo_clip(cr);
    SetColor(cr, kSlate.Lighter(0.2));
    cairo_set_line_width(cr, size * 0.05);
    // Each stripe climbs from the bottom edge to the top while moving right by a full size, so the
    // lines have to start at -size to reach the upper left corner.
    for (double x = -size; x < size * 2; x += size * 0.16) {
        cairo_move_to(cr, x, size);
        cairo_line_to(cr, x + size, 0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Padlock(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_arc(cr, c, size * 0.42, size * 0.2, M_PI, 2 * M_PI);
    cairo_line_to(cr, c + size * 0.2, size * 0.5);
    cairo_move_to(cr, c - size * 0.2, size * 0.5);
    cairo_line_to(cr, c - size * 0.2, size * 0.42);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, size * 0.09);
    cairo_stroke(cr);
    RoundedRectPath(cr, c - size * 0.32, size * 0.46, size * 0.64, size * 0.44, size * 0.08);
    SetColor(cr, kGold.Darker(0.1));
    cairo_fill_preserve(cr);
    SetColor(cr, kGold.Darker(0.45));
    cairo_set_line_width(cr, size * 0.04);
    cairo_stroke(cr);
    cairo_arc(cr, c, size * 0.64, size * 0.06, 0, kTurn);
    SetColor(cr, kGold.Darker(0.6));
    cairo_fill(cr);
}

void Tick(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, kTurn);
    SetColor(cr, kGreen.Darker(0.25));
    cairo_fill(cr);
    // The lighter disc is 3 smaller and 2 higher, so the dark one shows 1 pixel at the top and 5
    // at the bottom, like a raised button. The radius must be above 3; Selected passes 26 for a
    // tile of 200.
    cairo_arc(cr, cx, cy - 2, r - 3, 0, kTurn);
    SetColor(cr, kGreen);
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.45, cy);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.35);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.35);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, r * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// An orange ring round the tile with a green tick in its corner: the item in use.
void Selected(cairo_t* cr, double size) {
    RoundedRectPath(cr, 5, 3, size - 10, size - 12, size * 0.12);
    SetColor(cr, kAccent);
    cairo_set_line_width(cr, size * 0.045);
    cairo_stroke(cr);
    Tick(cr, size * 0.8, size * 0.2, size * 0.13);
}

// A thin gold frame: an owned win animation.
void OwnedFrame(cairo_t* cr, double size) {
    RoundedRectPath(cr, 9, 7, size - 18, size - 20, size * 0.1);
    SetColor(cr, kGold);
    cairo_set_line_width(cr, size * 0.025);
    cairo_stroke(cr);
}

void NewBadge(cairo_t* cr, double width, double height) {
    // The radius is half of the inner height, 22 of 44 at the size used, which turns the ends into
    // half circles.
    RoundedRectPath(cr, 2, 2, width - 4, height - 4, height / 2 - 2);
    SetColor(cr, kNewRed);
    cairo_fill_preserve(cr);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    SetColor(cr, kWhite);
    TextPathFit(cr, "NEW", {}, width / 2, height / 2, width * 0.64, height * 0.5);
    cairo_fill(cr);
}

// A green pill for prices; sliced at its round ends.
void PriceButton(cairo_t* cr, double width, double height) {
    // At 240 by 88 the dark pill ends at y 86 and the green one at 80, which leaves a 6 pixel
    // lower edge. The round ends reach 42 pixels in from the side, just within the slice border of
    // 44 set in WriteBagPieces.
    RoundedRectPath(cr, 2, 6, width - 4, height - 8, (height - 8) / 2);
    SetColor(cr, kGreen.Darker(0.35));
    cairo_fill(cr);
    RoundedRectPath(cr, 2, 2, width - 4, height - 10, (height - 10) / 2);
    SetColor(cr, kGreen);
    cairo_fill(cr);
    RoundedRectPath(cr, 10, 6, width - 20, (height - 10) * 0.4, (height - 10) * 0.2);
    SetColor(cr, kWhite, 0.25);
    cairo_fill(cr);
}

// Sliced panels of the card-face rows.
void RowPanel(cairo_t* cr, double size, const Rgb& face) {
    Shadowed(cr, 4, 2, size - 8, size - 10, 28, face);
}

void RowOutline(cairo_t* cr, double size, const Rgb& ink, double width) {
    // A stroke lies half on each side of its path, so the path moves in by half the width and the
    // outer edge meets the face of RowPanel. With width 8 the path is at x 8 and the line covers 4
    // to 12.
    RoundedRectPath(cr, 4 + width / 2, 2 + width / 2, size - 8 - width, size - 10 - width, 28);
    SetColor(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A magnifier on a light disc: the detail button.
void DetailButton(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_arc(cr, c, c + 3, c - 4, 0, kTurn);
    SetColor(cr, {0, 0, 0}, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, c, c, c - 4, 0, kTurn);
    SetColor(cr, kAccent);
    cairo_fill(cr);
    cairo_arc(cr, c - size * 0.06, c - size * 0.06, size * 0.2, 0, kTurn);
    SetColor(cr, kWhite);
    cairo_set_line_width(cr, size * 0.08);
    cairo_stroke(cr);
    // The handle starts where the rim of the lens is, at about 56 on both axes for size 96, and
    // its round cap merges with the ring.
    cairo_move_to(cr, c + size * 0.09, c + size * 0.09);
    cairo_line_to(cr, c + size * 0.26, c + size * 0.26);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, size * 0.11);
    cairo_stroke(cr);
}

// A grey card with a padlock: a card of a face not owned.
void CardLocked(cairo_t* cr, double width, double height) {
    RoundedRectPath(cr, 3, 3, width - 6, height - 6, width * 0.08);
    SetColor(cr, kSlate.Lighter(0.35));
    cairo_fill_preserve(cr);
    SetColor(cr, kSlate.Darker(0.2));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_save(cr);
    // Padlock draws in a square from the origin, so the origin is moved. For 216 by 334 the square
    // is 129.6 wide and starts at (43.2, 102.2), which centres it on the card.
    cairo_translate(cr, width * 0.2, height / 2 - width * 0.3);
    Padlock(cr, width * 0.6);
    cairo_restore(cr);
}

// Soft golden rays from the middle, behind the arriving card.
void ArrivalGlow(cairo_t* cr, double size) {
    const double c = size / 2;
    // Sixteen wedges of 9 degrees stand 22.5 degrees apart, with gaps of 13.5 between them. The
    // arc adds the line from the middle to its start by itself. All wedges form one path and are
    // filled together, so a single fade serves them all.
    for (int ray = 0; ray < 16; ++ray) {
        const double a = kTurn * ray / 16;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c, a, a + kTurn / 40);
        cairo_close_path(cr);
    }
    cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(fade, 0, kGold.r, kGold.g, kGold.b, 0.75);
    cairo_pattern_add_color_stop_rgba(fade, 1, kGold.r, kGold.g, kGold.b, 0);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    // The circle has the same radius as the gradient, whose opacity is zero there, so the bright
    // core has no visible edge.
    cairo_arc(cr, c, c, c * 0.6, 0, kTurn);
    cairo_pattern_t* core = cairo_pattern_create_radial(c, c, 0, c, c, c * 0.6);
    cairo_pattern_add_color_stop_rgba(core, 0, 1, 0.95, 0.7, 0.8);
    cairo_pattern_add_color_stop_rgba(core, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(cr, core);
    cairo_fill(cr);
    // The context keeps its own reference to a source, so these calls only give up the references
    // from creation; leaving them out would leak both patterns.
    cairo_pattern_destroy(core);
    cairo_pattern_destroy(fade);
}

// Width and height set the canvas only. The paint function carries its own numbers, so both places
// in a table entry must be changed together.
struct Piece {
    const char* name;
    int width;
    int height;
    std::function<void(cairo_t*)> paint;
};

}  // namespace

std::string WriteBagPieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kBagBundle);
    const std::vector<Piece> pieces{
        {"ItemTile", 200, 200, [](cairo_t* cr) { ItemTile(cr, 200); }},
        {"ItemLocked", 200, 200, [](cairo_t* cr) { ItemLocked(cr, 200); }},
        {"Padlock", 96, 96, [](cairo_t* cr) { Padlock(cr, 96); }},
        {"Selected", 200, 200, [](cairo_t* cr) { Selected(cr, 200); }},
        {"OwnedFrame", 200, 200, [](cairo_t* cr) { OwnedFrame(cr, 200); }},
        {"NewBadge", 96, 48, [](cairo_t* cr) { NewBadge(cr, 96, 48); }},
        {"PriceButton", 240, 88, [](cairo_t* cr) { PriceButton(cr, 240, 88); }},
        {"RowPanel", 120, 120, [](cairo_t* cr) { RowPanel(cr, 120, kPaper); }},
        {"RowLocked", 120, 120, [](cairo_t* cr) { RowPanel(cr, 120, kSlate.Lighter(0.3)); }},
        {"RowSelected", 120, 120, [](cairo_t* cr) { RowOutline(cr, 120, kAccent, 8); }},
        {"RowOwned", 120, 120, [](cairo_t* cr) { RowOutline(cr, 120, kGold, 4); }},
        {"DetailButton", 96, 96, [](cairo_t* cr) { DetailButton(cr, 96); }},
        {"CardLocked", 216, 334, [](cairo_t* cr) { CardLocked(cr, 216, 334); }},
        {"ArrivalGlow", 512, 512, [](cairo_t* cr) { ArrivalGlow(cr, 512); }},
    };
    for (const Piece& piece : pieces) {
        // A new canvas for each piece means that no line cap, colour or unfinished path passes
        // from one drawing to the next.
        Painting painting(piece.width, piece.height);
        piece.paint(painting.cr());
        bundle.Picture(piece.name, painting);
    }
    // The names must match the table above. A border has to cover the rounded corners, or they
    // would be stretched: the corners of RowSelected begin 40 pixels above the bottom edge,
    // exactly its border, so a larger radius or a thicker outline needs larger numbers here.
    bundle.Json("SpriteBorders", R"({"PriceButton": [44, 0, 44, 0], "RowPanel": [40, 40, 40, 40],
 "RowLocked": [40, 40, 40, 40], "RowSelected": [40, 40, 40, 40], "RowOwned": [40, 40, 40, 40]})");
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
