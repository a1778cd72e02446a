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

std::span<const ZoNexoMessenger::Message> ZoNexoMessenger::Messages() {
    static constexpr std::array<Message, 92> messages{{
        {"onBannerLoaded", &ZoNexoMessenger::onBannerLoaded},
        {"onBbannerLoaded", &ZoNexoMessenger::onBbannerLoaded},
        {"onNativeAdLoaded", &ZoNexoMessenger::onNativeAdLoaded},
        {"onInterstitialLoaded", &ZoNexoMessenger::onInterstitialLoaded},
        {"onRewardedVideoLoaded", &ZoNexoMessenger::onRewardedVideoLoaded},
        {"onSplashAdDidLoad", &ZoNexoMessenger::onSplashAdDidLoad},
        {"onBannerShown", &ZoNexoMessenger::onBannerShown},
        {"onBbannerShown", &ZoNexoMessenger::onBbannerShown},
        {"onNativeAdShown", &ZoNexoMessenger::onNativeAdShown},
        {"onInterstitialShown", &ZoNexoMessenger::onInterstitialShown},
        {"onRewardedVideoShown", &ZoNexoMessenger::onRewardedVideoShown},
        {"onSplashAdDidShown", &ZoNexoMessenger::onSplashAdDidShown},
        {"onBannerClicked", &ZoNexoMessenger::onBannerClicked},
        {"onBbannerClicked", &ZoNexoMessenger::onBbannerClicked},
        {"onNativeAdClicked", &ZoNexoMessenger::onNativeAdClicked},
        {"onInterstitialClicked", &ZoNexoMessenger::onInterstitialClicked},
        {"onRewardedVideoClicked", &ZoNexoMessenger::onRewardedVideoClicked},
        {"onSplashAdDidClicked", &ZoNexoMessenger::onSplashAdDidClicked},
        {"onInterstitialDismissed", &ZoNexoMessenger::onInterstitialDismissed},
        {"onRewardedVideoDismissed", &ZoNexoMessenger::onRewardedVideoDismissed},
        {"onSplashAdDidDismissed", &ZoNexoMessenger::onSplashAdDidDismissed},
        {"onRewardedVideoCompleted", &ZoNexoMessenger::onRewardedVideoCompleted},
        {"onSplashAdFinished", &ZoNexoMessenger::onSplashAdFinished},
        {"videoDismiss", &ZoNexoMessenger::videoDismiss},
        {"onQueryNotificatonSetting", &ZoNexoMessenger::onQueryNotificatonSetting},
        {"onIabSetupFinished", &ZoNexoMessenger::onIabSetupFinished},
        {"onCountryVersion", &ZoNexoMessenger::onCountryVersion},
        {"onFirebaseRemoteConfig", &ZoNexoMessenger::onFirebaseRemoteConfig},
        {"systemAlertDidDismiss", &ZoNexoMessenger::systemAlertDidDismiss},
        {"onShowPreAtt", &ZoNexoMessenger::onShowPreAtt},
        {"onFirebaseDynamicLink", &ZoNexoMessenger::onFirebaseDynamicLink},
        {"addTapjoyCurrency", &ZoNexoMessenger::addTapjoyCurrency},
        {"moreDidRefresh", &ZoNexoMessenger::moreDidRefresh},
        {"onDataDidChange", &ZoNexoMessenger::onDataDidChange},
        {"productPurchaseSucceeded", &ZoNexoMessenger::productPurchaseSucceeded},
        {"productPurchaseFailed", &ZoNexoMessenger::productPurchaseFailed},
        {"productRestoreSucceeded", &ZoNexoMessenger::productRestoreSucceeded},
        {"onSubscriptions", &ZoNexoMessenger::onSubscriptions},
        {"onCMPLoadResult", &ZoNexoMessenger::onCMPLoadResult},
        {"onShowCMP", &ZoNexoMessenger::onShowCMP},
        {"onEcpmLaunched", &ZoNexoMessenger::onEcpmLaunched},
        {"onConsentDismissWithResult", &ZoNexoMessenger::onConsentDismissWithResult},
        {"onAuthEnterGame", &ZoNexoMessenger::onAuthEnterGame},
        {"onAttContinue", &ZoNexoMessenger::onAttContinue},
        {"willPresentNotification", &ZoNexoMessenger::willPresentNotification},
        {"didReceiveNotification", &ZoNexoMessenger::didReceiveNotification},
        {"startInterstitialDidClose", &ZoNexoMessenger::startInterstitialDidClose},
        {"startInterstitialDidShow", &ZoNexoMessenger::startInterstitialDidShow},
        {"startInterstitialDidClick", &ZoNexoMessenger::startInterstitialDidClick},
        {"interstitialDidShow", &ZoNexoMessenger::interstitialDidShow},
        {"interstitialDidClick", &ZoNexoMessenger::interstitialDidClick},
        {"interstitialDidClose", &ZoNexoMessenger::interstitialDidClose},
        {"stickeeDidShow", &ZoNexoMessenger::stickeeDidShow},
        {"stickeeDidClick", &ZoNexoMessenger::stickeeDidClick},
        {"moreDidShow", &ZoNexoMessenger::moreDidShow},
        {"moreDidClick", &ZoNexoMessenger::moreDidClick},
        {"onNativeXDismissed", &ZoNexoMessenger::onNativeXDismissed},
        {"adDidLoad", &ZoNexoMessenger::adDidLoad},
        {"onNetworkInfo", &ZoNexoMessenger::onNetworkInfo},
        {"tapjoyContentIsReady", &ZoNexoMessenger::tapjoyContentIsReady},
        {"tapjoyContentDidAppear", &ZoNexoMessenger::tapjoyContentDidAppear},
        {"tapjoyContentDidDisappear", &ZoNexoMessenger::tapjoyContentDidDisappear},
        {"productRestoreFailed", &ZoNexoMessenger::productRestoreFailed},
        {"productValidateSucceeded", &ZoNexoMessenger::productValidateSucceeded},
        {"onFBLogin", &ZoNexoMessenger::onFBLogin},
        {"onFBFriends", &ZoNexoMessenger::onFBFriends},
        {"onFBShare", &ZoNexoMessenger::onFBShare},
        {"onFBAppInvite", &ZoNexoMessenger::onFBAppInvite},
        {"onFBGameRequest", &ZoNexoMessenger::onFBGameRequest},
        {"onFBGraphRequest", &ZoNexoMessenger::onFBGraphRequest},
        {"onFBPromotionCode", &ZoNexoMessenger::onFBPromotionCode},
        {"onNexoShareResult", &ZoNexoMessenger::onNexoShareResult},
        {"onRequestPermissionsResult", &ZoNexoMessenger::onRequestPermissionsResult},
        {"onGoogleReviewShowResult", &ZoNexoMessenger::onGoogleReviewShowResult},
        {"onFirebaseShortUrl", &ZoNexoMessenger::onFirebaseShortUrl},
        {"onCloudAuth", &ZoNexoMessenger::onCloudAuth},
        {"onCloudPullData", &ZoNexoMessenger::onCloudPullData},
        {"onCloudPushData", &ZoNexoMessenger::onCloudPushData},
        {"onCloudPullDeviceData", &ZoNexoMessenger::onCloudPullDeviceData},
        {"onCloudPushDeviceData", &ZoNexoMessenger::onCloudPushDeviceData},
        {"onCloudDeleteAccount", &ZoNexoMessenger::onCloudDeleteAccount},
        {"onCloudCancelDeleteAccount", &ZoNexoMessenger::onCloudCancelDeleteAccount},
        {"onCloudGetAccountStatus", &ZoNexoMessenger::onCloudGetAccountStatus},
        {"onDeviceLogin", &ZoNexoMessenger::onDeviceLogin},
        {"onFacebookLogin", &ZoNexoMessenger::onFacebookLogin},
        {"onBindInfo", &ZoNexoMessenger::onBindInfo},
        {"onDeleteAccount", &ZoNexoMessenger::onDeleteAccount},
        {"onCancelDeleteAccount", &ZoNexoMessenger::onCancelDeleteAccount},
        {"onUploadPlayer", &ZoNexoMessenger::onUploadPlayer},
        {"onDownloadPlayer", &ZoNexoMessenger::onDownloadPlayer},
        {"onDeletePlayer", &ZoNexoMessenger::onDeletePlayer},
        {"onRefreshToken", &ZoNexoMessenger::onRefreshToken},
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
    const Json data = Json::parse(message);
    eventSystemAlert.Raise(GetTextOrNull(data, "tag"), GetTextOrNull(data, "button"));
}

void ZoNexoMessenger::onShowPreAtt(const std::string& message) {
    if (!eventShowPreAtt.HasHandlers() || message.size() < 3) {
        return;
    }
    const Json data = Json::parse(message);
    eventShowPreAtt.Raise(JsonHelper::GetBool(data, "privacypolicy_on", false),
                          JsonHelper::GetFloat(data, "delay_time", 0),
                          JsonHelper::GetFloat(data, "organic_delay_percent", 0),
                          JsonHelper::GetFloat(data, "organic_delay_time", 0));
}

void ZoNexoMessenger::onFirebaseDynamicLink(const std::string& message) {
    if (!eventFirebaseDynamicLink.HasHandlers()) {
        return;
    }
    const Json data = Json::parse(message);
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
    const Json data = Json::parse(message);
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
    const Json data = Json::parse(message);
    if (!data.is_array()) {
        throw std::invalid_argument("onSubscriptions: the text is not a JSON array");
    }
    std::vector<VelPurchase> subscriptions(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        subscriptions[i].ParseJson(data[i]);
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
