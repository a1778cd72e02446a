/*
 * Checks the helpers that keep win records as lines of a text file and that split a resource list.
 * Lines are appended one at a time, read back in order and sorted by the last integer in their
 * JSON. The tests work on real files in a temporary folder made for each test and removed after
 * it.
 */
#include "data/files/file_mgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/framework/log_capture.h"

namespace {

using ::testing::ElementsAre;

class FileMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep test processes that run at the same time out of each
        // other's folders.
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("spider_files_" + std::string(test->name()) + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string folder() const { return m_folder.string(); }

private:
    std::filesystem::path m_folder;
};

TEST_F(FileMgrTest, WritesLinesInOrderAndReadsThemBack) {
    FileMgr::WriteFile(folder(), "wins.txt", "[1,5]");
    FileMgr::WriteFile(folder(), "wins.txt", "[2,3]");
    EXPECT_THAT(FileMgr::ReadFile(folder(), "wins.txt").value(), ElementsAre("[1,5]", "[2,3]"));
    FileMgr::DeleteFile(folder(), "wins.txt");
    // A missing file reads as no value, which differs from an empty list of lines.
    EXPECT_EQ(FileMgr::ReadFile(folder(), "wins.txt"), std::nullopt);
}

TEST_F(FileMgrTest, SortsRecordsByTheirLastInteger) {
    // The keys are 5, 3 and 4, so the sorted order is 3, 4, 5. Arrays and objects may be mixed,
    // since only the last integer counts.
    for (const char* line : {"[1,5]", R"({"a":2,"b":3})", "[7,4]"}) {
        FileMgr::WriteFile(folder(), "wins.txt", line);
    }
    FileMgr::SortWinData(folder(), "wins.txt");
    EXPECT_THAT(FileMgr::ReadFile(folder(), "wins.txt").value(),
                ElementsAre(R"({"a":2,"b":3})", "[7,4]", "[1,5]"));

    EXPECT_EQ(FileMgr::SortFunc("[9,1]", "[0,2]"), -1);
    EXPECT_EQ(FileMgr::SortFunc("[0,2]", "[9,1]"), 1);
    EXPECT_EQ(FileMgr::SortFunc("[0,2]", "[9,2]"), 0);
}

TEST_F(FileMgrTest, SortingLeavesAMissingOrBrokenFileAsItIs) {
    FileMgr::SortWinData(folder(), "none.txt");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder()) / "none.txt"));

    FileMgr::WriteFile(folder(), "wins.txt", "[1,5]");
    FileMgr::WriteFile(folder(), "wins.txt", "not json");
    // This line would move to the front in a sort. That it stays last shows that one unreadable
    // line stops the whole rewrite.
    FileMgr::WriteFile(folder(), "wins.txt", "[2,3]");
    LogCapture log;
    FileMgr::SortWinData(folder(), "wins.txt");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not json"));
    EXPECT_THAT(FileMgr::ReadFile(folder(), "wins.txt").value(),
                ElementsAre("[1,5]", "not json", "[2,3]"));
}

TEST_F(FileMgrTest, ResourceListDropsOnlyTheFirstEmptyEntry) {
    const struct {
        const char* text;
        std::vector<std::string> parts;
    } cases[] = {
        {"a,,b,", {"a", "b", ""}},
        {"a,b", {"a", "b"}},
        {",a", {"a"}},
        {"", {}},
    };
    for (const auto& test : cases) {
        const std::string path = folder() + "/list.txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read.
        std::ofstream(path, std::ios::trunc) << test.text;
        EXPECT_EQ(FileMgr::ReadResourcesFile(path, ','), test.parts) << test.text;
    }
    EXPECT_TRUE(FileMgr::ReadResourcesFile(folder() + "/none.txt", ',').empty());
}

}  // namespace
