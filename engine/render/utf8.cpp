/*
 * Turns UTF-8 into code points in one pass: the lead byte sets the length, then continuation bytes
 * add six bits each.
 */
#include "engine/render/utf8.h"

namespace engine::render {

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t codepoint = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codepoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codepoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codepoint = lead & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        int taken = 1;
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // Indexed by length, this refuses overlong forms: C0 80 decodes to 0, below the 0x80 that
        // two bytes need.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool valid = taken == length && codepoint >= kSmallest[length] &&
                           codepoint <= 0x10FFFF && (codepoint < 0xD800 || codepoint > 0xDFFF);
        out.push_back(valid ? codepoint : kReplacement);
        // Only the bytes taken are skipped, so the byte that broke a sequence is read afresh: E2
        // 82 41 gives U+FFFD and then 'A'.
        i += taken;
    }
    return out;
}

}  // namespace engine::render
