/*
 * Checks JsonHelper's tolerant reading of JSON, with one parsed document, kData, shared read-only
 * by the getter tests. The number, bool and string getters take a default and fall back to it when
 * the value is missing or of a kind they don't accept. RoughValidation looks at the outer
 * characters of raw text, while ToObject really parses and gives an empty optional on failure.
 */
#include "framework/json_helper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Json = JsonHelper::Json;

const Json kData = Json::parse(R"({
    "int": 7, "negative": -7, "long": 4294967297, "bigLong": -4294967296,
    "double": 3.9, "negativeDouble": -3.9, "hugeDouble": 1e30, "zeroDouble": 0.0,
    "one": 1.0, "tiny": 1e-50, "true": true, "false": false, "zero": 0,
    "text": "hello", "null": null, "array": [1, 2], "object": {"int": 1}
})");

TEST(JsonHelperTest, ContainsKeyNeedsAnObjectWithTheMember) {
    EXPECT_TRUE(JsonHelper::ContainsKey(kData, "int"));
    // A member whose value is null still counts as present.
    EXPECT_TRUE(JsonHelper::ContainsKey(kData, "null"));
    EXPECT_FALSE(JsonHelper::ContainsKey(kData, "missing"));
    // An array isn't searched by index: "0" is no key of [1, 2].
    EXPECT_FALSE(JsonHelper::ContainsKey(kData["array"], "0"));
    EXPECT_FALSE(JsonHelper::ContainsKey(Json(), "int"));
    EXPECT_EQ(JsonHelper::GetJsonData(kData, "missing"), nullptr);
    EXPECT_EQ(*JsonHelper::GetJsonData(kData, "object"), kData["object"]);
}

TEST(JsonHelperTest, NumberGettersCoerceByKind) {
    // The default passed is -1, so a row of -1 means the value was rejected. Doubles are cut
    // toward zero, so -3.9 gives -3. 4294967297 is 2^32 + 1, whose low 32 bits are 1, and
    // -4294967296 leaves 0.
    const struct {
        const char* key;
        int asInt;
        std::int64_t asLong;
        double asDouble;
    } cases[] = {
        {"int", 7, 7, 7.0},
        {"negative", -7, -7, -7.0},
        {"long", 1, 4294967297, 4294967297.0},  // narrowed to 32 bits
        {"bigLong", 0, -4294967296, -4294967296.0},
        {"double", 3, 3, 3.9},
        {"negativeDouble", -3, -3, -3.9},
        {"hugeDouble", 2147483647, INT64_MAX, 1e30},  // saturates instead of overflowing
        {"text", -1, -1, -1.0},
        {"true", -1, -1, -1.0},
        {"null", -1, -1, -1.0},
        {"array", -1, -1, -1.0},
        {"missing", -1, -1, -1.0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.key);
        EXPECT_EQ(JsonHelper::GetInt(kData, test.key, -1), test.asInt);
        EXPECT_EQ(JsonHelper::GetLong(kData, test.key, -1), test.asLong);
        EXPECT_DOUBLE_EQ(JsonHelper::GetDouble(kData, test.key, -1), test.asDouble);
        // The expected double is narrowed first, since 4294967297 and 3.9 have no exact float.
        EXPECT_FLOAT_EQ(JsonHelper::GetFloat(kData, test.key, -1),
                        static_cast<float>(test.asDouble));
    }
}

TEST(JsonHelperTest, GetIntReadsANodeItself) {
    EXPECT_EQ(JsonHelper::GetInt(Json(5), 0), 5);
    EXPECT_EQ(JsonHelper::GetInt(Json(-2.5), 0), -2);
    // A numeric string isn't converted, so the default 9 comes back.
    EXPECT_EQ(JsonHelper::GetInt(Json("5"), 9), 9);
    EXPECT_EQ(JsonHelper::GetInt(Json(), 9), 9);
}

TEST(JsonHelperTest, GetBoolAcceptsNumbers) {
    // 1e-50 is not zero as a double but lies below the smallest float, and it reads as false.
    const struct {
        const char* key;
        bool expected;
    } cases[] = {
        {"true", true}, {"false", false},      {"zero", false}, {"int", true},
        {"long", true}, {"zeroDouble", false}, {"one", true},   {"tiny", false},
    };
    for (const auto& test : cases) {
        // Passing the opposite of the expected value as the default makes a silent fallback fail
        // the check.
        EXPECT_EQ(JsonHelper::GetBool(kData, test.key, !test.expected), test.expected) << test.key;
    }
    for (const bool defaults : {true, false}) {
        EXPECT_EQ(JsonHelper::GetBool(kData, "text", defaults), defaults);
        EXPECT_EQ(JsonHelper::GetBool(kData, "missing", defaults), defaults);
        EXPECT_EQ(JsonHelper::GetBool(kData["array"], "0", defaults), defaults);
    }
}

TEST(JsonHelperTest, GetStringOnlyReadsStrings) {
    EXPECT_EQ(JsonHelper::GetString(kData, "text", "d"), "hello");
    EXPECT_EQ(JsonHelper::GetString(kData, "int", "d"), "d");
    EXPECT_EQ(JsonHelper::GetString(kData, "null", "d"), "d");
    EXPECT_EQ(JsonHelper::GetString(kData, "missing", "d"), "d");
}

TEST(JsonHelperTest, RoughValidationChecksTheOuterBrackets) {
    // Text of blanks alone passes while the empty string doesn't, and a lone "{" fails for want of
    // a closing bracket.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"{}", true},     {"  [1, 2]\n", true}, {"{ \"a\": 1 }", true}, {"{   ", false},
        {"[1, 2", false}, {"abc", false},       {"{]", false},          {"", false},
        {"{", false},     {"  ", true},         {"\t\n\t", true},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(JsonHelper::RoughValidation(test.text), test.valid) << '"' << test.text << '"';
    }
}

TEST(JsonHelperTest, ToObjectParsesOrGivesNothing) {
    const auto parsed = JsonHelper::ToObject(R"( {"a": [1, 2.5]} )");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["a"][1], 2.5);
    EXPECT_FALSE(JsonHelper::ToObject("[1, 2").has_value());
    // The outer brackets match here, so it takes the real parser to reject the content.
    EXPECT_FALSE(JsonHelper::ToObject("{not json}").has_value());
    EXPECT_FALSE(JsonHelper::ToObject("   ").has_value());
}

}  // namespace
