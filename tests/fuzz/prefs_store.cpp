// The stored preferences opened on a damaged database file. Input: the bytes of "prefs.sqlite".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/preference_store.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_start.h"

namespace {

// The keys of the seed stores (tests/fuzz/corpus/prefs_store).
constexpr const char* kKeys[] = {"Player_coins", "Setting_volume", "Player_name", "i", "f", "s"};

// Asks for every key as integer, float and text, whatever its stored type, so answers to a
// mismatched type are compared too. The defaults -1 and "-" stand for an absent value.
std::string Values(const engine::PreferenceStore& store) {
    std::string text;
    for (const char* key : kKeys) {
        text += std::to_string(store.GetInt(key, -1)) + "," +
                std::to_string(store.GetFloat(key, -1)) + "," + store.GetString(key, "-") + ";";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseDataFolder("store");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The whole folder goes, not just the database, so nothing an earlier input left beside it is
    // picked up.
    fuzz::RemoveDataFolder();
    std::filesystem::create_directories(fuzz::HarnessFolder());
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the store opens the file.
    std::ofstream(fuzz::HarnessFolder() / engine::PreferenceStore::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string read;
    {
        engine::PreferenceStore store(fuzz::HarnessFolder());
        read = Values(store);
        // These keys are not in kKeys, so writing them leaves the text of Values unchanged.
        store.SetInt("fuzz_int", 7);
        store.SetString("fuzz_text", "kept");
        fuzz::Require(store.Save(), "a store opened on a damaged file can be saved");
    }
    const engine::PreferenceStore again(fuzz::HarnessFolder());
    fuzz::Require(Values(again) == read, "what the store read is still there after a save");
    fuzz::Require(again.GetInt("fuzz_int") == 7 && again.GetString("fuzz_text") == "kept",
                  "what was saved reads back");
    return 0;
}
