#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text percent-encoded as UTF-8 bytes for a place in an address: letters, digits and
// "-._~" stay, every other byte (a space too) becomes "%XX".
std::string EscapeURL(std::string_view text);

}  // namespace engine
