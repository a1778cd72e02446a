/*
 * Answers remote settings by asking the native class afresh for each key. Bool and float requests
 * go straight through, while whole numbers travel as floats in both directions and are converted
 * on return. Text requests go straight through too, unless the caller's default is null, which
 * needs a rule of its own.
 */
#include "bridge/ry_app_config.h"

#include <cmath>

#include "engine/native/native_registry.h"
#include "framework/json_helper.h"

namespace {

engine::NativeClassHandle Native() {
    return engine::NativeClassHandle(RyAppConfig_Android::kClassName);
}

}  // namespace

bool RyAppConfig_Android::GetGameFunctionSettingBool(const std::string& function,
                                                     bool defaultValue) {
    return Native().CallStatic<bool>("getGameFunctionSettingBool", function, defaultValue);
}

float RyAppConfig_Android::GetGameFunctionSettingFloat(const std::string& function,
                                                       float defaultValue) {
    return Native().CallStatic<float>("getGameFunctionSettingFloat", function, defaultValue);
}

engine::NativeText RyAppConfig_Android::GetGameFunctionSettingString(
    const std::string& function, const engine::NativeText& defaultValue) {
    return Native().CallStatic<engine::NativeText>("getGameFunctionSettingString", function,
                                                   defaultValue);
}

bool RyAppConfig::GetGameFunctionSettingBool(const std::string& function, bool defaultValue) {
    return RyAppConfig_Android::GetGameFunctionSettingBool(function, defaultValue);
}

float RyAppConfig::GetGameFunctionSettingFloat(const std::string& function, float defaultValue) {
    return RyAppConfig_Android::GetGameFunctionSettingFloat(function, defaultValue);
}

int RyAppConfig::GetGameFunctionSettingInt(const std::string& function, int defaultValue) {
    const float value = GetGameFunctionSettingFloat(function, static_cast<float>(defaultValue));
    // Not-a-number has no whole value, so it is caught before the conversion. Otherwise a remote
    // 7.9 gives 7, and for an unset key a default of 3 goes out as 3.0 and comes back as 3.
    if (std::isnan(value)) {
        return defaultValue;
    }
    return JsonHelper::GetInt(JsonHelper::Json(static_cast<double>(value)), defaultValue);
}

std::int64_t RyAppConfig::GetGameFunctionSettingLong(const std::string& function,
                                                     std::int64_t defaultValue) {
    // Takes the same float route as the int getter; only the final conversion is wider.
    const float value = GetGameFunctionSettingFloat(function, static_cast<float>(defaultValue));
    if (std::isnan(value)) {
        return defaultValue;
    }
    return JsonHelper::GetLong(JsonHelper::Json(static_cast<double>(value)), defaultValue);
}

engine::NativeText RyAppConfig::GetGameFunctionSettingString(
    const std::string& function, const engine::NativeText& defaultValue) {
    // A given default, even an empty one, is passed on and the answer is returned as it came.
    if (defaultValue.has_value()) {
        return RyAppConfig_Android::GetGameFunctionSettingString(function, defaultValue);
    }
    engine::NativeText answer =
        RyAppConfig_Android::GetGameFunctionSettingString(function, std::string());
    // An unset key and one set to empty text look the same here, so both give null.
    if (!answer.has_value() || answer->empty()) {
        return std::nullopt;
    }
    return answer;
}
