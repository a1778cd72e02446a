// The desktop's answers for the cloud, social, review, share, statistics, attribution and
// remote-settings classes.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/test_host.h"
#include "engine/native/native_messages.h"
#include "native/desktop_native.h"

namespace native {
namespace {

using engine::NativeClassHandle;
using engine::NativeText;

constexpr const char* kCloud = "com.quarn.velmogameshow.VelmoCloud";
constexpr const char* kSta = "com.quarn.velmogameshow.VelmoSta";

// Gives each test its own folder and host and gathers the messages the native side sends.
// DesktopNative is left to the tests, which first write the files it should find and may make a
// second one over the same folder to see what survived.
class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep tests that run at once in separate processes out of each
        // other's files.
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
        // The deliverer holds a pointer to this fixture, so it goes first, before the members it
        // writes to are destroyed.
        engine::NativeMessages::SetDeliverer({});
        host_.reset();
        std::filesystem::remove_all(folder_);
    }

    void Write(const char* file, const std::string& text) {
        std::filesystem::create_directories((folder_ / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the test's next step runs.
        std::ofstream(folder_ / file) << text;
    }

    // The messages sent since the last call, as "method text".
    std::vector<std::string> Sent() {
        // Messages wait in a queue until this call hands them to the deliverer, which fills
        // messages_; clearing the list afterwards limits the next call to newer ones. An empty
        // text leaves a trailing space, as in "onFBLogin ".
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
        // The inner scope ends this desktop before the second is made, so what the later one pulls
        // can only have come from the folder.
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

TEST_F(DesktopServicesTest, ACloudCopyThatIsNotUtf8IsReportedDamaged) {
    // The byte 0xFF occurs nowhere in valid UTF-8, while the rest is well-formed JSON, so the
    // encoding alone is at fault. The code 5 is shared with an unreadable file; only the err text
    // differs.
    Write("cloud/save.json", "{\"name\":\"\xff\"}");
    const DesktopNative desktop({folder_, nullptr});
    NativeClassHandle(kCloud).CallStatic("pullData");
    EXPECT_EQ(Sent(), std::vector<std::string>{
                          R"(onCloudPullData {"err":"the cloud copy is damaged","errcode":5})"});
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
        // While switched off, log-in still answers, with an empty text in place of a token.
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
    // Only the start of the token is fixed here; the last check compares the whole answer with
    // getToken, which must return the same account rather than make a new one.
    EXPECT_NE(sent[0].find("\"tokenString\":\"local-"), std::string::npos) << sent[0];
    EXPECT_TRUE(social.CallStatic<bool>("isLogin"));
    EXPECT_EQ("onFBLogin " + social.CallStatic<std::string>("getToken"), sent[0]);
}

TEST_F(DesktopServicesTest, ReportsGoToTheEventLogAndOpenDaysCountStoredLaunches) {
    const DesktopNative desktop({folder_, nullptr});
    const NativeClassHandle sta(kSta);
    // Arguments are logged with their types: numbers stay bare, and the JSON text is stored as a
    // string with escaped quotes. The whole log is compared, so one extra entry fails the test
    // too.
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
    // Two launches on the host's starting day count as one. The loop then adds March 1, 2, 4 and
    // 5, which makes 1 + 4 = 5 open days; the gap on March 3 restarts the run, so the consecutive
    // count ends at 2.
    sta.CallStatic("start", std::string("key"));
    sta.CallStatic("start", std::string("key"));
    const auto day0 =
        std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours{9};
    for (const int offset : {0, 1, 3, 4}) {
        // Launch days come from the host's wall clock, so it has to be moved before start is
        // called.
        host_->SetWallClock(day0 + days{offset});
        sta.CallStatic("start", std::string("key"));
    }
    EXPECT_EQ(sta.CallStatic<std::int32_t>("getAppOpenDays"), 5) << "2026-01-01 and four more";
    EXPECT_EQ(sta.CallStatic<std::int32_t>("getAppOpenDaysCont"), 2) << "the 4th and 5th";
}

TEST_F(DesktopServicesTest, RemoteSettingsComeFromTheirFileElseTheCallersDefault) {
    // Where a stored value is expected below, it differs from the default passed, so a right
    // answer must have come from the file. Huge fits a double but not a float, whose lowest value
    // is about -3.4e38, hence minus infinity.
    Write(
        "remote_settings.json",
        R"({"ShareIsOpen": false, "CrashDelay": 2.5, "Change_Background": "Green", "CrashLines": "x",)"
        R"( "Huge": -1e39})");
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
    EXPECT_EQ(config.CallStatic<float>("getGameFunctionSettingFloat", std::string("Huge"), 0.0f),
              -std::numeric_limits<float>::infinity())
        << "beyond float's range";
    EXPECT_EQ(config.CallStatic<NativeText>("getGameFunctionSettingString",
                                            std::string("Change_Background"), std::string("Blue")),
              "Green");
}

// Something that is there but is no readable file: a folder, or a socket (which, like a file
// without read permission, cannot be opened).
enum class Blocker { Folder, Socket };

// Blocks a path so that it exists but cannot be read as a file, making its parent folders first.
// The caller must have cleared the path, since bind fails on a name already taken.
void PutInThePlaceOf(const std::filesystem::path& file, Blocker blocker) {
    std::filesystem::create_directories(file.parent_path());
    if (blocker == Blocker::Folder) {
        // The child makes the folder non-empty, so a plain remove cannot take it away.
        std::filesystem::create_directories(file / "kept");
        return;
    }
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating null that strcpy writes; a longer temp path
    // fails here instead of overrunning sun_path.
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, file.c_str());
    // Binding creates the socket's entry in the folder, and that entry outlives the close below.
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
}

// Puts a blocker in the place of five files, makes a desktop and queries it, then checks three
// things: callers get plain fallback answers, each blocker is still of its kind, and each path is
// named in an error.
TEST_F(DesktopServicesTest, UnreadableFilesAreLoggedAndLeftAsTheyAre) {
    const char* const files[] = {"device_id", "native_launch_days.json", "remote_settings.json",
                                 "native_settings.json", "cloud/save.json"};
    for (const Blocker blocker : {Blocker::Folder, Blocker::Socket}) {
        SCOPED_TRACE(blocker == Blocker::Folder ? "a folder" : "a socket");
        std::filesystem::remove_all(folder_);
        std::vector<std::filesystem::file_type> before;
        for (const char* file : files) {
            PutInThePlaceOf(folder_ / file, blocker);
            before.push_back(std::filesystem::symlink_status(folder_ / file).type());
        }
        std::vector<std::string> errors;
        // Subscribed before the desktop is made, so errors from its construction count too. The
        // lambda refers to errors, which lives for one pass of the loop, so it must be
        // unsubscribed before the pass ends.
        const int subscription = engine::Log::Subscribe([&errors](const engine::LogEntry& entry) {
            if (entry.type == engine::LogType::Error) {
                errors.push_back(entry.message);
            }
        });
        {
            const DesktopNative desktop({folder_, nullptr});
            EXPECT_EQ(NativeClassHandle("com.pelago.velmo.template.TorJni")
                          .CallStatic<std::string>("getDeviceId")
                          .size(),
                      36u);
            const NativeClassHandle sta(kSta);
            sta.CallStatic("start", std::string("key"));
            // The launch just reported is not counted while the stored days are unreadable.
            EXPECT_EQ(sta.CallStatic<std::int32_t>("getAppOpenDays"), 0);
            EXPECT_EQ(NativeClassHandle("com.quarn.velmogameshow.AppConfig")
                          .CallStatic<float>("getGameFunctionSettingFloat",
                                             std::string("CrashDelay"), 0.8f),
                      0.8f);
            NativeClassHandle(kCloud).CallStatic("pullData");
            EXPECT_EQ(
                Sent(),
                std::vector<std::string>{
                    R"(onCloudPullData {"err":"the cloud copy cannot be read","errcode":5})"});
        }
        engine::Log::Unsubscribe(subscription);
        for (std::size_t i = 0; i < std::size(files); ++i) {
            EXPECT_EQ(std::filesystem::symlink_status(folder_ / files[i]).type(), before[i])
                << files[i] << " is left as it is";
            const std::string name = (folder_ / files[i]).string();
            EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                    [&](const std::string& error) {
                                        return error.find(name) != std::string::npos &&
                                               error.find("cannot be read") != std::string::npos;
                                    }))
                << files[i] << " is logged";
        }
    }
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
