/*
 * Looks up four crash settings by key in RyAppConfig, each with a fallback value, and tracks the
 * current component.
 */
#include "services/appservice/ry_game_config.h"

#include "bridge/ry_app_config.h"

bool RyGameConfig::IsCrashReportOn() {
    return RyAppConfig::GetGameFunctionSettingBool("CrashReportOn", true);
}

int RyGameConfig::GetCrashReportLines() {
    return RyAppConfig::GetGameFunctionSettingInt("CrashLines", 4);
}

int RyGameConfig::GetCrashReportId() {
    return RyAppConfig::GetGameFunctionSettingInt("CrashReportId", 1000);
}

std::string RyGameConfig::GetCrashIgnores() {
    return RyAppConfig::GetGameFunctionSettingString("CrashIgnores", std::string()).value_or("");
}

void RyGameConfig::Awake() {
    current = this;
}

void RyGameConfig::OnDestroy() {
    // An older instance destroyed after a newer one woke must not clear the newer reference.
    if (current.get() == this) {
        current = nullptr;
    }
}
