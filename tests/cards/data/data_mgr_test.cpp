/*
 * Checks how round lists get from text to playable deals: the seed and guide parsers run on
 * literal strings, single rounds turn a seed into a deal on demand, and the fixture loads whole
 * lists through the DataMgr singleton. Bad input is expected to be dropped and logged, not to
 * abort the parse, so several tests compare both the surviving rounds and the number of log
 * entries. The bundle tests need a test host in place before they first ask for the singleton.
 */
#include "cards/data/data_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cards/data/seeded_random.h"
#include "engine/host/test_host.h"
#include "framework/singleton.h"
#include "tests/framework/log_capture.h"

namespace {

using CardGame::DataMgr;
using CardGame::Difficulty;
using CardGame::Spider::GameMode;
using CardGame::Spider::Table;

std::vector<int32_t> Seeds(const DataMgr::RoundList& rounds) {
    std::vector<int32_t> seeds;
    for (const auto& round : rounds) {
        seeds.push_back(round.randomSeed);
    }
    return seeds;
}

// Filters by type so that log entries of other kinds don't upset the expected counts.
int Count(const LogCapture& log, engine::LogType type) {
    return static_cast<int>(
        std::count_if(log.entries.begin(), log.entries.end(),
                      [type](const auto& entry) { return entry.type == type; }));
}

TEST(SeedList, SkipsEmptyAndUnreadableEntriesAndCountsOnlyTheRead) {
    struct Case {
        const char* text;
        std::vector<int32_t> seeds;
        int warnings;
    };
    // An entry with nothing between its commas is skipped silently, but one holding just a space
    // earns a warning. Spaces, newlines and a leading sign around a number are accepted. In the
    // fourth case the warnings come from 2147483648, one above the int32_t maximum, from the blank
    // entry and from 4x, whose trailing letter spoils the whole entry.
    const Case cases[] = {
        {"12,,34,", {12, 34}, 0},
        {"12,x,34", {12, 34}, 1},
        {" 7 ,\n-8\n,+9", {7, -8, 9}, 0},
        {"1,2147483648,3, ,4x", {1, 3}, 3},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps warnings from adding up across the table.
        LogCapture log;
        const auto rounds = DataMgr::ParseSeedList(c.text, "Easy");
        EXPECT_EQ(Seeds(rounds), c.seeds) << c.text;
        EXPECT_EQ(Count(log, engine::LogType::Warning), c.warnings) << c.text;
        for (size_t i = 0; i < rounds.size(); ++i) {
            // Ids number the accepted seeds, not the positions in the text: "12,x,34" gives ids 0
            // and 1.
            EXPECT_EQ(rounds[i].gameId, static_cast<int>(i));
            EXPECT_EQ(rounds[i].gameFile, "Easy");
            EXPECT_EQ(rounds[i].difficulty, Difficulty::Easy);
            EXPECT_EQ(rounds[i].steps, 0);
        }
    }
}

TEST(SeedList, WarningNamesTheEntry) {
    LogCapture log;
    DataMgr::ParseSeedList("12,x,34", "Standard");
    // Has to stop the test on failure, because back() on an empty list is undefined.
    ASSERT_EQ(Count(log, engine::LogType::Warning), 1);
    EXPECT_TRUE(log.entries.back().message.ends_with(" strdata = x")) << log.entries.back().message;
}

std::string DealLine(const Table::Deal& deal) {
    std::string line;
    for (const uint8_t card : deal) {
        if (!line.empty()) {
            line += ',';
        }
        line += std::to_string(card);
    }
    return line;
}

TEST(GuideRounds, ReadsOneDealPerLineAndSkipsBrokenLines) {
    const Table::Deal first = CardGame::DealFromSeed(3);
    const Table::Deal second = CardGame::DealFromSeed(4);
    std::string duplicate = DealLine(first);
    // Overwrites the first card with the second, so the line keeps its length but holds one card
    // twice and lacks another. That makes it fail on content, where "1,2,3" below fails on length.
    duplicate.replace(0, duplicate.find(','), std::to_string(first[1]));
    // Four non-empty lines: good, duplicate, too short, good. The blank line adds no warning, and
    // the carriage return at the end must not spoil the last card.
    const std::string text =
        DealLine(first) + "\n\n" + duplicate + "\n1,2,3\n" + DealLine(second) + "\r\n";
    LogCapture log;
    auto rounds = DataMgr::ParseGuideRounds(text);
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(Count(log, engine::LogType::Warning), 2);
    EXPECT_EQ(rounds[0].datas(), first);
    EXPECT_EQ(rounds[1].datas(), second);
    // Rejected lines use up an id here, unlike in seed lists, so the second good deal gets 3 and
    // not 1.
    EXPECT_EQ(rounds[0].gameId, 0);
    EXPECT_EQ(rounds[1].gameId, 3);  // its place among the non-empty lines
    EXPECT_EQ(rounds[1].gameFile, "Round1");
    EXPECT_EQ(rounds[1].randomSeed, 0);
}

TEST(BuiltinRound, GeneratesOnceFromItsSeedUnlessGivenADeal) {
    DataMgr::BuiltinRound round;
    round.randomSeed = 0;
    const Table::Deal& first = round.datas();
    // Comparing addresses shows that a second read returns the same stored deal, not an equal one
    // built again.
    EXPECT_EQ(&first, &round.datas());
    EXPECT_EQ(first, CardGame::DealFromSeed(0));
    round.randomSeed = 5;
    EXPECT_EQ(round.datas(), CardGame::DealFromSeed(0));  // stored on the first read

    DataMgr::BuiltinRound given;
    given.randomSeed = 9;
    // A deal set by hand wins over the seed, so 9 plays no part in the result.
    given.set_datas(CardGame::DealFromSeed(1));
    EXPECT_EQ(given.datas(), CardGame::DealFromSeed(1));
}

TEST(ChallengeRound, SeedIsTheDigitsOfTheDate) {
    struct Case {
        int year, month, day;
        int32_t seed;
    };
    // The numbers are joined without zero padding: 2026, 1 and 5 give 202615. Different dates can
    // therefore share a seed and with it a deal.
    const Case cases[] = {
        {2026, 12, 27, 20261227},
        {2026, 1, 5, 202615},
        {2027, 1, 15, 2027115},
        {2027, 11, 5, 2027115},  // shares the digits of 15 January
    };
    for (const Case& c : cases) {
        auto round = DataMgr::GetSpiderChallangeRound(c.year, c.month, c.day);
        EXPECT_EQ(round.randomSeed, c.seed);
        EXPECT_EQ(round.gameId, 0);
        EXPECT_TRUE(round.gameFile.empty());
        EXPECT_EQ(round.datas(), CardGame::DealFromSeed(c.seed));
    }
    LogCapture log;
    // The joined digits, 99999991231, exceed int32_t, so the seed falls back to 0 and one error is
    // logged.
    EXPECT_EQ(DataMgr::GetSpiderChallangeRound(9999999, 12, 31).randomSeed, 0);
    EXPECT_EQ(Count(log, engine::LogType::Error), 1);
}

class DataMgrBundles : public ::testing::Test {
protected:
    // Called by the tests themselves instead of overriding SetUp, since each needs its own asset
    // folder. Singletons are reset before the host is created, so nothing held from an earlier
    // test carries over into this one.
    void SetUpWith(const std::string& streamingAssets) {
        Vorn::Singletons::ResetAll();
        engine::TestHostSettings settings;
        settings.persistentDataPath =
            (std::filesystem::path(::testing::TempDir()) / "spider_card_data").string();
        settings.streamingAssetsPath = streamingAssets;
        m_host = std::make_unique<engine::TestHost>(settings);
    }
    void TearDown() override {
        m_host.reset();
        Vorn::Singletons::ResetAll();
    }

private:
    std::unique_ptr<engine::TestHost> m_host;
};

TEST_F(DataMgrBundles, LoadsTheListsFromThePackedBundles) {
    SetUpWith(SPIDER_STREAMING_ASSETS_DIR);
    DataMgr& data = DataMgr::S();
    for (int mode = 0; mode < DataMgr::kGameModeCount; ++mode) {
        const auto& rounds =
            data.GetBuiltinSpiderRounds(Difficulty::Standard, static_cast<GameMode>(mode));
        // Guards against a loop that passes without checking a single round.
        ASSERT_FALSE(rounds.empty()) << mode;
        for (size_t i = 0; i < rounds.size(); ++i) {
            ASSERT_EQ(rounds[i].gameFile, "Standard");
            ASSERT_EQ(rounds[i].gameId, static_cast<int>(i));
        }
    }
    EXPECT_GE(data.GetBuiltinSpiderRounds(Difficulty::Standard, GameMode::OneSuit).size(), 300u);
    const auto& easy = data.GetBuiltinSpiderRounds(Difficulty::Easy, GameMode::OneSuit);
    ASSERT_FALSE(easy.empty());
    EXPECT_EQ(easy.front().gameFile, "Easy");
    ASSERT_FALSE(data.GetSpiderNewPlayerRounds().empty());
    EXPECT_EQ(data.GetSpiderNewPlayerRounds().front().gameFile, "newplayer");
    ASSERT_FALSE(data.GetSpiderGuideRounds().empty());
    // Guide deals are validated in full because they are read as card lists, not generated from a
    // seed.
    for (auto& round : data.GetSpiderGuideRounds()) {
        EXPECT_TRUE(Table::IsValidDeal(round.datas()));
        EXPECT_EQ(round.gameFile, "Round1");
    }
}

TEST_F(DataMgrBundles, MissingBundlesLeaveTheListsEmpty) {
    const auto empty = std::filesystem::path(::testing::TempDir()) / "spider_no_bundles";
    // The folder must exist but hold no bundles, so the test covers absent files and not an absent
    // directory.
    std::filesystem::create_directories(empty);
    SetUpWith(empty.string());
    DataMgr& data = DataMgr::S();
    EXPECT_TRUE(data.GetBuiltinSpiderRounds(Difficulty::Standard, GameMode::FourSuit).empty());
    EXPECT_TRUE(data.GetSpiderNewPlayerRounds().empty());
    EXPECT_TRUE(data.GetSpiderGuideRounds().empty());
}

}  // namespace
