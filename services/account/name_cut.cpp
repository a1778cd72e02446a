#include "services/account/name_cut.h"

#include <cstddef>
#include <optional>

namespace {

struct CodePoint {
    char32_t value;
    std::size_t length;
};

// The code point at `at`, or none for a byte that does not start a valid sequence.
std::optional<CodePoint> Decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        return CodePoint{lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return CodePoint{value, length};
}

// Code points that belong to the character before them.
bool Extends(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
           (c >= 0xE0100 && c <= 0xE01EF) || c == 0x200D;
}

bool RegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

int Width(char32_t c) {
    if (c < 0x100) {
        return 1;
    }
    return c >= 0x10000 ? 4 : 2;
}

}  // namespace

std::string CutNameByWidth(std::string_view name, int widthLimit) {
    std::string kept;
    std::string cluster;
    int keptWidth = 0;
    int clusterWidth = 0;
    bool joinNext = false;  // the last code point was a zero-width joiner
    int regionalCount = 0;
    const auto flush = [&]() {
        if (cluster.empty()) {
            return true;
        }
        if (widthLimit > 0 && keptWidth + clusterWidth > widthLimit) {
            return false;
        }
        kept += cluster;
        keptWidth += clusterWidth;
        cluster.clear();
        clusterWidth = 0;
        return true;
    };
    for (std::size_t at = 0; at < name.size();) {
        const std::optional<CodePoint> point = Decode(name, at);
        if (!point) {
            ++at;
            continue;
        }
        const std::string_view bytes = name.substr(at, point->length);
        at += point->length;
        const char32_t c = point->value;
        const bool pairsFlag = RegionalIndicator(c) && regionalCount % 2 == 1;
        const bool attaches = !cluster.empty() && (Extends(c) || joinNext || pairsFlag);
        if (!attaches && !flush()) {
            return kept;
        }
        regionalCount = RegionalIndicator(c) ? regionalCount + 1 : 0;
        joinNext = c == 0x200D;
        cluster += bytes;
        clusterWidth += Width(c);
    }
    flush();
    return kept;
}
