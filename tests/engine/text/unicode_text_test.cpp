/*
 * Checks how text is cut into the characters a reader sees and how white space is trimmed from its
 * ends. Both main tests run a table of cases and name the failing one in the message. Boundaries
 * count bytes for UTF-8 strings and code points for UTF-32 strings.
 */
#include "engine/text/unicode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::text {
namespace {

using Bounds = std::vector<std::size_t>;

// A result starts with 0 and ends with the length, so n characters give n + 1 entries and empty
// text gives just {0}.
TEST(UnicodeTextTest, CharactersKeepTheirMarksSignsJamoAndEmojiParts) {
    struct Case {
        const char* what;
        std::string text;
        Bounds bounds;
    };
    // Offsets follow from the UTF-8 lengths. The family is three emoji of 4 bytes and two joiners
    // of 3, so its one character ends at 18 and the "!" at 19.
    const Case cases[] = {
        {"empty", "", {0}},
        {"ASCII", "ab", {0, 1, 2}},
        {"a combining accent", "e\u0301x", {0, 3, 4}},
        {"a Thai vowel mark above", "\u0E01\u0E35\u0E01", {0, 6, 9}},
        {"a Devanagari vowel sign", "\u0915\u093Fa", {0, 6, 7}},
        {"Hangul jamo of one syllable", "\u1100\u1161\u11A8\u1100", {0, 9, 12}},
        {"a skin tone", "\U0001F44D\U0001F3FDa", {0, 8, 9}},
        {"a family joined by ZWJ", "\U0001F468\u200D\U0001F469\u200D\U0001F467!", {0, 18, 19}},
        {"two flags", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", {0, 8, 16}},
        {"CR LF is one", "a\r\nb", {0, 1, 3, 4}},
        {"a malformed byte stands alone",
         "a\xFF"
         "b",
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterBoundaries(c.text), c.bounds) << c.what;
    }
    EXPECT_EQ(CharacterBoundaries(std::u32string(U"e\u0301\U0001F44D\U0001F3FDk\u093F")),
              (Bounds{0, 2, 4, 6}))
        << "in code points";
    // 0xD800 is a surrogate and 0x110000 lies just past the last code point.
    EXPECT_EQ(CharacterBoundaries(std::u32string{U'a', char32_t{0xD800}, char32_t{0x110000}}),
              (Bounds{0, 1, 2, 3}))
        << "values that are no code points are characters of their own";
}

// Only the ends are trimmed, and a malformed byte counts as content, so it stops the trim and is
// kept.
TEST(UnicodeTextTest, TrimmingTakesEveryUnicodeSpaceFromBothEnds) {
    struct Case {
        const char* what;
        std::string text;
        std::string trimmed;
    };
    const Case cases[] = {
        {"ASCII spaces and tabs", " \t Zoë \n", "Zoë"},
        {"ideographic spaces", "\u3000\u3000", ""},
        {"no-break spaces", "\u00A0a b\u00A0", "a b"},
        {"punctuation spaces and separators", "\u2003\u200A\u2028x\u2029\u205F", "x"},
        {"inner spaces stay", "\u3000名\u3000字\u3000", "名\u3000字"},
        {"a zero-width space is no white space", "\u200Bx", "\u200Bx"},
        {"malformed bytes end the trim", " \xFF ", "\xFF"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimWhiteSpace(c.text), c.trimmed) << c.what;
    }
    EXPECT_TRUE(IsWhiteSpace(U'\u3000'));
    EXPECT_FALSE(IsWhiteSpace(U'x'));
    EXPECT_FALSE(IsWhiteSpace(char32_t{0x110000}));
}

}  // namespace
}  // namespace engine::text
