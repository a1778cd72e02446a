// A downloaded cloud backup, from the cloud's reply through the backup task's summary to its
// recovery into the stored preferences. Input: the backup's text, as the cloud holds it.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "bridge/vel_cloud.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/json/json.h"
#include "engine/native/native_class.h"
#include "engine/native/native_registry.h"
#include "engine/storage/preference_store.h"
#include "framework/stored_prefs.h"
#include "progression/tasks/tasks_mgr.h"
#include "services/cloud/task_backup.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_start.h"

namespace {

constexpr const char* kPushOpenKey = "isSystemPushOpen";
constexpr const char* kUpdateFlagKey = "14.0.0UpdateFlag";

// A logged-in social account and a cloud whose download the harness answers itself.
void LogIn() {
    // The account answers as logged in, with a fixed token in JSON form.
    auto social = std::make_shared<engine::NativeClass>("com.pelago.velmo.template.NexoFB");
    social->Define("isLogin", [] { return true; });
    social->Define("getToken",
                   [] { return std::string(R"({"userID":"fuzz","tokenString":"fuzz"})"); });
    engine::NativeRegistry::Register(social);
    auto cloud = std::make_shared<engine::NativeClass>(VelCloud_Android::kClassName);
    cloud->Define("isAuthorized", [] { return true; });
    // Does nothing, which leaves the download waiting until the harness delivers the reply through
    // OnCloudPullDataEvent.
    cloud->Define("pullData", [] {});
    engine::NativeRegistry::Register(cloud);
}

// What this game stores before the download.
void StoreLocalData() {
    // Coins and experience are set through the player, the remaining keys directly as strings, a
    // float and integers, so a backup has values of several types to replace.
    Player& player = DataMgr::S().player();
    player.coins(321);
    player.totalExp(player.GetLevelNeededTotalExp(3));
    PlayerPrefsMgr::SetString(TasksMgr::GetPublicSettingRealKey("LastVersion"), "1.0.0", true);
    PlayerPrefsMgr::SetFloat("Fuzz_Float", 2.5f, true);
    PlayerPrefsMgr::SetString("Fuzz_Text", "local", true);
    // Both flags are 1 here, and HoldsOne later expects them to be 1 still, whatever the backup
    // says about them.
    PlayerPrefsMgr::SetInt(kPushOpenKey, 1, false);
    PlayerPrefsMgr::SetInt(kUpdateFlagKey, 1, false);
    PlayerPrefsMgr::DataBackupProcess();
}

// Everything the store answers for a key: whether it holds it, and its value read as each type.
using Stored = std::tuple<bool, int, int, std::uint32_t, std::string>;

Stored Read(const std::string& key) {
    const engine::PreferenceStore& store = Vorn::StoredPrefs::Store();
    // Reading the integer with two defaults tells a stored 0 or 1 from a fallback. The float is
    // compared by its bits, so a NaN equals itself and -0 differs from 0.
    return {store.HasKey(key), store.GetInt(key, 0), store.GetInt(key, 1),
            std::bit_cast<std::uint32_t>(store.GetFloat(key, 0.5f)), store.GetString(key, "?")};
}

// Neither default is 1, so a 1 from both reads can only be the stored value.
bool HoldsOne(const std::string& key) {
    const engine::PreferenceStore& store = Vorn::StoredPrefs::Store();
    return store.GetInt(key, 0) == 1 && store.GetInt(key, 2) == 1;
}

// Every key the local data and the backup name.
std::vector<std::string> KeysOf(const std::optional<engine::Json>& backup) {
    // A set, because the backup may name keys that are listed here already.
    std::set<std::string> keys{"Player_coins",
                               "Player_totalExp",
                               TasksMgr::GetPublicSettingRealKey("LastVersion"),
                               "Fuzz_Float",
                               "Fuzz_Text",
                               kPushOpenKey,
                               kUpdateFlagKey,
                               PlayerPrefsMgr::kCachedKeysKey,
                               PlayerPrefsMgr::kDeviceIdKey};
    // Text that is no JSON, or JSON that is no object, adds no keys.
    if (backup && backup->is_object()) {
        for (const auto& member : backup->items()) {
            keys.insert(member.key());
        }
    }
    return {keys.begin(), keys.end()};
}

// Values follow the order of the keys, so two snapshots can be compared only if they were taken
// with the same list.
std::vector<Stored> Snapshot(const std::vector<std::string>& keys) {
    std::vector<Stored> values;
    for (const std::string& key : keys) {
        values.push_back(Read(key));
    }
    return values;
}

// Keys whose restored value is this game's own, not the backup's.
bool IsLocal(const std::string& key) {
    return key == kPushOpenKey || key == kUpdateFlagKey || key == PlayerPrefsMgr::kCachedKeysKey ||
           key == PlayerPrefsMgr::kDeviceIdKey;
}

// A second backup, written after the recovery, reads back whole and holds what was restored.
void CheckSecondBackup(const engine::Json& restored) {
    const auto written = engine::json::Parse(PlayerPrefsMgr::Backup());
    fuzz::Require(written.has_value(), "a second backup is JSON");
    const auto read = PlayerPrefsMgr::ReadBackup(*written);
    fuzz::Require(read.has_value(), "a second backup is read");
    for (const auto& member : restored.items()) {
        // The second backup is not required to carry this flag.
        if (member.key() == kUpdateFlagKey) {
            continue;
        }
        // Looked up in what ReadBackup returns, the same form restored has, so both sides have
        // gone through the same reading.
        const auto again = read->find(member.key());
        fuzz::Require(again != read->end(), "a second backup holds every restored key");
        // For the game's own keys it is enough that they are present, since their values may
        // differ from those in the first backup.
        fuzz::Require(IsLocal(member.key()) || *again == member.value(),
                      "a second backup holds every restored value");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Set once for the process; each input then empties the folder for itself.
    fuzz::UseDataFolder("cloud");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!engine::json::WritesExactly(text)) {
        return 0;  // the cloud carries texts only
    }
    // Emptied before the first start, so nothing stored by an earlier input reaches this one.
    fuzz::RemoveDataFolder();
    const std::vector<std::string> keys = KeysOf(engine::json::Parse(text));
    // Declared outside the block because both are compared again after the second start.
    std::optional<TaskBackup::DataSummary> summary;
    std::optional<engine::Json> restored;
    {
        // The block ends this first run of the game before the second one begins below.
        const fuzz::Start start(fuzz::HarnessFolder());
        LogIn();
        StoreLocalData();
        // Taken after the local data is stored and before the download, so it also shows any
        // change made by downloading or summarising alone.
        const std::vector<Stored> before = Snapshot(keys);
        TaskBackup task;
        bool answered = false;
        task.FBDownload([&answered](bool succeed) { answered = succeed; });
        // The text travels as a string inside the reply, which is why input that JSON cannot write
        // exactly was turned away above.
        VelCloud::OnCloudPullDataEvent(engine::Json{{"errcode", 0}, {"data", text}}.dump());
        // The download succeeds for whatever text arrives; whether that text is a usable backup
        // shows only in the summary.
        fuzz::Require(answered, "a download with a reply succeeds");
        summary = task.GetFBCloudData();
        if (summary) {
            const auto envelope = engine::json::Parse(text);
            restored = PlayerPrefsMgr::ReadBackup(*envelope);
            fuzz::Require(restored.has_value(), "a summarised backup is read");
        }
        const bool recovered = task.FBRecover();
        // Summary and recovery must agree in both directions: nothing shown to the player is
        // refused, and nothing is recovered without a summary.
        fuzz::Require(recovered == summary.has_value(), "a summarised backup is recovered");
        if (!recovered) {
            // A refusal must change nothing, not even part of the keys the backup names.
            fuzz::Require(Snapshot(keys) == before, "a refused backup leaves every stored value");
            return 0;
        }
        fuzz::Require(HoldsOne(kPushOpenKey) && HoldsOne(kUpdateFlagKey),
                      "a recovery keeps this game's own flags");
    }
    // The game starts again over what was recovered.
    const fuzz::Start start(fuzz::HarnessFolder());
    LogIn();
    Player& player = DataMgr::S().player();
    // Compares the freshly loaded player with the summary made before the recovery, which catches
    // a value shown but not stored.
    fuzz::Require(player.coins() == summary->coins && player.level() == summary->rank,
                  "the recovered player is the one the summary showed");
    CheckSecondBackup(*restored);
    return 0;
}
