/*
 * Turns named text messages from the native side into typed C++ events. A message name is matched
 * to a member function through the table that Messages() returns, and that function is then called
 * on the component with the message text. Some handlers read values out of the text first, some
 * hand it to the advert, purchase or other wrappers, and the rest pass it on as it came. The
 * events and the quit flag are static, so game code subscribes without holding the component, and
 * the subscriptions belong to the class and not to one instance. Handlers must be in place before
 * a message arrives, because a message that finds none leaves nothing behind for a later
 * subscriber.
 */
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/static_event.h"
#include "bridge/vel_firebase.h"
#include "bridge/vel_purchase.h"
#include "engine/core/component.h"
#include "engine/native/native_value.h"

// The receiver of the native side's messages: the component on the scene object
// "NexoMessenger". Each public method is named as its message and takes the message text; it
// raises one of the static events below or calls a wrapper. An event without handlers is not
// raised (and its text not parsed). A text that is not JSON where JSON is expected is logged and
// dropped, and nothing is raised.
class ZoNexoMessenger : public engine::Component {
public:
    using OnNexoMessenger = StaticEvent<const std::string&>;
    using OnNexoMessengerBool = StaticEvent<bool>;
    // tag and button, each null when the message lacks it.
    using OnSystemAlertDidDismiss =
        StaticEvent<const engine::NativeText&, const engine::NativeText&>;
    // privacyPolicyOn, delayTime, organicDelayPercent, organicDelayTime.
    using OnShowPreAtt = StaticEvent<bool, float, float, float>;
    using OnFirebaseRemoteConfig = StaticEvent<bool>;
    using OnIabSetupFinished = StaticEvent<bool>;
    using OnIabRestoreFinished = StaticEvent<const VelPurchase&>;
    // The record and the error (null on success).
    using OnIabPurchaseFinished = StaticEvent<const VelPurchase&, const engine::NativeText&>;
    // The subscriptions, or none when the message was too short to hold a list.
    using OnIabSubscriptions = StaticEvent<const std::optional<std::vector<VelPurchase>>&>;
    using OnFreeCurrency = StaticEvent<int>;
    using OnFirDynamicLink = StaticEvent<VelFirebase::MatchType, const engine::NativeText&>;
    using CloudClientCallback = StaticEvent<const std::string&>;

    // Set when the application quits; never reset.
    static inline bool applicationIsQuitting = false;

    // Raised by advert messages after the advert wrapper has seen them.
    static inline OnNexoMessenger eventBbannerShown;
    // The wrapper has already been given the message when these run, so a handler may rely on that
    // order. An advert event added here should likewise be raised after the wrapper call.
    static inline OnNexoMessenger eventNativeAdShown;
    static inline OnNexoMessenger eventInterstitialShown;
    static inline OnNexoMessenger eventRewardedVideoShown;
    static inline OnNexoMessenger eventInterstitialClicked;
    static inline OnNexoMessenger eventInterstitialDismissed;

    static inline OnNexoMessengerBool eventRewardedVideoResult;
    static inline OnNexoMessengerBool eventQueryNotificatonSetting;
    // This alias, OnFirebaseRemoteConfig and OnNexoMessengerBool all name the same type,
    // StaticEvent<bool>. The compiler therefore accepts a handler on the wrong one of these
    // events; the alias only tells the reader what the flag stands for.
    static inline OnIabSetupFinished eventIabSetupFinished;
    // Whether the native side runs its edition for China.
    static inline OnNexoMessengerBool eventCountryVersion;
    static inline OnFirebaseRemoteConfig eventFirebaseRemoteConfig;
    // Both arguments have the same type, so a handler that takes them in the wrong order still
    // compiles: the tag comes first, the button second. Test each for null on its own; a message
    // with a tag but no button gives a filled first argument and a null second one.
    static inline OnSystemAlertDidDismiss eventSystemAlert;
    // The three floats follow the flag in the order delayTime, organicDelayPercent,
    // organicDelayTime. Nothing in the types tells them apart, so a reordering has to be made in
    // the raising method and in the handlers together.
    static inline OnShowPreAtt eventShowPreAtt;
    static inline OnFirDynamicLink eventFirebaseDynamicLink;
    static inline OnFreeCurrency eventTapjoyAddCurrency;
    // Success and failure arrive through this one event, so a handler must look at the error
    // before it acts on the record: null means the purchase went through. Both arguments are const
    // references; copy what is needed after the handler returns.
    static inline OnIabPurchaseFinished eventIabPurchaseFinished;
    // Carries one purchase record and no error argument. A failed restore has its own plain-text
    // event, eventIabRestoreFailed, so code that waits for a restore to end has to listen to both.
    static inline OnIabRestoreFinished eventIabRestoreFinished;
    // An empty optional and an empty vector mean different things: the first says the message held
    // no list, the second that the list had no entries. Check has_value() before iterating, since
    // dereferencing an empty optional is undefined behaviour.
    static inline OnIabSubscriptions eventIabSubscriptions;

    // Raised with the message text unchanged.
    static inline OnNexoMessenger eventEcpmDidLaunch;
    static inline OnNexoMessenger eventConsentDismiss;
    static inline OnNexoMessenger eventAuthEnterGame;
    static inline OnNexoMessenger eventAttContinue;
    static inline OnNexoMessenger eventWillPresentNotification;
    static inline OnNexoMessenger eventDidReceiveNotification;
    static inline OnNexoMessenger eventStartInterstitialDidClose;
    static inline OnNexoMessenger eventStartInterstitialDidShow;
    static inline OnNexoMessenger eventStartInterstitialDidClick;
    // Separate from eventInterstitialShown, which belongs to the advert messages that go through
    // the wrapper. Subscribing to one does not bring the other's messages.
    static inline OnNexoMessenger eventInterstitialDidShow;
    static inline OnNexoMessenger eventInterstitialDidClick;
    static inline OnNexoMessenger eventInterstitialDidClose;
    static inline OnNexoMessenger eventStickeeDidShow;
    static inline OnNexoMessenger eventStickeeDidClick;
    static inline OnNexoMessenger eventMoreDidShow;
    static inline OnNexoMessenger eventMoreDidClick;
    static inline OnNexoMessenger eventNativeXDismissed;
    static inline OnNexoMessenger eventBannerDidLoad;
    static inline OnNexoMessenger eventNetworkInfo;
    static inline OnNexoMessenger eventTapjoyContentReady;
    static inline OnNexoMessenger eventTapjoyContentDidAppear;
    static inline OnNexoMessenger eventTapjoyContentDidDisappear;
    static inline OnNexoMessenger eventIabRestoreFailed;
    // Unlike the purchase and restore results, this one delivers raw text and not a VelPurchase,
    // so the handler has to interpret it.
    static inline OnNexoMessenger eventIabValidateFinished;
    static inline OnNexoMessenger eventPlatformLogin;
    static inline OnNexoMessenger eventPlatformFriends;
    static inline OnNexoMessenger eventPlatformShare;
    static inline OnNexoMessenger eventPlatformAppInvite;
    static inline OnNexoMessenger eventPlatformGameRequest;
    static inline OnNexoMessenger eventPlatformGraphRequest;
    static inline OnNexoMessenger eventPlatformPromotionCode;
    static inline OnNexoMessenger eventNexoShareResult;
    static inline OnNexoMessenger eventNexoPermissionResult;
    static inline OnNexoMessenger eventGoogleReviewShowResult;
    static inline OnNexoMessenger eventFirebaseShortUrl;
    static inline OnNexoMessenger eventCloudAuth;
    static inline OnNexoMessenger eventCloudPullData;
    static inline OnNexoMessenger eventCloudPushData;
    static inline OnNexoMessenger eventCloudPullDeviceData;
    static inline OnNexoMessenger eventCloudPushDeviceData;
    static inline OnNexoMessenger eventCloudDeleteAccount;
    static inline OnNexoMessenger eventCloudCancelDeleteAccount;
    static inline OnNexoMessenger eventCloudAccountStatusInfo;
    // CloudClientCallback is the same type as OnNexoMessenger, so these events behave exactly like
    // the plain-text ones above.
    static inline CloudClientCallback eventOnDeviceLogin;
    static inline CloudClientCallback eventOnFacebookLogin;
    static inline CloudClientCallback eventOnBindInfo;
    // A different event from eventCloudDeleteAccount, just as onDeleteAccount and
    // onCloudDeleteAccount are two messages. The cancel events form a similar pair.
    static inline CloudClientCallback eventOnDeleteAccount;
    static inline CloudClientCallback eventOnCancelDeleteAccount;
    static inline CloudClientCallback eventOnUploadPlayer;
    static inline CloudClientCallback eventOnDownloadPlayer;
    static inline CloudClientCallback eventOnDeletePlayer;
    static inline CloudClientCallback eventOnRefreshToken;
    // Declared for the cloud client; no message raises them.
    static inline OnNexoMessenger eventCloudDataCreateUid;
    static inline OnNexoMessenger eventCloudDataCheckToken;
    static inline OnNexoMessenger eventCloudDataRefreshStatus;
    static inline OnNexoMessenger eventCloudDataAuthFacebook;
    static inline OnNexoMessenger eventCloudDataGetPlayer;
    static inline OnNexoMessenger eventCloudDataUploadPlayer;
    static inline OnNexoMessenger eventCloudDataDeletePlayer;

    // One message: its name and the method that handles its text.
    struct Message {
        // A view does not own its characters, so the name must refer to storage that outlives the
        // table, such as a string literal. The same holds for the array behind the span that
        // Messages() returns.
        std::string_view name;
        // A member pointer needs an object to run on, as in (receiver.*message.handler)(text). A
        // NexoMessenger object works too, because it derives from this class.
        void (ZoNexoMessenger::*handler)(const std::string& text);
    };
    // Every message the receiver handles except "onAppQuit", which takes no text.
    static std::span<const Message> Messages();

    static void Describe(engine::TypeBuilder& type);

    // Advert messages: passed to the advert wrapper with their kind.
    void onBannerLoaded(const std::string& message);
    // Differs from onBannerLoaded by one letter, and the two are separate messages. Keep the pairs
    // apart when editing the table.
    void onBbannerLoaded(const std::string& message);
    void onNativeAdLoaded(const std::string& message);
    void onInterstitialLoaded(const std::string& message);
    void onRewardedVideoLoaded(const std::string& message);
    void onSplashAdDidLoad(const std::string& message);
    void onBannerShown(const std::string& message);
    void onBbannerShown(const std::string& message);
    void onNativeAdShown(const std::string& message);
    void onInterstitialShown(const std::string& message);
    void onRewardedVideoShown(const std::string& message);
    void onSplashAdDidShown(const std::string& message);
    void onBannerClicked(const std::string& message);
    void onBbannerClicked(const std::string& message);
    void onNativeAdClicked(const std::string& message);
    void onInterstitialClicked(const std::string& message);
    void onRewardedVideoClicked(const std::string& message);
    void onSplashAdDidClicked(const std::string& message);
    void onInterstitialDismissed(const std::string& message);
    void onRewardedVideoDismissed(const std::string& message);
    void onSplashAdDidDismissed(const std::string& message);
    void onRewardedVideoCompleted(const std::string& message);
    void onSplashAdFinished(const std::string& message);

    // Messages whose text is read before an event is raised.
    void videoDismiss(const std::string& message);
    // The spelling is part of the message name, so it has to stay equal to what the native side
    // sends.
    void onQueryNotificatonSetting(const std::string& message);
    void onIabSetupFinished(const std::string& message);
    void onCountryVersion(const std::string& message);
    // Since the text is not parsed when the event has no handlers, a malformed message then passes
    // without a log entry.
    void onFirebaseRemoteConfig(const std::string& message);
    void systemAlertDidDismiss(const std::string& message);
    void onShowPreAtt(const std::string& message);
    void onFirebaseDynamicLink(const std::string& message);
    void addTapjoyCurrency(const std::string& message);

    // Messages for wrappers and purchase records.
    void moreDidRefresh(const std::string& message);
    void onDataDidChange(const std::string& message);
    void productPurchaseSucceeded(const std::string& message);
    void productPurchaseFailed(const std::string& message);
    void productRestoreSucceeded(const std::string& message);
    // A message too short for a list is still reported, as an empty optional, so listeners learn
    // that an answer came.
    void onSubscriptions(const std::string& message);
    void onCMPLoadResult(const std::string& message);
    void onShowCMP(const std::string& message);
    // Asks the engine to quit.
    void onAppQuit();

    // Plain-text messages.
    void onEcpmLaunched(const std::string& message);
    // A new plain-text message takes three pieces: an event, a method and an entry in Messages().
    // Without the entry the method compiles, but a lookup by name cannot find it.
    void onConsentDismissWithResult(const std::string& message);
    void onAuthEnterGame(const std::string& message);
    void onAttContinue(const std::string& message);
    void willPresentNotification(const std::string& message);
    void didReceiveNotification(const std::string& message);
    void startInterstitialDidClose(const std::string& message);
    void startInterstitialDidShow(const std::string& message);
    void startInterstitialDidClick(const std::string& message);
    void interstitialDidShow(const std::string& message);
    void interstitialDidClick(const std::string& message);
    void interstitialDidClose(const std::string& message);
    void stickeeDidShow(const std::string& message);
    void stickeeDidClick(const std::string& message);
    void moreDidShow(const std::string& message);
    void moreDidClick(const std::string& message);
    void onNativeXDismissed(const std::string& message);
    void adDidLoad(const std::string& message);
    void onNetworkInfo(const std::string& message);
    void tapjoyContentIsReady(const std::string& message);
    void tapjoyContentDidAppear(const std::string& message);
    void tapjoyContentDidDisappear(const std::string& message);
    void productRestoreFailed(const std::string& message);
    void productValidateSucceeded(const std::string& message);
    // The seven onFB methods correspond, in the same order, to the seven eventPlatform events; the
    // prefixes differ, so a search for one name does not find the other.
    void onFBLogin(const std::string& message);
    void onFBFriends(const std::string& message);
    void onFBShare(const std::string& message);
    void onFBAppInvite(const std::string& message);
    void onFBGameRequest(const std::string& message);
    void onFBGraphRequest(const std::string& message);
    void onFBPromotionCode(const std::string& message);
    void onNexoShareResult(const std::string& message);
    void onRequestPermissionsResult(const std::string& message);
    void onGoogleReviewShowResult(const std::string& message);
    void onFirebaseShortUrl(const std::string& message);
    void onCloudAuth(const std::string& message);
    void onCloudPullData(const std::string& message);
    void onCloudPushData(const std::string& message);
    void onCloudPullDeviceData(const std::string& message);
    void onCloudPushDeviceData(const std::string& message);
    void onCloudDeleteAccount(const std::string& message);
    void onCloudCancelDeleteAccount(const std::string& message);
    void onCloudGetAccountStatus(const std::string& message);
    void onDeviceLogin(const std::string& message);
    void onFacebookLogin(const std::string& message);
    void onBindInfo(const std::string& message);
    void onDeleteAccount(const std::string& message);
    void onCancelDeleteAccount(const std::string& message);
    void onUploadPlayer(const std::string& message);
    void onDownloadPlayer(const std::string& message);
    void onDeletePlayer(const std::string& message);
    void onRefreshToken(const std::string& message);

protected:
    // The engine's notice that the application is quitting, as opposed to onAppQuit, by which the
    // native side requests it.
    void OnApplicationQuit() override;

private:
    // The handler is a template argument, so every handler gets its own instantiation with the
    // plain signature of Message::handler. Such an instantiation can stand in the table in place
    // of the handler it wraps, with no extra field to carry the target.
    template <void (ZoNexoMessenger::*Handler)(const std::string&)>
    void Guarded(const std::string& text);
};

// The receiver's component class under the name the native side addresses.
class NexoMessenger : public ZoNexoMessenger {
public:
    // Forwards to the base, so a change to the base description also applies to this class.
    static void Describe(engine::TypeBuilder& type) { ZoNexoMessenger::Describe(type); }
};
