#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/host/test_host.h"
#include "framework/singleton.h"
#include "framework/stored_prefs.h"
#include "native/desktop_native.h"

namespace fuzz {

// The harness's own data folder, one for each process.
inline std::filesystem::path DataFolder(std::string_view harness) {
    return std::filesystem::temp_directory_path() /
           ("spider_fuzz_" + std::string(harness) + "_" + std::to_string(::getpid()));
}

// This process's data folder, as UseDataFolder named it.
inline std::filesystem::path& HarnessFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Removes this process's data folder with all in it.
inline void RemoveDataFolder() {
    std::filesystem::remove_all(HarnessFolder());
}

// Names this process's data folder after the harness; it is removed when the process exits.
inline void UseDataFolder(std::string_view harness) {
    HarnessFolder() = DataFolder(harness);
    std::atexit(RemoveDataFolder);
}

// A fresh engine and fresh singletons over a data folder, as a new start of the game; what is
// stored is saved when it ends.
class Start {
public:
    explicit Start(const std::filesystem::path& dataFolder) {
        Vorn::Singletons::ResetAll();
        engine::TestHostSettings settings;
        settings.persistentDataPath = dataFolder.string();
        settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
        m_host = std::make_unique<engine::TestHost>(settings);
        m_native = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder, nullptr});
    }
    ~Start() {
        Vorn::StoredPrefs::Store().Save();
        m_host.reset();
        m_native.reset();
        Vorn::Singletons::ResetAll();
    }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    engine::TestHost& host() { return *m_host; }

private:
    std::unique_ptr<engine::TestHost> m_host;
    std::unique_ptr<native::DesktopNative> m_native;
};

}  // namespace fuzz
