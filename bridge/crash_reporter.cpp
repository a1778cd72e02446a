/*
 * Listens to the engine log and turns an exception that has a stack trace into a statistics event
 * followed by a delayed quit. HandleLog filters the entry through remote settings, MakePayload
 * builds the report, and QuitAfter waits before QuitApp closes the application. The subscription
 * handle is the shared state: enabling sets it, and disabling or quitting clears it.
 */
#include "bridge/crash_reporter.h"

#include <sstream>
#include <vector>

#include "bridge/ry_app_config.h"
#include "bridge/tor_jni.h"
#include "bridge/vel_sta.h"
#include "engine/core/application.h"
#include "engine/json/json.h"
#include "framework/debug_logger.h"

void CrashReporter::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Method("QuitApp", &CrashReporter::QuitApp);
}

void CrashReporter::OnEnable() {
    // Drops any earlier subscription first, so enabling twice cannot report an exception twice.
    StopListening();
    logHandle_ = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
        HandleLog(entry.message, entry.stackTrace, entry.type);
    });
}

void CrashReporter::OnDisable() {
    StopListening();
}

void CrashReporter::OnApplicationQuit() {
    SetEnabled(false);
    StopListening();
}

void CrashReporter::StopListening() {
    // 0 stands for no subscription, which lets the quit and disable paths call this repeatedly.
    if (logHandle_ != 0) {
        engine::Log::Unsubscribe(logHandle_);
        logHandle_ = 0;
    }
}

bool CrashReporter::StartsWith(const std::string& configStr, const std::string& stackTrace) {
    std::stringstream pieces(configStr);
    std::string piece;
    while (std::getline(pieces, piece, ',')) {
        // Every string starts with an empty one, so without this check a setting such as "A,,B"
        // would match all traces. Spaces around a piece are not trimmed.
        if (!piece.empty() && stackTrace.starts_with(piece)) {
            return true;
        }
    }
    return false;
}

std::string CrashReporter::MakePayload(const std::string& logString, const std::string& stackTrace,
                                       int lines) {
    engine::Json payload = engine::Json::object();
    if (!logString.empty()) {
        payload["msg"] = logString;
    }
    std::string trace = stackTrace;
    if (lines > 0) {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = stackTrace.find('\n', start);
            // On the last line `end` is npos, and substr cuts the oversized count to what is left.
            pieces.push_back(stackTrace.substr(start, end - start));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        // With the default of 9, a trace of 12 lines keeps its first 9, and one of 9 or fewer is
        // left as it is.
        if (pieces.size() > static_cast<std::size_t>(lines)) {
            trace.clear();
            for (int i = 0; i < lines; ++i) {
                trace += (i > 0 ? "\n" : "") + pieces[static_cast<std::size_t>(i)];
            }
        }
    }
    payload["trace"] = trace;
    return engine::json::Write(payload);
}

void CrashReporter::HandleLog(const std::string& logString, const std::string& stackTrace,
                              engine::LogType type) {
    if (stackTrace.empty() || type != engine::LogType::Exception) {
        return;
    }
    if (TorJni_Android::IsTestOn("DebuggerLog")) {
        Vorn::DebugLogger::DumpStack();
    }
    if (!RyAppConfig::GetGameFunctionSettingBool("CrashReportOn", true)) {
        return;
    }
    const engine::NativeText ignores =
        RyAppConfig::GetGameFunctionSettingString("CrashIgnores", std::string(kJsonReaderPrefix));
    // An ignored trace returns here, before the quit is scheduled, so the game goes on. A
    // discarded one below skips only the event and still quits.
    if (StartsWith(ignores.value_or(""), stackTrace)) {
        return;
    }
    const engine::NativeText discards =
        RyAppConfig::GetGameFunctionSettingString("CrashDiscards", std::string());
    if (!StartsWith(discards.value_or(""), stackTrace)) {
        const int lines = RyAppConfig::GetGameFunctionSettingInt("CrashLines", CrashLines);
        const std::string payload = MakePayload(logString, stackTrace, lines);
        const int eventId = RyAppConfig::GetGameFunctionSettingInt("CrashId", CrashReportId);
        VelSta_Android::OnEvent(eventId, -1, payload);
    }
    StartCoroutine(QuitAfter(RyAppConfig::GetGameFunctionSettingFloat("CrashDelay", ExitDelay)));
}

engine::Routine CrashReporter::QuitAfter(float seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    QuitApp();
}

void CrashReporter::QuitApp() {
    SetEnabled(false);
    StopListening();
    engine::Application::Quit();
}
