#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>

namespace spider_app {
namespace {

CommandLine::Environment EnvironmentOf(std::map<std::string, std::string> values) {
    return [values](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(std::string(name));
        return found == values.end() ? std::nullopt : std::optional(found->second);
    };
}

TEST(CommandLineTest, ReadsEveryOption) {
    const ParseResult result = CommandLine::Parse(
        {"--headless", "--frames", "60", "--data-dir", "/tmp/d", "--version"}, EnvironmentOf({}));
    ASSERT_EQ(result.error, "");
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
        {"--frames"},   {"--frames", "0"},  {"--frames", "-3"}, {"--frames", "12x"},
        {"--data-dir"}, {"--data-dir", ""}, {"--fullscreen"}};
    for (const auto& args : bad) {
        EXPECT_NE(CommandLine::Parse(args, EnvironmentOf({})).error, "") << args.front();
    }
}

}  // namespace
}  // namespace spider_app
