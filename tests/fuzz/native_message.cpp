// The messages of the native side to the game's receiver object "NexoMessenger".
// Input: a byte choosing the message, then its text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/platform.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/native/native_messages.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// One engine serves the whole process. The handlers and the log subscription are set up once
// beside it and stay in place from input to input.
std::unique_ptr<engine::Engine> engineInstance;

// What became of the message being delivered: events raised and payloads dropped.
int raised = 0;
// Both counters stand at namespace scope because the event handlers and the log callback are plain
// functions without state of their own. They are cleared before each message is sent.
int dropped = 0;

// A handler, so that the receiver parses the event's text and raises it.
template <typename... Args>
void Listen(StaticEvent<Args...>& event) {
    // The plus sign turns the lambda into a plain function pointer, which works only while it
    // captures nothing. Its parameters come from the event's own type list and are ignored, so one
    // template fits events of different signatures.
    event.Add(+[](Args...) { ++raised; });
}

// Called once at start, so that a delivery is counted once for its event. An event added to the
// receiver needs a line here as well; without a handler its raising would not be counted.
void ListenToEveryEvent() {
    Listen(ZoNexoMessenger::eventBbannerShown);
    Listen(ZoNexoMessenger::eventNativeAdShown);
    Listen(ZoNexoMessenger::eventInterstitialShown);
    Listen(ZoNexoMessenger::eventRewardedVideoShown);
    Listen(ZoNexoMessenger::eventInterstitialClicked);
    Listen(ZoNexoMessenger::eventInterstitialDismissed);
    Listen(ZoNexoMessenger::eventRewardedVideoResult);
    Listen(ZoNexoMessenger::eventQueryNotificatonSetting);
    Listen(ZoNexoMessenger::eventIabSetupFinished);
    Listen(ZoNexoMessenger::eventCountryVersion);
    Listen(ZoNexoMessenger::eventFirebaseRemoteConfig);
    Listen(ZoNexoMessenger::eventSystemAlert);
    Listen(ZoNexoMessenger::eventShowPreAtt);
    Listen(ZoNexoMessenger::eventFirebaseDynamicLink);
    Listen(ZoNexoMessenger::eventTapjoyAddCurrency);
    Listen(ZoNexoMessenger::eventIabPurchaseFinished);
    Listen(ZoNexoMessenger::eventIabRestoreFinished);
    Listen(ZoNexoMessenger::eventIabSubscriptions);
    Listen(ZoNexoMessenger::eventEcpmDidLaunch);
    Listen(ZoNexoMessenger::eventConsentDismiss);
    Listen(ZoNexoMessenger::eventAuthEnterGame);
    Listen(ZoNexoMessenger::eventAttContinue);
    Listen(ZoNexoMessenger::eventWillPresentNotification);
    Listen(ZoNexoMessenger::eventDidReceiveNotification);
    Listen(ZoNexoMessenger::eventStartInterstitialDidClose);
    Listen(ZoNexoMessenger::eventStartInterstitialDidShow);
    Listen(ZoNexoMessenger::eventStartInterstitialDidClick);
    Listen(ZoNexoMessenger::eventInterstitialDidShow);
    Listen(ZoNexoMessenger::eventInterstitialDidClick);
    Listen(ZoNexoMessenger::eventInterstitialDidClose);
    Listen(ZoNexoMessenger::eventStickeeDidShow);
    Listen(ZoNexoMessenger::eventStickeeDidClick);
    Listen(ZoNexoMessenger::eventMoreDidShow);
    Listen(ZoNexoMessenger::eventMoreDidClick);
    Listen(ZoNexoMessenger::eventNativeXDismissed);
    Listen(ZoNexoMessenger::eventBannerDidLoad);
    Listen(ZoNexoMessenger::eventNetworkInfo);
    Listen(ZoNexoMessenger::eventTapjoyContentReady);
    Listen(ZoNexoMessenger::eventTapjoyContentDidAppear);
    Listen(ZoNexoMessenger::eventTapjoyContentDidDisappear);
    Listen(ZoNexoMessenger::eventIabRestoreFailed);
    Listen(ZoNexoMessenger::eventIabValidateFinished);
    Listen(ZoNexoMessenger::eventPlatformLogin);
    Listen(ZoNexoMessenger::eventPlatformFriends);
    Listen(ZoNexoMessenger::eventPlatformShare);
    Listen(ZoNexoMessenger::eventPlatformAppInvite);
    Listen(ZoNexoMessenger::eventPlatformGameRequest);
    Listen(ZoNexoMessenger::eventPlatformGraphRequest);
    Listen(ZoNexoMessenger::eventPlatformPromotionCode);
    Listen(ZoNexoMessenger::eventNexoShareResult);
    Listen(ZoNexoMessenger::eventNexoPermissionResult);
    Listen(ZoNexoMessenger::eventGoogleReviewShowResult);
    Listen(ZoNexoMessenger::eventFirebaseShortUrl);
    Listen(ZoNexoMessenger::eventCloudAuth);
    Listen(ZoNexoMessenger::eventCloudPullData);
    Listen(ZoNexoMessenger::eventCloudPushData);
    Listen(ZoNexoMessenger::eventCloudPullDeviceData);
    Listen(ZoNexoMessenger::eventCloudPushDeviceData);
    Listen(ZoNexoMessenger::eventCloudDeleteAccount);
    Listen(ZoNexoMessenger::eventCloudCancelDeleteAccount);
    Listen(ZoNexoMessenger::eventCloudAccountStatusInfo);
    Listen(ZoNexoMessenger::eventOnDeviceLogin);
    Listen(ZoNexoMessenger::eventOnFacebookLogin);
    Listen(ZoNexoMessenger::eventOnBindInfo);
    Listen(ZoNexoMessenger::eventOnDeleteAccount);
    Listen(ZoNexoMessenger::eventOnCancelDeleteAccount);
    Listen(ZoNexoMessenger::eventOnUploadPlayer);
    Listen(ZoNexoMessenger::eventOnDownloadPlayer);
    Listen(ZoNexoMessenger::eventOnDeletePlayer);
    Listen(ZoNexoMessenger::eventOnRefreshToken);
    Listen(ZoNexoMessenger::eventCloudDataCreateUid);
    Listen(ZoNexoMessenger::eventCloudDataCheckToken);
    Listen(ZoNexoMessenger::eventCloudDataRefreshStatus);
    Listen(ZoNexoMessenger::eventCloudDataAuthFacebook);
    Listen(ZoNexoMessenger::eventCloudDataGetPlayer);
    Listen(ZoNexoMessenger::eventCloudDataUploadPlayer);
    Listen(ZoNexoMessenger::eventCloudDataDeletePlayer);
}

// A payload the receiver cannot read is logged and dropped; nothing else may end in an exception.
void RequireOnlyDroppedPayloads(const engine::LogEntry& entry) {
    // Entries of other types pass unchecked. The text compared below has to stay in step with the
    // receiver's own log message, since a reworded message would stop the run at the first
    // malformed payload.
    if (entry.type == engine::LogType::Exception) {
        fuzz::Require(entry.message.starts_with("Malformed native message dropped"),
                      "a native message never makes a handler throw");
        // Reached only for the expected message, because Require aborts on a different one.
        ++dropped;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The engine comes first, then the receiver is looked up, and only then are the handlers added
    // to its events.
    engineInstance = std::make_unique<engine::Engine>();
    fuzz::Require(Platform::NexoMessenger() != nullptr, "the receiver object exists");
    ListenToEveryEvent();
    // Subscribed last, so entries logged during the set-up are not judged by the rule for
    // payloads.
    engine::Log::Subscribe(RequireOnlyDroppedPayloads);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses the message, so an empty input has nothing to send, and the text
    // length size - 1 would wrap round.
    if (size == 0) {
        return 0;
    }
    const auto messages = ZoNexoMessenger::Messages();
    // The remainder maps a byte of any value to a valid index: with 50 messages, byte 120 picks
    // index 20. The list is held in a local, so the reference stays usable until the message is
    // sent.
    const auto& message = messages[data[0] % messages.size()];
    raised = 0;
    dropped = 0;
    // The text is built from a pointer and a length, so zero bytes inside it are kept. An input of
    // one byte sends an empty text.
    engine::NativeMessages::Send("NexoMessenger", std::string(message.name),
                                 std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    // The counters are read only after the pending messages have been delivered; before this call
    // they would say nothing about the message just sent.
    engine::NativeMessages::DeliverPending();
    // One raise (1 + 0), one drop (0 + 1) and neither (0 + 0) are accepted. Two raises, or a raise
    // together with a drop, give 2 and stop the run.
    fuzz::Require(raised + dropped <= 1, "a message is raised once or dropped, never both");
    fuzz::Require(dropped == 0 || raised == 0, "a dropped payload raises nothing");
    // Looked up again after delivery, because the same receiver has to serve the following inputs
    // and a handler must not have removed it.
    fuzz::Require(Platform::NexoMessenger() != nullptr, "the receiver takes the next message");
    return 0;
}
