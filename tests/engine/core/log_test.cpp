/*
 * Checks how log lines reach subscribed listeners, including listeners that log, throw or have
 * been removed, and that a captured stack trace starts at its caller. The fixture subscribes one
 * listener that stores each entry it hears, and the tests compare those entries with what they
 * logged.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogType::Exception);
        handle_ = Log::Subscribe([this](const LogEntry& entry) { seen_.push_back(entry); });
    }
    void TearDown() override {
        // Needed because the listener captures this fixture, which is about to be destroyed.
        Log::Unsubscribe(handle_);
        Log::SetEchoLevel(LogType::Warning);
    }

    int handle_ = 0;
    std::vector<LogEntry> seen_;
};

TEST_F(LogTest, RaisesEveryLineWithItsType) {
    Log::Info("a");
    Log::Warning("b");
    Log::Error("c");
    Log::Exception("d", "trace");
    ASSERT_EQ(seen_.size(), 4u);
    EXPECT_EQ(seen_[0].type, LogType::Info);
    EXPECT_EQ(seen_[1].type, LogType::Warning);
    EXPECT_EQ(seen_[2].type, LogType::Error);
    EXPECT_EQ(seen_[3].type, LogType::Exception);
    EXPECT_EQ(seen_[3].message, "d");
    EXPECT_EQ(seen_[3].stackTrace, "trace");
}

TEST_F(LogTest, ListenerThatLogsDoesNotRecurse) {
    int calls = 0;
    const int inner = Log::Subscribe([&calls](const LogEntry&) {
        ++calls;
        // This line is not delivered to the same listener again, so the count stays at 1 and the
        // call does not recurse.
        Log::Info("from a listener");
    });
    Log::Info("outer");
    Log::Unsubscribe(inner);
    EXPECT_EQ(calls, 1);
}

TEST_F(LogTest, AThrowingListenerDoesNotSilenceLaterLines) {
    const int thrower = Log::Subscribe([](const LogEntry&) { throw std::runtime_error("bad"); });
    // The listener's exception passes through Log::Error to the caller. The line logged afterwards
    // shows that delivery still works once an exception has cut it short.
    EXPECT_THROW(Log::Error("first"), std::runtime_error);
    Log::Unsubscribe(thrower);
    Log::Info("second");
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.back().message, "second");
}

TEST_F(LogTest, UnsubscribedListenerHearsNothing) {
    // TearDown passes the same handle again, so Unsubscribe has to cope with one already removed.
    Log::Unsubscribe(handle_);
    Log::Error("x");
    EXPECT_TRUE(seen_.empty());
}

TEST(LogStackTrace, BeginsAtItsCaller) {
    const std::string trace = Log::CaptureStackTrace();
    // Takes the first line, or the whole trace if it has no line break. The check below depends on
    // the name of the test program.
    const std::string first = trace.substr(0, trace.find('\n'));
    // The caller is this test, in the test program, not a library's wrapper of backtrace.
    EXPECT_NE(first.find("engine_core_tests("), std::string::npos) << trace;
}

}  // namespace
}  // namespace engine
