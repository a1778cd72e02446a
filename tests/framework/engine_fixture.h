#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "framework/singleton.h"

// A wall clock the test sets; the local zone is UTC.
class ManualWallClock final : public engine::WallClock {
public:
    std::chrono::system_clock::time_point Now() const override { return now; }
    std::chrono::seconds UtcOffset(std::chrono::system_clock::time_point) const override {
        return std::chrono::seconds(0);
    }
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
};

// A fresh engine and fresh singletons for every test; Step runs frames and moves the wall clock
// along.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vorn::Singletons::ResetAll();
        auto wall = std::make_unique<ManualWallClock>();
        m_wall = wall.get();
        engine::EngineSettings settings;
        settings.wallClock = std::move(wall);
        settings.persistentDataPath = ::testing::TempDir();
        m_engine = std::make_unique<engine::Engine>(std::move(settings));
    }

    void TearDown() override {
        m_engine.reset();
        Vorn::Singletons::ResetAll();
    }

    void Step(double seconds = 0.25, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_wall->now += std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(seconds));
            m_engine->RunFrame(seconds);
        }
    }

    engine::Engine& engine() { return *m_engine; }
    ManualWallClock& wall() { return *m_wall; }

private:
    std::unique_ptr<engine::Engine> m_engine;
    ManualWallClock* m_wall = nullptr;
};
