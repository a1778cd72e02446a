#include "engine/core/log.h"

#include <execinfo.h>

#include <array>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextHandle = 1;
    LogType echoLevel = LogType::Warning;
    bool raising = false;
};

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
    const auto listeners = state.listeners;
    for (const auto& [handle, listener] : listeners) {
        listener(entry);
    }
    state.raising = false;
}

std::string Log::CaptureStackTrace() {
    std::array<void*, 64> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count),
                                                         &std::free);
    std::string trace;
    for (int i = 1; i < count && symbols; ++i) {
        trace += symbols.get()[i];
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
