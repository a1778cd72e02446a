/*
 * Echoes log entries to stderr and raises them to subscribed listeners. The level methods build a
 * LogEntry and pass it to Write, which does both steps. The listeners, echo level and recursion
 * flag sit in one shared state without a lock, so calls from several threads must not overlap.
 * CaptureStackTrace is separate and produces text that can be passed to Exception.
 */
#include "engine/core/log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <array>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

// With the default echo level, Info entries are not printed but still reach the listeners. Handles
// count up from 1 and are not reused after Unsubscribe.
struct LogState {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextHandle = 1;
    LogType echoLevel = LogType::Warning;
    bool raising = false;
};

// Built on first use, so logging also works from the initialisers of other files' globals.
LogState& State() {
    static LogState state;
    return state;
}

const char* TypeName(LogType type) {
    switch (type) {
        case LogType::Info:
            return "info";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Exception:
            return "exception";
    }
    return "?";
}

// "binary(mangled+0x1f) [0x...]" with the function name demangled.
std::string ReadableFrame(const char* frame) {
    std::string line(frame);
    const size_t open = line.find('(');
    const size_t plus = line.find('+', open);
    // A frame without a function name, such as "app(+0x1f)", has the plus right after the bracket
    // and is returned as it is.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) {
        return line;
    }
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter. A name that
    // fails to demangle keeps its raw form.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && name) {
        line.replace(open + 1, mangled.size(), name.get());
    }
    return line;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write({std::string(message), {}, LogType::Info});
}

void Log::Warning(std::string_view message) {
    Write({std::string(message), {}, LogType::Warning});
}

void Log::Error(std::string_view message) {
    Write({std::string(message), {}, LogType::Error});
}

void Log::Exception(std::string_view message, std::string stackTrace) {
    Write({std::string(message), std::move(stackTrace), LogType::Exception});
}

void Log::Write(LogEntry entry) {
    LogState& state = State();
    // Relies on LogType being declared in rising order of severity.
    if (entry.type >= state.echoLevel) {
        std::fprintf(stderr, "[%s] %s\n", TypeName(entry.type), entry.message.c_str());
        if (!entry.stackTrace.empty()) {
            std::fprintf(stderr, "%s\n", entry.stackTrace.c_str());
        }
    }
    // A listener that logs must not recurse into the listeners.
    if (state.raising) {
        return;
    }
    state.raising = true;
    // Cleared however the listeners end, a throw included.
    struct Lowered {
        bool& flag;
        ~Lowered() { flag = false; }
    } lowered{state.raising};
    // A copy, because a listener that subscribes or unsubscribes changes the original vector and
    // would invalidate this loop.
    const auto listeners = state.listeners;
    for (const auto& [handle, listener] : listeners) {
        listener(entry);
    }
}

std::string Log::CaptureStackTrace() {
    std::array<void*, 64> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    // backtrace_symbols returns one malloc block holding the strings too, so a single free
    // releases everything. It gives null on failure, and the trace is then empty.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count),
                                                         &std::free);
    std::vector<std::string> lines;
    for (int i = 0; i < count && symbols; ++i) {
        lines.push_back(ReadableFrame(symbols.get()[i]));
    }
    // The trace begins at the caller: this function's frame and any above it (a sanitizer's
    // wrapper of backtrace) are left out.
    auto first = lines.begin();
    // The last match wins. For wrapper, CaptureStackTrace, Caller, main the trace starts at
    // Caller; with no match, as when symbols are missing, all frames are kept.
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->find("Log::CaptureStackTrace") != std::string::npos) {
            first = it + 1;
        }
    }
    std::string trace;
    for (auto it = first; it != lines.end(); ++it) {
        trace += *it;
        trace += '\n';
    }
    return trace;
}

int Log::Subscribe(Listener listener) {
    LogState& state = State();
    const int handle = state.nextHandle++;
    state.listeners.emplace_back(handle, std::move(listener));
    return handle;
}

void Log::Unsubscribe(int handle) {
    auto& listeners = State().listeners;
    std::erase_if(listeners, [handle](const auto& entry) { return entry.first == handle; });
}

void Log::SetEchoLevel(LogType lowest) {
    State().echoLevel = lowest;
}

}  // namespace engine
