/*
 * Checks what Vorn::Log and DebugUtil let through to the engine log, as seen by a LogCapture, and
 * how Format fills placeholders. The fixture resets the singletons around its tests, so that an
 * installed native query can't leak into the next.
 */
#include "framework/log.h"

#include <gtest/gtest.h>

#include "framework/native_queries.h"
#include "tests/framework/log_capture.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Vorn::Singletons::ResetAll(); }
    void TearDown() override { Vorn::Singletons::ResetAll(); }
};

TEST_F(LogTest, OnlyErrorsPassTheFixedLevel) {
    LogCapture log;
    Vorn::Log::i("info {0}", 1);
    Vorn::Log::w("warning {0}", 2);
    Vorn::Log::e("{0} of {1}, {0} again", "three", 4);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].type, engine::LogType::Error);
    EXPECT_EQ(log.entries[0].message, "three of 4, three again");
}

TEST(LogFormatTest, PlaceholdersAndBraces) {
    // With two arguments, index 2 has no value and stays as written; double braces give literal
    // ones, and the F2 suffix leaves a string unchanged.
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"{0}-{1}", "a-b"},         {"{1:F2}", "b"},    {"{{0}}", "{0}"},
        {"{2} stays", "{2} stays"}, {"{x} {", "{x} {"}, {"no args", "no args"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Vorn::Log::Format(test.format, {"a", "b"}), test.text) << test.format;
    }
}

TEST_F(LogTest, DebugUtilWritesOnlyWhileTheDebugSwitchIsOn) {
    LogCapture log;
    DebugUtil::Log("===== A.B ===== x = 1");
    EXPECT_TRUE(log.entries.empty());

    // Until this query answers true for "Debug", DebugUtil drops its lines.
    Vorn::NativeQueries::S().Install(
        {.isTestOn = [](std::string_view key) { return key == "Debug"; }, .deviceId = {}});
    DebugUtil::Log("===== A.B ===== x = 1");
    DebugUtil::Warning("careful");
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].type, engine::LogType::Info);
    EXPECT_EQ(log.entries[0].message, "===== A.B ===== x = 1");
    EXPECT_EQ(log.entries[1].type, engine::LogType::Warning);
}

}  // namespace
