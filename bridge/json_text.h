#pragma once

#include <string_view>

#include "engine/native/native_value.h"
#include "framework/json_helper.h"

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
