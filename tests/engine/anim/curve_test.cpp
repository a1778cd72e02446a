/*
 * Checks the curve type by itself, with no scene or host: evaluation from hand-made keys, from
 * presets and from JSON, and the refusal of malformed JSON. The same few shapes return in several
 * tests, so a curve read from text must give the same number as one built in code. Keys are
 * written as time, value, incoming tangent, outgoing tangent.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/curve.h"

namespace engine {
namespace {

// Throws when the text is not JSON at all, so the samples used here must be valid JSON even when
// they are bad curves.
Json Parse(const std::string& text) {
    return json::Parse(text).value();
}

TEST(AnimationCurveTest, PresetsInterpolateAndHoldTheirEnds) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // Ease in and out has flat ends and follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625. Outside its keys a curve keeps the nearest end value, and without keys it gives 0.
    const Case cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {"linear before start", AnimationCurve::Linear(1, 4, 2, 10), 0, 4},
        {"linear after end", AnimationCurve::Linear(0, 0, 2, 10), 3, 10},
        {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.7f, 3},
        {"no keys", AnimationCurve(), 0.5f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
    }
}

TEST(AnimationCurveTest, HermiteUsesTheKeysTangents) {
    // Slope 2 at both keys: ahead of the straight line early on, back on it in the middle.
    AnimationCurve curve({{0, 0, 0, 2}, {1, 1, 2, 0}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
    // The flat-ended curve gives 0.15625 here, and the two slopes of 2 add 2 * (0.140625 -
    // 0.046875) = 0.1875.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.34375f, 1e-6f);
    // A step holds the earlier value up to the next key.
    AnimationCurve step({{0, 1, 0, AnimationCurve::kStep}, {1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_EQ(step.Evaluate(1), 5);
}

// Keys are added out of order, and one time is used twice; the later key wins, leaving the values
// 0, 2 and 4.
TEST(AnimationCurveTest, KeysStaySortedAndTangentPresetsFollowTheNeighbours) {
    AnimationCurve curve;
    curve.AddKey({2, 4, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    curve.AddKey({1, 3, 0, 0});
    curve.AddKey({1, 2, 0, 0});  // replaces the key at 1
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[1].value, 2);
    curve.SetTangents(TangentPreset::Linear);
    EXPECT_NEAR(curve.Evaluate(0.5f), 1, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 3, 1e-6f);
    curve.SetTangents(TangentPreset::Smooth);
    // Smooth makes the end keys flat and gives an inner key the slope between its two neighbours.
    EXPECT_EQ(curve.keys()[0].outTangent, 0);
    EXPECT_EQ(curve.keys()[1].inTangent, 2);  // (4 - 0) / (2 - 0)
    curve.SetTangents(TangentPreset::Constant);
    EXPECT_EQ(curve.Evaluate(1.9f), 2);
}

TEST(AnimationCurveTest, ReadsKeysFromJson) {
    std::string error;
    auto linear = AnimationCurve::FromJson(Parse("[[0, 0], [1, 10]]"), &error);
    ASSERT_TRUE(linear) << error;
    EXPECT_NEAR(linear->Evaluate(0.3f), 3, 1e-5f);

    // Two keys are both ends, so "smooth" flattens both and matches the ease value above.
    auto smooth = AnimationCurve::FromJson(
        Parse(R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}],
                  "tangents": "smooth"})"),
        &error);
    ASSERT_TRUE(smooth) << error;
    EXPECT_NEAR(smooth->Evaluate(0.25f), 0.15625f, 1e-5f);

    auto explicitSlopes = AnimationCurve::FromJson(Parse("[[0, 0, 0, 2], [1, 1, 2, 0]]"), &error);
    ASSERT_TRUE(explicitSlopes) << error;
    EXPECT_NEAR(explicitSlopes->Evaluate(0.25f), 0.34375f, 1e-6f);
}

// The reader must give nothing and also fill in the error text, for wrong shapes, missing or
// unknown keys and unknown tangent names alike.
TEST(AnimationCurveTest, RejectsMalformedJson) {
    const char* bad[] = {
        R"("keys")",
        R"([[0]])",
        R"([[0, "one"]])",
        R"([{"time": 0}])",
        R"([{"time": 0, "value": 1, "slope": 2}])",
        R"({"keys": [[0, 1]], "tangents": "wobbly"})",
        R"({"points": [[0, 1]]})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(Parse(text), &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace engine
