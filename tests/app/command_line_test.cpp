/*
 * Checks the command-line parser and the reader of scripted taps on text given in the test.
 * Environment values come through a function, so the machine's own variables play no part. A bad
 * command line gives a non-empty error, while a bad tap list gives no value and an error naming
 * its line.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>

#include "app/scripted_taps.h"

namespace spider_app {
namespace {

// The map is captured by copy, so the function outlives the argument. A variable set to nothing
// comes back as an empty string, distinct from a missing one.
CommandLine::Environment EnvironmentOf(std::map<std::string, std::string> values) {
    return [values](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(std::string(name));
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
}

TEST(CommandLineTest, ReadsEveryOption) {
    const ParseResult result = CommandLine::Parse(
        {"--headless", "--frames", "60", "--data-dir", "/tmp/d", "--version", "--taps", "t.txt"},
        EnvironmentOf({}));
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.taps, "t.txt");
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.frames, 60);
    EXPECT_EQ(result.options.dataDir, "/tmp/d");
    EXPECT_TRUE(result.options.version);
    EXPECT_FALSE(result.options.help);
}

TEST(CommandLineTest, DataFolderDefaultsToTheXdgFolder) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    // XDG_DATA_HOME wins when it has text; set but empty, it counts as unset and HOME is used.
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/p"}}, "/x/spider"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/spider"},
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/spider"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLine::Parse({}, EnvironmentOf(c.environment)).options.dataDir, c.expected);
    }
}

TEST(CommandLineTest, RefusesBadArguments) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},        {"--frames", "0"}, {"--frames", "-3"},
        {"--frames", "12x"}, {"--data-dir"},    {"--data-dir", ""},
        {"--fullscreen"},    {"--taps"},        {"--taps", ""}};
    for (const auto& args : bad) {
        EXPECT_NE(CommandLine::Parse(args, EnvironmentOf({})).error, "") << args.front();
    }
}

TEST(ScriptedTapsTest, ReadsOneTapALineInFrameOrderAndRefusesAnythingElse) {
    std::string error;
    const auto taps = ScriptedTaps::Parse(
        "# a card, then the stock\n90 200.5 400\n\n30 10 20\n120 Stock/HandPile \n", error);
    ASSERT_TRUE(taps.has_value()) << error;
    ASSERT_EQ(taps->taps().size(), 3u);
    // Frame 30 is written after frame 90 but comes first, so the list is sorted by frame.
    EXPECT_EQ(taps->taps()[0].frame, 30);
    EXPECT_FLOAT_EQ(taps->taps()[0].x, 10);
    EXPECT_FLOAT_EQ(taps->taps()[1].x, 200.5f);
    EXPECT_FLOAT_EQ(taps->taps()[1].y, 400);
    EXPECT_EQ(taps->taps()[1].object, "");
    EXPECT_EQ(taps->taps()[2].object, "Stock/HandPile");
    // A number alone after the frame is refused, not taken for an object's name, and frames start
    // at 1.
    for (const char* bad : {"30 10", "30 10 20 40", "x 10 20", "0 10 20", "-4 1 1", "30"}) {
        // Cleared so that a message from the previous case cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(ScriptedTaps::Parse(bad, error).has_value()) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << bad;
    }
    EXPECT_FALSE(ScriptedTaps::Load("/nonexistent/taps.txt", error).has_value());
}

}  // namespace
}  // namespace spider_app
