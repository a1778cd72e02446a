// The desktop stand-in's own files. Input: a byte choosing the file (the device id, the launch
// days, the stand-in settings, the remote settings or the local cloud copy), then its bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "engine/host/test_host.h"
#include "engine/json/json.h"
#include "engine/native/native_messages.h"
#include "engine/native/native_registry.h"
#include "native/desktop_native.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_start.h"

namespace {

using engine::NativeClassHandle;

// The order is part of the input format, and the checks below rely on it: 0 is the device id, 1
// the launch days and 4 the cloud copy.
constexpr const char* kFiles[] = {"device_id", "native_launch_days.json", "native_settings.json",
                                  "remote_settings.json", "cloud/save.json"};

// Filled by the deliverer set at start-up and read after the messages are delivered. It outlives
// an input, so it is cleared before each pull.
std::string pulled;

// The distinct dates a launch-day list keeps, when the text is a list.
std::set<std::string> KeptDays(std::string_view text) {
    std::set<std::string> days;
    const auto list = engine::json::Parse(text);
    if (list && list->is_array()) {
        for (const auto& day : *list) {
            // Only the length is tested, ten characters as in a year-month-day date. The set folds
            // repeats into one, and text that is not a list yields no days.
            if (day.is_string() && day.get<std::string>().size() == 10) {
                days.insert(day.get<std::string>());
            }
        }
    }
    return days;
}

// Looks at the first line alone, or the whole text when there is no line break. It wants 36
// characters, each a hex digit or a hyphen, and does not check where the hyphens stand.
bool IsIdLine(std::string_view text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    return line.size() == 36 &&
           line.find_first_not_of("0123456789abcdefABCDEF-") == std::string_view::npos;
}

}  // namespace

// Runs once before the inputs, so the folder and the message deliverer are shared by them all.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseDataFolder("standin");
    engine::NativeMessages::SetDeliverer([](const engine::NativeMessage& message) {
        if (message.methodName == "onCloudPullData") {
            pulled = message.text;
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Five files, so a first byte of 7 picks index 2.
    const std::size_t which = data[0] % std::size(kFiles);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Files left by the previous input would change the result, so each input starts from an empty
    // folder.
    fuzz::RemoveDataFolder();
    const std::filesystem::path file = fuzz::HarnessFolder() / kFiles[which];
    // The cloud copy lies one folder deeper than the others, so the parent is made from the chosen
    // path.
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // host and the native side start. Binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << text;

    engine::TestHostSettings settings;
    settings.persistentDataPath = fuzz::HarnessFolder().string();
    const engine::TestHost host(settings);
    const native::DesktopNative desktop(
        native::DesktopNative::Config{fuzz::HarnessFolder(), nullptr});
    const auto id = NativeClassHandle("com.pelago.velmo.template.TorJni")
                        .CallStatic<std::string>("getDeviceId");
    fuzz::Require(id.size() == 36, "the device id is an id");
    // An id is required for every input, but the stored one must survive only when its line has
    // the right form. Text after the first 36 characters is not compared.
    if (which == 0 && IsIdLine(text)) {
        fuzz::Require(id == text.substr(0, 36), "a stored device id is kept");
    }
    const NativeClassHandle sta("com.quarn.velmogameshow.VelmoSta");
    sta.CallStatic("start", std::string("key"));
    const int days = sta.CallStatic<std::int32_t>("getAppOpenDays");
    fuzz::Require(days >= 1, "today is a launch day");
    if (which == 1) {
        std::set<std::string> kept = KeptDays(text);
        // At least, not exactly: the count may include today on top of the stored dates.
        fuzz::Require(days >= static_cast<int>(kept.size()), "no stored launch day is lost");
    }
    // The value is not checked, as the settings text may hold any number. The call only has to
    // return.
    NativeClassHandle("com.quarn.velmogameshow.AppConfig")
        .CallStatic<float>("getGameFunctionSettingFloat", std::string("CrashDelay"), 0.8f);
    pulled.clear();
    NativeClassHandle("com.quarn.velmogameshow.VelmoCloud").CallStatic("pullData");
    // The reply arrives as a message, so pulled stays empty until the pending ones are delivered.
    engine::NativeMessages::DeliverPending();
    const auto reply = engine::json::Parse(pulled);
    fuzz::Require(reply.has_value(), "the cloud reply is JSON");
    if (which == 4) {
        const engine::Json* copy = engine::json::Member(*reply, "data");
        // Text that JSON can carry exactly must come back unchanged. Other bytes must give no data
        // and a nonzero errcode, and the default of 0 makes a missing errcode fail too.
        if (engine::json::WritesExactly(text)) {
            fuzz::Require(copy != nullptr && copy->is_string() && copy->get<std::string>() == text,
                          "the cloud copy is handed over as it is");
        } else {
            fuzz::Require(copy == nullptr && engine::json::GetInt(*reply, "errcode", 0) != 0,
                          "a cloud copy that is not text is reported damaged");
        }
    }
    return 0;
}
