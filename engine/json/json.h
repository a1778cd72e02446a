#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The JSON tree of the whole game: members keep the order they were written in.
using Json = nlohmann::ordered_json;

// The kind of a JSON value as a typed JSON tree sees it. Integers are split by range: one that
// fits 32 bits is an Int, a larger one a Long; any number written with a fraction or an exponent
// (or too large for 64 bits) is a Double.
enum class JsonKind { Null, Object, Array, String, Int, Long, Double, Boolean };

enum class JsonComments { Rejected, Allowed };

namespace json {

JsonKind KindOf(const Json& value);

// Never throws: a text that is not JSON answers nothing, and the reader's message goes to
// `error` when given.
std::optional<Json> Parse(std::string_view text, JsonComments comments = JsonComments::Rejected,
                          std::string* error = nullptr);

// Compact text when `indent` is negative. Floats keep a decimal point ("1.0"); text that is not
// valid UTF-8 is written with replacement characters instead of failing.
std::string Write(const Json& value, int indent = -1);
// True when Write keeps the text exactly (it is valid UTF-8).
bool WritesExactly(std::string_view text);

// A single-precision value as the number its shortest text reads as, so that it is written
// the way it was set ("0.1", not "0.10000000149011612") and reads back as the same float.
Json FromFloat(float value);

// The member `key` of an object, or the element `index` of an array; null when there is none.
const Json* Member(const Json& node, std::string_view key);
const Json* Element(const Json& node, std::size_t index);

// Typed reads with a fallback for a value of another kind. GetInt takes only an Int, GetLong an
// Int or a Long, GetDouble and GetFloat any number, GetBool a Boolean, GetString a String.
int32_t GetInt(const Json& value, int32_t fallback);
int64_t GetLong(const Json& value, int64_t fallback);
double GetDouble(const Json& value, double fallback);
float GetFloat(const Json& value, float fallback);
bool GetBool(const Json& value, bool fallback);
std::string GetString(const Json& value, std::string fallback);

// The same reads of a member or an element; a missing one gives the fallback.
int32_t GetInt(const Json& node, std::string_view key, int32_t fallback);
int64_t GetLong(const Json& node, std::string_view key, int64_t fallback);
double GetDouble(const Json& node, std::string_view key, double fallback);
float GetFloat(const Json& node, std::string_view key, float fallback);
bool GetBool(const Json& node, std::string_view key, bool fallback);
std::string GetString(const Json& node, std::string_view key, std::string fallback);

int32_t GetInt(const Json& node, std::size_t index, int32_t fallback);
int64_t GetLong(const Json& node, std::size_t index, int64_t fallback);
double GetDouble(const Json& node, std::size_t index, double fallback);
float GetFloat(const Json& node, std::size_t index, float fallback);
bool GetBool(const Json& node, std::size_t index, bool fallback);
std::string GetString(const Json& node, std::size_t index, std::string fallback);

}  // namespace json
}  // namespace engine
