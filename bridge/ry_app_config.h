#pragma once

#include <cstdint>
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
    static float GetGameFunctionSettingFloat(const std::string& function, float defaultValue);
    // The remote float truncated toward zero and held to the integer's range; the default for a
    // value that is not a number.
    static int GetGameFunctionSettingInt(const std::string& function, int defaultValue);
    static std::int64_t GetGameFunctionSettingLong(const std::string& function,
                                                   std::int64_t defaultValue);
    // With a null default the native side is asked with "" and an empty answer becomes null.
    static engine::NativeText GetGameFunctionSettingString(const std::string& function,
                                                           const engine::NativeText& defaultValue);
};
