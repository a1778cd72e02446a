/*
 * Checks the glyphs, metrics, kerning and fallbacks of fonts taken from a FontLibrary, and the
 * decoding of UTF-8 text. A font test asks its library for a face by name, size and style, then
 * reads glyphs from the returned font, which render into an atlas the library holds. Expected
 * values are loose ranges around the pixel size, numbers read from the same face through SDL_ttf,
 * or a second font to compare with. One test also draws a run with SoftwareRenderer and compares
 * the ink with the boxes the metrics predict.
 */
#include "engine/render/font.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/software_renderer.h"
#include "engine/render/utf8.h"
#include "tests/engine/render/render_test_support.h"

namespace engine::render {
namespace {

using testing::LogCatcher;

// googletest builds a new fixture for each test, so the atlas and the record of names already
// warned about start afresh. The page and warning counts below rely on that. Fonts and glyphs are
// used only while this library is alive.
class FontTest : public ::testing::Test {
protected:
    FontLibrary fonts_;
};

// The bounds are fractions of the 40 pixel size, wide enough for small differences in rendering.
// Descent is a positive distance below the baseline, which is why it is added to the ascent to
// give the height.
TEST_F(FontTest, DejaVuSansHasSoundMetrics) {
    Font* font = fonts_.Get("DejaVuSans", 40);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->ascent(), 30);
    EXPECT_GT(font->descent(), 5);
    EXPECT_EQ(font->height(), font->ascent() + font->descent());
    EXPECT_GE(font->lineHeight(), font->height());

    const Glyph& a = font->GetGlyph(U'A');
    EXPECT_GT(a.metrics.advance, 20);
    EXPECT_NE(a.texture, nullptr);
    // "A" stands on the baseline and reaches up to about the cap height.
    EXPECT_GT(a.metrics.bearingY, 25);
    // bearingY measures from the baseline up to the top of the bitmap. A height equal to it puts
    // the bottom of the "A" on the baseline, and a greater height, as for "j", reaches below.
    EXPECT_LE(a.metrics.bearingY, font->ascent());
    EXPECT_NEAR(a.metrics.height, a.metrics.bearingY, 1);
    // "j" reaches below it.
    const Glyph& j = font->GetGlyph(U'j');
    EXPECT_GT(j.metrics.height - j.metrics.bearingY, 5);

    const Glyph& space = font->GetGlyph(U' ');
    // A space has no ink and so no texture, but it still moves the pen. Code that draws glyphs
    // must accept the null.
    EXPECT_EQ(space.texture, nullptr);
    EXPECT_GT(space.metrics.advance, 5);
}

TEST_F(FontTest, BitmapsSitWhereTheFaceMetricsPutThem) {
    Font* font = fonts_.Get("DejaVuSans", 40);
    // Opens the same file at the same size a second time, as an independent source of metrics. The
    // test never calls TTF_Init, so this depends on the library having started SDL_ttf.
    TTF_Font* face = TTF_OpenFont((fonts_.fontFolder() / "DejaVuSans.ttf").c_str(), 40);
    ASSERT_NE(face, nullptr);
    for (char32_t c : std::u32string(U"ATj.Wy\u00C9")) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        ASSERT_EQ(TTF_GlyphMetrics32(face, c, &minX, &maxX, &minY, &maxY, &advance), 0);
        const GlyphMetrics& m = font->GetGlyph(c).metrics;
        // SDL_ttf gives the glyph's box relative to the pen and the baseline with y upwards, so
        // minX is the left bearing and maxY the top one.
        EXPECT_EQ(m.bearingX, minX) << static_cast<int>(c);
        EXPECT_EQ(m.bearingY, maxY) << static_cast<int>(c);
        EXPECT_FLOAT_EQ(m.advance, static_cast<float>(advance));
    }
    TTF_CloseFont(face);
}

// Compares addresses: asking again must return the same glyph object, and the same name and size
// the same font. Another size is a font of its own.
TEST_F(FontTest, GlyphsAreRenderedOnce) {
    Font* font = fonts_.Get("DejaVuSans", 20);
    const Glyph& first = font->GetGlyph(U'g');
    const Glyph& again = font->GetGlyph(U'g');
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(fonts_.Get("DejaVuSans", 20), font);
    EXPECT_NE(fonts_.Get("DejaVuSans", 21), font);
    EXPECT_EQ(fonts_.atlas().pageCount(), 1u);
}

// The warning belongs to the name, not to the size or style: three requests for one unknown name
// and one for another give two warnings. The catcher is made before the first request so that none
// is missed.
TEST_F(FontTest, UnknownNamesFallBackWithOneWarningEach) {
    LogCatcher log;
    Font* font = fonts_.Get("Comic Sans MS", 20);
    fonts_.Get("Comic Sans MS", 30);
    fonts_.Get("Comic Sans MS", 20, FontStyle::Bold);
    fonts_.Get("Helvetica Neue", 20);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_FLOAT_EQ(font->GetGlyph(U'W').metrics.advance,
                    fonts_.Get("DejaVuSans", 20)->GetGlyph(U'W').metrics.advance);
    // Known names, in either form, say nothing.
    fonts_.Get("DejaVuSerif", 20);
    // Spaces and letter case do not matter in a name, and a style may be part of it.
    fonts_.Get("DejaVu Sans Mono", 20);
    fonts_.Get("dejavusans-bold", 20);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
}

TEST_F(FontTest, StylesUseTheFamilysStyledFaces) {
    Font* regular = fonts_.Get("DejaVuSans", 30);
    Font* bold = fonts_.Get("DejaVuSans", 30, FontStyle::Bold);
    Font* boldByName = fonts_.Get("DejaVuSans-Bold", 30);
    Font* mono = fonts_.Get("DejaVu Sans Mono", 30);
    EXPECT_GT(bold->GetGlyph(U'l').metrics.width, regular->GetGlyph(U'l').metrics.width);
    // Asking for the bold style and naming the bold face must lead to the same metrics.
    EXPECT_FLOAT_EQ(bold->GetGlyph(U'm').metrics.advance,
                    boldByName->GetGlyph(U'm').metrics.advance);
    EXPECT_FLOAT_EQ(mono->GetGlyph(U'i').metrics.advance, mono->GetGlyph(U'm').metrics.advance);
    Font* italic = fonts_.Get("DejaVuSans", 30, FontStyle::Italic);
    EXPECT_NE(italic->GetGlyph(U'l').metrics.bearingX, regular->GetGlyph(U'l').metrics.bearingX);
}

TEST_F(FontTest, KerningTightensPairs) {
    Font* font = fonts_.Get("DejaVuSans", 40);
    EXPECT_LT(font->Kerning(U'A', U'V'), 0);
    const float apart = font->GetGlyph(U'A').metrics.advance + font->GetGlyph(U'V').metrics.advance;
    // Kerning is negative for this pair, so the measured text is shorter than the sum of its
    // advances.
    EXPECT_LT(font->MeasureAdvance(U"AV"), apart);
    EXPECT_FLOAT_EQ(font->MeasureAdvance(U""), 0);
}

TEST_F(FontTest, CharactersTheFaceLacksComeFromTheCjkFallback) {
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
        Font* font = fonts_.Get("DejaVuSans", 40, style);
        for (char32_t c : std::u32string(U"한국어日本語简体中文繁體")) {
            SCOPED_TRACE(static_cast<int>(c));
            // HasGlyph speaks for the font's own face only. It stays false even though GetGlyph
            // finds the character in the fallback.
            EXPECT_FALSE(font->HasGlyph(c));
            const Glyph& glyph = font->GetGlyph(c);
            EXPECT_NE(glyph.texture, nullptr);
            // A full-width ideograph or syllable, not the narrow box of a missing glyph.
            EXPECT_NEAR(glyph.metrics.advance, 40, 4);
            EXPECT_GT(glyph.metrics.height, 20);
        }
        // Latin letters stay DejaVu's own, kerning included.
        EXPECT_TRUE(font->HasGlyph(U'A'));
        EXPECT_LT(font->Kerning(U'A', U'V'), 0);
        // The two characters come from different faces, so there is no kerning between them.
        EXPECT_FLOAT_EQ(font->Kerning(U'A', U'한'), 0);
    }
}

TEST_F(FontTest, GlyphRunDrawsInsideItsBoxesInTheTextColour) {
    Font* font = fonts_.Get("DejaVuSans", 32);
    SoftwareRenderer renderer(120, 60);
    renderer.BeginFrame({0, 0, 0, 1});
    const std::u32string text = DecodeUtf8("Hé!");
    std::vector<PlacedGlyph> run;
    float pen = 10;
    // Starting values lie outside the 120 by 60 screen, so the first glyph replaces them.
    int left = 1000, right = -1000, top = 1000, bottom = -1000;
    for (char32_t c : text) {
        run.push_back({c, {pen, 40.3f}});
        const GlyphMetrics& m = font->GetGlyph(c).metrics;
        // The expected box uses whole pixels: the pen is cut to an integer and the baseline 40.3
        // becomes 40. The pen itself keeps its fraction, so rounding does not add up along the
        // run.
        left = std::min(left, static_cast<int>(pen) + m.bearingX);
        right = std::max(right, static_cast<int>(pen) + m.bearingX + m.width);
        top = std::min(top, 40 - m.bearingY);
        bottom = std::max(bottom, 40 - m.bearingY + m.height);
        pen += m.advance;
    }
    const Rgba8 colour{255, 200, 0, 255};
    renderer.DrawGlyphRun(font, run, {1, 200 / 255.0f, 0, 1});

    int inkLeft = 1000, inkRight = -1, inkTop = 1000, inkBottom = -1, solid = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            const Rgba8 p = renderer.screen().Pixel(x, y);
            if (p == Rgba8{0, 0, 0, 255}) {
                continue;
            }
            inkLeft = std::min(inkLeft, x);
            // Right and bottom are one past the last inked pixel, to match left plus width and top
            // plus height.
            inkRight = std::max(inkRight, x + 1);
            inkTop = std::min(inkTop, y);
            inkBottom = std::max(inkBottom, y + 1);
            solid += p == colour ? 1 : 0;
            // Partly covered pixels are the colour scaled down, never another hue.
            EXPECT_EQ(p.b, 0);
            EXPECT_LE(p.g, p.r);
        }
    }
    EXPECT_EQ(inkLeft, left);
    EXPECT_EQ(inkRight, right);
    EXPECT_EQ(inkTop, top);  // the accent on the e is the highest ink
    EXPECT_EQ(inkBottom, bottom);
    EXPECT_GT(solid, 50);
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string_view bytes;
        std::u32string expected;
    };
    // A malformed sequence becomes one U+FFFD, not one for each byte: the three bytes ED A0 80
    // give a single mark. A byte that cannot continue a sequence is kept, so E2 82 followed by "A"
    // gives the mark and then "A". Some literals are split because a hex escape would take in the
    // letter after it.
    const Case cases[] = {
        {"Spider", U"Spider"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x83\x8F", U"\U0001F0CF"},
        {"a\x80"
         "b",
         U"a\uFFFDb"},
        {"\xC0\xAF", U"\uFFFD"},      // overlong
        {"\xED\xA0\x80", U"\uFFFD"},  // surrogate
        {"\xE2\x82", U"\uFFFD"},      // cut short
        {"\xE2\x82"
         "A",
         U"\uFFFDA"},
        {"\xFF", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.bytes;
    }
}

}  // namespace
}  // namespace engine::render
