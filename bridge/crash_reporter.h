#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"

// Reports every logged exception with a stack trace as one statistics event, then quits the
// application after a short delay of real time (so a game paused at time scale 0 quits too).
// Remote settings switch it off, pick the event id, the trace lines and the delay, and name trace
// prefixes that are ignored or that quit without a report. Listens while enabled.
class CrashReporter : public engine::Component {
public:
    static constexpr int CrashReportId = 1000;
    static constexpr int CrashLines = 9;
    static constexpr float ExitDelay = 0.8f;
    // Failures raised inside the JSON reader name its namespace first.
    static constexpr const char* kJsonReaderPrefix = "nlohmann";

    static void Describe(engine::TypeBuilder& type);

    void HandleLog(const std::string& logString, const std::string& stackTrace,
                   engine::LogType type);
    void QuitApp();

    // True when some non-empty comma-separated piece of configStr begins the trace.
    static bool StartsWith(const std::string& configStr, const std::string& stackTrace);
    // The report text: {"msg" (when not empty), "trace" cut to `lines` lines when lines > 0}.
    static std::string MakePayload(const std::string& logString, const std::string& stackTrace,
                                   int lines);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    engine::Routine QuitAfter(float seconds);
    void StopListening();

    int logHandle_ = 0;
};
