#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Info, Warning, Error, Exception };

struct LogEntry {
    std::string message;
    std::string stackTrace;
    LogType type = LogType::Info;
};

// The engine's log. Every line is echoed to stderr from the echo level up and raised to the
// listeners, which run on the thread that logged (the main thread in this game).
class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // A caught exception: the stack trace is the one taken where it was caught.
    static void Exception(std::string_view message, std::string stackTrace);
    static void Write(LogEntry entry);

    // The current call stack, one frame a line, without this function's own frame.
    static std::string CaptureStackTrace();

    // Returns a handle for Unsubscribe. A listener added or removed while a line is being
    // raised takes effect from the next line.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int handle);

    static void SetEchoLevel(LogType lowest);
};

}  // namespace engine
