#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/host/test_host.h"
#include "framework/singleton.h"

// A fresh test host (engine, clocks moved by hand) and fresh singletons for every test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vorn::Singletons::ResetAll();
        engine::TestHostSettings settings;
        settings.persistentDataPath = ::testing::TempDir();
        m_host = std::make_unique<engine::TestHost>(settings);
    }

    void TearDown() override {
        m_host.reset();
        Vorn::Singletons::ResetAll();
    }

    // Runs frames of `seconds` each; the real and wall clocks move along.
    void Step(double seconds = 0.25, int frames = 1) {
        m_host->SetFrameDelta(seconds);
        m_host->Step(frames);
    }

    engine::Engine& engine() { return m_host->engine(); }
    engine::TestHost& host() { return *m_host; }

private:
    std::unique_ptr<engine::TestHost> m_host;
};
