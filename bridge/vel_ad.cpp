#include "bridge/vel_ad.h"

#include "bridge/json_text.h"
#include "framework/json_helper.h"

namespace {

void RaiseAdEvent(const VelAd::AdEvent& event, VelAd::AdType adType, const std::string& message) {
    if (!event.HasHandlers()) {
        return;
    }
    engine::NativeText token;
    engine::NativeText platform;
    VelAd::ParseAdMessage(message, token, platform);
    event.Raise(adType, token, platform);
}

}  // namespace

bool VelAd::ParseAdMessage(const std::string& message, engine::NativeText& token,
                           engine::NativeText& platform) {
    token.reset();
    platform.reset();
    if (message.size() < 3) {
        return false;
    }
    const JsonHelper::Json data = JsonHelper::Json::parse(message);
    token = GetTextOrNull(data, "token");
    platform = GetTextOrNull(data, "platform");
    return token.has_value() || platform.has_value();
}

void VelAd::OnAdLoadMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventLoad, adType, message);
}

void VelAd::OnAdPresentMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventPresent, adType, message);
}

void VelAd::OnAdClickMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventClick, adType, message);
}

void VelAd::OnAdDismissMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventDismiss, adType, message);
}

void VelAd::OnAdRewardMessage(AdType adType, const std::string& message) {
    RaiseAdEvent(eventReward, adType, message);
}

void VelAd::OnAdFinishedMessage(AdType adType) {
    if (adType == AdType::Splash && eventSplashAd.HasHandlers()) {
        eventSplashAd.Raise();
    }
}
