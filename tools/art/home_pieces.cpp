/*
 * Paints the home screen's switches, icons, chips and progress bars at fixed pixel sizes and
 * stores them in one bundle. Most buttons are built from back to front: a darker shape first, then
 * a smaller or slightly raised face, so that the uncovered strip reads as a rim or shadow. Each
 * painter gets a fresh canvas from WriteHomePieces, but takes its size as a separate argument that
 * must agree with the canvas. The three deal kinds share one numbering, 0 to 2, across their
 * names, colours and icons.
 */
#include "tools/art/home_pieces.h"

#include <cmath>
#include <string>

#include "tools/art/bundle_writer.h"
#include "tools/art/painting.h"

namespace art {

namespace {

// Shared by the switch, the chip and a palette dot, so changing it recolours all three.
constexpr Rgb kGreenOn{0.30, 0.72, 0.25};
constexpr Rgb kGreyOff{0.62, 0.60, 0.56};
// The coin, the feature button's ring, the mode stars, the normal deal's bar and a palette dot all
// derive from this gold.
constexpr Rgb kGold{0.98, 0.78, 0.25};
constexpr Rgb kBlue{0.20, 0.52, 0.88};
constexpr Rgb kBrown{0.31, 0.23, 0.13};
constexpr Rgb kDeepGreen{0.10, 0.36, 0.22};

// A pill-shaped switch with its knob on the right (on) or the left (off).
void Switch(cairo_t* cr, double width, double height, bool on) {
    const Rgb track = on ? kGreenOn : kGreyOff;
    // At 160 by 88 the radius is 40 and the knob 35. The knob's centre is then at x = 116 when on
    // and 44 when off, mirrored about the middle.
    const double radius = height / 2 - 4;
    RoundedRectPath(cr, 4, 4, width - 8, height - 8, radius);
    SetColor(cr, track.Darker(0.3));
    cairo_fill(cr);
    // Inset by 2 at the top but 4 at the bottom, so the darker base shows as a thicker lower lip.
    RoundedRectPath(cr, 6, 6, width - 12, height - 14, radius - 2);
    SetColor(cr, track);
    cairo_fill(cr);
    const double knob = radius - 5;
    const double cx = on ? width - 4 - radius : 4 + radius;
    cairo_new_path(cr);
    // The knob's shadow, 3 pixels lower than the knob painted over it.
    cairo_arc(cr, cx, height / 2 + 2, knob, 0, kTurn);
    SetColor(cr, {0, 0, 0}, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, cx, height / 2 - 1, knob, 0, kTurn);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

// A gold coin with a raised rim and a star in its middle.
void Coin(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_arc(cr, c, c, c - 4, 0, kTurn);
    SetColor(cr, kGold.Darker(0.35));
    cairo_fill(cr);
    // Raised by 2 and 4 smaller in radius than the disc below, which leaves 2 pixels of dark rim
    // at the top and 6 at the bottom.
    cairo_arc(cr, c, c - 2, c - 8, 0, kTurn);
    SetColor(cr, kGold);
    cairo_fill(cr);
    cairo_arc(cr, c, c - 2, c * 0.62, 0, kTurn);
    SetColor(cr, kGold.Lighter(0.3));
    cairo_fill(cr);
    cairo_new_path(cr);
    // Ten corners, 36 degrees apart, alternate between the outer and inner radius. Subtracting a
    // quarter turn puts the first one straight up. The star is centred on the raised face, not on
    // the coin.
    for (int point = 0; point < 10; ++point) {
        const double angle = kTurn * point / 10 - kTurn / 4;
        const double r = (point % 2 == 0 ? 0.42 : 0.18) * c;
        const double x = c + r * std::cos(angle);
        const double y = c - 2 + r * std::sin(angle);
        point == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    SetColor(cr, kGold.Darker(0.25));
    cairo_fill(cr);
}

// A film screen with a play sign.
void Video(cairo_t* cr, double size) {
    RoundedRectPath(cr, size * 0.08, size * 0.18, size * 0.84, size * 0.64, size * 0.12);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    // The triangle is centred on the screen's middle height, 0.5.
    cairo_move_to(cr, size * 0.40, size * 0.33);
    cairo_line_to(cr, size * 0.66, size * 0.50);
    cairo_line_to(cr, size * 0.40, size * 0.67);
    cairo_close_path(cr);
    SetColor(cr, kBlue);
    cairo_fill(cr);
}

// A loudspeaker with two sound waves.
void Sound(cairo_t* cr, double size) {
    cairo_move_to(cr, size * 0.14, size * 0.38);
    cairo_line_to(cr, size * 0.30, size * 0.38);
    cairo_line_to(cr, size * 0.50, size * 0.20);
    cairo_line_to(cr, size * 0.50, size * 0.80);
    cairo_line_to(cr, size * 0.30, size * 0.62);
    cairo_line_to(cr, size * 0.14, size * 0.62);
    cairo_close_path(cr);
    SetColor(cr, kBrown);
    cairo_fill(cr);
    cairo_set_line_width(cr, size * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Two arcs of a quarter turn opening to the right, centred just past the cone's mouth. The
    // outer one with its line ends near 0.81 of the width, inside the picture.
    for (double r : {0.14, 0.26}) {
        // An arc is joined by a line to any point already in the path, so each wave starts from an
        // empty one.
        cairo_new_path(cr);
        cairo_arc(cr, size * 0.52, size * 0.5, size * r, -kTurn / 8, kTurn / 8);
        cairo_stroke(cr);
    }
}

// Two upright bars on a blue disc.
void Pause(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_arc(cr, c, c, c - 4, 0, kTurn);
    SetColor(cr, kBlue.Darker(0.3));
    cairo_fill(cr);
    // Raised by 3, so the dark disc shows 1 pixel at the top and 7 at the bottom.
    cairo_arc(cr, c, c - 3, c - 8, 0, kTurn);
    SetColor(cr, kBlue);
    cairo_fill(cr);
    // Each bar is 0.11 wide, and so is the gap between them (0.45 to 0.56).
    for (double x : {0.34, 0.56}) {
        RoundedRectPath(cr, size * x, size * 0.28, size * 0.11, size * 0.40, size * 0.04);
        SetColor(cr, kWhite);
        cairo_fill(cr);
    }
}

// A rounded option chip: paper when off, green with a light edge when on.
void Chip(cairo_t* cr, double width, double height, bool on) {
    const Rgb face = on ? kGreenOn : Rgb{0.93, 0.90, 0.83};
    // At 90 high the dark shape ends at y = 87 and the face at 83. The 4 pixels between them look
    // like the chip's thickness.
    RoundedRectPath(cr, 3, 5, width - 6, height - 8, height * 0.3);
    SetColor(cr, face.Darker(0.3));
    cairo_fill(cr);
    RoundedRectPath(cr, 3, 3, width - 6, height - 10, height * 0.3);
    SetColor(cr, face);
    cairo_fill(cr);
    // The light edge is inset by 1.5 so that its 2 pixel line stays on the face.
    RoundedRectPath(cr, 4.5, 4.5, width - 9, height - 13, height * 0.28);
    SetColor(cr, face.Lighter(0.35), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A round feature button face: a light ring around a deep green disc.
void FeatureDisc(cairo_t* cr, double size) {
    const double c = size / 2;
    // The shadow sits 3 lower. At size 180 its bottom reaches 179, just inside the canvas.
    cairo_arc(cr, c, c + 3, c - 4, 0, kTurn);
    SetColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, c, c, c - 4, 0, kTurn);
    SetColor(cr, kGold.Lighter(0.2));
    cairo_fill(cr);
    cairo_arc(cr, c, c, c - 12, 0, kTurn);
    SetColor(cr, kDeepGreen);
    cairo_fill(cr);
    // The upper half of a circle, since y grows downwards. The fill closes it with a straight
    // line, giving a faint shine on the disc.
    cairo_arc(cr, c, c - size * 0.12, c * 0.55, kTurn / 2, kTurn);
    SetColor(cr, kWhite, 0.12);
    cairo_fill(cr);
}

// The deal's kind on the mode button: a gold star for a normal deal, a calendar page for a
// challenge, with a crown on it for today's.
void ModeIcon(cairo_t* cr, double size, int state) {
    // `state` follows modeNames: 0 normal, 1 challenge, 2 today. The larger star, set slightly
    // lower, is the rim of the gold one.
    if (state == 0) {
        StarPath(cr, size / 2, size * 0.53, size * 0.46, size * 0.2);
        SetColor(cr, kGold.Darker(0.3));
        cairo_fill(cr);
        StarPath(cr, size / 2, size * 0.5, size * 0.42, size * 0.18);
        SetColor(cr, kGold);
        cairo_fill(cr);
        return;
    }
    RoundedRectPath(cr, size * 0.1, size * 0.14, size * 0.8, size * 0.76, size * 0.1);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    RoundedRectPath(cr, size * 0.1, size * 0.14, size * 0.8, size * 0.22, size * 0.08);
    SetColor(cr, state == 2 ? kRed : kBlue);
    cairo_fill(cr);
    // State 2 only lays the star's path and colour here and leaves the fill to the last line.
    // State 1 strokes its ruled lines and returns before that fill.
    if (state == 2) {
        StarPath(cr, size / 2, size * 0.62, size * 0.22, size * 0.1);
        SetColor(cr, kGold);
    } else {
        cairo_set_line_width(cr, size * 0.05);
        for (double y : {0.5, 0.64, 0.78}) {
            cairo_move_to(cr, size * 0.22, size * y);
            cairo_line_to(cr, size * 0.78, size * y);
        }
        SetColor(cr, kGreyOff);
        cairo_stroke(cr);
        return;
    }
    cairo_fill(cr);
}

// A rounded progress bar: the empty track, or the fill in the deal kind's colour.
void ModeBar(cairo_t* cr, double width, double height, const Rgb* fill) {
    RoundedRectPath(cr, 1, 1, width - 2, height - 2, height / 2 - 1);
    // A null `fill` means the empty track, a translucent black without the shine.
    if (fill == nullptr) {
        SetColor(cr, {0, 0, 0}, 0.45);
        cairo_fill(cr);
        return;
    }
    SetColor(cr, *fill);
    cairo_fill(cr);
    // The shine covers about the top third: at height 28 it is 9.8 high with a radius of 4.76,
    // almost a pill.
    RoundedRectPath(cr, 4, 3, width - 8, height * 0.35, height * 0.17);
    SetColor(cr, kWhite, 0.3);
    cairo_fill(cr);
}

// A painter's palette for the themes button.
void ThemeIcon(cairo_t* cr, double size) {
    EllipsePath(cr, size / 2, size / 2, size * 0.42, size * 0.36);
    SetColor(cr, Rgb{0.87, 0.72, 0.50});
    cairo_fill(cr);
    // The thumb hole is painted, not cut out, in the same green as FeatureDisc's face.
    cairo_arc(cr, size * 0.62, size * 0.64, size * 0.08, 0, kTurn);
    SetColor(cr, kDeepGreen);
    cairo_fill(cr);
    const Rgb dots[] = {kRed, kBlue, kGreenOn, kGold};
    const double places[][2] = {{0.3, 0.42}, {0.44, 0.3}, {0.62, 0.32}, {0.32, 0.6}};
    // `dots` and `places` go together by position, and the bound is written out, so adding a paint
    // means changing all three.
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, size * places[i][0], size * places[i][1], size * 0.075, 0, kTurn);
        SetColor(cr, dots[i]);
        cairo_fill(cr);
    }
}

// A red dot with a white rim: something new behind the button.
void NewTag(cairo_t* cr, double size) {
    cairo_arc(cr, size / 2, size / 2, size / 2 - 2, 0, kTurn);
    SetColor(cr, kWhite);
    cairo_fill(cr);
    // At size 48 the radii are 22 and 17, which leaves a white rim 5 wide.
    cairo_arc(cr, size / 2, size / 2, size / 2 - 7, 0, kTurn);
    SetColor(cr, kRed);
    cairo_fill(cr);
}

// Three fanned cards: a new deal.
void NewDealIcon(cairo_t* cr, double size) {
    for (int card = 0; card < 3; ++card) {
        cairo_save(cr);
        // Each card turns about a point below its lower edge, so the cards spread like a hand. The
        // angles are -0.32, 0 and 0.32 radians, about 18 degrees apart, and the right card lies on
        // top.
        cairo_translate(cr, size / 2, size * 0.85);
        cairo_rotate(cr, (card - 1) * 0.32);
        RoundedRectPath(cr, -size * 0.2, -size * 0.7, size * 0.4, size * 0.56, size * 0.05);
        SetColor(cr, kBrown);
        cairo_fill_preserve(cr);
        SetColor(cr, card == 2 ? kWhite : Rgb{0.86, 0.88, 0.95});
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Drawn after the last restore, so its position is in plain picture coordinates.
    StarPath(cr, size * 0.6, size * 0.42, size * 0.12, size * 0.05);
    SetColor(cr, kRed);
    cairo_fill(cr);
}

// A circular arrow: the same deal again.
void RestartIcon(cairo_t* cr, double size) {
    const double c = size / 2;
    cairo_set_line_width(cr, size * 0.12);
    cairo_new_path(cr);
    // Runs clockwise on screen from 0.12 to 0.92 of a turn, leaving a gap of a fifth of a turn on
    // the right for the arrowhead.
    cairo_arc(cr, c, c, size * 0.3, kTurn * 0.12, kTurn * 0.92);
    SetColor(cr, kWhite);
    cairo_stroke(cr);
    // Must equal the arc's end angle so that the head sits on it. The head's corners are fixed
    // offsets that do not turn with the angle, so moving the end means reshaping them too.
    const double angle = kTurn * 0.92;
    const double tipX = c + size * 0.3 * std::cos(angle);
    const double tipY = c + size * 0.3 * std::sin(angle);
    cairo_move_to(cr, tipX + size * 0.16, tipY);
    cairo_line_to(cr, tipX - size * 0.04, tipY - size * 0.16);
    cairo_line_to(cr, tipX - size * 0.06, tipY + size * 0.12);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

std::string WriteHomePieces(const std::filesystem::path& root) {
    BundleWriter bundle(root, kHomeBundle);
    // Calls `paint` before it returns, so painters may capture locals by reference, and a name's
    // text need only last for the call.
    const auto draw = [&bundle](const char* name, int width, int height, auto paint) {
        Painting painting(width, height);
        paint(painting.cr());
        bundle.Picture(name, painting);
    };
    draw("SwitchOn", 160, 88, [](cairo_t* cr) { Switch(cr, 160, 88, true); });
    draw("SwitchOff", 160, 88, [](cairo_t* cr) { Switch(cr, 160, 88, false); });
    draw("CoinIcon", 96, 96, [](cairo_t* cr) { Coin(cr, 96); });
    draw("VideoIcon", 96, 96, [](cairo_t* cr) { Video(cr, 96); });
    draw("SoundIcon", 96, 96, [](cairo_t* cr) { Sound(cr, 96); });
    draw("ChipOff", 200, 90, [](cairo_t* cr) { Chip(cr, 200, 90, false); });
    draw("ChipOn", 200, 90, [](cairo_t* cr) { Chip(cr, 200, 90, true); });
    draw("PauseIcon", 192, 192, [](cairo_t* cr) { Pause(cr, 192); });
    draw("FeatureDisc", 180, 180, [](cairo_t* cr) { FeatureDisc(cr, 180); });
    draw("ThemeIcon", 120, 120, [](cairo_t* cr) { ThemeIcon(cr, 120); });
    draw("NewTag", 48, 48, [](cairo_t* cr) { NewTag(cr, 48); });
    draw("NewDealIcon", 120, 120, [](cairo_t* cr) { NewDealIcon(cr, 120); });
    draw("RestartIcon", 120, 120, [](cairo_t* cr) { RestartIcon(cr, 120); });
    // Order matters: the position in both arrays is the `state` that ModeIcon receives.
    const char* const modeNames[] = {"Normal", "Challenge", "Today"};
    const Rgb modeColors[] = {kGold, kBlue, kRed};
    // The one track serves all three deal kinds; only the fills differ.
    draw("ModeBarBg", 200, 28, [](cairo_t* cr) { ModeBar(cr, 200, 28, nullptr); });
    for (int state = 0; state < 3; ++state) {
        const std::string icon = std::string("ModeIcon") + modeNames[state];
        const std::string bar = std::string("ModeBar") + modeNames[state];
        draw(icon.c_str(), 72, 72, [state](cairo_t* cr) { ModeIcon(cr, 72, state); });
        const Rgb color = modeColors[state];
        draw(bar.c_str(), 200, 28, [&color](cairo_t* cr) { ModeBar(cr, 200, 28, &color); });
    }
    return bundle.ok() ? std::string() : bundle.error();
}

}  // namespace art
