#pragma once

#include <string>
#include <string_view>

namespace engine::render {

// Decodes UTF-8; every malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::render
