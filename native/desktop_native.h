#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/native_registry.h"
#include "native/ad_break.h"
#include "native/banner_screen.h"
#include "native/consent_prompt.h"
#include "native/desktop_screen.h"
#include "native/event_log.h"
#include "native/standin_settings.h"

namespace native {

// The native classes of the phone's plugin as the desktop answers them, registered for the lifetime
// of this object: the core class "com.pelago.velmo.template.TorJni" (with its adverts and consent),
// system settings, billing (nothing is sold unless the settings confirm test purchases), the tablet
// question, cross-promotion (no games), the cloud (a folder "cloud" in the data folder), social
// log-in (off unless the settings switch it on; then a local account), Firebase and game events,
// review and share (the desktop has neither, so nothing is shown or shared), statistics (open days
// from the stored launch dates), attribution (organic, with a stable id) and remote settings (the
// optional "remote_settings.json" of the data folder, else the caller's defaults) and A/B groups
// (none is ever assigned). Whatever would leave the device goes to the event log (event_log.h)
// instead. While an engine runs it also gives the engine the device orientation and the safe area
// (desktop_screen.h).
class DesktopNative {
public:
    struct Config {
        // Where the settings file and the device id live.
        std::filesystem::path dataFolder;
        // The window's size in pixels; empty when headless (taken as portrait).
        std::function<std::pair<int, int>()> windowSize;
        // A player sits at the window: the consent question waits for their choice on the
        // stand-in's consent screen. Otherwise the settings' "consentChoice" answers at once.
        bool playerAnswers = false;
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
    std::shared_ptr<engine::NativeClass> MakeGameShow() const;
    std::shared_ptr<engine::NativeClass> MakeCloud() const;
    std::shared_ptr<engine::NativeClass> MakeFacebook() const;
    std::shared_ptr<engine::NativeClass> MakeFirebase() const;
    std::shared_ptr<engine::NativeClass> MakeGame() const;
    std::shared_ptr<engine::NativeClass> MakeReview() const;
    std::shared_ptr<engine::NativeClass> MakeShare() const;
    std::shared_ptr<engine::NativeClass> MakeStatistics() const;
    std::shared_ptr<engine::NativeClass> MakeAdjust() const;
    std::shared_ptr<engine::NativeClass> MakeAppConfig() const;
    std::shared_ptr<engine::NativeClass> MakeABTest() const;
    void DefineAdverts(engine::NativeClass& torJni) const;
    int UserRotation() const;

    Config config_;
    StandInSettings settings_;
    std::string deviceId_;
    std::string country_;
    EventLog events_;
    std::unique_ptr<AdBreak> adBreak_;
    std::unique_ptr<BannerScreen> banner_ = std::make_unique<BannerScreen>();
    std::unique_ptr<ConsentPrompt> consent_ = std::make_unique<ConsentPrompt>();
    std::unique_ptr<DesktopScreen> screen_;
    std::unique_ptr<bool> loggedIn_ = std::make_unique<bool>(false);
    std::vector<std::unique_ptr<engine::NativeClassRegistration>> registrations_;
};

}  // namespace native
