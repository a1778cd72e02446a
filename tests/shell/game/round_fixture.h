#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bridge/platform.h"
#include "engine/core/log.h"
#include "engine/host/test_host.h"
#include "engine/json/json.h"
#include "framework/singleton.h"
#include "native/desktop_native.h"
#include "native/event_log.h"
#include "shell/game/game_mgr.h"

// The round controller over the packed bundles, with the desktop's native side writing its event
// log into the data folder. The engine can be stopped and started again on the same data folder,
// as a killed and restarted app would be; the folder goes when the test ends.
class RoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   (std::string("spider_round_") + test->test_suite_name() + "_" + test->name() +
                    "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        StartEngine();
    }

    void TearDown() override {
        StopEngine();
        std::filesystem::remove_all(m_folder);
    }

    // A fresh engine and fresh singletons on the data folder.
    void StartEngine() {
        Vorn::Singletons::ResetAll();
        engine::TestHostSettings settings;
        settings.persistentDataPath = m_folder.string();
        settings.streamingAssetsPath = SPIDER_STREAMING_ASSETS_DIR;
        m_host = std::make_unique<engine::TestHost>(settings);
        m_native = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{m_folder, nullptr});
        Platform::InstallNativeQueries();
        m_logHandle = engine::Log::Subscribe(
            [this](const engine::LogEntry& entry) { m_log.push_back(entry.message); });
    }

    // Drops the engine without the quit message, as a killed process would.
    void StopEngine() {
        engine::Log::Unsubscribe(m_logHandle);
        m_native.reset();
        m_host.reset();
        Vorn::Singletons::ResetAll();
    }

    // The switches the desktop's native side reads; for the next StartEngine.
    void WriteNativeSettings(const std::string& json) const {
        std::ofstream(m_folder / native::StandInSettings::kFileName) << json;
    }

    GameMgr& mgr() { return *GameMgr::S(); }
    engine::TestHost& host() { return *m_host; }

    // Frames of 0.25 s for `seconds`.
    void Play(double seconds) {
        m_host->SetFrameDelta(0.25);
        m_host->Step(static_cast<int>(seconds / 0.25 + 0.5));
    }

    // The calls of one native method in the event log, in order: their argument lists.
    std::vector<engine::Json> NativeCalls(const std::string& className,
                                          const std::string& method) const {
        std::vector<engine::Json> calls;
        for (const engine::Json& line : EventLines()) {
            if (line["class"] == className && line["method"] == method) {
                calls.push_back(line["args"]);
            }
        }
        return calls;
    }

    // The properties of every analytics event of that name, in order.
    std::vector<engine::Json> Tracked(const std::string& eventName) const {
        std::vector<engine::Json> events;
        for (const engine::Json& args : NativeCalls("com.velmo.sdk.TA", "track")) {
            if (args[0] == eventName) {
                events.push_back(*engine::json::Parse(args[1].get<std::string>()));
            }
        }
        return events;
    }

    // The native "game_start" events' JSON objects.
    std::vector<engine::Json> NativeGameStarts() const {
        std::vector<engine::Json> events;
        for (const engine::Json& args : NativeCalls(kGameClass, "onGameEvent")) {
            if (args.size() == 2 && args[0] == "game_start") {
                events.push_back(*engine::json::Parse(args[1].get<std::string>()));
            }
        }
        return events;
    }

    // Names of the log-line events in order ("track:game_start", "VelmoSta:onPlayLevel").
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const engine::Json& line : EventLines()) {
            const std::string className = line["class"];
            const std::string shortName = className.substr(className.rfind('.') + 1);
            const std::string method = line["method"];
            names.push_back(method == "track" ? "track:" + line["args"][0].get<std::string>()
                                              : shortName + ":" + method);
        }
        return names;
    }

    bool Logged(const std::string& part) const {
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    void ClearEvents() const { std::filesystem::remove(m_folder / native::EventLog::kFileName); }

    const std::filesystem::path& folder() const { return m_folder; }

    static constexpr const char* kGameClass = "com.nexo.velmo.NexoGame";
    static constexpr const char* kStaClass = "com.quarn.velmogameshow.VelmoSta";

private:
    std::vector<engine::Json> EventLines() const {
        std::vector<engine::Json> lines;
        std::ifstream in(m_folder / native::EventLog::kFileName);
        for (std::string line; std::getline(in, line);) {
            if (auto parsed = engine::json::Parse(line)) {
                lines.push_back(std::move(*parsed));
            }
        }
        return lines;
    }

    std::filesystem::path m_folder;
    std::unique_ptr<engine::TestHost> m_host;
    std::unique_ptr<native::DesktopNative> m_native;
    std::vector<std::string> m_log;
    int m_logHandle = -1;
};
