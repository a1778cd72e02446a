// The desktop's answers for the cloud, social, review, share, statistics, attribution and
// remote-settings classes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/host/test_host.h"
#include "engine/native/native_messages.h"
#include "native/desktop_native.h"

namespace native {
namespace {

using engine::NativeClassHandle;
using engine::NativeText;

constexpr const char* kCloud = "com.quarn.velmogameshow.VelmoCloud";
constexpr const char* kSta = "com.quarn.velmogameshow.VelmoSta";

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ =
            std::filesystem::path(::testing::TempDir()) /
            ("desktop_services_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::TestHostSettings settings;
        settings.persistentDataPath = folder_.string();
        host_ = std::make_unique<engine::TestHost>(settings);
        engine::NativeMessages::SetDeliverer(
            [this](const engine::NativeMessage& message) { messages_.push_back(message); });
    }
    void TearDown() override {
        engine::NativeMessages::SetDeliverer({});
        host_.reset();
        std::filesystem::remove_all(folder_);
    }

    void Write(const char* file, const std::string& text) { std::ofstream(folder_ / file) << text; }

    // The messages sent since the last call, as "method text".
    std::vector<std::string> Sent() {
        engine::NativeMessages::DeliverPending();
        std::vector<std::string> lines;
        for (const auto& message : messages_) {
            lines.push_back(message.methodName + " " + message.text);
        }
        messages_.clear();
        return lines;
    }

    std::vector<std::string> EventLines() const {
        std::ifstream in(folder_ / "native_events.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::TestHost> host_;
    std::vector<engine::NativeMessage> messages_;
};

TEST_F(DesktopServicesTest, CloudBackupRoundTripsThroughTheLocalFolder) {
    {
        const DesktopNative desktop({folder_, nullptr});
        const NativeClassHandle cloud(kCloud);
        EXPECT_TRUE(cloud.CallStatic<bool>("isAuthorized"));
        cloud.CallStatic("pullData");
        EXPECT_EQ(Sent(), std::vector<std::string>{R"(onCloudPullData {"errcode":0})"})
            << "nothing stored yet";
        cloud.CallStatic("pushData", std::string(R"({"Player_coins":250})"), true);
        EXPECT_EQ(Sent(), std::vector<std::string>{R"(onCloudPushData {"errcode":0})"});
    }
    const DesktopNative later({folder_, nullptr});
    NativeClassHandle(kCloud).CallStatic("pullData");
    EXPECT_EQ(Sent(), std::vector<std::string>{
                          R"(onCloudPullData {"data":"{\"Player_coins\":250}","errcode":0})"});
}

TEST_F(DesktopServicesTest, ReviewAndShareSayNothingWasShownOrShared) {
    const DesktopNative desktop({folder_, nullptr});
    NativeClassHandle("com.velmo.googlereview.IVelmoReviewManager").CallStatic("openGoogleReview");
    NativeClassHandle("com.pelago.velmo.template.NexoShare")
        .CallStatic("shareViaOS", std::string("Play"), std::string(""), std::string(""));
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"onGoogleReviewShowResult 0", "onNexoShareResult false"}));
}

TEST_F(DesktopServicesTest, SocialLogInIsOffUnlessSwitchedOnThenALocalAccount) {
    const NativeText noPermissions("[]");
    {
        const DesktopNative desktop({folder_, nullptr});
        const NativeClassHandle social("com.pelago.velmo.template.NexoFB");
        EXPECT_FALSE(social.CallStatic<bool>("ISFacebookSupported"));
        social.CallStatic("login", noPermissions);
        EXPECT_EQ(Sent(), std::vector<std::string>{"onFBLogin "});
    }
    Write("native_settings.json", R"({"socialLogin": true})");
    const DesktopNative desktop({folder_, nullptr});
    const NativeClassHandle social("com.pelago.velmo.template.NexoFB");
    EXPECT_FALSE(social.CallStatic<bool>("isLogin"));
    social.CallStatic("login", noPermissions);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\"tokenString\":\"local-"), std::string::npos) << sent[0];
    EXPECT_TRUE(social.CallStatic<bool>("isLogin"));
    EXPECT_EQ("onFBLogin " + social.CallStatic<std::string>("getToken"), sent[0]);
}

TEST_F(DesktopServicesTest, ReportsGoToTheEventLogAndOpenDaysCountStoredLaunches) {
    const DesktopNative desktop({folder_, nullptr});
    const NativeClassHandle sta(kSta);
    sta.CallStatic("onEvent", std::int32_t{1000}, std::int32_t{-1}, std::string(R"({"msg":"x"})"));
    NativeClassHandle("com.nexo.velmo.NexoAdjust")
        .CallStatic("adjustTrackEvent", std::string("tk"));
    EXPECT_EQ(
        EventLines(),
        (std::vector<std::string>{
            R"({"args":[1000,-1,"{\"msg\":\"x\"}"],"class":"com.quarn.velmogameshow.VelmoSta","method":"onEvent"})",
            R"({"args":["tk"],"class":"com.nexo.velmo.NexoAdjust","method":"adjustTrackEvent"})"}));
    EXPECT_FALSE(NativeClassHandle("com.nexo.velmo.NexoAdjust")
                     .CallStatic<std::string>("adjustGetAdid")
                     .empty());

    using std::chrono::days;
    sta.CallStatic("start", std::string("key"));
    sta.CallStatic("start", std::string("key"));
    const auto day0 =
        std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours{9};
    for (const int offset : {0, 1, 3, 4}) {
        host_->SetWallClock(day0 + days{offset});
        sta.CallStatic("start", std::string("key"));
    }
    EXPECT_EQ(sta.CallStatic<std::int32_t>("getAppOpenDays"), 5) << "2026-01-01 and four more";
    EXPECT_EQ(sta.CallStatic<std::int32_t>("getAppOpenDaysCont"), 2) << "the 4th and 5th";
}

TEST_F(DesktopServicesTest, RemoteSettingsComeFromTheirFileElseTheCallersDefault) {
    Write(
        "remote_settings.json",
        R"({"ShareIsOpen": false, "CrashDelay": 2.5, "Change_Background": "Green", "CrashLines": "x"})");
    const DesktopNative desktop({folder_, nullptr});
    const NativeClassHandle config("com.quarn.velmogameshow.AppConfig");
    EXPECT_FALSE(
        config.CallStatic<bool>("getGameFunctionSettingBool", std::string("ShareIsOpen"), true));
    EXPECT_TRUE(config.CallStatic<bool>("getGameFunctionSettingBool", std::string("Other"), true));
    EXPECT_EQ(
        config.CallStatic<float>("getGameFunctionSettingFloat", std::string("CrashDelay"), 0.8f),
        2.5f);
    EXPECT_EQ(
        config.CallStatic<float>("getGameFunctionSettingFloat", std::string("CrashLines"), 9.0f),
        9.0f)
        << "a text where a number is asked gives the default";
    EXPECT_EQ(config.CallStatic<NativeText>("getGameFunctionSettingString",
                                            std::string("Change_Background"), std::string("Blue")),
              "Green");
}

TEST_F(DesktopServicesTest, NoABGroupIsEverAssigned) {
    const DesktopNative desktop({folder_, nullptr});
    const NativeClassHandle abTest("com.nexo.velmo.ABTest");
    EXPECT_EQ(abTest.CallStatic<NativeText>("getGroup"), "");
    abTest.CallStatic("ackGroup");
    EXPECT_EQ(abTest.CallStatic<NativeText>("getGroup"), "") << "acknowledging assigns nothing";
}

}  // namespace
}  // namespace native
