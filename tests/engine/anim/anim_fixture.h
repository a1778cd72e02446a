/*
 * Supports the animation tests with a ready host, a component that logs the events sent to it, and
 * a log listener. EventRecorder registers its methods by name, so a clip event that says "Hit" in
 * JSON reaches it, and each call is stored with the current frame number. LogCapture listens from
 * construction to destruction, so a test opens one just before the step whose messages it wants to
 * check.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/host/test_host.h"
#include "engine/json/json.h"

namespace engine::anim_test {

// Writes down every event it receives with the frame it came in.
class EventRecorder : public Component {
public:
    struct Received {
        std::string what;
        long long frame;
    };
    std::vector<Received> received;

    void Hit(const std::string& who) { received.push_back({"Hit:" + who, Time::frameCount()}); }
    void Count(int number) {
        received.push_back({"Count:" + std::to_string(number), Time::frameCount()});
    }
    void Tick() { received.push_back({"Tick", Time::frameCount()}); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Received& entry : received) {
            out.push_back(entry.what);
        }
        return out;
    }

    // The names given here are what the "function" entries of clip events refer to; an event
    // naming something not registered here would leave no record.
    static void Describe(TypeBuilder& type) {
        Component::Describe(type);
        type.Method("Hit", &EventRecorder::Hit)
            .Method("Count", &EventRecorder::Count)
            .Method("Tick", &EventRecorder::Tick);
    }
};

// Collects warnings and errors while it lives.
class LogCapture {
public:
    LogCapture() {
        handle_ = Log::Subscribe([this](const LogEntry& entry) {
            if (entry.type != LogType::Info) {
                lines.push_back(entry.message);
            }
        });
    }
    ~LogCapture() { Log::Unsubscribe(handle_); }
    // The subscribed callback holds this object's address, so a copy would share the handle and
    // unsubscribe it a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    int handle_ = 0;
};

// A test host at 60 frames a second.
class AnimTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // Returns a value, so it cannot use ASSERT_TRUE; malformed text marks the test failed and an
    // empty Json goes on to the caller.
    static Json Parse(const std::string& text) {
        auto parsed = json::Parse(text);
        EXPECT_TRUE(parsed.has_value()) << text;
        return parsed.value_or(Json());
    }

    TestHost host;
};

}  // namespace engine::anim_test
