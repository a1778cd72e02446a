#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine::text {

// Where each character of the text starts, and the text's end last (a text of n characters
// gives n + 1 offsets, an empty text { 0 }). A character is what a reader takes for one: a
// letter with its marks and vowel signs, a Hangul syllable of jamo, an emoji sequence or a flag
// (Unicode's extended grapheme clusters). Offsets are in bytes of UTF-8; a malformed byte
// sequence is a character of its own.
std::vector<std::size_t> CharacterBoundaries(std::string_view utf8);
// The same for code points: offsets into the code points.
std::vector<std::size_t> CharacterBoundaries(std::u32string_view codePoints);

// Unicode white space: ASCII spaces and controls, no-break and ideographic spaces, the general
// punctuation spaces, line and paragraph separators.
bool IsWhiteSpace(char32_t c);
// The UTF-8 text without leading and trailing white space.
std::string_view TrimWhiteSpace(std::string_view utf8);

}  // namespace engine::text
