#include "native/standin_settings.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/data_file.h"

namespace native {
namespace {

using Json = nlohmann::json;

void Warn(const std::filesystem::path& file, const std::string& what) {
    engine::Log::Error("Native settings " + file.string() + ": " + what);
}

// Copies the fitting entries of one JSON object into a map of bool or int. Entries are checked one
// by one, so a bad one is skipped and its neighbours are still taken.
template <typename Value>
void ReadMap(const std::filesystem::path& file, const Json& root, const char* key,
             std::map<std::string, Value, std::less<>>& into) {
    const auto found = root.find(key);
    if (found == root.end()) {
        return;
    }
    if (!found->is_object()) {
        Warn(file, std::string("\"") + key + "\" is not an object");
        return;
    }
    for (const auto& [name, value] : found->items()) {
        // No conversion between kinds: for a bool map 1 is refused, and for an int map both true
        // and 1.0 are.
        const bool fits =
            std::is_same_v<Value, bool> ? value.is_boolean() : value.is_number_integer();
        if (!fits) {
            Warn(file, std::string("\"") + key + "." + name + "\" has the wrong type");
            continue;
        }
        into[name] = value.template get<Value>();
    }
}

void ReadBool(const std::filesystem::path& file, const Json& root, const char* key, bool& into) {
    const auto found = root.find(key);
    if (found == root.end()) {
        return;
    }
    if (found->is_boolean()) {
        into = found->get<bool>();
    } else {
        Warn(file, std::string("\"") + key + "\" is not a boolean");
    }
}

// Accepts whole numbers from 0 to 100000, both ends included.
void ReadPixels(const std::filesystem::path& file, const Json& root, const char* key, int& into) {
    const auto found = root.find(key);
    if (found == root.end()) {
        return;
    }
    // The range is tested as long long before narrowing to int. 4294967296 is thus refused, where
    // a direct conversion to a 32-bit int could turn it into 0.
    if (found->is_number_integer() && found->get<long long>() >= 0 &&
        found->get<long long>() <= 100000) {
        into = found->get<int>();
    } else {
        Warn(file, std::string("\"") + key + "\" is not a number of pixels");
    }
}

void ReadInsets(const std::filesystem::path& file, const Json& root, SafeAreaInsets& into) {
    const auto found = root.find("safeArea");
    if (found == root.end()) {
        return;
    }
    if (!found->is_object()) {
        Warn(file, "\"safeArea\" is not an object");
        return;
    }
    // Each edge is read by itself; an absent or bad one keeps its value while the others are still
    // set.
    ReadPixels(file, *found, "top", into.top);
    ReadPixels(file, *found, "bottom", into.bottom);
    ReadPixels(file, *found, "left", into.left);
    ReadPixels(file, *found, "right", into.right);
}

}  // namespace

// A kind that is not listed counts as filled. With {"interstitial": false}, "interstitial" gives
// false and "banner" true. The map's std::less<> allows the lookup by string_view without building
// a string.
bool StandInSettings::Fills(std::string_view kind) const {
    const auto found = adFill.find(kind);
    return found == adFill.end() || found->second;
}

StandInSettings StandInSettings::Load(const std::filesystem::path& dataFolder) {
    StandInSettings settings;
    const std::filesystem::path file = dataFolder / kFileName;
    const engine::DataFile read = engine::ReadDataFile(file);
    if (read.state == engine::DataFile::State::Unreadable) {
        Warn(file, "cannot be read (" + read.text + "); every switch is off");
    }
    // A missing file gets here without a log entry, since running on defaults is normal.
    if (read.state != engine::DataFile::State::Read) {
        return settings;
    }
    // The arguments mean no callback, no exceptions and comments allowed. A syntax error gives a
    // discarded value, which is tested next, instead of a throw.
    const Json root = Json::parse(read.text, nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) {
        Warn(file, "not a JSON object; every switch is off");
        return settings;
    }
    ReadMap(file, root, "testSwitches", settings.testSwitches);
    ReadMap(file, root, "systemSettings", settings.systemSettings);
    ReadBool(file, root, "tablet", settings.tablet);
    ReadMap(file, root, "adFill", settings.adFill);
    if (const auto seconds = root.find("adBreakSeconds"); seconds != root.end()) {
        // Whole and fractional numbers both pass. The value is compared as a double first, because
        // one above the float maximum, such as 1e39, would not fit the field.
        if (seconds->is_number() && seconds->get<double>() >= 0 &&
            seconds->get<double>() <= std::numeric_limits<float>::max()) {
            settings.adBreakSeconds = seconds->get<float>();
        } else {
            Warn(file, "\"adBreakSeconds\" is not a number of seconds");
        }
    }
    ReadBool(file, root, "consentNeeded", settings.consentNeeded);
    ReadBool(file, root, "consentChoice", settings.consentChoice);
    ReadBool(file, root, "socialLogin", settings.socialLogin);
    ReadBool(file, root, "purchasesSucceed", settings.purchasesSucceed);
    ReadBool(file, root, "organic", settings.organic);
    ReadInsets(file, root, settings.safeArea);
    ReadPixels(file, root, "safeAreaBottom", settings.safeAreaBottom);
    return settings;
}

}  // namespace native
