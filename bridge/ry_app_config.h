#pragma once

#include <string>

#include "engine/native/native_value.h"

// One static call on the native remote-settings class per getter; a native failure reaches the
// caller.
class RyAppConfig_Android {
public:
    static constexpr const char* kClassName = "com.quarn.velmogameshow.AppConfig";

    static bool GetGameFunctionSettingBool(const std::string& function, bool defaultValue);
    static float GetGameFunctionSettingFloat(const std::string& function, float defaultValue);
    static engine::NativeText GetGameFunctionSettingString(const std::string& function,
                                                           const engine::NativeText& defaultValue);
};

// The remote game settings: each value is asked anew by key, with the caller's default for a key
// that is not set remotely. Nothing is cached.
class RyAppConfig {
public:
    static bool GetGameFunctionSettingBool(const std::string& function, bool defaultValue);
    // Callers that need an integer truncate toward zero.
    static float GetGameFunctionSettingFloat(const std::string& function, float defaultValue);
    // With a null default the native side is asked with "" and an empty answer becomes null.
    static engine::NativeText GetGameFunctionSettingString(const std::string& function,
                                                           const engine::NativeText& defaultValue);
};
