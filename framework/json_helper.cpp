/*
 * Reads typed values out of parsed JSON, falling back to the caller's default instead of failing.
 * The keyed getters share one path: GetJsonData finds the member, its kind is checked, and a
 * missing member or unsuitable kind yields the default. Numbers convert between widths by fixed
 * rules, but strings are not parsed as numbers. Text enters through ToObject, which applies a
 * cheap bracket check before the real parser.
 */
#include "framework/json_helper.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/json/json.h"

namespace {

using Json = JsonHelper::Json;

enum class NumberKind { None, Int, Long, Double };

NumberKind KindOf(const Json& node) {
    switch (engine::json::KindOf(node)) {
        case engine::JsonKind::Int:
            return NumberKind::Int;
        case engine::JsonKind::Long:
            return NumberKind::Long;
        case engine::JsonKind::Double:
            return NumberKind::Double;
        default:
            return NumberKind::None;
    }
}

template <class Int>
Int TruncateToward0(double value) {
    const double truncated = std::trunc(value);
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // lands on the minimum instead of reaching the cast. For int, -2.9 gives -2.
    if (!(truncated > static_cast<double>(std::numeric_limits<Int>::min()))) {
        return std::numeric_limits<Int>::min();
    }
    // For 64 bits the maximum rounds up to 2^63 as a double, so `>=` is needed: 2^63 itself would
    // not fit the cast.
    if (truncated >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(truncated);
}

int ReadInt(const Json& node, int defaults) {
    switch (KindOf(node)) {
        case NumberKind::Int:
            return static_cast<int>(node.get<std::int64_t>());
        case NumberKind::Long:
            // Keeps the low 32 bits, unlike the double case, which stops at the limits: 4294967301
            // becomes 5, while 4294967301.0 becomes 2147483647.
            return static_cast<int>(static_cast<std::uint32_t>(node.get<std::int64_t>()));
        case NumberKind::Double:
            return TruncateToward0<int>(node.get<double>());
        case NumberKind::None:
            break;
    }
    return defaults;
}

bool IsSpace(char c) {
    // isspace is undefined for negative values, which bytes of non-ASCII text can be where char is
    // signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool JsonHelper::ContainsKey(const Json& data, std::string_view key) {
    return data.is_object() && data.find(key) != data.end();
}

const JsonHelper::Json* JsonHelper::GetJsonData(const Json& data, std::string_view key) {
    if (!ContainsKey(data, key)) {
        return nullptr;
    }
    // Points into `data` rather than at a copy, so it is valid only as long as that object lives
    // and keeps the member.
    return &*data.find(key);
}

std::string JsonHelper::GetString(const Json& data, std::string_view key, std::string defaults) {
    const Json* node = GetJsonData(data, key);
    if (node == nullptr || !node->is_string()) {
        return defaults;
    }
    return node->get<std::string>();
}

int JsonHelper::GetInt(const Json& data, std::string_view key, int defaults) {
    const Json* node = GetJsonData(data, key);
    return node == nullptr ? defaults : ReadInt(*node, defaults);
}

int JsonHelper::GetInt(const Json& data, int defaults) {
    return ReadInt(data, defaults);
}

std::int64_t JsonHelper::GetLong(const Json& data, std::string_view key, std::int64_t defaults) {
    const Json* node = GetJsonData(data, key);
    return node == nullptr ? defaults : GetLong(*node, defaults);
}

std::int64_t JsonHelper::GetLong(const Json& data, std::int64_t defaults) {
    switch (KindOf(data)) {
        case NumberKind::Int:
        case NumberKind::Long:
            return data.get<std::int64_t>();
        case NumberKind::Double:
            return TruncateToward0<std::int64_t>(data.get<double>());
        case NumberKind::None:
            break;
    }
    return defaults;
}

double JsonHelper::GetDouble(const Json& data, std::string_view key, double defaults) {
    const Json* node = GetJsonData(data, key);
    if (node == nullptr || KindOf(*node) == NumberKind::None) {
        return defaults;
    }
    return node->get<double>();
}

float JsonHelper::GetFloat(const Json& data, std::string_view key, float defaults) {
    // Widening the float default to double is exact, so it comes back unchanged.
    return static_cast<float>(GetDouble(data, key, defaults));
}

bool JsonHelper::GetBool(const Json& data, std::string_view key, bool defaults) {
    const Json* node = GetJsonData(data, key);
    if (node == nullptr) {
        return defaults;
    }
    if (node->is_boolean()) {
        return node->get<bool>();
    }
    switch (KindOf(*node)) {
        case NumberKind::Int:
        case NumberKind::Long:
            return node->get<std::int64_t>() != 0;
        case NumberKind::Double:
            // Tested at float precision: 1e-50 is nonzero as a double but narrows to 0 and reads
            // as false.
            return static_cast<float>(node->get<double>()) != 0.0f;
        case NumberKind::None:
            break;
    }
    return defaults;
}

bool JsonHelper::RoughValidation(std::string_view json) {
    if (json.size() < 2) {
        return false;
    }
    std::size_t first = 0;
    while (first < json.size() && IsSpace(json[first])) {
        ++first;
    }
    // Blank text of two or more characters passes, leaving the decision to the parser.
    if (first == json.size()) {
        return true;
    }
    char closer = 0;
    if (json[first] == '{') {
        closer = '}';
    } else if (json[first] == '[') {
        closer = ']';
    } else {
        return false;
    }
    std::size_t last = json.size() - 1;
    while (last > first && IsSpace(json[last])) {
        --last;
    }
    // Only the outer pair is compared: "[1}" fails, "[1,,]" passes. A lone "[ " fails too, as
    // `last` stops on the opener.
    return json[last] == closer;
}

std::optional<JsonHelper::Json> JsonHelper::ToObject(std::string_view json) {
    if (!RoughValidation(json)) {
        return std::nullopt;
    }
    return engine::json::Parse(json);
}
