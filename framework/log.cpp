/*
 * Expands numbered placeholders into text and passes finished lines on to the engine log. The
 * templates in the header call Format and then one of the Write methods, while DebugUtil goes to
 * the engine log directly, behind a test switch.
 */
#include "framework/log.h"

#include <charconv>

#include "engine/core/log.h"
#include "framework/native_queries.h"

namespace Vorn {

std::string Log::Format(std::string_view msg, const std::vector<std::string>& args) {
    std::string text;
    text.reserve(msg.size());
    for (std::size_t i = 0; i < msg.size(); ++i) {
        const char c = msg[i];
        // A doubled brace is tested first, so "{{0}}" gives "{0}" and is not taken as a
        // placeholder.
        if ((c == '{' || c == '}') && i + 1 < msg.size() && msg[i + 1] == c) {
            text += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = msg.find('}', i);
            if (close != std::string_view::npos) {
                const std::string_view inside = msg.substr(i + 1, close - i - 1);
                const std::string_view digits = inside.substr(0, inside.find(':'));
                std::size_t index = 0;
                const char* end = digits.data() + digits.size();
                const auto [ptr, error] = std::from_chars(digits.data(), end, index);
                // The whole index text must be a number in range: "{1x}" and "{-1}" are copied as
                // they stand.
                if (!digits.empty() && error == std::errc() && ptr == end && index < args.size()) {
                    text += args[index];
                    // The loop's own step then moves past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        text += c;
    }
    return text;
}

void Log::WriteInfo(const std::string& text) {
    engine::Log::Info(text);
}

void Log::WriteWarning(const std::string& text) {
    engine::Log::Warning(text);
}

void Log::WriteError(const std::string& text) {
    engine::Log::Error(text);
}

}  // namespace Vorn

void DebugUtil::Log(std::string_view msg) {
    if (Vorn::NativeQueries::IsTestOn("Debug")) {
        engine::Log::Info(msg);
    }
}

void DebugUtil::Warning(std::string_view msg) {
    if (Vorn::NativeQueries::IsTestOn("Debug")) {
        engine::Log::Warning(msg);
    }
}
