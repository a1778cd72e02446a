#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn {

enum class LogLevel { None = 0, Exception = 1, Error = 2, Warning = 3, Normal = 4, Max = 5 };

// A levelled front of the engine log. The level is fixed at Error, so only `e` writes.
// Messages use numbered placeholders: Log::e("{0} of {1}", a, b); "{{" and "}}" are braces.
class Log {
public:
    template <class... Args>
    static void i(std::string_view msg, const Args&... args) {
        if (m_LogLevel >= LogLevel::Normal) {
            WriteInfo(Format(msg, {ToText(args)...}));
        }
    }

    template <class... Args>
    static void w(std::string_view msg, const Args&... args) {
        if (m_LogLevel >= LogLevel::Warning) {
            WriteWarning(Format(msg, {ToText(args)...}));
        }
    }

    template <class... Args>
    static void e(std::string_view msg, const Args&... args) {
        if (m_LogLevel >= LogLevel::Error) {
            WriteError(Format(msg, {ToText(args)...}));
        }
    }

    // Replaces "{n}" (and "{n:format}", whose format is ignored) by the n-th argument; a
    // placeholder without an argument is kept as it stands.
    static std::string Format(std::string_view msg, const std::vector<std::string>& args);

    static constexpr LogLevel m_LogLevel = LogLevel::Error;

private:
    template <class T>
    static std::string ToText(const T& value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    static void WriteInfo(const std::string& text);
    static void WriteWarning(const std::string& text);
    static void WriteError(const std::string& text);
};

}  // namespace Vorn

// Trace lines written only while the native test switch "Debug" is on.
class DebugUtil {
public:
    static void Log(std::string_view msg);
    static void Warning(std::string_view msg);
};
