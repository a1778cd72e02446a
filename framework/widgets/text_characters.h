#pragma once

#include <string>
#include <string_view>
#include <vector>

// The characters of a UTF-8 text, one text each; a broken sequence counts one byte a character.
std::vector<std::string> SplitCharacters(std::string_view text);
