/*
 * Checks the text form of a month's day codes and the JSON form of a challenge in both directions.
 * Month texts hold three groups of five characters, each with ten days at three bits a day, and a
 * 31-day month adds one digit for day 31. Packing and unpacking are compared with fixed texts, so
 * a change that still reads its own output but no longer reads stored records fails too.
 */
#include "progression/challenge/challenge_records.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/utils.h"

namespace {

using namespace ChallengeRecords;

struct PackCase {
    const char* name;
    int days;
    DayCodes codes;
    std::string text;
};

// Takes days counted from 1 and stores them from 0, so {31, 4} fills codes[30]. Days not listed
// stay 0, and a day listed twice keeps its last code. Days must lie within 1 to 31.
DayCodes Codes(std::initializer_list<std::pair<int, int>> dayAndCode) {
    DayCodes codes{};
    for (const auto& [day, code] : dayAndCode) {
        codes[static_cast<std::size_t>(day - 1)] = code;
    }
    return codes;
}

class MonthCodesTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(MonthCodesTest, PacksAndReadsBack) {
    const PackCase& c = GetParam();
    const std::string text = PackMonthCodes(c.codes, c.days);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(UnpackMonthCodes(text), c.codes);
}

INSTANTIATE_TEST_SUITE_P(Months, MonthCodesTest,
                         ::testing::Values(
                             // Day 1 won on its day, day 2 won later: group 0 is 4 + 2 * 8 = 20.
                             PackCase{"ThirtyDays", 30, Codes({{1, 4}, {2, 2}}), "AAAAUAAAAAAAAAA"},
                             PackCase{"ThirtyOneDaysWithDay31OnItsDay", 31, Codes({{31, 4}}),
                                      "AAAAAAAAAAAAAAA4"},
                             PackCase{"ThirtyOneDaysEmpty", 31, Codes({}), "AAAAAAAAAAAAAAA0"},
                             // The third group holds days 21 to 28; day 28 is bits 21-23.
                             PackCase{"February", 28, Codes({{28, 2}, {21, 4}}),
                                      "AAAAAAAAAA" + Utils::Int30Encode(2 << 21 | 4)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The month length decides what is written: with 28 days the three codes are dropped and the text
// equals that of an empty month.
TEST(MonthCodes, DaysBeyondTheMonthAreNotStored) {
    EXPECT_EQ(PackMonthCodes(Codes({{29, 4}, {30, 4}, {31, 4}}), 28), "AAAAAAAAAAAAAAA");
}

// One wrong length or character voids the whole text. The first group "AAAAU" alone would give
// days 1 and 2, yet nothing of it is kept.
TEST(MonthCodes, TextsOfAnotherFormReadAsEmptyOrLeaveDay31Unwon) {
    EXPECT_EQ(UnpackMonthCodes("AAAAUAAAAAAAAAA4x"), DayCodes{});
    EXPECT_EQ(UnpackMonthCodes("AAAAU"), DayCodes{});
    EXPECT_EQ(UnpackMonthCodes("AAAA*AAAAAAAAAA"), DayCodes{});
    // 15 characters: day 31 has no digit.
    EXPECT_EQ(UnpackMonthCodes("AAAAUAAAAAAAAAA")[30], 0);
}

TEST(ChallengeJson, WritesItsMembersInOrderAndReadsThemBack) {
    Challenge challenge;
    challenge.info4 = 17;
    challenge.isDone = true;
    // The day is written as midnight UTC in seconds: 20154 days after 1970-01-01 times 86400 is
    // 1741305600.
    challenge.day(std::chrono::year{2025} / 3 / 7);
    const std::string json = challenge.ToJson();
    EXPECT_EQ(json,
              "{\"type\":2,\"info1\":0,\"info2\":0,\"info3\":0,\"info4\":17,\"isDone\":true,"
              "\"isNowDone\":false,\"m_dayTimestamp\":1741305600}");
    const auto back = Challenge::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->day(), std::chrono::year{2025} / 3 / 7);
    EXPECT_TRUE(back->isDone);
    EXPECT_EQ(back->info4, 17);
}

// "[1,2]" is valid JSON but no object, so it is refused just like text that does not parse.
TEST(ChallengeJson, AbsentMembersKeepDefaultsAndNonObjectsGiveNothing) {
    const auto partial = Challenge::FromJson("{\"isNowDone\":true}");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->type, 2);
    EXPECT_TRUE(partial->isNowDone);
    EXPECT_FALSE(partial->isDone);
    EXPECT_FALSE(Challenge::FromJson("[1,2]"));
    EXPECT_FALSE(Challenge::FromJson("not json"));
}

}  // namespace
