#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/painting.h"

namespace art {

// How a face draws its jacks, queens and kings.
enum class CourtLook { Traditional, Flat, Monogram, Engraved, Soft, Cameo };

// One card-face theme's look.
struct FaceStyle {
    std::string bundle;  // "cardface/face01"
    Rgb paper;           // top of the card
    Rgb paperShade;      // bottom of the card
    Rgb border;
    double borderWidth = 2;
    bool innerFrame = false;
    Rgb frame;
    FontChoice numberFont;
    double numberFill = 0.86;  // share of the number box the glyph fills
    bool shadedSuits = false;
    CourtLook court = CourtLook::Traditional;
    Rgb accent;
};

const std::vector<FaceStyle>& FaceStyles();

// The rank glyphs, value 0 (ace) to 12 (king).
std::string RankText(int value);

// Painters of the face pictures, each into a box of its picture size at (0, 0).
void PaintFaceBackground(cairo_t* cr, const FaceStyle& style);
void PaintNumber(cairo_t* cr, int value, const FontChoice& font, double fill);
void PaintSuitPicture(cairo_t* cr, int suit, const Rgb& ink, bool shaded, double width,
                      double height, double size);
// court 0 jack, 1 queen, 2 king.
void PaintCourt(cairo_t* cr, int court, bool red, const FaceStyle& style);

// A whole card at 1x (108 x 167 units) at (x, y), composed as the card view shows it.
void PaintCard(cairo_t* cr, const FaceStyle& style, int suit, int value, double x, double y);

// The six face bundles and the shared large numbers and sub-suits.
std::string WriteFaces(const std::filesystem::path& root);

}  // namespace art
