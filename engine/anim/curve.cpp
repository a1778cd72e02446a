/*
 * Evaluates and edits keyframe curves and reads them from JSON. Evaluation relies on the keys
 * being in time order, which the constructor sets up by sorting and AddKey keeps by inserting in
 * place. Between two keys the value comes from a cubic that uses the slope leaving the earlier key
 * and the slope entering the later one. FromJson parses the keys, builds a sorted curve, and then
 * lets SetTangents work out slopes where the data calls for it, which needs the sorted neighbours.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool LessByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Keys at the same time give a slope of 0, which avoids a division by zero.
float Slope(const Keyframe& a, const Keyframe& b) {
    float span = b.time - a.time;
    return span > 0 ? (b.value - a.value) / span : 0;
}

// Reads a key in array or object form; `error` must not be null. `hasTangents` tells the caller
// whether the key brought slopes of its own.
std::optional<Keyframe> KeyFromJson(const Json& node, bool& hasTangents, std::string* error) {
    Keyframe key;
    if (node.is_array()) {
        if (node.size() != 2 && node.size() != 4) {
            *error = "a key is [time, value] or [time, value, in, out]";
            return std::nullopt;
        }
        for (const Json& number : node) {
            if (!number.is_number()) {
                *error = "a key holds numbers only";
                return std::nullopt;
            }
        }
        key.time = node[0].get<float>();
        key.value = node[1].get<float>();
        hasTangents = node.size() == 4;
        if (hasTangents) {
            key.inTangent = node[2].get<float>();
            key.outTangent = node[3].get<float>();
        }
        return key;
    }
    if (!node.is_object() || !node.contains("time") || !node.contains("value")) {
        *error = "a key needs a time and a value";
        return std::nullopt;
    }
    for (const auto& [name, value] : node.items()) {
        if (name != "time" && name != "value" && name != "in" && name != "out") {
            *error = "unknown key member \"" + name + "\"";
            return std::nullopt;
        }
        if (!value.is_number()) {
            *error = "key member \"" + name + "\" is not a number";
            return std::nullopt;
        }
    }
    key.time = node["time"].get<float>();
    key.value = node["value"].get<float>();
    // One slope is enough to count as having tangents, and the other becomes 0: {"time": 1,
    // "value": 2, "in": 3} has an out slope of 0.
    hasTangents = node.contains("in") || node.contains("out");
    key.inTangent = json::GetFloat(node, "in", 0);
    key.outTangent = json::GetFloat(node, "out", 0);
    return key;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The sort is stable, so keys that share a time keep the order in which they were given.
    std::stable_sort(keys_.begin(), keys_.end(), LessByTime);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    Keyframe a{timeStart, valueStart, 0, 0};
    Keyframe b{timeEnd, valueEnd, 0, 0};
    float slope = Slope(a, b);
    // With every slope equal to that of the line between the keys, the cubic becomes that straight
    // line. From (0, 0) to (2, 4) each slope is 2.
    a.inTangent = a.outTangent = b.inTangent = b.outTangent = slope;
    return AnimationCurve({a, b});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0;
    }
    // Times at or outside the ends are answered here and just below, so the search that follows
    // has a key on both sides.
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // Finds the first key later than `time`, so at the exact time of an inner key that key becomes
    // `a` and its own value is read.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0, 0, 0}, LessByTime);
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    // This must come before the cubic, where an infinite slope times a weight of 0 would give NaN.
    // Either side being infinite makes the whole span a step.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
        return a.value;
    }
    // `s` runs from 0 to 1 across the span, so the slopes, which are per unit of time, are
    // multiplied by the span. For flat keys (0, 0) and (2, 4) at time 0.5, s is 0.25, h01 is
    // 0.15625 and the result is 0.625.
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// Stores the key with the slopes it comes with and leaves the neighbours' slopes alone; call
// SetTangents to fit them to the new key.
void AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, LessByTime);
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
    } else {
        keys_.insert(at, key);
    }
}

// Slopes are worked out from times and values only, so overwriting them key by key does not
// disturb later ones. Slopes set by hand are lost.
void AnimationCurve::SetTangents(TangentPreset preset) {
    size_t count = keys_.size();
    for (size_t i = 0; i < count; ++i) {
        Keyframe& key = keys_[i];
        switch (preset) {
            case TangentPreset::Constant:
                key.inTangent = key.outTangent = kStep;
                break;
            case TangentPreset::Linear:
                // Keys (0, 0), (1, 2) and (3, 2) give the middle key an in slope of 2 and an out
                // slope of 0. The outer side of an end key has no neighbour and copies its inner
                // side; a lone key gets 0 on both.
                key.inTangent = i > 0 ? Slope(keys_[i - 1], key) : 0;
                key.outTangent = i + 1 < count ? Slope(key, keys_[i + 1]) : 0;
                if (i == 0) {
                    key.inTangent = key.outTangent;
                }
                if (i + 1 == count) {
                    key.outTangent = key.inTangent;
                }
                break;
            case TangentPreset::Smooth: {
                // Flat at the ends, through the neighbours' slope inside.
                float slope = 0;
                if (i > 0 && i + 1 < count) {
                    // For those same three keys the middle slope is (2 - 0) / (3 - 0), about 0.67,
                    // on both sides.
                    slope = Slope(keys_[i - 1], keys_[i + 1]);
                }
                key.inTangent = key.outTangent = slope;
                break;
            }
        }
    }
}

std::optional<TangentPreset> TangentPresetFromName(const std::string& name) {
    if (name == "constant") {
        return TangentPreset::Constant;
    }
    if (name == "linear") {
        return TangentPreset::Linear;
    }
    if (name == "smooth") {
        return TangentPreset::Smooth;
    }
    return std::nullopt;
}

std::optional<AnimationCurve> AnimationCurve::FromJson(const Json& node, std::string* error) {
    std::string ignored;
    // Gives the code below a place to write its message even when the caller passed no `error`.
    std::string& message = error ? *error : ignored;
    const Json* keys = &node;
    TangentPreset preset = TangentPreset::Linear;
    if (node.is_object()) {
        for (const auto& [name, value] : node.items()) {
            if (name != "keys" && name != "tangents") {
                message = "unknown curve member \"" + name + "\"";
                return std::nullopt;
            }
        }
        keys = json::Member(node, "keys");
        if (const Json* tangents = json::Member(node, "tangents")) {
            auto named = TangentPresetFromName(json::GetString(*tangents, ""));
            if (!named) {
                message = "unknown tangents \"" + json::Write(*tangents) + "\"";
                return std::nullopt;
            }
            preset = *named;
        }
    }
    // Covers both a curve object without "keys" and a node of another kind. An empty array is
    // accepted and gives a curve without keys.
    if (!keys || !keys->is_array()) {
        message = "a curve needs an array of keys";
        return std::nullopt;
    }
    std::vector<Keyframe> parsed;
    bool allHaveTangents = true;
    for (const Json& entry : *keys) {
        bool hasTangents = false;
        auto key = KeyFromJson(entry, hasTangents, &message);
        if (!key) {
            return std::nullopt;
        }
        allHaveTangents = allHaveTangents && hasTangents;
        parsed.push_back(*key);
    }
    AnimationCurve curve(std::move(parsed));
    // The preset is applied to the whole curve, not key by key. A single key without slopes is
    // enough to replace them all: [[0, 0], [1, 2, 5, 5]] ends with slope 2 everywhere. Naming
    // "tangents" does the same even if every key has slopes.
    if (!allHaveTangents || (node.is_object() && node.contains("tangents"))) {
        curve.SetTangents(preset);
    }
    return curve;
}

}  // namespace engine
