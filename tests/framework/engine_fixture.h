#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/host/test_host.h"
#include "framework/singleton.h"

// A fresh test host (engine, clocks moved by hand), an empty data folder and fresh singletons
// for every test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vorn::Singletons::ResetAll();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dataFolder = std::filesystem::path(::testing::TempDir()) /
                       (std::string("spider_") + test->test_suite_name() + "_" + test->name() +
                        "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dataFolder);
        engine::TestHostSettings settings;
        settings.persistentDataPath = m_dataFolder.string();
        settings.streamingAssetsPath = streamingAssetsPath();
        m_host = std::make_unique<engine::TestHost>(settings);
    }

    void TearDown() override {
        m_host.reset();
        Vorn::Singletons::ResetAll();
        std::filesystem::remove_all(m_dataFolder);
    }

    // Runs frames of `seconds` each; the real and wall clocks move along.
    void Step(double seconds = 0.25, int frames = 1) {
        m_host->SetFrameDelta(seconds);
        m_host->Step(frames);
    }

    // The streaming-assets folder the host reads bundles from; none by default.
    virtual std::string streamingAssetsPath() const { return {}; }

    engine::Engine& engine() { return m_host->engine(); }
    engine::TestHost& host() { return *m_host; }
    // This test's own persistent data folder, removed afterwards.
    const std::filesystem::path& dataFolder() const { return m_dataFolder; }

private:
    std::filesystem::path m_dataFolder;
    std::unique_ptr<engine::TestHost> m_host;
};

// A test host over the bundles the build packs into the streaming-assets folder.
class PackedAssetsTest : public EngineTest {
protected:
    std::string streamingAssetsPath() const override { return SPIDER_STREAMING_ASSETS_DIR; }
};
