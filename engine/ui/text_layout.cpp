/*
 * Lays out a string as positioned glyphs and inline pictures, in pixels. Parse turns the decoded
 * text into atoms, applying rich-text tags through a stack of styles and replacing markers with
 * sprites. LayOutText then gives each atom a font and an advance, breaks the atoms into lines and
 * places the lines that are shown. Width, height and line count cover every line, while glyphs,
 * pictures and bounds cover only the placed ones. Fonts come from one shared library, and placed
 * glyphs point to them.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/utf8.h"
#include "engine/text/unicode_text.h"
#include "engine/ui/sprite.h"

namespace engine {

render::FontLibrary& UiFontLibrary() {
    static render::FontLibrary library;
    return library;
}

namespace {

struct Style {
    // Empty outside a colour tag, where the colour from the settings is used at placement.
    std::optional<Color> color;
    int size = 0;
    bool bold = false;
    bool italic = false;
};

// One character or inline picture with its style.
struct Atom {
    char32_t codepoint = 0;
    Sprite* sprite = nullptr;
    Style style;
    // Parse leaves this and the advance unset; LayOutText fills both. The advance then includes
    // kerning towards the next glyph.
    render::Font* font = nullptr;
    float advance = 0;
};

std::optional<Color> ParseColour(std::string_view value) {
    // The transparent comparator lets find take a string_view without building a string.
    static const std::map<std::string, Color, std::less<>> kNames{
        {"white", Color::white()},
        {"black", Color::black()},
        {"red", Color::red()},
        {"green", Color::FromBytes(0, 128, 0)},
        {"blue", Color::blue()},
        {"yellow", Color::FromBytes(255, 235, 4)},
        {"grey", Color::FromBytes(128, 128, 128)},
        {"orange", Color::FromBytes(255, 165, 0)}};
    if (const auto named = kNames.find(value); named != kNames.end()) {
        return named->second;
    }
    // Besides names, only "#" with 6 or 8 hex digits is accepted; with 6, alpha stays at 255.
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    int channels[4] = {0, 0, 0, 255};
    // Pair i starts at character 1 + 2i: "#FF8000" runs i from 0 to 2 and gives 255, 128 and 0.
    for (size_t i = 0; i * 2 + 1 < value.size(); ++i) {
        int byte = 0;
        for (char c : value.substr(1 + i * 2, 2)) {
            byte *= 16;
            if (c >= '0' && c <= '9') {
                byte += c - '0';
            } else if (c >= 'a' && c <= 'f') {
                byte += c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                byte += c - 'A' + 10;
            } else {
                return std::nullopt;
            }
        }
        channels[i] = byte;
    }
    return Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

// Applies the tag at the start of `rest` to the style stack; the tag's length, 0 when it is none.
size_t ApplyTag(std::u32string_view rest, std::vector<Style>& stack) {
    const size_t close = rest.find(U'>');
    // A closing bracket more than 40 places in leaves the text as ordinary characters.
    if (close == std::u32string_view::npos || close > 40) {
        return 0;
    }
    std::string tag;
    for (char32_t c : rest.substr(1, close - 1)) {
        if (c > 127) {
            return 0;
        }
        tag.push_back(static_cast<char>(c));
    }
    const Style top = stack.back();
    if (tag == "/color" || tag == "/size" || tag == "/b" || tag == "/i") {
        // A closing tag of any of these names pops the innermost style, so tags must nest. The
        // bottom entry stays, which keeps stack.back() valid, and a stray closing tag is swallowed
        // without effect.
        if (stack.size() > 1) {
            stack.pop_back();
        }
        return close + 1;
    }
    // Copies the current style, so nested tags add up: bold inside italic gives both.
    Style next = top;
    if (tag == "b") {
        next.bold = true;
    } else if (tag == "i") {
        next.italic = true;
    } else if (tag.starts_with("color=")) {
        std::string value = tag.substr(6);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        const auto colour = ParseColour(value);
        if (!colour) {
            return 0;
        }
        next.color = colour;
    } else if (tag.starts_with("size=")) {
        int size = 0;
        for (char c : tag.substr(5)) {
            // The limit is tested before each digit, so the number can reach at most 100009 and
            // cannot overflow an int.
            if (c < '0' || c > '9' || size > 10000) {
                return 0;
            }
            size = size * 10 + (c - '0');
        }
        if (tag.size() == 5 || size <= 0) {
            return 0;
        }
        next.size = size;
    } else {
        return 0;
    }
    // Every refusal returns before this push, so a rejected tag leaves the stack unchanged and its
    // characters stay in the text.
    stack.push_back(next);
    return close + 1;
}

std::vector<Atom> Parse(const std::string& text, const TextSettings& settings) {
    const std::u32string chars = render::DecodeUtf8(text);
    std::vector<std::pair<std::u32string, Sprite*>> markers;
    if (settings.inlineSprites != nullptr) {
        for (const auto& [marker, sprite] : *settings.inlineSprites) {
            // An empty marker would match at every position and advance by nothing, so the loop
            // below would never end.
            if (!marker.empty()) {
                markers.emplace_back(render::DecodeUtf8(marker), sprite);
            }
        }
    }
    // The base entry carries no bold or italic, because StyleOf merges those from the settings
    // later.
    std::vector<Style> stack{Style{std::nullopt, settings.fontSize, false, false}};
    std::vector<Atom> atoms;
    atoms.reserve(chars.size());
    const std::u32string_view all(chars);
    for (size_t i = 0; i < chars.size();) {
        const std::u32string_view rest = all.substr(i);
        if (settings.richText && chars[i] == U'<') {
            // Tags are tried before markers, so a marker that reads as a valid tag is never
            // matched.
            if (const size_t length = ApplyTag(rest, stack); length > 0) {
                i += length;
                continue;
            }
        }
        bool marked = false;
        // Markers come in the map's sorted order and the first match wins: "#a" is taken before
        // "#ab". One marker should therefore not be the start of another.
        for (const auto& [marker, sprite] : markers) {
            if (rest.starts_with(marker)) {
                Atom atom;
                atom.sprite = sprite;
                atom.style = stack.back();
                atoms.push_back(atom);
                i += marker.size();
                marked = true;
                break;
            }
        }
        if (marked) {
            continue;
        }
        Atom atom;
        atom.codepoint = chars[i];
        atom.style = stack.back();
        atoms.push_back(atom);
        ++i;
    }
    return atoms;
}

// Tags only add to the base style; a text set to bold stays bold outside its tags.
render::FontStyle StyleOf(const Style& style, render::FontStyle base) {
    const bool bold =
        style.bold || base == render::FontStyle::Bold || base == render::FontStyle::BoldItalic;
    const bool italic =
        style.italic || base == render::FontStyle::Italic || base == render::FontStyle::BoldItalic;
    return bold && italic ? render::FontStyle::BoldItalic
           : bold         ? render::FontStyle::Bold
           : italic       ? render::FontStyle::Italic
                          : render::FontStyle::Normal;
}

// A range of atoms, with ascent and height taken from its largest font.
struct Line {
    size_t begin = 0;
    size_t end = 0;  // exclusive, trailing spaces and the break left out
    float width = 0;
    float ascent = 0;
    float height = 0;
};

// Whether a break between the two splits a word: both are letters of a script that writes its
// words apart (Chinese and Japanese break between any two characters).
bool InsideWord(const Atom& before, const Atom& after) {
    // Hyphen and slash are left out because a line may end after them without splitting a word: a
    // cut in "ab" counts, one after the hyphen in "a-b" does not.
    const auto letter = [](const Atom& atom) {
        const char32_t c = atom.codepoint;
        return atom.sprite == nullptr && c > U' ' && c < 0x2E80 && c != U'-' && c != U'/';
    };
    return letter(before) && letter(after);
}

// Which atoms start a character (a letter with its marks, an emoji sequence): a line is broken
// only there. Worked out on the first question, since most texts break at spaces only.
class CharacterStarts {
public:
    explicit CharacterStarts(const std::vector<Atom>& atoms) : atoms_(atoms) {}

    // The last character start at or before `at`.
    size_t AtOrBefore(size_t at) {
        if (starts_.empty()) {
            std::u32string points;
            points.reserve(atoms_.size());
            for (const Atom& atom : atoms_) {
                // A picture becomes the object replacement character, keeping one code point per
                // atom so that boundary positions are also atom indices.
                points.push_back(atom.sprite != nullptr ? U'\uFFFC' : atom.codepoint);
            }
            // The extra flag is for the boundary at the very end of the text.
            starts_.assign(atoms_.size() + 1, false);
            for (const size_t bound : text::CharacterBoundaries(points)) {
                starts_[bound] = true;
            }
        }
        // Stops at 0 even if nothing is flagged, so the caller has to check that the cut lies
        // beyond its line start.
        while (at > 0 && !starts_[at]) {
            --at;
        }
        return at;
    }

private:
    const std::vector<Atom>& atoms_;
    std::vector<bool> starts_;
};

}  // namespace

TextLayoutResult LayOutText(const std::string& text, const TextSettings& settings) {
    TextLayoutResult result;
    std::vector<Atom> atoms = Parse(text, settings);
    render::FontLibrary& fonts = UiFontLibrary();
    const float scale = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1;
    // Sizes are rounded to whole pixels and kept at 1 or more: 13 at scale 1.25 is 16.25, so 16.
    // This font also gives empty lines their height.
    render::Font* baseFont = fonts.Get(
        settings.font, std::max(1, static_cast<int>(std::lround(settings.fontSize * scale))),
        settings.style);
    if (baseFont == nullptr) {
        result.fontMissing = true;
        return result;
    }
    for (size_t i = 0; i < atoms.size(); ++i) {
        Atom& atom = atoms[i];
        const int pixels = std::max(1, static_cast<int>(std::lround(atom.style.size * scale)));
        atom.font = fonts.Get(settings.font, pixels, StyleOf(atom.style, settings.style));
        if (atom.font == nullptr) {
            result.fontMissing = true;
            return result;
        }
        if (atom.sprite != nullptr) {
            const Rect r = atom.sprite->rect();
            const float height = static_cast<float>(atom.font->height());
            // A picture is as high as the font and keeps its proportions: 64 by 32 at font height
            // 20 is 40 wide. A zero-height one takes a square.
            atom.advance = r.height > 0 ? height * r.width / r.height : height;
        } else if (atom.codepoint != U'\n') {
            atom.advance = atom.font->GetGlyph(atom.codepoint).metrics.advance;
            // A pair's kerning moves its second glyph: it widens or narrows the first.
            if (i > 0 && atoms[i - 1].font == atom.font && atoms[i - 1].sprite == nullptr) {
                atoms[i - 1].advance += atom.font->Kerning(atoms[i - 1].codepoint, atom.codepoint);
            }
        }
    }

    // Line breaking.
    std::vector<Line> lines;
    // Closes a line over begin to end. Trailing spaces are left out of its width, so centred and
    // right-aligned text lines up by its visible end, but they still count when the tallest font
    // is chosen.
    auto finish = [&](size_t begin, size_t end) {
        Line line;
        line.begin = begin;
        line.end = end;
        while (line.end > line.begin && atoms[line.end - 1].sprite == nullptr &&
               atoms[line.end - 1].codepoint == U' ') {
            --line.end;
        }
        render::Font* tallest = nullptr;
        for (size_t i = begin; i < end; ++i) {
            if (i < line.end) {
                line.width += atoms[i].advance;
            }
            if (tallest == nullptr || atoms[i].font->size() > tallest->size()) {
                tallest = atoms[i].font;
            }
        }
        // Two newlines in a row give a line without atoms, which still needs a height.
        if (tallest == nullptr) {
            tallest = baseFont;
        }
        line.ascent = static_cast<float>(tallest->ascent());
        line.height = static_cast<float>(tallest->lineHeight()) * settings.lineSpacing;
        lines.push_back(line);
    };
    size_t lineStart = 0;
    float width = 0;
    // SIZE_MAX means that the current line has no space to break at yet.
    size_t lastSpace = SIZE_MAX;
    CharacterStarts starts(atoms);
    for (size_t i = 0; i < atoms.size(); ++i) {
        const Atom& atom = atoms[i];
        if (atom.sprite == nullptr && atom.codepoint == U'\n') {
            finish(lineStart, i);
            lineStart = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const bool space = atom.sprite == nullptr && atom.codepoint == U' ';
        // A space may overhang the edge and never causes a break. Requiring i > lineStart keeps at
        // least one atom on each wrapped line, even one wider than the wrap width.
        if (!space && width + atom.advance > settings.wrapWidth && i > lineStart) {
            // A break at the last space drops that space from both lines. If the line's only space
            // is its first atom, breaking there would leave an empty line, so the character cut is
            // used instead.
            if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                finish(lineStart, lastSpace);
                lineStart = lastSpace + 1;
            } else if (const size_t cut = starts.AtOrBefore(i); cut > lineStart) {
                // Adds 1 only for a cut inside a word. When the character at i began at the line's
                // start there is no cut at all, and the line runs over rather than splitting it.
                result.brokenWords += InsideWord(atoms[cut - 1], atoms[cut]);
                finish(lineStart, cut);
                lineStart = cut;
            }
            // Atoms after the break move to the new line with their widths. For "ab cd" with
            // advances of 10 and a wrap width of 45, the overflow comes at d; the new line starts
            // at c with width 10, then d makes it 20.
            width = 0;
            for (size_t j = lineStart; j < i; ++j) {
                width += atoms[j].advance;
            }
            lastSpace = SIZE_MAX;
        }
        if (space) {
            lastSpace = i;
        }
        width += atom.advance;
    }
    // The text's end closes the last line, so even an empty text has one line and its height.
    finish(lineStart, atoms.size());

    for (const Line& line : lines) {
        result.width = std::max(result.width, line.width);
        result.height += line.height;
    }
    result.lineCount = static_cast<int>(lines.size());

    // Placement.
    const int alignment = static_cast<int>(settings.alignment);
    // The enum value is read as row times 3 plus column: 5 is column 2 and row 1, giving alignX 1
    // and alignY 0.5.
    const float alignX = (alignment % 3) * 0.5f;
    const float alignY = (alignment / 3) * 0.5f;
    size_t shown = lines.size();
    float shownHeight = result.height;
    if (settings.truncateLines) {
        float used = 0;
        shown = 0;
        for (const Line& line : lines) {
            if (used + line.height > settings.boxHeight + 0.5f) {
                break;
            }
            used += line.height;
            ++shown;
        }
        // Aligning by the shown height keeps the remaining lines positioned as a block in the box.
        shownHeight = used;
    }
    // Turns negative when untruncated text is taller than the box: 60 in a box of 40 at alignY 0.5
    // starts at -10 and overhangs equally at both ends.
    float top = (settings.boxHeight - shownHeight) * alignY;
    // The extent starts inverted, so the first grow sets all four sides; if nothing is placed,
    // minX stays above maxX and the bounds are left alone.
    float minX = std::numeric_limits<float>::infinity();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    auto grow = [&](float x0, float y0, float x1, float y1) {
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    };
    for (size_t l = 0; l < shown; ++l) {
        const Line& line = lines[l];
        const float baseline = top + line.ascent;
        float pen = (settings.boxWidth - line.width) * alignX;
        for (size_t i = line.begin; i < line.end; ++i) {
            Atom& atom = atoms[i];
            const Color colour = atom.style.color.value_or(settings.color);
            if (atom.sprite != nullptr) {
                const float height = static_cast<float>(atom.font->height());
                const render::RectF rect{pen, baseline - atom.font->ascent(), atom.advance, height};
                // A picture keeps its own colours and takes only the text's alpha, so it fades
                // along with the text.
                result.sprites.push_back({atom.sprite, rect, Color{1, 1, 1, colour.a}});
                grow(rect.x, rect.y, rect.xMax(), rect.yMax());
            } else {
                const render::Glyph& glyph = atom.font->GetGlyph(atom.codepoint);
                // A glyph without a texture is neither placed nor counted in the bounds, yet the
                // pen still moves past it.
                if (glyph.texture != nullptr) {
                    // The origin is stored unrounded; whoever draws the glyph must round it as the
                    // bounds do here.
                    result.glyphs.push_back({atom.font, atom.codepoint, {pen, baseline}, colour});
                    const auto& m = glyph.metrics;
                    const float x0 = std::round(pen) + m.bearingX;
                    const float y0 = std::round(baseline) - m.bearingY;
                    grow(x0, y0, x0 + m.width, y0 + m.height);
                }
            }
            pen += atom.advance;
        }
        top += line.height;
    }
    if (minX <= maxX) {
        result.bounds = {minX, minY, maxX - minX, maxY - minY};
    }
    return result;
}

}  // namespace engine
