/*
 * Runs CutNameByWidth over one table of names and compares each result with the text that must be
 * kept, so a new rule about widths or joined characters needs just one more row.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/account/name_cut.h"

namespace {

struct Case {
    const char* what;
    std::string name;
    // Counted in width units, not in bytes or characters; 0 switches the cutting off, as the last
    // row shows.
    int limit;
    std::string kept;
};

TEST(NameCutTest, CutsBetweenWholeCharactersByWidth) {
    // The accent rows show how widths add up: "Rene" with its accent is 4 + 2 = 6 and fits 6,
    // while "abcde" with its accent would be 5 + 2 = 7. There the e goes together with its accent,
    // although a bare e would still fit into 5.
    const Case cases[] = {
        {"latin and Chinese: 8 + 2 fits, the next would make 12", "abcdefgh中文字", 10,
         "abcdefgh中"},
        {"short names stay", "Anna", 10, "Anna"},
        {"accented letters below 0x100 are 1 wide", "Zoë Müller", 10, "Zoë Müller"},
        {"Polish letters are 2 wide", "Łukasz", 6, "Łukas"},
        {"a combining accent stays with its letter", "Rene\xCC\x81", 6, "Rene\xCC\x81"},
        {"a letter does not lose its combining accent", "abcde\xCC\x81", 5, "abcd"},
        {"an emoji of two units is 4 wide and never halved", "ab\xF0\x9F\x98\x80", 5, "ab"},
        {"an emoji that fits", "ab\xF0\x9F\x98\x80", 6, "ab\xF0\x9F\x98\x80"},
        {"a skin tone stays with its hand", "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 5, "a"},
        {"a joined family is one character",
         "a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 9, "a"},
        {"a flag is two indicators together", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB",
         10, "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"},
        {"a Thai vowel mark stays with its letter", "ab\u0E01\u0E35", 5, "ab"},
        {"a Devanagari vowel sign stays with its letter", "ab\u0915\u093F", 5, "ab"},
        {"Hangul jamo stay one syllable", "ab\u1100\u1161\u11A8", 7, "ab"},
        {"a Hangul syllable of jamo that fits", "ab\u1100\u1161\u11A8", 8, "ab\u1100\u1161\u11A8"},
        {"bytes that are not UTF-8 are left out", "ab\xFF\xC3(cd", 10, "ab(cd"},
        {"no limit cuts nothing", "abcdefghijklmnop", 0, "abcdefghijklmnop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutNameByWidth(c.name, c.limit), c.kept) << c.what;
    }
}

}  // namespace
