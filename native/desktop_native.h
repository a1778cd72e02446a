#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/native_registry.h"
#include "native/standin_settings.h"

namespace native {

// The native classes of the phone's plugin as the desktop answers them, registered for the
// lifetime of this object: "com.pelago.velmo.template.TorJni", "com.nexo.velmo.NexoSystem",
// the no-ads and subscription questions of "com.velmo.billing.NexoIap" and the tablet question
// of "com.nexo.velmo.NexoAd".
class DesktopNative {
public:
    struct Config {
        // Where the settings file and the device id live.
        std::filesystem::path dataFolder;
        // The window's size in pixels; empty when headless (taken as portrait).
        std::function<std::pair<int, int>()> windowSize;
    };

    explicit DesktopNative(Config config);
    ~DesktopNative();
    DesktopNative(const DesktopNative&) = delete;
    DesktopNative& operator=(const DesktopNative&) = delete;

    const StandInSettings& settings() const { return settings_; }

private:
    std::shared_ptr<engine::NativeClass> MakeTorJni() const;
    std::shared_ptr<engine::NativeClass> MakeNexoSystem() const;
    std::shared_ptr<engine::NativeClass> MakeNexoIap() const;
    std::shared_ptr<engine::NativeClass> MakeNexoAd() const;
    int UserRotation() const;

    Config config_;
    StandInSettings settings_;
    std::string deviceId_;
    std::string country_;
    std::vector<std::unique_ptr<engine::NativeClassRegistration>> registrations_;
};

}  // namespace native
