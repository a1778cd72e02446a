#include "native/desktop_native.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/host/test_host.h"
#include "engine/native/native_messages.h"
#include "native/device_facts.h"

namespace native {
namespace {

using engine::NativeClassHandle;

constexpr const char* kTorJni = "com.pelago.velmo.template.TorJni";
constexpr const char* kSystem = "com.nexo.velmo.NexoSystem";

// Random UUID text: 8-4-4-4-12 lower-case hex digits, version 4, RFC 4122 variant.
bool LooksLikeUuid(const std::string& text) {
    // The length is checked first, which keeps the two indexes in range. Index 14 opens the third
    // group and holds the version; index 19 opens the fourth and holds the variant, one of 8, 9, a
    // or b.
    if (text.size() != 36 || text[14] != '4' ||
        std::string("89ab").find(text[19]) == std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-'
                 : std::string("0123456789abcdef").find(text[i]) == std::string::npos) {
            return false;
        }
    }
    return true;
}

class DesktopNativeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run at once out of each
        // other's folders. Anything left under the same name is removed, so a test starts without
        // settings or a device id.
        folder_ = std::filesystem::temp_directory_path() /
                  ("desktop_native_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Log::SetEchoLevel(engine::LogType::Exception);
        logHandle_ = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
            // Only errors are kept; a warning does not upset the counts the tests compare.
            if (entry.type == engine::LogType::Error) {
                errors_.push_back(entry.message);
            }
        });
    }
    void TearDown() override {
        // The subscriber captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::Log::Unsubscribe(logHandle_);
        engine::Log::SetEchoLevel(engine::LogType::Warning);
        std::filesystem::remove_all(folder_);
    }

    void WriteSettings(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk when the
        // next line runs. Opening it truncates, so a second call replaces the first text.
        std::ofstream(folder_ / StandInSettings::kFileName) << text;
    }

    std::filesystem::path folder_;
    std::vector<std::string> errors_;
    int logHandle_ = 0;
};

TEST_F(DesktopNativeTest, AnswersHeadlessWithoutASettingsFile) {
    const DesktopNative desktop({folder_, nullptr});
    const NativeClassHandle torJni(kTorJni);
    // An unknown or empty key has to answer off, just as the null key below does.
    for (const char* key : {"Debug", "DebuggerLog", "Fps", "TestWin", ""}) {
        EXPECT_FALSE(torJni.CallStatic<bool>("isTestOn", key)) << key;
    }
    EXPECT_FALSE(torJni.CallStatic<bool>("isTestOn", nullptr));
    EXPECT_EQ(torJni.CallStatic<std::string>("getAppVersion"), SPIDER_VERSION_NAME);
    EXPECT_EQ(torJni.CallStatic<std::int32_t>("getAppVersionCode"), SPIDER_VERSION_CODE);
    EXPECT_EQ(torJni.CallStatic<std::int32_t>("getSafeAreaBottom"), 0);
    EXPECT_FALSE(torJni.CallStatic<std::string>("getBundleDisplayName").empty());
    // These calls return nothing to compare. What counts is that they are accepted without an
    // error, which the check of errors_ at the end covers.
    torJni.CallStatic("showAD", true, false, 3, "token");
    torJni.CallStatic("setNotificationNew", "body", "", 60, 11200);
    torJni.CallStatic("cancelNotificationNew", 11200);
    torJni.CallStatic("toast", "hello");
    torJni.CallStatic("doInitSdk");
    torJni.CallStatic("cacheStartInterstitial");

    const NativeClassHandle system(kSystem);
    EXPECT_EQ(system.CallStatic<std::int32_t>("getOSSetting", "accelerometer_rotation"), 0);
    EXPECT_EQ(system.CallStatic<std::int32_t>("getOSSetting", "user_rotation"), 0);
    system.CallStatic("setEnableSlideBack", true);

    EXPECT_FALSE(NativeClassHandle("com.velmo.billing.NexoIap").CallStatic<bool>("isIAPNoAD"));
    EXPECT_FALSE(NativeClassHandle("com.nexo.velmo.NexoAd").CallStatic<bool>("deviceIsTablet"));
    EXPECT_TRUE(errors_.empty());
}

// The banner's height is that of the strip the stand-in draws, in pixels of the screen as it is
// now, before any banner shows (the game makes room for it at once).
TEST_F(DesktopNativeTest, AnswersTheHeightOfItsBannerStripInPixels) {
    const DesktopNative desktop({folder_, nullptr});
    const NativeClassHandle torJni(kTorJni);
    struct Case {
        int width;
        int height;
        float pixels;
    };
    // The last three sizes each cover 518400 pixels, a quarter of the first one's 2073600, and
    // expect half its height. The expected height thus follows the square root of the area;
    // scaling by the shorter side would give about 67 rather than 75 for 1080x480.
    for (const Case& c :
         {Case{1080, 1920, 150}, Case{540, 960, 75}, Case{960, 540, 75}, Case{1080, 480, 75}}) {
        engine::EngineSettings settings;
        settings.screenWidth = c.width;
        settings.screenHeight = c.height;
        const engine::Engine engine(std::move(settings));
        EXPECT_NEAR(torJni.CallStatic<float>("getAdHeight"), c.pixels, 0.01f)
            << c.width << "x" << c.height;
    }
}

TEST_F(DesktopNativeTest, ReadsSwitchesSettingsAndTabletFromTheFile) {
    // TestWin is 1 rather than true to show that a number is not taken for a boolean: the switch
    // stays off and one error is logged.
    WriteSettings(R"({"testSwitches": {"Debug": true, "Fps": false, "TestWin": 1},
                      "systemSettings": {"accelerometer_rotation": 1, "user_rotation": 0},
                      "tablet": true})");
    // The second member reports the window's size. With 1280x720 it overrules the file's
    // user_rotation of 0; the other tests pass null and have no window to ask.
    const DesktopNative desktop({folder_, [] { return std::pair(1280, 720); }});
    const NativeClassHandle torJni(kTorJni);
    EXPECT_TRUE(torJni.CallStatic<bool>("isTestOn", "Debug"));
    EXPECT_FALSE(torJni.CallStatic<bool>("isTestOn", "Fps"));
    EXPECT_FALSE(torJni.CallStatic<bool>("isTestOn", "TestWin")) << "not a boolean";
    EXPECT_EQ(errors_.size(), 1u) << "the switch of the wrong type is reported";

    const NativeClassHandle system(kSystem);
    EXPECT_EQ(system.CallStatic<std::int32_t>("getOSSetting", "accelerometer_rotation"), 1);
    EXPECT_EQ(system.CallStatic<std::int32_t>("getOSSetting", "user_rotation"), 1)
        << "a wide window is landscape, whatever the file says";
    EXPECT_TRUE(NativeClassHandle("com.nexo.velmo.NexoAd").CallStatic<bool>("deviceIsTablet"));
}

TEST_F(DesktopNativeTest, MalformedSettingsAreLoggedAndEverythingIsOff) {
    // Three ways to fail: JSON cut short, valid JSON whose root is not an object, and text that is
    // not JSON. The list of errors is cleared in each pass, so every text must log exactly one.
    for (const char* text : {"{\"testSwitches\": {\"Debug\": true", "[1, 2]", "not json"}) {
        errors_.clear();
        WriteSettings(text);
        const DesktopNative desktop({folder_, nullptr});
        EXPECT_FALSE(NativeClassHandle(kTorJni).CallStatic<bool>("isTestOn", "Debug")) << text;
        EXPECT_EQ(errors_.size(), 1u) << text;
    }
}

TEST_F(DesktopNativeTest, DeviceIdIsMadeOnceAndKept) {
    std::string first;
    {
        const DesktopNative desktop({folder_, nullptr});
        first = NativeClassHandle(kTorJni).CallStatic<std::string>("getDeviceId");
    }
    EXPECT_TRUE(LooksLikeUuid(first)) << first;
    const DesktopNative again({folder_, nullptr});
    EXPECT_EQ(NativeClassHandle(kTorJni).CallStatic<std::string>("getDeviceId"), first);

    // The test never creates this folder, so the call also has to cope with a missing one.
    const std::filesystem::path other = folder_ / "other";
    EXPECT_NE(LoadOrMakeDeviceId(other), first) << "another install gets another id";
}

TEST_F(DesktopNativeTest, DamagedDeviceIdFileIsReplaced) {
    std::ofstream(folder_ / "device_id") << "garbage\n";
    const std::string id = LoadOrMakeDeviceId(folder_);
    EXPECT_EQ(id.size(), 36u);
    // The second load returns the same id and the error count stays at 1, so the replacement was
    // written to disk and reads back as valid.
    EXPECT_EQ(LoadOrMakeDeviceId(folder_), id);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(DesktopNativeTest, TheStandInGivesTheEngineTheWindowsOrientationAndSafeArea) {
    // The two bottom values differ on purpose: 34 shapes the engine's safe area, while 12 is what
    // getSafeAreaBottom answers.
    WriteSettings(R"({"safeArea": {"top": 88, "bottom": 34}, "safeAreaBottom": 12})");
    engine::TestHost host;
    engine::Screen::SetSize(540, 960);
    const DesktopNative desktop({folder_, nullptr});
    EXPECT_EQ(engine::Screen::deviceOrientation(), engine::DeviceOrientation::Portrait)
        << "known before the first frame";
    // Upright, both insets come off the height: 960 - 88 - 34 = 838.
    EXPECT_EQ(engine::Screen::safeArea().height, 960 - 88 - 34);
    EXPECT_EQ(engine::NativeClassHandle("com.pelago.velmo.template.TorJni")
                  .CallStatic<std::int32_t>("getSafeAreaBottom"),
              12);

    engine::Screen::SetSize(960, 540);
    // A change of size after construction is picked up by running a frame.
    host.Step();
    EXPECT_EQ(engine::Screen::deviceOrientation(), engine::DeviceOrientation::LandscapeLeft);
    const engine::Rect turned = engine::Screen::safeArea();
    // The insets turn with the device: the top one moves to the left edge and the bottom one to
    // the right, so the width becomes 838 and the full height of 540 stays usable.
    EXPECT_EQ(turned.x, 88);
    EXPECT_EQ(turned.width, 960 - 88 - 34);
    EXPECT_EQ(turned.height, 540);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(DesktopNativeTest, BadInsetsAreLoggedAndTheWholeWindowStaysSafe) {
    WriteSettings(R"({"safeArea": {"top": -5, "left": "wide"}, "safeAreaBottom": 1.5})");
    engine::TestHost host;
    engine::Screen::SetSize(540, 960);
    const DesktopNative desktop({folder_, nullptr});
    host.Step();
    // One error for each bad value: a negative inset, a text where a number belongs, and a
    // fraction where whole pixels are expected. Each counts as 0, so the area is the full window.
    EXPECT_EQ(errors_.size(), 3u);
    const engine::Rect area = engine::Screen::safeArea();
    EXPECT_EQ(area.width, 540);
    EXPECT_EQ(area.height, 960);
    EXPECT_EQ(engine::NativeClassHandle("com.pelago.velmo.template.TorJni")
                  .CallStatic<std::int32_t>("getSafeAreaBottom"),
              0);
}

TEST(CountryTest, RegionOfLocaleInLowerCase) {
    const struct {
        const char* locale;
        const char* region;
    } cases[] = {
        {"en_US.UTF-8", "us"},
        {"de_DE@euro", "de"},
        {"pt_BR", "br"},
        {"zh_CN.GB18030", "cn"},
        {"C", ""},
        {"POSIX", ""},
        {"", ""},
        {"en", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegionOfLocale(c.locale), c.region) << c.locale;
    }
}

TEST(CountryTest, LcAllWinsOverLang) {
    const char* savedAll = std::getenv("LC_ALL");
    const char* savedLang = std::getenv("LANG");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // serve afterwards only to tell a variable that was unset from one that was empty.
    const std::string all = savedAll ? savedAll : "";
    const std::string lang = savedLang ? savedLang : "";
    ::setenv("LANG", "en_GB.UTF-8", 1);
    ::setenv("LC_ALL", "fr_CA.UTF-8", 1);
    EXPECT_EQ(CountryFromEnvironment(), "ca");
    ::unsetenv("LC_ALL");
    // With LC_ALL gone, LANG decides.
    EXPECT_EQ(CountryFromEnvironment(), "gb");
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this point and the
    // environment is restored for later tests.
    savedAll ? ::setenv("LC_ALL", all.c_str(), 1) : ::unsetenv("LC_ALL");
    savedLang ? ::setenv("LANG", lang.c_str(), 1) : ::unsetenv("LANG");
}

TEST_F(DesktopNativeTest, PurchaseAndRestoreFailThroughMessages) {
    std::vector<engine::NativeMessage> sent;
    engine::NativeMessages::SetDeliverer(
        [&](const engine::NativeMessage& message) { sent.push_back(message); });
    {
        const DesktopNative desktop({folder_, nullptr});
        const NativeClassHandle billing("com.velmo.billing.NexoIap");
        billing.CallStatic("purchase", "coins_1");
        billing.CallStatic("restore");
    }
    engine::NativeMessages::DeliverPending();
    // The deliverer refers to the local list, so it is removed before the ASSERT below can leave
    // the test early.
    engine::NativeMessages::SetDeliverer(nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].objectName, "NexoMessenger");
    EXPECT_EQ(sent[0].methodName, "productPurchaseFailed");
    EXPECT_EQ(sent[0].text, "coins_1");
    EXPECT_EQ(sent[1].methodName, "productRestoreFailed");
}

}  // namespace
}  // namespace native
