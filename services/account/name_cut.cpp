/*
 * Shortens a name in two passes: the first drops malformed bytes, the second adds up the widths of
 * whole characters until the limit is passed.
 */
#include "services/account/name_cut.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <vector>

#include "engine/text/unicode_text.h"

namespace {

// Calls `each` with every well-formed code point of the text and its bytes, in order.
template <class Each>
void ForEachCodePoint(std::string_view text, Each each) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 c = 0;
        // Moves `at` past the sequence even when it is malformed, so the loop ends; a negative
        // code point marks the bytes to skip.
        U8_NEXT(bytes, at, length, c);
        if (c >= 0) {
            each(static_cast<char32_t>(c), text.substr(static_cast<std::size_t>(start),
                                                       static_cast<std::size_t>(at - start)));
        }
    }
}

// The width of a character: 1 for a UTF-16 unit below 0x100, 2 for any other.
int Width(std::string_view character) {
    int width = 0;
    ForEachCodePoint(character, [&](char32_t c, std::string_view) {
        // Code points add up within one character: a plain "e" with a combining acute accent
        // counts 1 + 2 = 3.
        width += c < 0x100 ? 1 : c < 0x10000 ? 2 : 4;
    });
    return width;
}

}  // namespace

std::string CutNameByWidth(std::string_view name, int widthLimit) {
    std::string wellFormed;
    wellFormed.reserve(name.size());
    ForEachCodePoint(name, [&](char32_t, std::string_view bytes) { wellFormed += bytes; });
    if (widthLimit <= 0) {
        return wellFormed;
    }
    const std::vector<std::size_t> bounds = engine::text::CharacterBoundaries(wellFormed);
    int width = 0;
    std::size_t kept = 0;
    for (std::size_t i = 1; i < bounds.size(); ++i) {
        width +=
            Width(std::string_view(wellFormed).substr(bounds[i - 1], bounds[i] - bounds[i - 1]));
        // With limit 3, "ab한" reaches 1, 2, then 4, so "ab" is kept. If the first character is
        // already too wide, the result is empty.
        if (width > widthLimit) {
            break;
        }
        kept = bounds[i];
    }
    wellFormed.resize(kept);
    return wellFormed;
}
