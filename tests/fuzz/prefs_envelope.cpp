// The cloud backup envelope of the stored preferences, read by Recover.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/host/test_host.h"
#include "engine/json/json.h"
#include "framework/native_queries.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// Shared by all inputs, so the preferences recovered from one input are still there when the next
// is read.
std::unique_ptr<engine::TestHost> host;

// The host goes first, so that it no longer works on the folder while that is being deleted. The
// path must match the one set at start.
void RemoveDataFolder() {
    host.reset();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("spider_fuzz_prefs_" + std::to_string(::getpid())));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::TestHostSettings settings;
    settings.persistentDataPath = (std::filesystem::temp_directory_path() /
                                   ("spider_fuzz_prefs_" + std::to_string(::getpid())))
                                      .string();
    host = std::make_unique<engine::TestHost>(settings);
    // A constant device id keeps the answers the same from run to run and from machine to machine.
    Vorn::NativeQueries::S().Install(
        {.isTestOn = {}, .deviceId = [] { return std::string("fuzz"); }});
    std::atexit(RemoveDataFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Only text that isn't JSON stops here; a bare number or an array still goes to Recover.
    const auto envelope = engine::json::Parse(text);
    if (!envelope) {
        return 0;
    }
    PlayerPrefsMgr::Recover(*envelope);
    // This first backup is the reference, since the input may hold values that Recover doesn't
    // take over.
    const std::string backup = PlayerPrefsMgr::Backup();
    const auto written = engine::json::Parse(backup);
    fuzz::Require(written.has_value(), "a written envelope is JSON");
    PlayerPrefsMgr::Recover(*written);
    fuzz::Require(PlayerPrefsMgr::Backup() == backup, "a written envelope recovers as itself");
    return 0;
}
