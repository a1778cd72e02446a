// The bridge over the desktop stand-in, as a headless run without a settings file meets it. The
// bridge starts once per process, so this binary holds this one test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/haptic_mgr.h"
#include "bridge/nexo_system.h"
#include "bridge/platform.h"
#include "bridge/tor_jni.h"
#include "bridge/vel_iap.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/core/game_object.h"
#include "engine/native/native_messages.h"
#include "framework/native_queries.h"
#include "native/desktop_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

// Records each purchase answer as the product id and the error, with "(none)" in place of a null
// error, so one string comparison tells a failed purchase from a successful one.
struct PurchaseJournal {
    std::vector<std::string> lines;
    void On(const VelPurchase& purchase, const engine::NativeText& error) {
        lines.push_back(purchase.productId + " " + error.value_or("(none)"));
    }
};

class DesktopRunTest : public EngineTest {};

TEST_F(DesktopRunTest, BridgeStartsOnceAndAnswersTheGamesQuestions) {
    const native::DesktopNative desktop({dataFolder(), nullptr});
    // Puts the delivery of queued native messages into the engine's frame. The purchase answer
    // further down arrives through it.
    engine::NativeMessages::InstallFrameStage(engine());

    // The second call must find the bridge already started. If it attached another receiver to the
    // same object, the component count below would be 2.
    Platform::Init("com.pelago.spider");
    Platform::Init("com.pelago.spider");
    EXPECT_TRUE(Platform::isInited);
    ZoNexoMessenger* receiver = Platform::NexoMessenger();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->gameObject()->GetComponents<ZoNexoMessenger>().size(), 1u);
    EXPECT_TRUE(VelIAP::Instance().subscriptions().empty());

    // Each key is asked through both the bridge and the framework's query wrapper, so a switch
    // that is on in just one of them fails under its own key.
    for (const char* key : {"", "Debug", "DebuggerLog", "Fps", "testloading", "TestWin", "TestSkip",
                            "addWinCount", "Theme", "challenge", "TestCoins", "AccountId"}) {
        EXPECT_FALSE(TorJni::IsTestOn(key)) << key;
        EXPECT_FALSE(Vorn::NativeQueries::IsTestOn(key)) << key;
    }
    const std::string deviceId = TorJni::GetDeviceId();
    EXPECT_EQ(deviceId.size(), 36u);
    EXPECT_EQ(Vorn::NativeQueries::GetDeviceId(), deviceId);
    EXPECT_EQ(TorJni::GetAppVersion(), SPIDER_VERSION_NAME);
    EXPECT_EQ(TorJni::GetAppVersionCode(), SPIDER_VERSION_CODE);
    EXPECT_NO_THROW(TorJni::GetCountryCode());
    EXPECT_EQ(TorJni::GetSafeAreaBottom(), 0);
    EXPECT_EQ(TorJni::GetAdHeight(), 0.0f);
    EXPECT_EQ(NexoSystem::GetOSSetting("accelerometer_rotation"), 0);
    EXPECT_EQ(NexoSystem::GetOSSetting("user_rotation"), 0);
    NexoSystem::SetEnableSlideBack(true);
    EXPECT_FALSE(TorJni::IsIAPNoAD());
    TorJni::DoInitSdk();
    TorJni::CacheStartInterstitial();
    TorJni::ShowAD(true, false, "banner_0", 1);
    EXPECT_TRUE(TorJni::banner.visible);
    // These calls have no expectation of their own. They pass as long as nothing throws, and the
    // cancel uses the id the notification was set with.
    TorJni::SetNotification("Come back!", "", 86400, 11200);
    TorJni::CancelNotification(11200);
    TorJni::Toast("hello");

    HapticMgr& haptics = HapticMgr::S();
    EXPECT_TRUE(haptics.optionEnable());
    // The option is on while the device reports no support, so the two calls that follow run in
    // exactly that combination and need only return.
    EXPECT_FALSE(haptics.isSupported());
    haptics.Active(true);
    haptics.Occurre(HapticType::Tap);

    PurchaseJournal journal;
    ZoNexoMessenger::eventIabPurchaseFinished.Add(&journal, &PurchaseJournal::On);
    // The pause flag is set inside the call, but the answer is only queued. It is heard once
    // Step() has run a frame.
    TorJni::Startpurchase("coins_1");
    EXPECT_TRUE(TorJni::sIsPausedByApp);
    EXPECT_TRUE(journal.lines.empty()) << "the answer comes between frames";
    Step();
    // The event is static and the journal is a local, so the handler has to come off before the
    // journal goes out of scope.
    ZoNexoMessenger::eventIabPurchaseFinished.Remove(&journal, &PurchaseJournal::On);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"coins_1 failed"});

    // After the quit report the accessor keeps what it holds and creates nothing new.
    engine().SendApplicationQuit();
    EXPECT_TRUE(ZoNexoMessenger::applicationIsQuitting);
    EXPECT_EQ(Platform::NexoMessenger(), receiver);
    // The object is gone when this call returns. With the quitting flag set the accessor then
    // answers null, whereas in a running application it would make a new receiver.
    engine::Object::DestroyImmediate(receiver->gameObject());
    EXPECT_EQ(Platform::NexoMessenger(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("NexoMessenger"), nullptr);
}

}  // namespace
