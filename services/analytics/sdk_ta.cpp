/*
 * Forwards analytics calls to static methods of a native class in two layers. SdkTA is the plain
 * interface for callers, and SdkTA_Android names the native methods and passes the arguments on.
 * Event parameters and properties travel as JSON text that is neither built nor checked here, so
 * the caller has to supply it well formed.
 */
#include "services/analytics/sdk_ta.h"

#include "engine/native/native_registry.h"

namespace {

engine::NativeClassHandle Native() {
    // The handle is made anew for each call, so no native reference is kept between calls.
    return engine::NativeClassHandle(SdkTA_Android::kClassName);
}

}  // namespace

engine::NativeText SdkTA_Android::GetDistinctId() {
    // The method names are looked up as text, so a change here has to match the native class.
    return Native().CallStatic<engine::NativeText>("getDistinctId");
}

void SdkTA_Android::Login(const std::string& accountId) {
    Native().CallStatic("login", accountId);
}

void SdkTA_Android::Track(const std::string& eventName, const std::string& jsonParameters) {
    Native().CallStatic("track", eventName, jsonParameters);
}

void SdkTA_Android::SetSuperProperties(const std::string& jsonParameters) {
    Native().CallStatic("setSuperProperties", jsonParameters);
}

void SdkTA_Android::UserSet(const std::string& jsonParameters) {
    Native().CallStatic("userSet", jsonParameters);
}

void SdkTA_Android::UserSetOnce(const std::string& jsonParameters) {
    Native().CallStatic("userSetOnce", jsonParameters);
}

void SdkTA_Android::UserAdd(const std::string& jsonParameters) {
    Native().CallStatic("userAdd", jsonParameters);
}

std::int64_t SdkTA_Android::GetSessionTime() {
    return Native().CallStatic<std::int64_t>("getSessionTime");
}

std::string SdkTA::GetDistinctId() {
    // A missing native text becomes an empty string, so callers cannot tell the two apart.
    return SdkTA_Android::GetDistinctId().value_or(std::string());
}

void SdkTA::Login(const std::string& accountId) {
    SdkTA_Android::Login(accountId);
}

void SdkTA::Track(const std::string& eventName, const std::string& jsonParameters) {
    SdkTA_Android::Track(eventName, jsonParameters);
}

void SdkTA::SetSuperProperties(const std::string& jsonParameters) {
    SdkTA_Android::SetSuperProperties(jsonParameters);
}

void SdkTA::UserSet(const std::string& jsonParameters) {
    SdkTA_Android::UserSet(jsonParameters);
}

void SdkTA::UserSetOnce(const std::string& jsonParameters) {
    SdkTA_Android::UserSetOnce(jsonParameters);
}

void SdkTA::UserAdd(const std::string& jsonParameters) {
    SdkTA_Android::UserAdd(jsonParameters);
}

std::int64_t SdkTA::GetSessionTime() {
    // Integer division drops the remainder: a native value of 2999 gives 2.
    return SdkTA_Android::GetSessionTime() / 1000;
}
