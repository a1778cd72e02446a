/*
 * Gives engine tests a component that journals its life-cycle hooks and a fixture with a new
 * engine and a log capture. A hook goes through Note into a static journal pointer, which the
 * fixture aims at its own vector; a test steps the host and then calls Take to read the lines and
 * clear them.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/host/test_host.h"

namespace engine::testing {

// Writes "<object name>.<Hook>" for every life-cycle hook into the journal.
class Recorder : public Component {
public:
    // While this is null, Note drops its lines, so a Recorder also works without a journal.
    static inline std::vector<std::string>* journal = nullptr;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

    void Note(const char* hook) {
        if (journal != nullptr) {
            journal->push_back(name() + "." + hook);
        }
    }
};

// A fresh engine per test and the log lines it wrote.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Log::SetEchoLevel(LogType::Exception);
        logHandle_ = Log::Subscribe([this](const LogEntry& entry) { logged.push_back(entry); });
        Recorder::journal = &journal;
    }
    ~EngineTest() override {
        // The body runs before the host member is destroyed, so hooks fired by the engine's
        // teardown write nothing.
        Recorder::journal = nullptr;
        Log::Unsubscribe(logHandle_);
        Log::SetEchoLevel(LogType::Warning);
    }

    int Count(LogType type) const {
        int count = 0;
        for (const LogEntry& entry : logged) {
            count += entry.type == type ? 1 : 0;
        }
        return count;
    }

    // Takes the journal's lines so far.
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        // The swap leaves the journal empty, so each call returns only what happened since the
        // last one.
        lines.swap(journal);
        return lines;
    }

    std::vector<std::string> journal;
    std::vector<LogEntry> logged;
    // Declared after the journal and the log lines, so it is destroyed before them.
    TestHost host;

private:
    int logHandle_ = 0;
};

}  // namespace engine::testing
