/*
 * Splits text into grapheme clusters and trims white space on top of ICU. Both CharacterBoundaries
 * overloads wrap the caller's text in a UText and pass it to Boundaries, whose offsets are bytes
 * for UTF-8 and UTF-16 units for code points; the second overload maps those units back. The break
 * iterator is shared by the calls on one thread, so it is bound to a text for one pass and then
 * let go. TrimWhiteSpace walks in from both ends without it.
 */
#include "engine/text/unicode_text.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace engine::text {
namespace {

struct CloseBreaks {
    void operator()(UBreakIterator* breaks) const { ubrk_close(breaks); }
};
struct CloseText {
    void operator()(UText* text) const { utext_close(text); }
};
using Breaks = std::unique_ptr<UBreakIterator, CloseBreaks>;
using Text = std::unique_ptr<UText, CloseText>;

// One character iterator for the thread, opened on first use.
UBreakIterator* CharacterBreaks() {
    // An iterator carries its position and text, so threads cannot share one. A failed open is
    // stored as null, which means it is logged once per thread and not tried again.
    thread_local const Breaks breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        Breaks opened(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
        if (U_FAILURE(status)) {
            Log::Error(std::string("Character breaks are unavailable: ") + u_errorName(status));
            opened.reset();
        }
        return opened;
    }();
    return breaks.get();
}

// The boundaries of `text` in its native offsets; without an iterator, every code point is a
// character.
std::vector<std::size_t> Boundaries(UText* text, std::int64_t length) {
    std::vector<std::size_t> bounds{0};
    if (length == 0) {
        return bounds;
    }
    UBreakIterator* breaks = CharacterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    if (breaks != nullptr) {
        ubrk_setUText(breaks, text, &status);
    }
    if (breaks == nullptr || U_FAILURE(status)) {
        utext_setNativeIndex(text, 0);
        // utext_next32 steps past the code point, so the index read after it is that code point's
        // end: a lone two-byte letter gives {0, 2}.
        while (utext_next32(text) != U_SENTINEL) {
            bounds.push_back(static_cast<std::size_t>(utext_getNativeIndex(text)));
        }
        return bounds;
    }
    // The first boundary is 0, which bounds already holds, so the result is dropped; the last one
    // from ubrk_next is the text's end.
    ubrk_first(breaks);
    for (std::int32_t at = ubrk_next(breaks); at != UBRK_DONE; at = ubrk_next(breaks)) {
        bounds.push_back(static_cast<std::size_t>(at));
    }
    // The iterator must not keep the text, which goes with the caller.
    ubrk_setText(breaks, nullptr, 0, &status);
    return bounds;
}

}  // namespace

std::vector<std::size_t> CharacterBoundaries(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const Text text(
        utext_openUTF8(nullptr, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status));
    if (U_FAILURE(status)) {
        Log::Error(std::string("Text cannot be read as UTF-8: ") + u_errorName(status));
        return {0, utf8.size()};
    }
    return Boundaries(text.get(), static_cast<std::int64_t>(utf8.size()));
}

std::vector<std::size_t> CharacterBoundaries(std::u32string_view codePoints) {
    // Worked case: 'A', U+1F600, 'B' make four units and pointAt {0, 1, 1, 2, 3}; the unit
    // boundaries {0, 1, 3, 4} then become {0, 1, 2, 3}.
    std::u16string units;
    units.reserve(codePoints.size());
    // The code point at each UTF-16 offset; a lone surrogate or a value past U+10FFFF stands
    // as U+FFFD.
    std::vector<std::size_t> pointAt;
    pointAt.reserve(codePoints.size() + 1);
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        const bool valid = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        const UChar32 point = valid ? static_cast<UChar32>(c) : 0xFFFD;
        if (U16_LENGTH(point) == 2) {
            units.push_back(static_cast<char16_t>(U16_LEAD(point)));
            units.push_back(static_cast<char16_t>(U16_TRAIL(point)));
            pointAt.push_back(i);
        } else {
            units.push_back(static_cast<char16_t>(point));
        }
        pointAt.push_back(i);
    }
    // The end of the text is a boundary too, so offset units.size() needs an entry of its own.
    pointAt.push_back(codePoints.size());
    UErrorCode status = U_ZERO_ERROR;
    const Text text(
        utext_openUChars(nullptr, units.data(), static_cast<std::int64_t>(units.size()), &status));
    if (U_FAILURE(status)) {
        Log::Error(std::string("Text cannot be read: ") + u_errorName(status));
        return {0, codePoints.size()};
    }
    std::vector<std::size_t> bounds =
        Boundaries(text.get(), static_cast<std::int64_t>(units.size()));
    for (std::size_t& bound : bounds) {
        bound = pointAt[bound];
    }
    return bounds;
}

bool IsWhiteSpace(char32_t c) {
    return c <= 0x10FFFF && u_isUWhiteSpace(static_cast<UChar32>(c));
}

std::string_view TrimWhiteSpace(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 c = 0;
        // U8_NEXT moves next past the sequence and makes c negative if it is malformed, so broken
        // bytes stop the trim and stay in the text.
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !IsWhiteSpace(static_cast<char32_t>(c))) {
            break;
        }
        begin = next;
    }
    // If all of the text was white space, begin has reached length, this loop does not run and the
    // view is empty.
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, begin, previous, c);
        if (c < 0 || !IsWhiteSpace(static_cast<char32_t>(c))) {
            break;
        }
        end = previous;
    }
    return utf8.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

}  // namespace engine::text
