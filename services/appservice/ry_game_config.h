#pragma once

#include <string>

#include "engine/core/component.h"

// The crash-report settings of the app-service layer, read from the remote settings on every
// call.
class RyGameConfig : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

    static RyGameConfig* Current() { return current.get(); }

    static bool IsCrashReportOn();
    static int GetCrashReportLines();
    static int GetCrashReportId();
    static std::string GetCrashIgnores();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<RyGameConfig> current;
};
