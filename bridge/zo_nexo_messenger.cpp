#include "bridge/zo_nexo_messenger.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "bridge/json_text.h"
#include "bridge/sdk_adjust.h"
#include "bridge/vel_ab_test.h"
#include "bridge/vel_ad.h"
#include "bridge/vel_cb.h"
#include "bridge/vel_cmp.h"
#include "bridge/vel_game_plugin.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "framework/json_helper.h"

namespace {

using Json = JsonHelper::Json;
using AdType = VelAd::AdType;

void PassText(const ZoNexoMessenger::OnNexoMessenger& event, const std::string& text) {
    if (event.HasHandlers()) {
        event.Raise(text);
    }
}

void RaiseFlag(const ZoNexoMessenger::OnNexoMessengerBool& event, const std::string& text) {
    if (event.HasHandlers()) {
        event.Raise(text == "true");
    }
}

// "1" is true, "0" false, anything else nothing.
std::optional<bool> ThreeState(const std::string& text) {
    if (text == "1") {
        return true;
    }
    if (text == "0") {
        return false;
    }
    return std::nullopt;
}

// A decimal integer, or nothing for any other text.
std::optional<int> DecimalInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// A text the JSON reader rejects, or one without the shape a parser reads, is logged as a
// failure raised inside the reader and dropped: its trace names the reader first. Whatever a
// handler of the raised event throws goes on to the message pump, which reports it.
template <void (ZoNexoMessenger::*Handler)(const std::string&)>
void ZoNexoMessenger::Guarded(const std::string& text) {
    try {
        (this->*Handler)(text);
    } catch (const MalformedPayload& error) {
        engine::Log::Exception(std::string("Malformed native message dropped: ") + error.what(),
                               std::string("nlohmann::json::exception: ") + error.what() + "\n" +
                                   engine::Log::CaptureStackTrace());
    }
}

std::span<const ZoNexoMessenger::Message> ZoNexoMessenger::Messages() {
    static constexpr std::array<Message, 92> messages{{
        {"onBannerLoaded", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onBannerLoaded>},
        {"onBbannerLoaded", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onBbannerLoaded>},
        {"onNativeAdLoaded", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onNativeAdLoaded>},
        {"onInterstitialLoaded", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onInterstitialLoaded>},
        {"onRewardedVideoLoaded",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onRewardedVideoLoaded>},
        {"onSplashAdDidLoad", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onSplashAdDidLoad>},
        {"onBannerShown", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onBannerShown>},
        {"onBbannerShown", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onBbannerShown>},
        {"onNativeAdShown", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onNativeAdShown>},
        {"onInterstitialShown", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onInterstitialShown>},
        {"onRewardedVideoShown", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onRewardedVideoShown>},
        {"onSplashAdDidShown", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onSplashAdDidShown>},
        {"onBannerClicked", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onBannerClicked>},
        {"onBbannerClicked", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onBbannerClicked>},
        {"onNativeAdClicked", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onNativeAdClicked>},
        {"onInterstitialClicked",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onInterstitialClicked>},
        {"onRewardedVideoClicked",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onRewardedVideoClicked>},
        {"onSplashAdDidClicked", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onSplashAdDidClicked>},
        {"onInterstitialDismissed",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onInterstitialDismissed>},
        {"onRewardedVideoDismissed",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onRewardedVideoDismissed>},
        {"onSplashAdDidDismissed",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onSplashAdDidDismissed>},
        {"onRewardedVideoCompleted",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onRewardedVideoCompleted>},
        {"onSplashAdFinished", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onSplashAdFinished>},
        {"videoDismiss", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::videoDismiss>},
        {"onQueryNotificatonSetting",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onQueryNotificatonSetting>},
        {"onIabSetupFinished", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onIabSetupFinished>},
        {"onCountryVersion", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCountryVersion>},
        {"onFirebaseRemoteConfig",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFirebaseRemoteConfig>},
        {"systemAlertDidDismiss",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::systemAlertDidDismiss>},
        {"onShowPreAtt", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onShowPreAtt>},
        {"onFirebaseDynamicLink",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFirebaseDynamicLink>},
        {"addTapjoyCurrency", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::addTapjoyCurrency>},
        {"moreDidRefresh", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::moreDidRefresh>},
        {"onDataDidChange", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onDataDidChange>},
        {"productPurchaseSucceeded",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::productPurchaseSucceeded>},
        {"productPurchaseFailed",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::productPurchaseFailed>},
        {"productRestoreSucceeded",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::productRestoreSucceeded>},
        {"onSubscriptions", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onSubscriptions>},
        {"onCMPLoadResult", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCMPLoadResult>},
        {"onShowCMP", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onShowCMP>},
        {"onEcpmLaunched", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onEcpmLaunched>},
        {"onConsentDismissWithResult",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onConsentDismissWithResult>},
        {"onAuthEnterGame", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onAuthEnterGame>},
        {"onAttContinue", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onAttContinue>},
        {"willPresentNotification",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::willPresentNotification>},
        {"didReceiveNotification",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::didReceiveNotification>},
        {"startInterstitialDidClose",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::startInterstitialDidClose>},
        {"startInterstitialDidShow",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::startInterstitialDidShow>},
        {"startInterstitialDidClick",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::startInterstitialDidClick>},
        {"interstitialDidShow", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::interstitialDidShow>},
        {"interstitialDidClick", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::interstitialDidClick>},
        {"interstitialDidClose", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::interstitialDidClose>},
        {"stickeeDidShow", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::stickeeDidShow>},
        {"stickeeDidClick", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::stickeeDidClick>},
        {"moreDidShow", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::moreDidShow>},
        {"moreDidClick", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::moreDidClick>},
        {"onNativeXDismissed", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onNativeXDismissed>},
        {"adDidLoad", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::adDidLoad>},
        {"onNetworkInfo", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onNetworkInfo>},
        {"tapjoyContentIsReady", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::tapjoyContentIsReady>},
        {"tapjoyContentDidAppear",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::tapjoyContentDidAppear>},
        {"tapjoyContentDidDisappear",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::tapjoyContentDidDisappear>},
        {"productRestoreFailed", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::productRestoreFailed>},
        {"productValidateSucceeded",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::productValidateSucceeded>},
        {"onFBLogin", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFBLogin>},
        {"onFBFriends", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFBFriends>},
        {"onFBShare", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFBShare>},
        {"onFBAppInvite", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFBAppInvite>},
        {"onFBGameRequest", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFBGameRequest>},
        {"onFBGraphRequest", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFBGraphRequest>},
        {"onFBPromotionCode", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFBPromotionCode>},
        {"onNexoShareResult", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onNexoShareResult>},
        {"onRequestPermissionsResult",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onRequestPermissionsResult>},
        {"onGoogleReviewShowResult",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onGoogleReviewShowResult>},
        {"onFirebaseShortUrl", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFirebaseShortUrl>},
        {"onCloudAuth", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCloudAuth>},
        {"onCloudPullData", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCloudPullData>},
        {"onCloudPushData", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCloudPushData>},
        {"onCloudPullDeviceData",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCloudPullDeviceData>},
        {"onCloudPushDeviceData",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCloudPushDeviceData>},
        {"onCloudDeleteAccount", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCloudDeleteAccount>},
        {"onCloudCancelDeleteAccount",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCloudCancelDeleteAccount>},
        {"onCloudGetAccountStatus",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCloudGetAccountStatus>},
        {"onDeviceLogin", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onDeviceLogin>},
        {"onFacebookLogin", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onFacebookLogin>},
        {"onBindInfo", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onBindInfo>},
        {"onDeleteAccount", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onDeleteAccount>},
        {"onCancelDeleteAccount",
         &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onCancelDeleteAccount>},
        {"onUploadPlayer", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onUploadPlayer>},
        {"onDownloadPlayer", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onDownloadPlayer>},
        {"onDeletePlayer", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onDeletePlayer>},
        {"onRefreshToken", &ZoNexoMessenger::Guarded<&ZoNexoMessenger::onRefreshToken>},
    }};
    return messages;
}

void ZoNexoMessenger::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    for (const Message& message : Messages()) {
        type.Method(std::string(message.name), message.handler);
    }
    type.Method("onAppQuit", &ZoNexoMessenger::onAppQuit);
}

void ZoNexoMessenger::OnApplicationQuit() {
    applicationIsQuitting = true;
}

void ZoNexoMessenger::onBannerLoaded(const std::string& message) {
    VelAd::OnAdLoadMessage(AdType::Banner, message);
}

void ZoNexoMessenger::onBbannerLoaded(const std::string& message) {
    VelAd::OnAdLoadMessage(AdType::Bbanner, message);
}

void ZoNexoMessenger::onNativeAdLoaded(const std::string& message) {
    VelAd::OnAdLoadMessage(AdType::Native, message);
}

void ZoNexoMessenger::onInterstitialLoaded(const std::string& message) {
    VelAd::OnAdLoadMessage(AdType::Interstitial, message);
}

void ZoNexoMessenger::onRewardedVideoLoaded(const std::string& message) {
    VelAd::OnAdLoadMessage(AdType::RewardedVideo, message);
}

void ZoNexoMessenger::onSplashAdDidLoad(const std::string& message) {
    VelAd::OnAdLoadMessage(AdType::Splash, message);
}

void ZoNexoMessenger::onBannerShown(const std::string& message) {
    VelAd::OnAdPresentMessage(AdType::Banner, message);
}

void ZoNexoMessenger::onBbannerShown(const std::string& message) {
    VelAd::OnAdPresentMessage(AdType::Bbanner, message);
    PassText(eventBbannerShown, message);
}

void ZoNexoMessenger::onNativeAdShown(const std::string& message) {
    VelAd::OnAdPresentMessage(AdType::Native, message);
    PassText(eventNativeAdShown, message);
}

void ZoNexoMessenger::onInterstitialShown(const std::string& message) {
    VelAd::OnAdPresentMessage(AdType::Interstitial, message);
    PassText(eventInterstitialShown, message);
}

void ZoNexoMessenger::onRewardedVideoShown(const std::string& message) {
    VelAd::OnAdPresentMessage(AdType::RewardedVideo, message);
    PassText(eventRewardedVideoShown, message);
}

void ZoNexoMessenger::onSplashAdDidShown(const std::string& message) {
    VelAd::OnAdPresentMessage(AdType::Splash, message);
}

void ZoNexoMessenger::onBannerClicked(const std::string& message) {
    VelAd::OnAdClickMessage(AdType::Banner, message);
}

void ZoNexoMessenger::onBbannerClicked(const std::string& message) {
    VelAd::OnAdClickMessage(AdType::Bbanner, message);
}

void ZoNexoMessenger::onNativeAdClicked(const std::string& message) {
    VelAd::OnAdClickMessage(AdType::Native, message);
}

void ZoNexoMessenger::onInterstitialClicked(const std::string& message) {
    VelAd::OnAdClickMessage(AdType::Interstitial, message);
    PassText(eventInterstitialClicked, message);
}

void ZoNexoMessenger::onRewardedVideoClicked(const std::string& message) {
    VelAd::OnAdClickMessage(AdType::RewardedVideo, message);
}

void ZoNexoMessenger::onSplashAdDidClicked(const std::string& message) {
    VelAd::OnAdClickMessage(AdType::Splash, message);
}

void ZoNexoMessenger::onInterstitialDismissed(const std::string& message) {
    VelAd::OnAdDismissMessage(AdType::Interstitial, message);
    PassText(eventInterstitialDismissed, message);
}

void ZoNexoMessenger::onRewardedVideoDismissed(const std::string& message) {
    VelAd::OnAdDismissMessage(AdType::RewardedVideo, message);
}

void ZoNexoMessenger::onSplashAdDidDismissed(const std::string& message) {
    VelAd::OnAdDismissMessage(AdType::Splash, message);
}

void ZoNexoMessenger::onRewardedVideoCompleted(const std::string& message) {
    VelAd::OnAdRewardMessage(AdType::RewardedVideo, message);
}

void ZoNexoMessenger::onSplashAdFinished(const std::string& /*message*/) {
    VelAd::OnAdFinishedMessage(AdType::Splash);
}

void ZoNexoMessenger::videoDismiss(const std::string& message) {
    if (message == "2") {
        return;
    }
    if (eventRewardedVideoResult.HasHandlers()) {
        eventRewardedVideoResult.Raise(message == "1");
    }
}

void ZoNexoMessenger::onQueryNotificatonSetting(const std::string& message) {
    RaiseFlag(eventQueryNotificatonSetting, message);
}

void ZoNexoMessenger::onIabSetupFinished(const std::string& message) {
    RaiseFlag(eventIabSetupFinished, message);
}

void ZoNexoMessenger::onCountryVersion(const std::string& message) {
    RaiseFlag(eventCountryVersion, message);
}

void ZoNexoMessenger::onFirebaseRemoteConfig(const std::string& message) {
    if (!eventFirebaseRemoteConfig.HasHandlers()) {
        return;
    }
    if (const std::optional<bool> isSuccess = ThreeState(message)) {
        eventFirebaseRemoteConfig.Raise(*isSuccess);
    }
}

void ZoNexoMessenger::systemAlertDidDismiss(const std::string& message) {
    if (!eventSystemAlert.HasHandlers() || message.size() < 3) {
        return;
    }
    const Json data = ParsePayload(message);
    eventSystemAlert.Raise(GetTextOrNull(data, "tag"), GetTextOrNull(data, "button"));
}

void ZoNexoMessenger::onShowPreAtt(const std::string& message) {
    if (!eventShowPreAtt.HasHandlers() || message.size() < 3) {
        return;
    }
    const Json data = ParsePayload(message);
    eventShowPreAtt.Raise(JsonHelper::GetBool(data, "privacypolicy_on", false),
                          JsonHelper::GetFloat(data, "delay_time", 0),
                          JsonHelper::GetFloat(data, "organic_delay_percent", 0),
                          JsonHelper::GetFloat(data, "organic_delay_time", 0));
}

void ZoNexoMessenger::onFirebaseDynamicLink(const std::string& message) {
    if (!eventFirebaseDynamicLink.HasHandlers()) {
        return;
    }
    const Json data = ParsePayload(message);
    if (!JsonHelper::ContainsKey(data, "matchType") || !JsonHelper::ContainsKey(data, "url")) {
        return;
    }
    eventFirebaseDynamicLink.Raise(
        static_cast<VelFirebase::MatchType>(JsonHelper::GetInt(data, "matchType", 0)),
        GetTextOrNull(data, "url"));
}

void ZoNexoMessenger::addTapjoyCurrency(const std::string& message) {
    if (!eventTapjoyAddCurrency.HasHandlers()) {
        engine::Log::Error("addTapjoyCurrency is missing!");
        return;
    }
    if (const std::optional<int> value = DecimalInt(message)) {
        eventTapjoyAddCurrency.Raise(*value);
    } else {
        engine::Log::Error("addTapjoyCurrency: not a whole number: " + message);
    }
}

void ZoNexoMessenger::moreDidRefresh(const std::string& message) {
    VelCB::OnMoreReadyMessage(message);
}

void ZoNexoMessenger::onDataDidChange(const std::string& message) {
    if (message.size() < 3) {
        return;
    }
    const Json data = ParsePayload(message);
    if (!JsonHelper::ContainsKey(data, "key")) {
        return;
    }
    const engine::NativeText key = GetTextOrNull(data, "key");
    if (key == "ab_code") {
        VelABTest::OnABDataDidChange(*key, data);
    } else if (key == "attribution") {
        SDKAdjust::OnAttributionChanged(*key, data);
    } else if (key == "account_id") {
        VelGamePlugin::OnAccountIdChanged(JsonHelper::ContainsKey(data, "data")
                                              ? GetTextOrNull(data, "data")
                                              : engine::NativeText(""));
    }
}

void ZoNexoMessenger::productPurchaseSucceeded(const std::string& message) {
    if (eventIabPurchaseFinished.HasHandlers()) {
        eventIabPurchaseFinished.Raise(VelPurchase::Parse(message), std::nullopt);
    }
}

void ZoNexoMessenger::productPurchaseFailed(const std::string& message) {
    if (eventIabPurchaseFinished.HasHandlers()) {
        VelPurchase purchase;
        purchase.productId = message;
        eventIabPurchaseFinished.Raise(purchase, engine::NativeText("failed"));
    }
}

void ZoNexoMessenger::productRestoreSucceeded(const std::string& message) {
    if (eventIabRestoreFinished.HasHandlers()) {
        eventIabRestoreFinished.Raise(VelPurchase::Parse(message));
    }
}

void ZoNexoMessenger::onSubscriptions(const std::string& message) {
    if (!eventIabSubscriptions.HasHandlers()) {
        return;
    }
    if (message.size() < 3) {
        eventIabSubscriptions.Raise(std::nullopt);
        return;
    }
    const Json data = ParsePayload(message);
    if (!data.is_array()) {
        throw MalformedPayload("onSubscriptions: not a list");
    }
    const Json::array_t& list = data.get_ref<const Json::array_t&>();
    std::vector<VelPurchase> subscriptions(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        subscriptions[i].ParseJson(list[i]);
    }
    eventIabSubscriptions.Raise(subscriptions);
}

void ZoNexoMessenger::onCMPLoadResult(const std::string& message) {
    if (!VelCmp::myEventOnCmpLoadResult) {
        return;
    }
    if (const std::optional<int> result = DecimalInt(message)) {
        VelCmp::myEventOnCmpLoadResult(*result);
    } else {
        engine::Log::Error("onCMPLoadResult: not a whole number: " + message);
    }
}

void ZoNexoMessenger::onShowCMP(const std::string& message) {
    if (!VelCmp::myEventOnShowCMP) {
        return;
    }
    if (const std::optional<bool> result = ThreeState(message)) {
        VelCmp::myEventOnShowCMP(*result);
    }
}

void ZoNexoMessenger::onAppQuit() {
    engine::Application::Quit();
}

void ZoNexoMessenger::onEcpmLaunched(const std::string& message) {
    PassText(eventEcpmDidLaunch, message);
}

void ZoNexoMessenger::onConsentDismissWithResult(const std::string& message) {
    PassText(eventConsentDismiss, message);
}

void ZoNexoMessenger::onAuthEnterGame(const std::string& message) {
    PassText(eventAuthEnterGame, message);
}

void ZoNexoMessenger::onAttContinue(const std::string& message) {
    PassText(eventAttContinue, message);
}

void ZoNexoMessenger::willPresentNotification(const std::string& message) {
    PassText(eventWillPresentNotification, message);
}

void ZoNexoMessenger::didReceiveNotification(const std::string& message) {
    PassText(eventDidReceiveNotification, message);
}

void ZoNexoMessenger::startInterstitialDidClose(const std::string& message) {
    PassText(eventStartInterstitialDidClose, message);
}

void ZoNexoMessenger::startInterstitialDidShow(const std::string& message) {
    PassText(eventStartInterstitialDidShow, message);
}

void ZoNexoMessenger::startInterstitialDidClick(const std::string& message) {
    PassText(eventStartInterstitialDidClick, message);
}

void ZoNexoMessenger::interstitialDidShow(const std::string& message) {
    PassText(eventInterstitialDidShow, message);
}

void ZoNexoMessenger::interstitialDidClick(const std::string& message) {
    PassText(eventInterstitialDidClick, message);
}

void ZoNexoMessenger::interstitialDidClose(const std::string& message) {
    PassText(eventInterstitialDidClose, message);
}

void ZoNexoMessenger::stickeeDidShow(const std::string& message) {
    PassText(eventStickeeDidShow, message);
}

void ZoNexoMessenger::stickeeDidClick(const std::string& message) {
    PassText(eventStickeeDidClick, message);
}

void ZoNexoMessenger::moreDidShow(const std::string& message) {
    PassText(eventMoreDidShow, message);
}

void ZoNexoMessenger::moreDidClick(const std::string& message) {
    PassText(eventMoreDidClick, message);
}

void ZoNexoMessenger::onNativeXDismissed(const std::string& message) {
    PassText(eventNativeXDismissed, message);
}

void ZoNexoMessenger::adDidLoad(const std::string& message) {
    PassText(eventBannerDidLoad, message);
}

void ZoNexoMessenger::onNetworkInfo(const std::string& message) {
    PassText(eventNetworkInfo, message);
}

void ZoNexoMessenger::tapjoyContentIsReady(const std::string& message) {
    PassText(eventTapjoyContentReady, message);
}

void ZoNexoMessenger::tapjoyContentDidAppear(const std::string& message) {
    PassText(eventTapjoyContentDidAppear, message);
}

void ZoNexoMessenger::tapjoyContentDidDisappear(const std::string& message) {
    PassText(eventTapjoyContentDidDisappear, message);
}

void ZoNexoMessenger::productRestoreFailed(const std::string& message) {
    PassText(eventIabRestoreFailed, message);
}

void ZoNexoMessenger::productValidateSucceeded(const std::string& message) {
    PassText(eventIabValidateFinished, message);
}

void ZoNexoMessenger::onFBLogin(const std::string& message) {
    PassText(eventPlatformLogin, message);
}

void ZoNexoMessenger::onFBFriends(const std::string& message) {
    PassText(eventPlatformFriends, message);
}

void ZoNexoMessenger::onFBShare(const std::string& message) {
    PassText(eventPlatformShare, message);
}

void ZoNexoMessenger::onFBAppInvite(const std::string& message) {
    PassText(eventPlatformAppInvite, message);
}

void ZoNexoMessenger::onFBGameRequest(const std::string& message) {
    PassText(eventPlatformGameRequest, message);
}

void ZoNexoMessenger::onFBGraphRequest(const std::string& message) {
    PassText(eventPlatformGraphRequest, message);
}

void ZoNexoMessenger::onFBPromotionCode(const std::string& message) {
    PassText(eventPlatformPromotionCode, message);
}

void ZoNexoMessenger::onNexoShareResult(const std::string& message) {
    PassText(eventNexoShareResult, message);
}

void ZoNexoMessenger::onRequestPermissionsResult(const std::string& message) {
    PassText(eventNexoPermissionResult, message);
}

void ZoNexoMessenger::onGoogleReviewShowResult(const std::string& message) {
    PassText(eventGoogleReviewShowResult, message);
}

void ZoNexoMessenger::onFirebaseShortUrl(const std::string& message) {
    PassText(eventFirebaseShortUrl, message);
}

void ZoNexoMessenger::onCloudAuth(const std::string& message) {
    PassText(eventCloudAuth, message);
}

void ZoNexoMessenger::onCloudPullData(const std::string& message) {
    PassText(eventCloudPullData, message);
}

void ZoNexoMessenger::onCloudPushData(const std::string& message) {
    PassText(eventCloudPushData, message);
}

void ZoNexoMessenger::onCloudPullDeviceData(const std::string& message) {
    PassText(eventCloudPullDeviceData, message);
}

void ZoNexoMessenger::onCloudPushDeviceData(const std::string& message) {
    PassText(eventCloudPushDeviceData, message);
}

void ZoNexoMessenger::onCloudDeleteAccount(const std::string& message) {
    PassText(eventCloudDeleteAccount, message);
}

void ZoNexoMessenger::onCloudCancelDeleteAccount(const std::string& message) {
    PassText(eventCloudCancelDeleteAccount, message);
}

void ZoNexoMessenger::onCloudGetAccountStatus(const std::string& message) {
    PassText(eventCloudAccountStatusInfo, message);
}

void ZoNexoMessenger::onDeviceLogin(const std::string& message) {
    PassText(eventOnDeviceLogin, message);
}

void ZoNexoMessenger::onFacebookLogin(const std::string& message) {
    PassText(eventOnFacebookLogin, message);
}

void ZoNexoMessenger::onBindInfo(const std::string& message) {
    PassText(eventOnBindInfo, message);
}

void ZoNexoMessenger::onDeleteAccount(const std::string& message) {
    PassText(eventOnDeleteAccount, message);
}

void ZoNexoMessenger::onCancelDeleteAccount(const std::string& message) {
    PassText(eventOnCancelDeleteAccount, message);
}

void ZoNexoMessenger::onUploadPlayer(const std::string& message) {
    PassText(eventOnUploadPlayer, message);
}

void ZoNexoMessenger::onDownloadPlayer(const std::string& message) {
    PassText(eventOnDownloadPlayer, message);
}

void ZoNexoMessenger::onDeletePlayer(const std::string& message) {
    PassText(eventOnDeletePlayer, message);
}

void ZoNexoMessenger::onRefreshToken(const std::string& message) {
    PassText(eventOnRefreshToken, message);
}
