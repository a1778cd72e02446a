/*
 * Turns linear progress into eased progress with stateless float formulas. EaseValue picks the
 * curve: the power, exponential, elastic and bounce families go through helpers, the rest are
 * worked out in place. Out curves are In curves turned about the centre, 1 - in(1 - t), and InOut
 * curves play a half-size In up to t = 0.5 and a half-size Out after it.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// About 2.595: a larger overshoot factor for InOutBack, whose two halves are each drawn at half
// height.
constexpr float kBackInOut = kBack * 1.525f;

float Power(float t, int power) {
    // Starting from t leaves power - 1 multiplications, so a power of 1 gives t itself.
    float result = t;
    for (int i = 1; i < power; ++i) {
        result *= t;
    }
    return result;
}

float InPower(float t, int power) {
    return Power(t, power);
}

float OutPower(float t, int power) {
    return 1.0f - Power(1.0f - t, power);
}

float InOutPower(float t, int power) {
    if (t < 0.5f) {
        // The factor 2^(power - 1) makes the halves meet at 0.5: for power 3 it is 4, and 4 *
        // 0.5^3 = 0.5.
        return Power(2.0f, power - 1) * Power(t, power);
    }
    return 1.0f - Power(-2.0f * t + 2.0f, power) / 2.0f;
}

// Four parabolas that meet at 1. As n is d squared, the first reaches 1 at t = 1 / d; the others
// shift t to their own middle, where they dip to 0.75, 0.9375 and 0.984375. Changing n or d alone
// breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Elastic(Ease ease, float t) {
    // The formulas miss the ends slightly (OutElastic would give about 1.0005 at t = 1), so the
    // ends are returned exactly, which also clamps t outside [0, 1].
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // One swing takes 0.3 of the progress with c4 and 0.225 with c5.
    constexpr float c4 = 2.0f * kPi / 3.0f;
    constexpr float c5 = 2.0f * kPi / 4.5f;
    switch (ease) {
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c4) + 1.0f;
        // EaseValue sends just the three elastic curves here, so this is InOutElastic.
        default:
            if (t < 0.5f) {
                return -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) /
                       2.0f;
            }
            return std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5) /
                       2.0f +
                   1.0f;
    }
}

float Expo(Ease ease, float t) {
    // As in Elastic, the ends are exact: 2^-10 would leave InExpo near 0.001 at t = 0.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        default:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    }
}

}  // namespace

float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
        case Ease::OutExpo:
        case Ease::InOutExpo:
            return Expo(ease, t);
        // The circular curves need t in [0, 1]; past 1 the value under this root is negative and
        // the result is NaN.
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            // Negative until t is about 0.63, with its lowest point near -0.1 at t = 0.42.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            if (t < 0.5f) {
                return (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f;
            }
            return (std::pow(2.0f * t - 2.0f, 2.0f) *
                        ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) +
                    2.0f) /
                   2.0f;
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return Elastic(ease, t);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached by a value that is no enumerator; the progress stays linear.
    return t;
}

}  // namespace engine
