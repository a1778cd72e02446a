/*
 * Checks the JSON helpers: how text is parsed and sorted into kinds, how values are written back,
 * and how typed getters read members and elements. Parsing answers an optional that is empty on
 * bad text, with the reason available through an out parameter. The getters take a fallback and
 * return it whenever the value is absent or of an unsuitable kind, so callers need no checks of
 * their own.
 */
#include "engine/json/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace engine {
namespace {

struct KindCase {
    const char* text;
    JsonKind kind;
};

// A whole number takes the narrowest kind that holds it: 2147483647 is an Int, one more is a Long,
// and 9223372036854775808, one past the signed 64-bit range, becomes a Double. A decimal point or
// an exponent makes a Double even when the value is whole, as with 1.0 and 1e2.
TEST(JsonKinds, NumbersAreSplitByRangeAndNotation) {
    const KindCase cases[] = {
        {"null", JsonKind::Null},
        {"{}", JsonKind::Object},
        {"[]", JsonKind::Array},
        {"\"7\"", JsonKind::String},
        {"true", JsonKind::Boolean},
        {"false", JsonKind::Boolean},
        {"0", JsonKind::Int},
        {"-0", JsonKind::Int},
        {"2147483647", JsonKind::Int},
        {"-2147483648", JsonKind::Int},
        {"2147483648", JsonKind::Long},
        {"-2147483649", JsonKind::Long},
        {"9223372036854775807", JsonKind::Long},
        {"-9223372036854775808", JsonKind::Long},
        {"9223372036854775808", JsonKind::Double},
        {"18446744073709551616", JsonKind::Double},
        {"1.0", JsonKind::Double},
        {"1e2", JsonKind::Double},
        {"-2.5E-3", JsonKind::Double},
    };
    for (const auto& [text, kind] : cases) {
        const auto value = json::Parse(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(json::KindOf(*value), kind) << text;
    }
}

// The cases include text left over after a complete value and a byte that is not valid UTF-8
// inside a string. Each must also fill in the error message.
TEST(JsonParse, BadTextAnswersNothingWithTheReadersMessage) {
    for (const char* text : {"", "{", "[1,]", "{} x", "{\"a\" 1}", "'a'", "\"\xff\"", "nul"}) {
        std::string error;
        EXPECT_FALSE(json::Parse(text, JsonComments::Rejected, &error).has_value()) << text;
        EXPECT_NE(error.find("parse error"), std::string::npos) << text << ": " << error;
    }
}

TEST(JsonParse, CommentsOnlyWhereAllowed) {
    const std::string text = "// scene\n{ /* count */ \"a\": 1 }";
    // Without the second argument comments are rejected, so a caller has to ask for them.
    EXPECT_FALSE(json::Parse(text).has_value());
    const auto value = json::Parse(text, JsonComments::Allowed);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(json::GetInt(*value, "a", 0), 1);
}

TEST(JsonWrite, KeepsMemberOrderAndDecimalPoints) {
    // Member "b" stands before "a" to show that the order is kept and not sorted, and 2.0 must not
    // shrink to 2, which would read back as an Int.
    const auto value = json::Parse(R"({"b":1,"a":[2.0,-0.5],"c":"x"})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(json::Write(*value), R"({"b":1,"a":[2.0,-0.5],"c":"x"})");
    EXPECT_EQ(json::Write(Json(1.0)), "1.0");
}

TEST(JsonWrite, InvalidUtf8IsReplacedNotThrown) {
    // The byte 0xFF cannot occur in UTF-8; it is written as EF BF BD, the encoding of the
    // replacement character U+FFFD.
    EXPECT_EQ(json::Write(Json("a\xff")), "\"a\xEF\xBF\xBD\"");
}

// A plain widening of 0.1f to double would print as 0.10000000149011612. FromFloat has to give the
// short form "0.1", which must still read back as the same float.
TEST(JsonWrite, FloatsAreWrittenAsSetAndReadBackUnchanged) {
    struct FloatCase {
        float value;
        const char* text;
    };
    const FloatCase cases[] = {
        {1.0f, "1.0"},
        {0.1f, "0.1"},
        {-3.25f, "-3.25"},
        {1e20f, "1e+20"},
        {16777216.0f, "16777216.0"},
    };
    for (const auto& [value, text] : cases) {
        const std::string written = json::Write(json::FromFloat(value));
        EXPECT_EQ(written, text);
        const auto read = json::Parse(written);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(json::GetFloat(*read, 0.0f), value) << written;
    }
    // For these values only the round trip is checked, not the text: the limits of the normal
    // range and fractions that have no short decimal form.
    for (float value : {std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                        1.0f / 3.0f, 123456.789f}) {
        const auto read = json::Parse(json::Write(json::FromFloat(value)));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(json::GetFloat(*read, 0.0f), value);
    }
}

class JsonGetters : public ::testing::Test {
protected:
    const Json document = *json::Parse(
        R"({"i": 7, "big": 3000000000, "d": 2.5, "b": true, "s": "x", "n": null,
            "list": [1, "two", 3.5]})");
    // Refers into document, which therefore has to be declared, and so constructed, before it.
    const Json& list = document["list"];
};

// Reading into a wider type is allowed: the Int 7 can be read as a long or a double, and the Long
// 3000000000 as a double.
TEST_F(JsonGetters, MemberOfTheRightKind) {
    EXPECT_EQ(json::GetInt(document, "i", -1), 7);
    EXPECT_EQ(json::GetLong(document, "i", -1), 7);
    EXPECT_EQ(json::GetLong(document, "big", -1), 3000000000);
    EXPECT_EQ(json::GetDouble(document, "i", -1), 7.0);
    EXPECT_EQ(json::GetDouble(document, "big", -1), 3e9);
    EXPECT_EQ(json::GetDouble(document, "d", -1), 2.5);
    EXPECT_EQ(json::GetFloat(document, "d", -1), 2.5f);
    EXPECT_TRUE(json::GetBool(document, "b", false));
    EXPECT_EQ(json::GetString(document, "s", "f"), "x");
}

// Nothing is narrowed or converted: 3000000000 does not fit an int, 2.5 is not truncated, and a
// boolean is not a number. A null member counts as present but of the wrong kind, so it gives the
// fallback too.
TEST_F(JsonGetters, FallbackForOtherKindsAndMissingMembers) {
    EXPECT_EQ(json::GetInt(document, "big", -1), -1);
    EXPECT_EQ(json::GetInt(document, "d", -1), -1);
    EXPECT_EQ(json::GetInt(document, "s", -1), -1);
    EXPECT_EQ(json::GetInt(document, "missing", -1), -1);
    EXPECT_EQ(json::GetLong(document, "d", -1), -1);
    EXPECT_EQ(json::GetDouble(document, "s", -1), -1);
    EXPECT_EQ(json::GetDouble(document, "b", -1), -1);
    EXPECT_FALSE(json::GetBool(document, "i", false));
    EXPECT_EQ(json::GetString(document, "n", "f"), "f");
    EXPECT_EQ(json::GetString(document, "i", "f"), "f");
    // Looking up a name in an array is answered like a missing member, not with an error.
    EXPECT_EQ(json::GetInt(list, "i", -1), -1);
    EXPECT_EQ(json::Member(document, "missing"), nullptr);
    EXPECT_EQ(json::Member(list, "i"), nullptr);
}

TEST_F(JsonGetters, ElementsByIndex) {
    EXPECT_EQ(json::GetInt(list, 0, -1), 1);
    EXPECT_EQ(json::GetString(list, 1, "f"), "two");
    EXPECT_EQ(json::GetDouble(list, 2, -1), 3.5);
    EXPECT_EQ(json::GetInt(list, 1, -1), -1);
    // The list has three elements, so index 3 is the first one past the end; an index into an
    // object gives the fallback as well.
    EXPECT_EQ(json::GetInt(list, 3, -1), -1);
    EXPECT_EQ(json::GetInt(document, 0, -1), -1);
    EXPECT_EQ(json::Element(list, 3), nullptr);
}

}  // namespace
}  // namespace engine
