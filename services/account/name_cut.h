#pragma once

#include <string>
#include <string_view>

// The longest prefix of a UTF-8 name that fits a width limit, cut between whole characters (a
// letter with its marks and vowel signs, a Hangul syllable, an emoji sequence stays whole). A
// UTF-16 unit below 0x100 is 1 wide, any other 2 (an emoji of two units is 4). Bytes that are
// not UTF-8 are left out. A limit of 0 or less cuts nothing.
std::string CutNameByWidth(std::string_view name, int widthLimit);
