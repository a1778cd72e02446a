/*
 * Builds a native class that answers two queries and writes its other calls to the event log. Make
 * defines each method as a lambda that holds what it needs, so the class works on after Make
 * returns. The two queries leave no line in the log.
 */
#include "native/ta_standin.h"

#include <chrono>
#include <cstdint>

#include "native/event_log.h"

namespace native {
namespace {

using engine::NativeText;

// An absent text becomes JSON null, which keeps it apart from an empty string in the log.
nlohmann::json Text(const NativeText& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

}  // namespace

std::shared_ptr<engine::NativeClass> TaStandIn::Make(const std::filesystem::path& dataFolder,
                                                     const std::string& deviceId) {
    auto ta = std::make_shared<engine::NativeClass>(kClassName);
    // Shared by the logging lambdas, and so alive as long as one of them is.
    auto log = std::make_shared<const EventLog>(dataFolder);
    // The steady clock keeps session time from jumping when the system time is changed.
    const auto started = std::chrono::steady_clock::now();
    ta->Define("getDistinctId", [deviceId] { return deviceId; });
    ta->Define("getSessionTime", [started]() -> std::int64_t {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - started)
            .count();
    });
    ta->Define("login", [log](const NativeText& accountId) {
        log->Append(kClassName, "login", {Text(accountId)});
    });
    ta->Define("track", [log](const NativeText& name, const NativeText& json) {
        log->Append(kClassName, "track", {Text(name), Text(json)});
    });
    for (const char* method : {"setSuperProperties", "userSet", "userSetOnce", "userAdd"}) {
        // method points to a string literal, so the captured pointer stays valid after the loop.
        ta->Define(method, [log, method](const NativeText& json) {
            log->Append(kClassName, method, {Text(json)});
        });
    }
    return ta;
}

}  // namespace native
