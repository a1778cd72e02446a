/*
 * These tests drive the sharing and feedback mail calls of RyShare and check what leaves the app:
 * the arguments that reach a scripted share plugin, or the address handed to the URL opener.
 * Answers travel the other way, as text given to the share wrapper that comes back as a bool on
 * the share event. ShareJournal listens there and keeps what it heard, so a test can count the
 * answers passed on.
 */
#include "services/share/ry_share.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/vel_review_share.h"
#include "data/defines/game_defines.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/system_info.h"
#include "native/scripted_native.h"
#include "progression/tasks/task_settings.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::NativeText;

struct ShareJournal {
    // Static, because the event is given a plain function with no object behind it. The list
    // therefore outlives a test, and SetUp empties it.
    static inline std::vector<bool> heard;
    static void On(bool succeed) { heard.push_back(succeed); }
};

// Over the packed English texts, with the share sheet and the app facts of a scripted plugin.
class RyShareTest : public PackedAssetsTest {
protected:
    void SetUp() override {
        PackedAssetsTest::SetUp();
        // The scripted sheet does nothing by itself, so an answer arrives only when a test calls
        // Answer.
        share_.Define("shareViaOS", [](const NativeText&, const NativeText&, const NativeText&) {});
        torJni_.Define("getBundleDisplayName", [] { return std::string("Spider Solitaire"); });
        torJni_.Define("getAppVersion", [] { return std::string("2.4.1"); });
        defines_ = engine::GameObject::Create("GameDefines")->AddComponent<GameDefines>();
        ShareJournal::heard.clear();
        RyShare::eventMessengerShare.Add(&ShareJournal::On);
        // The opener captures this fixture, so TearDown takes it away before the fixture is
        // destroyed.
        engine::Application::SetURLOpener(
            [this](const std::string& url) { opened_.push_back(url); });
    }
    void TearDown() override {
        engine::Application::SetURLOpener(nullptr);
        RyShare::eventMessengerShare.Remove(&ShareJournal::On);
        PackedAssetsTest::TearDown();
    }
    // The share sheet's answer as the receiver hands it to the share wrapper.
    static void Answer(const char* result) { VelNexoShare::OnNexoShareResult(result); }

    native::ScriptedNative share_{"com.pelago.velmo.template.NexoShare"};
    native::ScriptedNative torJni_{"com.pelago.velmo.template.TorJni"};
    GameDefines* defines_ = nullptr;
    std::vector<std::string> opened_;
};

TEST_F(RyShareTest, AShareSendsTheTextAndTheSocialPageAndPassesEachAnswerOnOnce) {
    defines_->kSocialPageLink = "https://pelago.example/our-page";
    for (const auto& [answer, succeed] : {std::pair{"true", true}, std::pair{"false", false}}) {
        SCOPED_TRACE(answer);
        ShareJournal::heard.clear();
        share_.ClearCalls();
        // Two requests go out before any answer: both must reach the plugin, yet the single answer
        // below may be heard only once.
        RyShare::Share2Messenger({10, 20, 300, 120});
        RyShare::Share2Messenger({10, 20, 300, 120});
        const auto calls = share_.CallsOf("shareViaOS");
        ASSERT_EQ(calls.size(), 2U);
        EXPECT_EQ(std::get<NativeText>(calls[0].arguments[0]),
                  NativeText("I'm playing Spider Solitaire. Come and play with me!"));
        EXPECT_EQ(std::get<NativeText>(calls[0].arguments[1]),
                  NativeText("https://pelago.example/our-page"));
        EXPECT_EQ(std::get<NativeText>(calls[0].arguments[2]), NativeText(""));
        Answer(answer);
        EXPECT_EQ(ShareJournal::heard, std::vector<bool>{succeed})
            << "one answer however often the sheet was asked for";
        Answer(answer);
        EXPECT_EQ(ShareJournal::heard.size(), 1U) << "no handler is left after the answer";
    }
}

TEST_F(RyShareTest, TheFeedbackMailCarriesAppAndDeviceWithEverySpaceAsPercent20) {
    defines_->kFeedbackMailAddress = "help@pelago.example";
    // The id holds a space and a plus, which must stay distinct in the address: %20 for one, %2B
    // for the other.
    TaskSettings::SetString(TaskID::Backup, "CachedDeviceId", "dev 42+x", false, false);
    RyShare::Feedback2Mail();
    ASSERT_EQ(opened_.size(), 1U);
    const std::string& url = opened_[0];
    const std::string start = "mailto:help@pelago.example?subject=";
    ASSERT_EQ(url.substr(0, start.size()), start);
    // The id's own plus is escaped, so a bare plus could only be a space encoded the form way.
    EXPECT_EQ(url.find('+'), std::string::npos) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    const std::string subject = url.substr(start.size(), url.find("&body=") - start.size());
    EXPECT_EQ(subject, "Spider%20Solitaire%20feedback%20%28version%202.4.1%29");
    // 6 is the length of "&body=".
    const std::string body = url.substr(url.find("&body=") + 6);
    EXPECT_EQ(body.find("Tell%20us%20what%20happened"), 0U) << body;
    // Two line breaks (%0A) lead to the id, and one break and a space follow it.
    EXPECT_NE(body.find("%0A%0Adev%2042%2Bx%0A%20"), std::string::npos) << "the device id";
    EXPECT_NE(body.find(engine::SystemInfo::deviceModel()), std::string::npos);
}

TEST_F(RyShareTest, WithoutADeviceIdTheMailBodyKeepsItsLines) {
    RyShare::Feedback2Mail();
    ASSERT_EQ(opened_.size(), 1U);
    const std::string& url = opened_[0];
    // After the colon (%3A) come the two breaks before the id and the one after it, with nothing
    // between.
    EXPECT_NE(url.find("%3A%0A%0A%0A%20"), std::string::npos) << "an empty id line: " << url;
}

}  // namespace
