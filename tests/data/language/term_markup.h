/*
 * Tells the markup in a term's text from its words. MarkupAt alone decides what is markup; Tokens
 * and WithoutMarkup both step through the text with it, one collecting the pieces it finds and the
 * other dropping them, so the two agree. HasLatinWord counts letters inside tags too, unless the
 * text was stripped first.
 */
#pragma once

#include <cctype>
#include <set>
#include <string>
#include <string_view>

// The parts of a term's text that are no words: placeholders ("{0}"), picture markers
// ("#coin#") and rich-text tags ("<color=#FFF>", "</size>").
namespace term_markup {

// The length of the markup that starts at `at`, 0 when none does.
inline std::size_t MarkupAt(std::string_view text, std::size_t at) {
    // The ctype calls need an unsigned char, since a UTF-8 byte above 127 may be a negative char.
    const auto run = [&](std::size_t from, auto&& keep) {
        while (from < text.size() && keep(static_cast<unsigned char>(text[from]))) {
            ++from;
        }
        return from;
    };
    const char c = text[at];
    if (c == '{') {
        const std::size_t end = run(at + 1, [](unsigned char d) { return std::isdigit(d); });
        // An empty "{}" gives 0; "{0}" at 0 has end 2 and length 3.
        return end > at + 1 && end < text.size() && text[end] == '}' ? end + 1 - at : 0;
    }
    if (c == '#') {
        const std::size_t end =
            run(at + 1, [](unsigned char d) { return std::isalnum(d) || d == '_'; });
        return end > at + 1 && end < text.size() && text[end] == '#' ? end + 1 - at : 0;
    }
    if (c == '<') {
        std::size_t from = at + 1 + (at + 1 < text.size() && text[at + 1] == '/');
        const std::size_t name = run(from, [](unsigned char d) { return std::isalpha(d); });
        if (name == from) {
            return 0;
        }
        const std::size_t end = text.find('>', name);
        // For "<color=#FFF>" the name ends at 6 and '>' is at 11, so the length is 12. Finding '>'
        // first keeps text[name] in range.
        return end != std::string_view::npos && (text[name] == '>' || text[name] == '=')
                   ? end + 1 - at
                   : 0;
    }
    return 0;
}

// A multiset ignores order but counts repeats, so "{0}{0}" differs from "{0}".
inline std::multiset<std::string> Tokens(std::string_view text) {
    std::multiset<std::string> tokens;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t length = MarkupAt(text, i)) {
            tokens.emplace(text.substr(i, length));
            i += length - 1;
        }
    }
    return tokens;
}

inline std::string WithoutMarkup(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t length = MarkupAt(text, i)) {
            i += length - 1;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Whether the text has `letters` Latin letters in a row.
inline bool HasLatinWord(std::string_view text, int letters) {
    int run = 0;
    for (const char c : text) {
        run = std::isalpha(static_cast<unsigned char>(c)) ? run + 1 : 0;
        if (run >= letters) {
            return true;
        }
    }
    return false;
}

}  // namespace term_markup
