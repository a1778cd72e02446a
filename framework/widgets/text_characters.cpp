/*
 * Cuts text into characters by taking a length from each lead byte and checking that the bytes
 * after it exist and are continuation bytes. If not, it falls back to one byte, so the loop always
 * advances and the pieces joined together give the input again.
 */
#include "framework/widgets/text_characters.h"

namespace {

// Bytes of the sequence a lead byte starts; 1 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead < 0xF0 ? 3 : 1;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::vector<std::string> SplitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    size_t at = 0;
    while (at < text.size()) {
        size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        // This must come before the loop below, which would otherwise read past the end of a
        // cut-off sequence.
        if (at + length > text.size()) {
            length = 1;
        }
        for (size_t i = 1; i < length; ++i) {
            if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) {
                length = 1;
                break;
            }
        }
        characters.emplace_back(text.substr(at, length));
        at += length;
    }
    return characters;
}
