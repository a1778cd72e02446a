/*
 * Sorts JSON values into the kinds of JsonKind and builds forgiving reads on top of that. The
 * number getters ask KindOf before they convert, and the keyed and indexed getters look up a node
 * with Member or Element and pass it through ReadOr to the getter for a single value. A missing
 * node or a wrong kind thus ends in the caller's fallback rather than in an exception.
 */
#include "engine/json/json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::json {

namespace {

// Kept unsigned so that KindOf can compare them with a uint64_t without mixing signs.
constexpr auto kInt32Max = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
constexpr auto kInt64Max = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

bool IsInteger(JsonKind kind) {
    return kind == JsonKind::Int || kind == JsonKind::Long;
}

bool IsNumber(JsonKind kind) {
    return IsInteger(kind) || kind == JsonKind::Double;
}

}  // namespace

JsonKind KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            return JsonKind::Object;
        case Json::value_t::array:
            return JsonKind::Array;
        case Json::value_t::string:
            return JsonKind::String;
        case Json::value_t::boolean:
            return JsonKind::Boolean;
        case Json::value_t::number_integer:
            return FitsInt32(value.get<int64_t>()) ? JsonKind::Int : JsonKind::Long;
        // Parsed integers without a minus sign are stored as unsigned, so the split by range is
        // needed here too: 2147483647 is an Int, 2147483648 a Long, and 9223372036854775808 no
        // longer fits int64_t and counts as a Double.
        case Json::value_t::number_unsigned: {
            const auto number = value.get<uint64_t>();
            if (number <= kInt32Max) {
                return JsonKind::Int;
            }
            return number <= kInt64Max ? JsonKind::Long : JsonKind::Double;
        }
        case Json::value_t::number_float:
            return JsonKind::Double;
        case Json::value_t::null:
        case Json::value_t::discarded:
        case Json::value_t::binary:
            break;
    }
    return JsonKind::Null;
}

std::optional<Json> Parse(std::string_view text, JsonComments comments, std::string* error) {
    try {
        // The null argument means no parser callback, and true makes a syntax error throw, which
        // the catch below turns into an empty answer.
        return Json::parse(text.begin(), text.end(), nullptr, true,
                           comments == JsonComments::Allowed);
    } catch (const Json::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return std::nullopt;
    }
}

std::string Write(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool WritesExactly(std::string_view text) {
    // Write swaps invalid bytes for replacement characters, so a text that is not valid UTF-8
    // comes back different from this round trip.
    const std::optional<Json> read = Parse(Write(Json(text)));
    return read && read->is_string() && read->get_ref<const std::string&>() == text;
}

Json FromFloat(float value) {
    // Infinity and NaN have no JSON number; the library writes such a value as null.
    if (!std::isfinite(value)) {
        return Json(value);
    }
    char text[32];
    // Going through text picks the double nearest to the short decimal; widening the float
    // directly would carry its rounding error into the written digits.
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = value;
    std::from_chars(text, written.ptr, shortest);
    // Near the ends of float's range the shortest text lies beyond them; readers that check the
    // range would refuse it, so the float's own value is written there.
    if (std::fabs(shortest) > std::numeric_limits<float>::max()) {
        return Json(static_cast<double>(value));
    }
    return Json(shortest);
}

// The pointer leads into `node`, so it lasts only while that object is neither destroyed nor
// restructured.
const Json* Member(const Json& node, std::string_view key) {
    if (!node.is_object()) {
        return nullptr;
    }
    const auto found = node.find(key);
    return found == node.end() ? nullptr : &*found;
}

const Json* Element(const Json& node, std::size_t index) {
    // The bound is checked here because operator[] on a const array does not check it.
    if (!node.is_array() || index >= node.size()) {
        return nullptr;
    }
    return &node[index];
}

int32_t GetInt(const Json& value, int32_t fallback) {
    // A Long gives the fallback instead of being cut to 32 bits, as 3000000000 would be.
    return KindOf(value) == JsonKind::Int ? value.get<int32_t>() : fallback;
}

int64_t GetLong(const Json& value, int64_t fallback) {
    // An unsigned value beyond the int64_t range has the kind Double, so it gives the fallback
    // instead of wrapping to a negative number.
    return IsInteger(KindOf(value)) ? value.get<int64_t>() : fallback;
}

double GetDouble(const Json& value, double fallback) {
    return IsNumber(KindOf(value)) ? value.get<double>() : fallback;
}

float GetFloat(const Json& value, float fallback) {
    return IsNumber(KindOf(value)) ? static_cast<float>(value.get<double>()) : fallback;
}

bool GetBool(const Json& value, bool fallback) {
    return value.is_boolean() ? value.get<bool>() : fallback;
}

std::string GetString(const Json& value, std::string fallback) {
    return value.is_string() ? value.get<std::string>() : std::move(fallback);
}

namespace {

// Naming T at each call fixes the type of `read`, and that type picks the two-parameter getter out
// of its overloads.
template <typename T>
T ReadOr(const Json* found, T fallback, T (*read)(const Json&, T)) {
    return found == nullptr ? std::move(fallback) : read(*found, std::move(fallback));
}

}  // namespace

int32_t GetInt(const Json& node, std::string_view key, int32_t fallback) {
    return ReadOr<int32_t>(Member(node, key), fallback, GetInt);
}

int64_t GetLong(const Json& node, std::string_view key, int64_t fallback) {
    return ReadOr<int64_t>(Member(node, key), fallback, GetLong);
}

double GetDouble(const Json& node, std::string_view key, double fallback) {
    return ReadOr<double>(Member(node, key), fallback, GetDouble);
}

float GetFloat(const Json& node, std::string_view key, float fallback) {
    return ReadOr<float>(Member(node, key), fallback, GetFloat);
}

bool GetBool(const Json& node, std::string_view key, bool fallback) {
    return ReadOr<bool>(Member(node, key), fallback, GetBool);
}

std::string GetString(const Json& node, std::string_view key, std::string fallback) {
    return ReadOr<std::string>(Member(node, key), std::move(fallback), GetString);
}

int32_t GetInt(const Json& node, std::size_t index, int32_t fallback) {
    return ReadOr<int32_t>(Element(node, index), fallback, GetInt);
}

int64_t GetLong(const Json& node, std::size_t index, int64_t fallback) {
    return ReadOr<int64_t>(Element(node, index), fallback, GetLong);
}

double GetDouble(const Json& node, std::size_t index, double fallback) {
    return ReadOr<double>(Element(node, index), fallback, GetDouble);
}

float GetFloat(const Json& node, std::size_t index, float fallback) {
    return ReadOr<float>(Element(node, index), fallback, GetFloat);
}

bool GetBool(const Json& node, std::size_t index, bool fallback) {
    return ReadOr<bool>(Element(node, index), fallback, GetBool);
}

std::string GetString(const Json& node, std::size_t index, std::string fallback) {
    return ReadOr<std::string>(Element(node, index), std::move(fallback), GetString);
}

}  // namespace engine::json
