/*
 * Finds font files, opens them with SDL_ttf and turns code points into glyphs in an atlas.
 * FontLibrary::Get answers from its cache or resolves name and style to a file, first in the
 * DejaVu folder and then through fontconfig. A Font renders a glyph on first request and keeps it;
 * a code point its face lacks goes to a fallback font, which is fetched through a callback into
 * the library when first needed. The library owns the fonts, so the pointers it hands out end with
 * it.
 */
#include "engine/render/font.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine::render {

namespace {

constexpr const char* kFallbackName = "DejaVuSans";
constexpr const char* kStandardFolder = "/usr/share/fonts/truetype/dejavu";

bool IsBold(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldItalic;
}

bool IsItalic(FontStyle style) {
    return style == FontStyle::Italic || style == FontStyle::BoldItalic;
}

// Ignores case one byte at a time; texts of different length are unequal.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// Takes over `face`, which the destructor closes.
Font::Font(_TTF_Font* face, std::string name, int size, FontStyle style, GlyphAtlas& atlas)
    : face_(face), name_(std::move(name)), size_(size), style_(style), atlas_(atlas) {}

Font::~Font() {
    TTF_CloseFont(face_);
}

int Font::ascent() const {
    return TTF_FontAscent(face_);
}

int Font::descent() const {
    // SDL_ttf gives the descent as a negative offset from the baseline; the sign is turned so that
    // height() can add the two.
    return -TTF_FontDescent(face_);
}

int Font::height() const {
    return ascent() + descent();
}

int Font::lineHeight() const {
    return TTF_FontLineSkip(face_);
}

const Glyph& Font::GetGlyph(char32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    if (found == glyphs_.end()) {
        // A glyph from the fallback is stored in this font's cache as well, so later requests skip
        // both faces. If neither face has the code point, this one renders it.
        Font* fallback = HasGlyph(codepoint) ? nullptr : Fallback();
        Glyph glyph = fallback != nullptr && fallback->HasGlyph(codepoint)
                          ? fallback->GetGlyph(codepoint)
                          : Render(codepoint);
        found = glyphs_.emplace(codepoint, glyph).first;
    }
    return found->second;
}

Font* Font::Fallback() {
    // The source is asked once. Clearing it marks the question as answered, also when the answer
    // was null.
    if (fallbackSource_) {
        fallback_ = fallbackSource_();
        fallbackSource_ = nullptr;
    }
    return fallback_;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(face_, codepoint) != 0;
}

bool Font::Draws(char32_t codepoint) {
    if (HasGlyph(codepoint)) {
        return true;
    }
    Font* fallback = Fallback();
    return fallback != nullptr && fallback->HasGlyph(codepoint);
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!HasGlyph(left) || !HasGlyph(right)) {
        return 0;  // no kerning across faces
    }
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face_, left, right));
}

float Font::MeasureAdvance(std::u32string_view text) {
    float advance = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Kerning belongs to a pair, so the first character has none: three advances of 10 with
        // kernings of -1 and 0 measure 29.
        if (i > 0) {
            advance += Kerning(text[i - 1], text[i]);
        }
        advance += GetGlyph(text[i]).metrics.advance;
    }
    return advance;
}

Glyph Font::Render(char32_t codepoint) const {
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face_, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return glyph;
    }
    // Set before rendering, so a glyph that cannot be drawn still moves the pen.
    glyph.metrics.advance = static_cast<float>(advance);
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(face_, codepoint, {255, 255, 255, 255});
    if (!surface) {
        return glyph;
    }
    // The surface puts the pen at x = max(0, -minX) on a baseline `ascent` rows down.
    const int penX = std::max(0, -minX);
    const int baseline = ascent();
    // This format has 32 bits per pixel with alpha in the top byte, which is what the shift by 24
    // in alphaAt relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) {
        return glyph;
    }
    SDL_LockSurface(argb);
    auto alphaAt = [&](int x, int y) {
        // Rows lie `pitch` bytes apart, which can be more than the pixels need, so the row is
        // found in bytes before x counts pixels.
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    };
    // The bounds start inside out, so the first visible pixel sets all four. They are inclusive:
    // columns 3 to 7 make a bitmap 7 - 3 + 1 = 5 wide.
    int left = argb->w, right = -1, top = argb->h, bottom = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A glyph without visible pixels, such as a space, leaves right at -1. It keeps its advance
    // and takes no room in the atlas.
    if (right >= left) {
        Image bitmap(right - left + 1, bottom - top + 1, {255, 255, 255, 0});
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                bitmap.SetPixel(x - left, y - top, {255, 255, 255, alphaAt(x, y)});
            }
        }
        const GlyphAtlas::Placement placement = atlas_.Add(bitmap);
        glyph.texture = placement.texture;
        glyph.uv = placement.uv;
        // Bearings lead from the pen to the trimmed bitmap. With left 3 and penX 1, bearingX is 2;
        // with baseline 20 and top 6, bearingY is 14, counted upwards.
        glyph.metrics.bearingX = left - penX;
        glyph.metrics.bearingY = baseline - top;
        glyph.metrics.width = bitmap.width();
        glyph.metrics.height = bitmap.height();
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return glyph;
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
    }
    fontconfig_ = FcInitLoadConfigAndFonts();
    // Stays in use when fontconfig did not load or does not know the family.
    folder_ = kStandardFolder;
    bool styled = false;
    if (auto file = FindWithFontconfig("DejaVu Sans", false, false, styled)) {
        folder_ = file->parent_path();
    }
}

FontLibrary::~FontLibrary() {
    // The fonts must close their faces before TTF_Quit, so they go here and not with the other
    // members.
    fonts_.clear();
    if (fontconfig_) {
        FcConfigDestroy(fontconfig_);
    }
    if (TTF_WasInit()) {
        TTF_Quit();
    }
}

std::optional<std::filesystem::path> FontLibrary::FindInFolder(const std::string& stem) const {
    // An empty name, a path or a hidden file cannot be a plain stem, so the folder is not read for
    // it.
    if (stem.empty() || stem.find_first_of("/\\") != std::string::npos || stem.front() == '.') {
        return std::nullopt;
    }
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const auto& path = entry.path();
        if (path.extension() == ".ttf" && SameName(path.stem().string(), stem)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FontLibrary::FindWithFontconfig(const std::string& name,
                                                                     bool bold, bool italic,
                                                                     bool& styled,
                                                                     int* index) const {
    if (!fontconfig_) {
        return std::nullopt;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) {
        return std::nullopt;
    }
    FcChar8* wanted = nullptr;
    std::string family;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &wanted) == FcResultMatch) {
        // Copied now because `wanted` points into the pattern, which is changed by the
        // substitutions and destroyed before the comparison.
        family = reinterpret_cast<const char*>(wanted);
    }
    if (bold) {
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    }
    if (italic) {
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_OBLIQUE);
    }
    // Both substitutions have to come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(fontconfig_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fontconfig_, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file;
    FcChar8* value = nullptr;
    bool sameFamily = false;
    // Fontconfig answers with the closest font even when the family is not installed. The match
    // counts only if one of its family names, of which a font may have several, is the one asked
    // for.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        sameFamily = sameFamily || SameName(reinterpret_cast<const char*>(value), family);
    }
    if (!family.empty() && sameFamily &&
        FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
        file = reinterpret_cast<const char*>(value);
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Tells whether the file itself has the requested look. With neither bold nor italic asked
        // for it is true, and any slant other than roman passes as italic.
        styled = (!bold || weight >= FC_WEIGHT_BOLD) && (!italic || slant != FC_SLANT_ROMAN);
        int face = 0;
        if (index != nullptr && FcPatternGetInteger(match, FC_INDEX, 0, &face) == FcResultMatch) {
            *index = face;
        }
    }
    // Frees the strings that `value` points to; `file` holds its own copy by now.
    FcPatternDestroy(match);
    return file;
}

std::optional<FontLibrary::Face> FontLibrary::Find(const std::string& name, FontStyle style) const {
    const bool bold = IsBold(style);
    const bool italic = IsItalic(style);
    // A hit in the folder settles the search. Bold italic "DejaVuSans" tries
    // "DejaVuSans-BoldOblique", then "DejaVuSans-BoldItalic", and at last the plain file with both
    // styles synthesised.
    if (FindInFolder(name)) {
        // DejaVu files name their styles with these suffixes.
        std::vector<std::string> suffixes;
        if (bold && italic) {
            suffixes = {"-BoldOblique", "-BoldItalic"};
        } else if (bold) {
            suffixes = {"-Bold"};
        } else if (italic) {
            suffixes = {"-Oblique", "-Italic"};
        }
        for (const auto& suffix : suffixes) {
            if (auto styled = FindInFolder(name + suffix)) {
                return Face{*styled};
            }
        }
        return Face{*FindInFolder(name), bold, italic};
    }
    bool styled = false;
    int index = 0;
    if (auto file = FindWithFontconfig(name, bold, italic, styled, &index)) {
        return Face{*file, bold && !styled, italic && !styled, index};
    }
    return std::nullopt;
}

Font* FontLibrary::Get(std::string_view name, int size, FontStyle style) {
    // Clamped before the key is made, so sizes 0 and -5 share the entry of size 1.
    size = std::clamp(size, 1, 4096);
    const Key key = std::make_tuple(std::string(name), size, style);
    if (auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second.get();
    }
    auto face = Find(std::string(name), style);
    if (!face) {
        // The insertion succeeds once per name, so other sizes and styles of a missing font do not
        // repeat the warning.
        if (warned_.insert(std::string(name)).second) {
            Log::Warning("Font " + std::string(name) + " not found; using " + kFallbackName);
        }
        face = Find(kFallbackName, style);
    }
    if (!face) {
        // The added newline keeps this entry apart from the warning's, so one name can log both.
        if (warned_.insert(std::string(name) + "\n").second) {
            Log::Error("Cannot find a font for " + std::string(name));
        }
        return nullptr;
    }
    // The key keeps the requested name even when the face is the substitute, so the next request
    // is answered from the cache.
    Font* font = Open(key, *face);
    // The fallback family gets no fallback, which would only lead back to itself. The callback
    // holds `this`, so it needs the library alive.
    if (font != nullptr && name != kGlyphFallbackFamily) {
        font->SetFallback([this, size, style] { return GlyphFallback(size, style); });
    }
    return font;
}

// Uses the same cache as Get, but a family that is not found gives null without a log entry.
Font* FontLibrary::GlyphFallback(int size, FontStyle style) {
    const Key key = std::make_tuple(std::string(kGlyphFallbackFamily), size, style);
    if (auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second.get();
    }
    auto face = Find(kGlyphFallbackFamily, style);
    return face ? Open(key, *face) : nullptr;
}

Font* FontLibrary::Open(const Key& key, const Face& face) {
    const std::string& name = std::get<0>(key);
    TTF_Font* opened = TTF_OpenFontIndex(face.file.string().c_str(), std::get<1>(key), face.index);
    if (!opened) {
        if (warned_.insert(name + "\n").second) {
            Log::Error("Cannot open a font for " + name + ": " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_SetFontStyle(opened, (face.synthesiseBold ? TTF_STYLE_BOLD : 0) |
                                 (face.synthesiseItalic ? TTF_STYLE_ITALIC : 0));
    auto font = std::make_unique<Font>(opened, name, std::get<1>(key), std::get<2>(key), atlas_);
    // The map owns the font. Both callers have looked for the key before, so the emplace adds a
    // new entry.
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

}  // namespace engine::render
