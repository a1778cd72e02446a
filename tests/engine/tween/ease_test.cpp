/*
 * Checks the easing curves against a table of known values, then at their two ends. Both loops
 * walk kSamples, so a curve without a row there is not tested by either of them.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Values of the standard formulas at t = 0.2, 0.5 and 0.7.
const std::vector<std::pair<Ease, std::array<float, 3>>> kSamples = {
    {Ease::Linear, {0.200000f, 0.500000f, 0.700000f}},
    {Ease::InSine, {0.048943f, 0.292893f, 0.546010f}},
    {Ease::OutSine, {0.309017f, 0.707107f, 0.891007f}},
    {Ease::InOutSine, {0.095492f, 0.500000f, 0.793893f}},
    {Ease::InQuad, {0.040000f, 0.250000f, 0.490000f}},
    {Ease::OutQuad, {0.360000f, 0.750000f, 0.910000f}},
    {Ease::InOutQuad, {0.080000f, 0.500000f, 0.820000f}},
    {Ease::InCubic, {0.008000f, 0.125000f, 0.343000f}},
    {Ease::OutCubic, {0.488000f, 0.875000f, 0.973000f}},
    {Ease::InOutCubic, {0.032000f, 0.500000f, 0.892000f}},
    {Ease::InQuart, {0.001600f, 0.062500f, 0.240100f}},
    {Ease::OutQuart, {0.590400f, 0.937500f, 0.991900f}},
    {Ease::InOutQuart, {0.012800f, 0.500000f, 0.935200f}},
    {Ease::InQuint, {0.000320f, 0.031250f, 0.168070f}},
    {Ease::OutQuint, {0.672320f, 0.968750f, 0.997570f}},
    {Ease::InOutQuint, {0.005120f, 0.500000f, 0.961120f}},
    {Ease::InExpo, {0.003906f, 0.031250f, 0.125000f}},
    {Ease::OutExpo, {0.750000f, 0.968750f, 0.992188f}},
    {Ease::InOutExpo, {0.007812f, 0.500000f, 0.968750f}},
    {Ease::InCirc, {0.020204f, 0.133975f, 0.285857f}},
    {Ease::OutCirc, {0.600000f, 0.866025f, 0.953939f}},
    {Ease::InOutCirc, {0.041742f, 0.500000f, 0.900000f}},
    {Ease::InBack, {-0.046451f, -0.087698f, 0.092868f}},
    {Ease::OutBack, {0.705802f, 1.087697f, 1.080200f}},
    {Ease::InOutBack, {-0.092556f, 0.500000f, 1.078833f}},
    {Ease::InElastic, {-0.001953f, -0.015625f, 0.125000f}},
    {Ease::OutElastic, {1.125000f, 1.015625f, 1.003906f}},
    {Ease::InOutElastic, {-0.003906f, 0.500000f, 0.976061f}},
    {Ease::InBounce, {0.060000f, 0.234375f, 0.319375f}},
    {Ease::OutBounce, {0.302500f, 0.765625f, 0.930625f}},
    {Ease::InOutBounce, {0.113750f, 0.500000f, 0.955000f}},
};

// The columns of kSamples belong to these points by position, so a change to one needs the same
// change to the other. For example, OutQuad at 0.2 is 1 - 0.8 * 0.8 = 0.36, its first column.
TEST(EaseTest, MatchesTheStandardFormulasAtSamplePoints) {
    const std::array<float, 3> points = {0.2f, 0.5f, 0.7f};
    for (const auto& [ease, expected] : kSamples) {
        for (size_t i = 0; i < points.size(); ++i) {
            // The table is rounded to six decimals, so the tolerance has to cover that rounding as
            // well as float error.
            EXPECT_NEAR(EaseValue(ease, points[i]), expected[i], 2e-5f)
                << "ease " << static_cast<int>(ease) << " at " << points[i];
        }
    }
}

// Only the ends are held to 0 and 1. In between a curve may leave that range: at 0.5 InBack is
// about -0.088 and OutBack about 1.088.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const auto& [ease, expected] : kSamples) {
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << static_cast<int>(ease);
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << static_cast<int>(ease);
    }
}

// Pins the default, so changing it has to be a deliberate step that also touches this test.
TEST(EaseTest, DefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
