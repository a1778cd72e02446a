#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace engine {

// One key of a curve: a value at a time, with the slopes on its two sides. An infinite slope
// holds the value of the earlier key until the next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// How slopes are set when keys are given without their own.
enum class TangentPreset { Constant, Linear, Smooth };

// A float over time, interpolated between keys as a cubic Hermite spline; before the first and
// after the last key it holds the end values. A curve without keys reads 0.
class AnimationCurve {
public:
    static constexpr float kStep = std::numeric_limits<float>::infinity();

    AnimationCurve() = default;
    // Keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends: eases in and out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    float Evaluate(float time) const;
    // Inserts a key in time order; a key at the same time is replaced.
    void AddKey(Keyframe key);
    // Recomputes every slope by a preset.
    void SetTangents(TangentPreset preset);

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    // Time of the last key (0 without keys).
    float duration() const { return keys_.empty() ? 0 : keys_.back().time; }

    // {"keys": [[t, v], [t, v, in, out], {"time": t, "value": v, "in": a, "out": b}, ...],
    //  "tangents": "linear" | "smooth" | "constant"}; a bare array of keys also works. Keys
    // without slopes get the preset's (linear by default). Nothing, with `error` set, when the
    // text has the wrong form.
    static std::optional<AnimationCurve> FromJson(const Json& node, std::string* error);

private:
    std::vector<Keyframe> keys_;
};

// The preset with this name ("constant", "linear", "smooth").
std::optional<TangentPreset> TangentPresetFromName(const std::string& name);

}  // namespace engine
