/*
 * Turns each reported call into one JSON object and appends it as a line to the log file, which is
 * opened anew for every call.
 */
#include "native/event_log.h"

#include <fstream>

#include "engine/core/log.h"

namespace native {

EventLog::EventLog(std::filesystem::path dataFolder) : path_(std::move(dataFolder) / kFileName) {}

void EventLog::Append(std::string_view className, std::string_view method,
                      std::initializer_list<nlohmann::json> args) const {
    nlohmann::json line = nlohmann::json::object();
    line["class"] = className;
    line["method"] = method;
    line["args"] = nlohmann::json::array();
    for (const nlohmann::json& arg : args) {
        line["args"].push_back(arg);
    }
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    // Line breaks inside strings are escaped, so a record stays on one line. Invalid UTF-8 is
    // replaced, where the default handler would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out && !failed_) {
        failed_ = true;
        engine::Log::Error("Native event log " + path_.string() + " cannot be written");
    }
}

}  // namespace native
