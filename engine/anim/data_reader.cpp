/*
 * Reads typed members out of JSON objects and throws DataError, with the path to the member, when
 * the form is wrong. The Require functions build on RequireMember, and most Optional ones hand
 * over to their Require twin once the key is found. A fallback therefore covers only an absent
 * member; one that is present with the wrong type still throws.
 */
#include "engine/anim/data_reader.h"

#include <algorithm>

namespace engine::anim_data {

namespace {

// Joins the path for a message: "hero.json.layers[0]" and "states" give
// "hero.json.layers[0].states".
std::string At(const std::string& where, std::string_view key) {
    return where + "." + std::string(key);
}

const Json* Find(const Json& node, std::string_view key) {
    // A node that is not an object counts as having no members, so RequireMember reports the key
    // as missing and the Optional functions use their fallback.
    return node.is_object() ? json::Member(node, key) : nullptr;
}

}  // namespace

void RequireObject(const Json& node, std::initializer_list<std::string_view> allowed,
                   const std::string& where) {
    if (!node.is_object()) {
        throw DataError(where + ": expected an object");
    }
    for (const auto& [name, value] : node.items()) {
        // Unknown names are refused, so a misspelt optional member such as "sped" is reported
        // instead of quietly giving way to its fallback.
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            throw DataError(where + ": unknown member \"" + name + "\"");
        }
    }
}

// The reference points into `node`, so it must not outlive it.
const Json& RequireMember(const Json& node, std::string_view key, const std::string& where) {
    const Json* member = Find(node, key);
    if (!member) {
        throw DataError(At(where, key) + ": missing");
    }
    return *member;
}

const Json& RequireArray(const Json& node, std::string_view key, const std::string& where) {
    const Json& member = RequireMember(node, key, where);
    if (!member.is_array()) {
        throw DataError(At(where, key) + ": expected an array");
    }
    return member;
}

std::string RequireString(const Json& node, std::string_view key, const std::string& where) {
    const Json& member = RequireMember(node, key, where);
    if (!member.is_string()) {
        throw DataError(At(where, key) + ": expected text");
    }
    return member.get<std::string>();
}

float RequireFloat(const Json& node, std::string_view key, const std::string& where) {
    const Json& member = RequireMember(node, key, where);
    if (!member.is_number()) {
        throw DataError(At(where, key) + ": expected a number");
    }
    return member.get<float>();
}

float OptionalFloat(const Json& node, std::string_view key, float fallback,
                    const std::string& where) {
    return Find(node, key) ? RequireFloat(node, key, where) : fallback;
}

int OptionalInt(const Json& node, std::string_view key, int fallback, const std::string& where) {
    const Json* member = Find(node, key);
    if (!member) {
        return fallback;
    }
    // Stricter than OptionalFloat, which takes any number: only the Int kind passes.
    if (json::KindOf(*member) != JsonKind::Int) {
        throw DataError(At(where, key) + ": expected a whole number");
    }
    return member->get<int>();
}

bool OptionalBool(const Json& node, std::string_view key, bool fallback, const std::string& where) {
    const Json* member = Find(node, key);
    if (!member) {
        return fallback;
    }
    if (!member->is_boolean()) {
        throw DataError(At(where, key) + ": expected true or false");
    }
    return member->get<bool>();
}

std::string OptionalString(const Json& node, std::string_view key, std::string fallback,
                           const std::string& where) {
    return Find(node, key) ? RequireString(node, key, where) : fallback;
}

const Json& OptionalArray(const Json& node, std::string_view key, const std::string& where) {
    // Static, so the returned reference stays valid after the call and callers can loop over no
    // elements without a special case.
    static const Json kEmpty = Json::array();
    return Find(node, key) ? RequireArray(node, key, where) : kEmpty;
}

}  // namespace engine::anim_data
