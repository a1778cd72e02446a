/*
 * Paints the parts of the playing cards in six styles and writes them as bundles. FaceStyles holds
 * the table of styles; the small painters take an entry, or values from one, and draw a
 * background, a rank or a suit onto the context they are given. WriteFaces saves these parts as
 * separate pictures, while PaintCard puts the same parts together as one whole card at half size.
 * Values count from 0 for the ace to 12 for the king, while the numbers in file names start at 1.
 */
#include "tools/art/card_faces.h"

#include <array>

#include "tools/art/bundle_writer.h"
#include "tools/art/sizes.h"
#include "tools/art/suits.h"

namespace art {

namespace {

constexpr FontChoice kSerif{"DejaVu Serif", true, false};
constexpr FontChoice kSans{"DejaVu Sans", true, false};
constexpr FontChoice kCondensed{"DejaVu Sans Condensed", true, false};
constexpr FontChoice kSerifItalic{"DejaVu Serif Condensed", true, true};
constexpr FontChoice kMono{"DejaVu Sans Mono", true, false};
constexpr Rgb kGold{0.86, 0.66, 0.18};

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The entries are filled by position, so a field added in the middle of FaceStyle would shift the
// values after it. Styles without an inner frame leave the frame colour empty, as
// PaintFaceBackground reads it only when innerFrame is set.
const std::vector<FaceStyle>& FaceStyles() {
    static const std::vector<FaceStyle> styles = {
        // Classic: ivory paper, serif ranks, framed traditional courts.
        {"cardface/face01",
         {1.0, 0.99, 0.96},
         {0.96, 0.94, 0.88},
         {0.55, 0.55, 0.55},
         2,
         false,
         {},
         kSerif,
         0.86,
         false,
         CourtLook::Traditional,
         kGold},
        // Modern: white and flat, sans ranks, flat courts.
        {"cardface/face02",
         {1, 1, 1},
         {0.97, 0.97, 0.98},
         {0.78, 0.80, 0.84},
         2,
         false,
         {},
         kSans,
         0.84,
         false,
         CourtLook::Flat,
         {0.20, 0.55, 0.85}},
        // Bold: large condensed ranks that fill their box, monogram courts.
        {"cardface/face03",
         {1, 1, 1},
         {0.95, 0.95, 0.95},
         {0.25, 0.25, 0.28},
         3,
         false,
         {},
         kCondensed,
         0.98,
         false,
         CourtLook::Monogram,
         {0.95, 0.70, 0.10}},
        // Vintage: parchment, brown double frame, engraved courts.
        {"cardface/face04",
         {0.98, 0.94, 0.84},
         {0.93, 0.86, 0.70},
         {0.45, 0.30, 0.16},
         2,
         true,
         {0.62, 0.45, 0.25},
         kSerifItalic,
         0.84,
         false,
         CourtLook::Engraved,
         {0.62, 0.45, 0.25}},
        // Soft: cool pale paper, rounded shaded suits, soft courts.
        {"cardface/face05",
         {0.97, 0.98, 1.0},
         {0.90, 0.93, 0.98},
         {0.60, 0.68, 0.82},
         2,
         false,
         {},
         kMono,
         0.84,
         true,
         CourtLook::Soft,
         {0.55, 0.70, 0.95}},
        // Elegant: white with a gold inner frame, shaded suits, cameo courts.
        {"cardface/face06",
         {1, 1, 1},
         {0.98, 0.97, 0.93},
         {0.50, 0.42, 0.22},
         2,
         true,
         kGold,
         kSerif,
         0.82,
         true,
         CourtLook::Cameo,
         kGold},
    };
    return styles;
}

// Value 0 gives A, 9 gives 10 and 12 gives K. Outside that range at() throws std::out_of_range; a
// negative value turns into a huge index and throws too.
std::string RankText(int value) {
    static const std::array<const char*, 13> kRanks = {"A", "2", "3",  "4", "5", "6", "7",
                                                       "8", "9", "10", "J", "Q", "K"};
    return kRanks.at(static_cast<std::size_t>(value));
}

void PaintFaceBackground(cairo_t* cr, const FaceStyle& style) {
    // A stroke lies half on each side of its path, so the path moves in by half the border plus
    // 0.5. A border of 2 gives 1.5, and the line covers 0.5 to 2.5 from the card's edge.
    const double inset = style.borderWidth / 2 + 0.5;
    RoundedRectPath(cr, inset, inset, kCardWidth - 2 * inset, kCardHeight - 2 * inset, kCardCorner);
    cairo_pattern_t* paper = cairo_pattern_create_linear(0, 0, 0, kCardHeight);
    cairo_pattern_add_color_stop_rgb(paper, 0, style.paper.r, style.paper.g, style.paper.b);
    cairo_pattern_add_color_stop_rgb(paper, 1, style.paperShade.r, style.paperShade.g,
                                     style.paperShade.b);
    cairo_set_source(cr, paper);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(paper);
    SetColor(cr, style.border);
    cairo_set_line_width(cr, style.borderWidth);
    cairo_stroke(cr);
    if (style.innerFrame) {
        // Inside the nine-slice borders' reach, so it stretches cleanly.
        RoundedRectPath(cr, 9, 9, kCardWidth - 18, kCardHeight - 18, kCardCorner - 6);
        SetColor(cr, style.frame);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// Paints the rank in white so that it can be tinted later, as PaintCard does. The fill argument is
// the share of the box's width and height passed on as the text's limits.
void PaintNumber(cairo_t* cr, int value, const FontChoice& font, double fill) {
    TextPathFit(cr, RankText(value), font, kNumberWidth / 2.0, kNumberHeight / 2.0,
                kNumberWidth * fill, kNumberHeight * fill);
    SetColor(cr, kWhite);
    cairo_fill(cr);
}

void PaintSuitPicture(cairo_t* cr, int suit, const Rgb& ink, bool shaded, double width,
                      double height, double size) {
    const double cx = width / 2;
    const double cy = height / 2;
    if (shaded) {
        // The light starts from a small circle up and to the left of the middle and reaches the
        // plain ink at 0.7 of size. For size 100 that circle lies 20 left and 25 up, with radius
        // 5.
        cairo_pattern_t* shade = cairo_pattern_create_radial(cx - size * 0.2, cy - size * 0.25,
                                                             size * 0.05, cx, cy, size * 0.7);
        // Black keeps a small highlight so it stays black beside the red.
        const Rgb light = ink.Lighter(ink.r > 0.5 ? 0.35 : 0.15);
        cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(shade, 1, ink.r, ink.g, ink.b);
        cairo_set_source(cr, shade);
        FillSuit(cr, suit, cx, cy, size);
        cairo_pattern_destroy(shade);
    } else {
        SetColor(cr, ink);
        FillSuit(cr, suit, cx, cy, size);
    }
}

void PaintCard(cairo_t* cr, const FaceStyle& style, int suit, int value, double x, double y) {
    const Rgb ink = IsRedSuit(suit) ? kRed : kBlack;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Comes after the translate, so x and y stay in the caller's units and only the card's own
    // measures are halved.
    cairo_scale(cr, 0.5, 0.5);
    PaintFaceBackground(cr, style);
    // The rank, tinted as the card view tints the white glyph.
    cairo_save(cr);
    cairo_translate(cr, 8, 8);
    // The white rank is drawn into a group of its own, which then serves as a mask: only its alpha
    // counts, so the ink appears in the glyph's shape, soft edges included.
    cairo_push_group(cr);
    PaintNumber(cr, value, style.numberFont, style.numberFill);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    SetColor(cr, ink);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 8 + kNumberWidth + 4, 16);
    PaintSuitPicture(cr, suit, ink, style.shadedSuits, kSmallSuitSize, kSmallSuitSize,
                     kSmallSuitSize * 0.9);
    cairo_restore(cr);
    cairo_translate(cr, (kCardWidth - kMainWidth) / 2.0, kCardHeight - kMainHeight - 22);
    // Values 10, 11 and 12 are J, Q and K and become courts 0, 1 and 2; the rest show one large
    // suit. The 0.8 here and the 0.9 above match WriteFaces and have to change with it, or this
    // card no longer looks like the saved parts.
    if (value >= 10) {
        PaintCourt(cr, value - 10, IsRedSuit(suit), style);
    } else {
        PaintSuitPicture(cr, suit, ink, style.shadedSuits, kMainWidth, kMainHeight,
                         kMainWidth * 0.8);
    }
    cairo_restore(cr);
}

std::string WriteFaces(const std::filesystem::path& root) {
    for (const FaceStyle& style : FaceStyles()) {
        BundleWriter bundle(root, style.bundle);
        {
            Painting face(kCardWidth, kCardHeight);
            PaintFaceBackground(face.cr(), style);
            bundle.Picture("card_face", face);
        }
        for (int value = 0; value < 13; ++value) {
            Painting number(kNumberWidth, kNumberHeight);
            PaintNumber(number.cr(), value, style.numberFont, style.numberFill);
            // Value 0 is saved as card_num_01 and 12 as card_num_13.
            bundle.Picture(Numbered("card_num_", value + 1), number);
        }
        for (int suit = 0; suit < kSuitCount; ++suit) {
            const Rgb ink = IsRedSuit(suit) ? kRed : kBlack;
            Painting main(kMainWidth, kMainHeight);
            PaintSuitPicture(main.cr(), suit, ink, style.shadedSuits, kMainWidth, kMainHeight,
                             kMainWidth * 0.8);
            bundle.Picture("card_suit_" + std::to_string(suit + 1), main);
            Painting small(kSmallSuitSize, kSmallSuitSize);
            PaintSuitPicture(small.cr(), suit, ink, style.shadedSuits, kSmallSuitSize,
                             kSmallSuitSize, kSmallSuitSize * 0.9);
            bundle.Picture("card_suit_" + std::to_string(suit + 1) + "_s", small);
        }
        for (int court = 0; court < 3; ++court) {
            for (bool red : {false, true}) {
                Painting head(kMainWidth, kMainHeight);
                PaintCourt(head.cr(), court, red, style);
                bundle.Picture("card_head_" + std::to_string(court + 1) + (red ? "_r" : "_b"),
                               head);
            }
        }
        // One check per style is enough, since the writer keeps its first failure; the run then
        // stops before the next style.
        if (!bundle.ok()) {
            return bundle.error();
        }
    }

    // The large-card setting's ranks and sub-suits, white for the card view to tint.
    BundleWriter numbers(root, "cardnum/largedefault");
    for (int value = 0; value < 13; ++value) {
        Painting number(kNumberWidth, kNumberHeight);
        PaintNumber(number.cr(), value, kCondensed, 0.98);
        // Only the ace has a name of its own here, card_num_0A; the others run from card_num_02 to
        // card_num_13 as in the styles.
        numbers.Picture(value == 0 ? "card_num_0A" : Numbered("card_num_", value + 1), number);
    }
    BundleWriter subSuits(root, "cardsuit/largedefault");
    for (int suit = 0; suit < kSuitCount; ++suit) {
        Painting small(kSmallSuitSize, kSmallSuitSize);
        PaintSuitPicture(small.cr(), suit, kWhite, false, kSmallSuitSize, kSmallSuitSize,
                         kSmallSuitSize * 0.95);
        subSuits.Picture("card_suit_" + std::to_string(suit + 1) + "_s", small);
    }
    // Both bundles have been attempted by now. A failure in the ranks is reported ahead of one in
    // the suits, whose error text is empty on success.
    if (!numbers.ok()) {
        return numbers.error();
    }
    return subSuits.error();
}

}  // namespace art
