/*
 * Collects engine log entries through a subscription held for the object's lifetime, so tests can
 * search them by type and text.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

// Records the engine log lines written while it lives.
class LogCapture {
public:
    LogCapture()
        : m_handle(engine::Log::Subscribe(
              [this](const engine::LogEntry& entry) { entries.push_back(entry); })) {}
    ~LogCapture() { engine::Log::Unsubscribe(m_handle); }
    // A copy would unsubscribe the same handle again, and the callback would still fill the
    // original's entries.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(engine::LogType type, const std::string& text) const {
        for (const auto& entry : entries) {
            if (entry.type == type && entry.message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<engine::LogEntry> entries;

private:
    int m_handle;
};
