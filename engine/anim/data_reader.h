#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/json/json.h"

// Strict reading of the animation data files: a wrong form throws DataError with the place.
namespace engine::anim_data {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws unless `node` is an object whose members are all among `allowed`.
void RequireObject(const Json& node, std::initializer_list<std::string_view> allowed,
                   const std::string& where);
const Json& RequireMember(const Json& node, std::string_view key, const std::string& where);
const Json& RequireArray(const Json& node, std::string_view key, const std::string& where);
std::string RequireString(const Json& node, std::string_view key, const std::string& where);
float RequireFloat(const Json& node, std::string_view key, const std::string& where);
// Optional members: the fallback when missing, an error when of the wrong kind.
float OptionalFloat(const Json& node, std::string_view key, float fallback,
                    const std::string& where);
int OptionalInt(const Json& node, std::string_view key, int fallback, const std::string& where);
bool OptionalBool(const Json& node, std::string_view key, bool fallback, const std::string& where);
std::string OptionalString(const Json& node, std::string_view key, std::string fallback,
                           const std::string& where);
// An array member, or an empty array when missing.
const Json& OptionalArray(const Json& node, std::string_view key, const std::string& where);

}  // namespace engine::anim_data
