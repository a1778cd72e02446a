#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/render/glyph_atlas.h"
#include "engine/render/types.h"

struct _TTF_Font;
struct _FcConfig;

namespace engine::render {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

// Glyph measures in pixels. The pen sits on the baseline; the bitmap's top-left corner is
// bearingX to the right of the pen and bearingY above the baseline (y grows down on screen, so
// the bitmap's top is at pen.y - bearingY).
struct GlyphMetrics {
    float advance = 0;
    int bearingX = 0;
    int bearingY = 0;
    int width = 0;
    int height = 0;
};

struct Glyph {
    GlyphMetrics metrics;
    // The atlas page holding the bitmap (white, coverage in alpha) and where; null for glyphs
    // without ink such as a space.
    const Texture* texture = nullptr;
    RectF uv;
};

// One face at one pixel size and style. Glyphs are rendered once, on first use, into the
// library's shared atlas. A character the face lacks is taken from the fallback font, when one is
// set and has it.
class Font {
public:
    Font(_TTF_Font* face, std::string name, int size, FontStyle style, GlyphAtlas& atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    int size() const { return size_; }
    FontStyle style() const { return style_; }

    // Distance from the baseline up to the top of the tallest glyphs.
    int ascent() const;
    // Distance from the baseline down to the bottom of the lowest glyphs (positive).
    int descent() const;
    // ascent + descent.
    int height() const;
    // Recommended distance between baselines.
    int lineHeight() const;

    const Glyph& GetGlyph(char32_t codepoint);
    // Whether this face itself has the character.
    bool HasGlyph(char32_t codepoint) const;
    // Whether the character is drawn from this face or its fallback (else as a missing box).
    bool Draws(char32_t codepoint);
    // Asked once, on the first character the face lacks.
    void SetFallback(std::function<Font*()> source) { fallbackSource_ = std::move(source); }
    // Extra advance between two neighbours (usually zero or negative).
    float Kerning(char32_t left, char32_t right) const;
    // Pen advance of a whole line: advances plus kerning.
    float MeasureAdvance(std::u32string_view text);

private:
    Glyph Render(char32_t codepoint) const;
    Font* Fallback();

    _TTF_Font* face_;
    std::string name_;
    int size_;
    FontStyle style_;
    GlyphAtlas& atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::function<Font*()> fallbackSource_;
    Font* fallback_ = nullptr;
};

// Fonts by name. A name is a file name without extension in the DejaVu folder ("DejaVuSans",
// "DejaVuSerif-Bold") or a fontconfig family ("DejaVu Sans Mono"); any other name falls back to
// DejaVu Sans with one warning per name. Styles use the family's bold and oblique files when it
// has them, else a synthesised style. Characters a font lacks (DejaVu has no Chinese, Japanese or
// Korean) come from kGlyphFallbackFamily at the same size and style, when it is installed.
class FontLibrary {
public:
    static constexpr const char* kGlyphFallbackFamily = "WenQuanYi Micro Hei";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null, logged once per name, only when not even the fallback can be opened. Sizes below 1
    // are raised to 1.
    Font* Get(std::string_view name, int size, FontStyle style = FontStyle::Normal);

    const GlyphAtlas& atlas() const { return atlas_; }
    const std::filesystem::path& fontFolder() const { return folder_; }

private:
    struct Face {
        std::filesystem::path file;
        bool synthesiseBold = false;
        bool synthesiseItalic = false;
        int index = 0;  // the face inside a collection file (.ttc)
    };

    using Key = std::tuple<std::string, int, FontStyle>;

    std::optional<Face> Find(const std::string& name, FontStyle style) const;
    Font* Open(const Key& key, const Face& face);
    Font* GlyphFallback(int size, FontStyle style);
    std::optional<std::filesystem::path> FindInFolder(const std::string& stem) const;
    std::optional<std::filesystem::path> FindWithFontconfig(const std::string& name, bool bold,
                                                            bool italic, bool& styled,
                                                            int* index = nullptr) const;

    _FcConfig* fontconfig_ = nullptr;
    std::filesystem::path folder_;
    GlyphAtlas atlas_;
    std::map<Key, std::unique_ptr<Font>> fonts_;
    std::set<std::string> warned_;
};

}  // namespace engine::render
