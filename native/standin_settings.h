#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace native {

// What the desktop stand-in answers in place of a phone's settings, read from the JSON file
// "native_settings.json" in the data folder:
//
//     {"testSwitches": {"Debug": true, "Fps": true},
//      "systemSettings": {"accelerometer_rotation": 1},
//      "tablet": false}
//
// A missing file gives every switch off, every system setting 0 and no tablet; a malformed one
// is logged and gives the same. A member of the wrong type is logged and skipped.
struct StandInSettings {
    static constexpr const char* kFileName = "native_settings.json";

    std::map<std::string, bool, std::less<>> testSwitches;
    std::map<std::string, int, std::less<>> systemSettings;
    bool tablet = false;

    static StandInSettings Load(const std::filesystem::path& dataFolder);
};

}  // namespace native
