#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

namespace native {

// What the phone's plugin would have sent (statistics, analytics, attribution, game events,
// notifications), appended as one JSON object a line to "native_events.jsonl" in the data folder:
//
//     {"class":"com.quarn.velmogameshow.VelmoSta","method":"onEvent","args":[1000,-1,"{}"]}
//
// A file that cannot be written is logged once; the stand-in goes on without it.
class EventLog {
public:
    static constexpr const char* kFileName = "native_events.jsonl";

    explicit EventLog(std::filesystem::path dataFolder);

    void Append(std::string_view className, std::string_view method,
                std::initializer_list<nlohmann::json> args) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    mutable bool failed_ = false;
};

}  // namespace native
