#pragma once

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/ui/layout.h"

namespace engine {

class Sprite;

// The fonts every text draws with (DejaVu and fontconfig families, see render::FontLibrary).
render::FontLibrary& UiFontLibrary();

struct TextSettings {
    std::string font = "DejaVuSans";
    // Canvas units, and screen pixels per canvas unit.
    int fontSize = 14;
    float pixelsPerUnit = 1;
    render::FontStyle style = render::FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Pixels; infinity for no wrapping.
    float wrapWidth = std::numeric_limits<float>::infinity();
    // Pixels of the box the text is placed in (alignment, truncation).
    float boxWidth = 0;
    float boxHeight = 0;
    bool truncateLines = false;
    Color color = Color::white();
    // Markers such as "#coin#" drawn as pictures.
    const std::map<std::string, Sprite*>* inlineSprites = nullptr;
};

struct PlacedTextGlyph {
    render::Font* font = nullptr;
    char32_t codepoint = 0;
    // Pen position on the baseline, pixels from the box's top-left corner, y down.
    render::PointF origin;
    Color color;
};

struct PlacedTextSprite {
    Sprite* sprite = nullptr;
    // Pixels from the box's top-left corner, y down.
    render::RectF rect;
    Color color;
};

struct TextLayoutResult {
    std::vector<PlacedTextGlyph> glyphs;
    std::vector<PlacedTextSprite> sprites;
    // Pixels: the widest line and the height of all lines (before truncation).
    float width = 0;
    float height = 0;
    int lineCount = 0;
    // Lines broken inside a word of a script that spaces its words (not Chinese or Japanese).
    int brokenWords = 0;
    // Ink bounds of what is drawn, pixels from the box's top-left, y down.
    render::RectF bounds;
    bool fontMissing = false;
};

// Breaks text into lines and places its glyphs. Rich-text tags: <color=#RRGGBB[AA]> or a colour
// name, <size=N>, <b>, <i> and their closing tags; a tag that does not parse is drawn as text.
TextLayoutResult LayOutText(const std::string& text, const TextSettings& settings);

}  // namespace engine
