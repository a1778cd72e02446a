/*
 * Tests the logger that captures engine log output into a file and into a short list of lines for
 * the screen. InitDebuggerLog chooses the folder and which of the two outputs run; after that,
 * logged lines wait in a queue until a frame step writes them to outLog.txt. The lists are static,
 * so the tests rely on the fixture's fresh start.
 */
#include "framework/debug_logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/log.h"
#include "tests/framework/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using Vorn::DebugLogger;

// Binary mode keeps line ends as written. A missing file reads as an empty string, the same as an
// empty one.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class DebugLoggerTest : public EngineTest {
protected:
    std::filesystem::path OutLog() const { return dataFolder() / "outLog.txt"; }
};

TEST_F(DebugLoggerTest, CapturesEveryLineIntoANewFileFromTheNextFrame) {
    std::filesystem::create_directories(dataFolder());
    // The temporary stream closes at the end of this statement, so the old file is complete on
    // disk before InitDebuggerLog has to remove it.
    std::ofstream(OutLog()) << "old run\n";

    DebugLogger* logger = DebugLogger::S();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->gameObject()->path(), "[Tools]/DebugLogger");
    logger->InitDebuggerLog("", true, false);
    EXPECT_EQ(logger->outPath(), dataFolder().string() + "/outLog.txt");
    EXPECT_FALSE(std::filesystem::exists(OutLog()));

    engine::Log::Info("info line");
    engine::Log::Warning("two\nlines");
    Vorn::Log::e("error {0}", 7);
    Vorn::Log::w("suppressed");
    EXPECT_FALSE(std::filesystem::exists(OutLog()));

    Step();  // the component starts and writes in its first update
    EXPECT_EQ(ReadFile(OutLog()), "info line\ntwo\nlines\nerror 7\n");
    EXPECT_TRUE(DebugLogger::pendingFileLines().empty());
    // Only the error reaches this list, followed by its stack, which is empty here.
    EXPECT_THAT(DebugLogger::lines(), ElementsAre("error 7", ""));

    engine::Log::Info("later");
    Step();
    EXPECT_EQ(ReadFile(OutLog()), "info line\ntwo\nlines\nerror 7\nlater\n");
}

TEST_F(DebugLoggerTest, ScreenKeepsTheLast21Lines) {
    DebugLogger::S()->InitDebuggerLog("", false, true);
    // Each exception adds a message and a stack line, so 11 of them make 22 lines. The limit drops
    // the oldest, "boom 1", which leaves "stack 1" in front.
    for (int i = 1; i <= 11; ++i) {
        engine::Log::Exception("boom " + std::to_string(i), "stack " + std::to_string(i));
        engine::Log::Warning("not on screen");
    }
    const auto& lines = DebugLogger::lines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines.front(), "stack 1");
    EXPECT_EQ(lines.back(), "stack 11");
    EXPECT_TRUE(DebugLogger::pendingFileLines().empty());  // no file capture asked for
}

TEST_F(DebugLoggerTest, AFailedWriteStaysQueuedForTheNextFrame) {
    const std::filesystem::path folder = dataFolder() / "capture";
    std::filesystem::create_directories(folder);
    DebugLogger* logger = DebugLogger::S();
    logger->InitDebuggerLog(folder.string(), true, false);
    // The folder goes away after initialisation, so the first write has nowhere to put its file.
    std::filesystem::remove_all(folder);

    engine::Log::Info("kept");
    Step();
    EXPECT_FALSE(DebugLogger::pendingFileLines().empty());

    std::filesystem::create_directories(folder);
    Step();
    EXPECT_TRUE(DebugLogger::pendingFileLines().empty());
    const std::string text = ReadFile(folder / "outLog.txt");
    // Searching backwards from position 0 is a test for a prefix: the kept line comes first, and
    // the logger's own complaint about the failed write follows it in the same file.
    EXPECT_EQ(text.rfind("kept\n", 0), 0u) << text;
    EXPECT_NE(text.find("DebugLogger cannot write"), std::string::npos) << text;
}

// The first line, the dump's own frame, is dropped and at most five follow, so f and g are cut. A
// last line without a newline gets one, and a trace with nothing above its own frame gives an
// empty string.
TEST(DebugLoggerStackTest, TheDumpTakesTheFiveFramesAboveItsOwn) {
    const struct {
        const char* trace;
        const char* frames;
    } cases[] = {
        {"own\na\nb\nc\nd\ne\nf\ng\n", "a\nb\nc\nd\ne\n"},
        {"own\na\nb", "a\nb\n"},
        {"own\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DebugLogger::CallerFrames(c.trace), c.frames) << c.trace;
    }
}

TEST_F(DebugLoggerTest, WithoutAnyOutputNothingIsCaptured) {
    DebugLogger::S()->InitDebuggerLog("", false, false);
    engine::Log::Error("ignored");
    EXPECT_TRUE(DebugLogger::lines().empty());
    DebugLogger::DumpStack();  // its warnings are below the log level
    EXPECT_TRUE(DebugLogger::lines().empty());
}

}  // namespace
