/*
 * Checks the helpers behind Utils and ListExtension: a 64-symbol integer code, version numbers,
 * list search, time stamps, weighted picks, canvas size and a cubic curve. Table loops feed inputs
 * and expected results through one assertion, and those that expect errors open a fresh log
 * capture for each input. TimestampTest changes the time zone of the whole process and must put it
 * back, or later tests would read other local times. The tests on EngineUtilsTest run inside the
 * engine fixture because they use its random generator, objects, screen or clock.
 */
#include "framework/utils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "framework/list_extension.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/log_capture.h"

namespace {

// Symbols run A-Z, a-z, 0-9, + and -, so 26 gives "a", 52 gives "0" and 63 gives "-". Short codes
// are padded with A to five characters, and 4095 = 63 x 64 + 63 gives "AAA--". Values from 2^30 up
// need a sixth character, and a negative number encodes like 0.
TEST(Int30Test, EncodesToFiveCharactersMostSignificantFirst) {
    const struct {
        int number;
        const char* code;
    } cases[] = {
        {0, "AAAAA"},           {-7, "AAAAA"},   {1, "AAAAB"},          {25, "AAAAZ"},
        {26, "AAAAa"},          {52, "AAAA0"},   {62, "AAAA+"},         {63, "AAAA-"},
        {64, "AAABA"},          {4095, "AAA--"}, {1073741823, "-----"}, {1073741824, "BAAAAA"},
        {2147483647, "B-----"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Utils::Int30Encode(test.number), test.code) << test.number;
    }
}

// Each character multiplies the running value by 64 and adds its own, so "B," is 1 x 64 + 0.
// "D-----" is 3 x 2^30 + 2^30 - 1 = 2^32 - 1, which reads as -1 in 32 bits.
TEST(Int30Test, DecodesAnyLengthIgnoringLeadingZeros) {
    const struct {
        const char* code;
        int number;
    } cases[] = {
        {"", 0},
        {"AAAAA", 0},
        {"B", 1},
        {"AAAAB", 1},
        {"B,", 64},
        {"B:@[`/", 64 * 64 * 64 * 64 * 64},  // holes of the table count as 0
        {"-----", 1073741823},
        {"B-----", 2147483647},
        {"D-----", -1},  // 32-bit arithmetic wraps
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Utils::Int30Decode(test.code), test.number) << test.code;
    }
}

TEST(Int30Test, CharactersOutsideTheTableFailCleanly) {
    // The explicit length 3 keeps the zero byte inside the last string; without it the constructor
    // would stop at "A" and the case would hold a valid code.
    const std::vector<std::string> codes = {"AA B", "*", "AAAA{", "\xC3\xA9",
                                            std::string("A\0B", 3)};
    for (const std::string& code : codes) {
        // A capture made per code keeps the error of one code from satisfying the check for the
        // next.
        LogCapture log;
        EXPECT_EQ(Utils::Int30Decode(code), 0) << code;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Int30Decode")) << code;
    }
}

TEST(Int30Test, DecodeInvertsEncodeOverTheWholePositiveRange) {
    std::vector<int> numbers;
    // The counter is a long long because the last step passes the largest int, where an int
    // counter would overflow before the loop could end.
    for (long long n = 0; n <= std::numeric_limits<int>::max(); n += 104729) {
        numbers.push_back(static_cast<int>(n));
    }
    // The powers of 64 up to 64^5 = 2^30 are where a code gains a significant digit: 63 is "AAAA-"
    // and 64 is "AAABA". Testing both sides of each catches a carry that the coarse steps above
    // could miss.
    for (long long power = 1; power <= (1LL << 30); power *= 64) {
        numbers.push_back(static_cast<int>(power - 1));
        numbers.push_back(static_cast<int>(power));
    }
    numbers.push_back(std::numeric_limits<int>::max());
    for (const int n : numbers) {
        ASSERT_EQ(Utils::Int30Decode(Utils::Int30Encode(n)), n) << n;
    }
}

// Two decimal places are kept for each later part, so 2.10.5 becomes 2 x 10000 + 10 x 100 + 5 =
// 21005. A wrong number of parts gives 0 silently, while three parts with an empty, non-numeric or
// overflowing one give 0 and log an error. Spaces around the whole text are accepted.
TEST(VersionNumberTest, ThreeDecimalPartsOnly) {
    const struct {
        const char* version;
        int number;
        bool logged;
    } cases[] = {
        {"2.10.5", 21005, false},
        {"1.2.3", 10203, false},
        {"14.0.0", 140000, false},
        {" 1.2.3 ", 10203, false},
        {"2.10", 0, false},
        {"2.10.5.1", 0, false},
        {"", 0, false},
        {"1.x.3", 0, true},
        {"1..3", 0, true},
        {"1.2.3b", 0, true},
        {"1.2.99999999999", 0, true},
    };
    for (const auto& test : cases) {
        LogCapture log;
        EXPECT_EQ(Utils::ConvertVersionStringToNumber(test.version), test.number) << test.version;
        EXPECT_EQ(log.Contains(engine::LogType::Error, "Version"), test.logged) << test.version;
    }
}

TEST(UtilsTest, ArrayIndexOfFindsTheFirstEqualElement) {
    const std::vector<std::string> names = {"a", "b", "a"};
    EXPECT_EQ(Utils::ArrayIndexOf<std::string>(names, "a"), 0);
    EXPECT_EQ(Utils::ArrayIndexOf<std::string>(names, "b"), 1);
    EXPECT_EQ(Utils::ArrayIndexOf<std::string>(names, "c"), -1);
    EXPECT_EQ(Utils::ArrayIndexOf<int>({}, 3), -1);
}

TEST(UtilsTest, PopTakesTheLastElementAndToleratesAnEmptyList) {
    std::vector<std::string> list = {"a", "b"};
    EXPECT_EQ(Ostra::ListExtension::Pop(list), "b");
    EXPECT_EQ(Ostra::ListExtension::Pop(list), "a");
    // Popping an empty list hands back an empty string and leaves the list empty.
    EXPECT_EQ(Ostra::ListExtension::Pop(list), "");
    EXPECT_TRUE(list.empty());
}

// Runs the time-stamp tests in a fixed zone five and a half hours east of UTC.
class TimestampTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // The text is copied before setenv runs, since the pointer from getenv may not survive a
        // change to the environment.
        m_oldZone = zone != nullptr ? zone : "";
        m_hadZone = zone != nullptr;
        // POSIX counts the offset westwards, so the minus sign puts local time 5:30 ahead of UTC.
        // The C library picks the new zone up at the tzset call.
        setenv("TZ", "IST-5:30", 1);
        tzset();
    }
    void TearDown() override {
        if (m_hadZone) {
            setenv("TZ", m_oldZone.c_str(), 1);
        } else {
            // An unset variable is not the same as an empty one, so it is removed rather than set
            // to "".
            unsetenv("TZ");
        }
        tzset();
    }

    // Seconds by which local time leads UTC: 19800.
    static constexpr double kOffset = 5.5 * 3600;

private:
    std::string m_oldZone;
    bool m_hadZone = false;
};

// The fraction 0.7 is dropped, so the date reads back as exactly n. Read as a local stamp, the
// same UTC date gives n + 19800.
TEST_F(TimestampTest, UnixStampsRoundDownAndReadBack) {
    const double n = 1700000000;
    const Vorn::DateTime date = Utils::ConvertFromUnixTimestamp(n + 0.7);
    EXPECT_EQ(date.kind, Vorn::DateTimeKind::Utc);
    EXPECT_EQ(Utils::ConvertToUnixTimestamp(date), n);
    EXPECT_EQ(Utils::ConvertToLocalTimestamp(date), n + kOffset);
}

// A local stamp counts seconds as if the wall clock were UTC, so the true Unix stamp of the same
// date is 19800 lower.
TEST_F(TimestampTest, LocalStampsCountTheWallClock) {
    const double n = 1700000000;
    const Vorn::DateTime local = Utils::ConvertFromLocalTimestamp(n);
    EXPECT_EQ(local.kind, Vorn::DateTimeKind::Local);
    EXPECT_EQ(Utils::ConvertToLocalTimestamp(local), n);
    EXPECT_EQ(Utils::ConvertToUnixTimestamp(local), n - kOffset);

    // A date without a zone mark counts as local time.
    Vorn::DateTime unmarked = local;
    unmarked.kind = Vorn::DateTimeKind::Unspecified;
    EXPECT_EQ(Utils::ConvertToUnixTimestamp(unmarked), n - kOffset);
}

TEST_F(TimestampTest, NowReadsTheSameMomentInBothZones) {
    // One reading serves both conversions, so no time can pass between them and the difference can
    // be compared exactly.
    const Vorn::DateTime now = Vorn::DateTime::Now();
    const double local = Utils::ConvertToLocalTimestamp(now);
    const double unix = Utils::ConvertToUnixTimestamp(now);
    EXPECT_EQ(local - unix, kOffset);
}

}  // namespace

namespace {

class EngineUtilsTest : public EngineTest {};

// Where no weight is positive, or the list is empty, index 0 comes back. Fifty draws per list make
// it unlikely that a wrong pick slips through by luck.
TEST_F(EngineUtilsTest, RandomIndexPicksOnlyPositiveWeights) {
    engine::Random::InitState(7);
    const struct {
        std::vector<int> weights;
        int only;
    } cases[] = {
        {{0, 5, 0}, 1}, {{0, 0}, 0}, {{}, 0}, {{-3, -1}, 0}, {{3, -5}, 0}, {{-2, 0, 4}, 2},
    };
    for (const auto& test : cases) {
        for (int draw = 0; draw < 50; ++draw) {
            ASSERT_EQ(Utils::RandomIndex(test.weights), test.only);
        }
    }
}

// The weights sum to 4, so 4000 draws should give about 1000 and 3000. The standard deviation is
// near 27, which makes the margin of 150 wide, and the fixed seed keeps the draws repeatable.
TEST_F(EngineUtilsTest, RandomIndexFollowsTheWeights) {
    engine::Random::InitState(11);
    const std::vector<int> weights = {1, 0, 3};
    std::array<int, 3> counts{};
    for (int draw = 0; draw < 4000; ++draw) {
        ++counts[static_cast<std::size_t>(Utils::RandomIndex(weights))];
    }
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[0], 1000, 150);
    EXPECT_NEAR(counts[2], 3000, 150);
}

// The size is zero without a canvas and also while the canvas has no RectTransform. The vertical
// scale is the screen height divided by the canvas height of 960.
TEST_F(EngineUtilsTest, CanvasSizeAndScale) {
    EXPECT_EQ(Utils::GetCanvasSize(), engine::Vector2::zero());
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    EXPECT_EQ(Utils::GetCanvasSize(), engine::Vector2::zero());  // no rectangle yet
    canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({540, 960});
    EXPECT_EQ(Utils::GetCanvasSize(), engine::Vector2(540, 960));
    EXPECT_FLOAT_EQ(Utils::GetCanvasScaleY(), engine::Screen::height() / 960.0f);
}

// Midnight UTC on 1 March 2026 is 1772323200; the two-hour offset moves the local stamp by 7200
// and leaves the Unix stamp alone.
TEST_F(EngineUtilsTest, NowFollowsTheEngineWallClock) {
    host().SetUtcOffset(std::chrono::hours(2));
    host().SetWallClock(std::chrono::sys_days{std::chrono::year{2026} / 3 / 1});
    const Vorn::DateTime now = Vorn::DateTime::Now();
    EXPECT_EQ(Utils::ConvertToUnixTimestamp(now), 1772323200);
    EXPECT_EQ(Utils::ConvertToLocalTimestamp(now), 1772323200 + 7200);
    EXPECT_EQ(Utils::ConvertToUnixTimestamp(Vorn::DateTime::UtcNow()), 1772323200);
}

// At 0.5 the points weigh 1/8, 3/8, 3/8 and 1/8, so y is 3/8 x 4 + 3/8 x 4 = 3 and z is 8/8 = 1.
// These fractions are exact in binary, which allows an exact comparison.
TEST(BezierTest, EndsAndMiddle) {
    const engine::Vector3 p0{0, 0, 0}, p1{0, 4, 0}, p2{4, 4, 0}, p3{4, 0, 8};
    EXPECT_EQ(Utils::CalculateBezierPoint(0, p0, p1, p2, p3), p0);
    EXPECT_EQ(Utils::CalculateBezierPoint(1, p0, p1, p2, p3), p3);
    EXPECT_EQ(Utils::CalculateBezierPoint(0.5f, p0, p1, p2, p3), engine::Vector3(2, 3, 1));
}

}  // namespace
