#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/native/native_value.h"
#include "framework/json_helper.h"

// A native message's text that the JSON reader rejects, or that lacks the shape its reader
// needs. Only this counts as a malformed message: a JSON error thrown by whoever handles the
// message afterwards is that handler's own fault.
class MalformedPayload : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JSON tree of a native message's text; throws MalformedPayload when it is not JSON.
inline JsonHelper::Json ParsePayload(const std::string& text) {
    try {
        return JsonHelper::Json::parse(text);
    } catch (const JsonHelper::Json::exception& error) {
        throw MalformedPayload(error.what());
    }
}

// The text member at key of an object node, or null when the node is not an object, the key is
// missing or the member is not a text.
inline engine::NativeText GetTextOrNull(const JsonHelper::Json& data, std::string_view key) {
    if (!data.is_object()) {
        return std::nullopt;
    }
    const auto found = data.find(key);
    if (found == data.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}
