#pragma once

#include <cstdint>
#include <string>

#include "engine/native/native_value.h"

// One static call on the native analytics class per operation; a native failure reaches the
// caller.
class SdkTA_Android {
public:
    static constexpr const char* kClassName = "com.velmo.sdk.TA";

    static engine::NativeText GetDistinctId();
    static void Login(const std::string& accountId);
    static void Track(const std::string& eventName, const std::string& jsonParameters);
    static void SetSuperProperties(const std::string& jsonParameters);
    static void UserSet(const std::string& jsonParameters);
    static void UserSetOnce(const std::string& jsonParameters);
    static void UserAdd(const std::string& jsonParameters);
    // Milliseconds of the current session.
    static std::int64_t GetSessionTime();
};

// The way every analytics call of the game leaves.
class SdkTA {
public:
    static std::string GetDistinctId();
    static void Login(const std::string& accountId);
    static void Track(const std::string& eventName, const std::string& jsonParameters);
    static void SetSuperProperties(const std::string& jsonParameters);
    static void UserSet(const std::string& jsonParameters);
    static void UserSetOnce(const std::string& jsonParameters);
    static void UserAdd(const std::string& jsonParameters);
    // Whole seconds of the current session.
    static std::int64_t GetSessionTime();
};
