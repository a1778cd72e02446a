#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"

// Typed reads with defaults over JSON trees, and a guarded parse. Numbers are told apart as the
// stored formats need: an integer that fits 32 bits is an int, a wider one a long, anything
// with a fraction or exponent a double.
class JsonHelper {
public:
    using Json = engine::Json;

    // True only when `data` is an object with a member `key`.
    static bool ContainsKey(const Json& data, std::string_view key);
    // The member node, or null when ContainsKey is false.
    static const Json* GetJsonData(const Json& data, std::string_view key);

    static std::string GetString(const Json& data, std::string_view key, std::string defaults);
    // Int: its value; long: narrowed to 32 bits; double: truncated toward zero (saturating).
    static int GetInt(const Json& data, std::string_view key, int defaults);
    // The same, reading the node `data` itself.
    static int GetInt(const Json& data, int defaults);
    static std::int64_t GetLong(const Json& data, std::string_view key, std::int64_t defaults);
    // An integer as it is; a double truncated toward zero (saturating).
    static std::int64_t GetLong(const Json& data, std::int64_t defaults);
    static double GetDouble(const Json& data, std::string_view key, double defaults);
    static float GetFloat(const Json& data, std::string_view key, float defaults);
    // Booleans as they are; numbers are true when not 0 (a double narrowed to float first).
    static bool GetBool(const Json& data, std::string_view key, bool defaults);

    // A cheap check that the text opens with '{' or '[' and closes with its partner.
    static bool RoughValidation(std::string_view json);
    // The parsed tree; nothing when the rough check fails or the text is not valid JSON.
    static std::optional<Json> ToObject(std::string_view json);
};
