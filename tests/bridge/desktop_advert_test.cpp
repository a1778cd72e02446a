// Adverts and consent through the desktop stand-in, headless.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bridge/platform.h"
#include "bridge/tor_jni.h"
#include "bridge/vel_ad.h"
#include "bridge/zo_nexo_messenger.h"
#include "engine/core/game_object.h"
#include "engine/native/native_messages.h"
#include "native/desktop_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::NativeText;

// Notes the application pauses and resumes as the game's components see them.
class PauseProbe : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }
    std::vector<bool> pauses;

protected:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

struct RewardListener {
    std::vector<std::string> lines;
    void Result(bool completed) { lines.push_back(completed ? "paid" : "not paid"); }
    void Reward(VelAd::AdType type, const NativeText& token, const NativeText&) {
        lines.push_back("reward " + std::to_string(static_cast<int>(type)) + " " +
                        token.value_or("(null)"));
    }
    void Consent(bool consent) { lines.push_back(consent ? "consent" : "no consent"); }
};

class DesktopAdvertTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(dataFolder());
        engine::NativeMessages::InstallFrameStage(engine());
        ASSERT_NE(Platform::NexoMessenger(), nullptr);
        probe_ = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
        TorJni::sIsPausedByApp = false;
    }

    void WriteSettings(const std::string& json) {
        std::ofstream(dataFolder() / "native_settings.json") << json;
    }

    PauseProbe* probe_ = nullptr;
    RewardListener listener_;
};

TEST_F(DesktopAdvertTest, RewardedVideoPausesTheGameForItsBreakThenResumesAndPays) {
    const native::DesktopNative desktop({dataFolder(), nullptr});
    ZoNexoMessenger::eventRewardedVideoResult.Add(&listener_, &RewardListener::Result);
    VelAd::eventReward.Add(&listener_, &RewardListener::Reward);

    EXPECT_TRUE(VelAd::HasAdWithPlatforms("rewardedvideo_0", 1));
    EXPECT_EQ(VelAd::AdCacheCountWithGrades(VelAd::AdType::RewardedVideo, 1), 1);
    VelAd::ShowVideoOnly("rv-token");
    EXPECT_TRUE(TorJni::sIsPausedByApp);
    Step(0.5, 1);
    EXPECT_EQ(probe_->pauses, std::vector<bool>{true});
    EXPECT_TRUE(VelAd::IsAdPresent());
    Step(0.5, 5);
    EXPECT_EQ(probe_->pauses, std::vector<bool>{true}) << "2.5 s of the 3 s break";
    EXPECT_TRUE(listener_.lines.empty());
    Step(0.5, 2);
    EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(VelAd::IsAdPresent());
    EXPECT_EQ(listener_.lines, (std::vector<std::string>{"reward 16 rv-token", "paid"}));

    ZoNexoMessenger::eventRewardedVideoResult.Remove(&listener_, &RewardListener::Result);
    VelAd::eventReward.Remove(&listener_, &RewardListener::Reward);
}

TEST_F(DesktopAdvertTest, AnUnfilledKindShowsNoBreakAndReportsNoReward) {
    WriteSettings(R"({"adFill": {"rewardedvideo": false}})");
    const native::DesktopNative desktop({dataFolder(), nullptr});
    ZoNexoMessenger::eventRewardedVideoResult.Add(&listener_, &RewardListener::Result);
    EXPECT_FALSE(VelAd::HasAdWithGrades(1, "rewardedvideo_0"));
    EXPECT_TRUE(VelAd::HasAdWithGrades(1, "fullscreen_0"));
    VelAd::ShowVideoOnly("rv-token");
    Step(0.5, 1);
    EXPECT_TRUE(probe_->pauses.empty());
    EXPECT_EQ(listener_.lines, std::vector<std::string>{"not paid"});
    ZoNexoMessenger::eventRewardedVideoResult.Remove(&listener_, &RewardListener::Result);
}

TEST_F(DesktopAdvertTest, ConsentIsNotNeededUnlessTheSettingsAskAndThenTakesTheirChoice) {
    {
        const native::DesktopNative desktop({dataFolder(), nullptr});
        EXPECT_FALSE(VelAd::NeedConsent());
    }
    WriteSettings(R"({"consentNeeded": true, "consentChoice": false})");
    const native::DesktopNative desktop({dataFolder(), nullptr});
    VelAd::eventConsentDimiss.Add(&listener_, &RewardListener::Consent);
    EXPECT_TRUE(VelAd::NeedConsent());
    VelAd::ShowConsent();
    Step(0.1, 1);
    EXPECT_EQ(listener_.lines, std::vector<std::string>{"no consent"});
    EXPECT_FALSE(VelAd::NeedConsent()) << "asked once";
    VelAd::eventConsentDimiss.Remove(&listener_, &RewardListener::Consent);
}

}  // namespace
