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
#include "engine/core/rect_transform.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "native/ad_break_screen.h"
#include "native/consent_prompt.h"
#include "native/desktop_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

using engine::NativeText;

// Notes the application pauses and resumes as the game's components see them.
class PauseProbe : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }
    // True for a pause and false for a resume, in order; empty when the game was never paused.
    std::vector<bool> pauses;

protected:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// All three handlers write to one list, so a test sees the order between different events as well
// as their content.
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
        // An ofstream does not make folders: without this, WriteSettings would write nothing and
        // raise no error.
        std::filesystem::create_directories(dataFolder());
        // Lets native messages arrive as frames are stepped; the tests here never deliver them by
        // hand.
        engine::NativeMessages::InstallFrameStage(engine());
        ASSERT_NE(Platform::NexoMessenger(), nullptr);
        probe_ = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
        // Static, so a value left by an earlier test would still be there.
        TorJni::sIsPausedByApp = false;
    }

    void TearDown() override {
        // The UI holds a raw pointer to the renderer, so it goes first, and all three go before
        // the engine they were built on.
        ui_.reset();
        input_.reset();
        renderer_.reset();
        EngineTest::TearDown();
    }

    // A software screen (portrait unless told) with the UI and its input, and a game button over
    // all of it.
    void MakeScreen(int width = 540, int height = 960) {
        engine::Screen::SetSize(width, height);
        renderer_ = std::make_unique<engine::render::SoftwareRenderer>(width, height);
        input_ = std::make_unique<engine::InputSystem>(engine());
        ui_ = std::make_unique<engine::UiSystem>(engine(), renderer_.get());
        ui_->SetClearColor(engine::Color::FromBytes(0x0B, 0x4D, 0x2C));
        engine::GameObject* game = engine::GameObject::Create("Game");
        game->AddComponent<engine::RectTransform>();
        game->AddComponent<engine::Canvas>();
        game->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(0x0B, 0x4D, 0x2C));
        // Counts the taps that reach the game, which shows whether an overlay lets them through.
        game->AddComponent<engine::Button>()->onClick().AddListener([this] { ++gameTaps_; });
    }

    // The screen point at the centre of an object's rectangle.
    engine::Vector2 CentreOf(std::string_view path) {
        engine::GameObject* object = host().Find(path);
        EXPECT_NE(object, nullptr) << path;
        // ASSERT cannot be used in a function that returns a value, so a missing object fails the
        // test above and gives a default point here.
        if (object == nullptr) {
            return {};
        }
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    std::string Countdown() {
        engine::GameObject* text =
            host().Find(std::string(native::AdBreakScreen::kObjectName) + "/Countdown");
        return text ? text->GetComponent<engine::Text>()->text() : "(none)";
    }

    void Tap(engine::Vector2 at) {
        host().Tap(at);
        // The tap is handled in this frame, which also moves a running break on by 0.1 s.
        Step(0.1, 1);
    }

    std::unique_ptr<engine::render::SoftwareRenderer> renderer_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::UiSystem> ui_;
    int gameTaps_ = 0;

    // Called before the DesktopNative that is to go by these settings is made.
    void WriteSettings(const std::string& json) {
        std::ofstream(dataFolder() / "native_settings.json") << json;
    }

    PauseProbe* probe_ = nullptr;
    RewardListener listener_;
};

TEST_F(DesktopAdvertTest, TheBreakCoversTheGameWithACountdownUntilItEnds) {
    MakeScreen();
    const native::DesktopNative desktop({dataFolder(), nullptr});
    // Shows that the button works before the break, so the unchanged count below means the overlay
    // stopped the tap.
    Tap({270, 480});
    ASSERT_EQ(gameTaps_, 1);

    VelAd::ShowADMobInterstitialOnly("tok", "fullscreen_0");
    Step(0.5, 1);
    ASSERT_NE(host().Find(native::AdBreakScreen::kObjectName), nullptr);
    EXPECT_EQ(Countdown(), "Ends in 3 s");
    ASSERT_TRUE(renderer_->SavePng("desktop_advert_break.png"));
    const engine::render::Rgba8 corner = renderer_->screen().Pixel(10, 950);
    // The plain game colour sums to 11 + 77 + 44 = 132, so a sum under 60 cannot be the uncovered
    // button.
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << "the game is covered by the dark overlay";
    Tap({270, 300});
    EXPECT_EQ(gameTaps_, 1) << "touches stay on the overlay";
    Step(0.5, 2);
    // The tap's 0.1 s and this last second leave at most 1.9 s of the three, shown rounded up.
    EXPECT_EQ(Countdown(), "Ends in 2 s");

    Step(0.5, 4);
    EXPECT_FALSE(VelAd::IsAdPresent());
    EXPECT_EQ(host().Find(native::AdBreakScreen::kObjectName), nullptr);
    Tap({270, 300});
    EXPECT_EQ(gameTaps_, 2) << "the game has its screen back";
}

TEST_F(DesktopAdvertTest, ClosingARewardedVideoEarlyResumesTheGameAndPaysNothing) {
    MakeScreen();
    const native::DesktopNative desktop({dataFolder(), nullptr});
    ZoNexoMessenger::eventRewardedVideoResult.Add(&listener_, &RewardListener::Result);
    VelAd::eventReward.Add(&listener_, &RewardListener::Reward);
    VelAd::ShowVideoOnly("rv-token");
    Step(0.5, 1);
    EXPECT_EQ(Countdown(), "Reward in 3 s");
    Tap(CentreOf(std::string(native::AdBreakScreen::kObjectName) + "/Close"));
    Step(0.1, 1);
    // At most 0.7 s of the 3 s break have passed, so the resume comes from the Close button.
    EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(VelAd::IsAdPresent());
    EXPECT_EQ(listener_.lines, std::vector<std::string>{"not paid"});
    EXPECT_EQ(host().Find(native::AdBreakScreen::kObjectName), nullptr);
    // The events are static and outlive this fixture, whose listener they would still point to.
    ZoNexoMessenger::eventRewardedVideoResult.Remove(&listener_, &RewardListener::Result);
    VelAd::eventReward.Remove(&listener_, &RewardListener::Reward);
}

TEST_F(DesktopAdvertTest, TheConsentScreenWaitsForThePlayersChoice) {
    MakeScreen(960, 540);
    // The file says yes and the player will say no, so the result shows which one counted.
    WriteSettings(R"({"consentNeeded": true, "consentChoice": true})");
    // The third argument makes the consent question wait on screen; the last test leaves it out
    // and gets the file's choice.
    const native::DesktopNative desktop({dataFolder(), nullptr, true});
    VelAd::eventConsentDimiss.Add(&listener_, &RewardListener::Consent);
    ASSERT_TRUE(VelAd::NeedConsent());
    VelAd::ShowConsent();
    VelAd::ShowConsent();
    Step(0.5, 1);
    ASSERT_TRUE(renderer_->SavePng("desktop_consent.png"));
    // Ten seconds, over three times the length of a break, bring no answer by themselves.
    Step(1.0, 10);
    EXPECT_TRUE(listener_.lines.empty()) << "the screen waits for the player";
    EXPECT_TRUE(probe_->pauses.empty()) << "a consent question does not pause the game";
    Tap({480, 20});
    EXPECT_EQ(gameTaps_, 0);

    Tap(CentreOf(std::string(native::ConsentPrompt::kObjectName) + "/Panel/Decline"));
    Step(0.1, 1);
    EXPECT_EQ(listener_.lines, std::vector<std::string>{"no consent"})
        << "the player's choice, not the file's, and once for two questions";
    EXPECT_EQ(host().Find(native::ConsentPrompt::kObjectName), nullptr);
    EXPECT_FALSE(VelAd::NeedConsent());
    VelAd::eventConsentDimiss.Remove(&listener_, &RewardListener::Consent);
}

TEST_F(DesktopAdvertTest, RewardedVideoPausesTheGameForItsBreakThenResumesAndPays) {
    // No MakeScreen here: the break runs on stepped time alone, without a UI or a renderer.
    const native::DesktopNative desktop({dataFolder(), nullptr});
    ZoNexoMessenger::eventRewardedVideoResult.Add(&listener_, &RewardListener::Result);
    VelAd::eventReward.Add(&listener_, &RewardListener::Reward);

    EXPECT_TRUE(VelAd::HasAdWithPlatforms("rewardedvideo_0", 1));
    EXPECT_EQ(VelAd::AdCacheCountWithGrades(VelAd::AdType::RewardedVideo, 1), 1);
    VelAd::ShowVideoOnly("rv-token");
    // Set inside the call, before a frame runs; the components hear of the pause after the next
    // step.
    EXPECT_TRUE(TorJni::sIsPausedByApp);
    Step(0.5, 1);
    EXPECT_EQ(probe_->pauses, std::vector<bool>{true});
    EXPECT_TRUE(VelAd::IsAdPresent());
    Step(0.5, 5);
    // Six half-second steps have run by now, yet 2.5 s are counted: the first step starts the
    // break and does not count towards it.
    EXPECT_EQ(probe_->pauses, std::vector<bool>{true}) << "2.5 s of the 3 s break";
    EXPECT_TRUE(listener_.lines.empty());
    Step(0.5, 2);
    EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(VelAd::IsAdPresent());
    // The reward comes before the result, and 16 is the ad type as a number.
    EXPECT_EQ(listener_.lines, (std::vector<std::string>{"reward 16 rv-token", "paid"}));

    ZoNexoMessenger::eventRewardedVideoResult.Remove(&listener_, &RewardListener::Result);
    VelAd::eventReward.Remove(&listener_, &RewardListener::Reward);
}

TEST_F(DesktopAdvertTest, AnUnfilledKindShowsNoBreakAndReportsNoReward) {
    WriteSettings(R"({"adFill": {"rewardedvideo": false}})");
    const native::DesktopNative desktop({dataFolder(), nullptr});
    ZoNexoMessenger::eventRewardedVideoResult.Add(&listener_, &RewardListener::Result);
    // The settings switch off one kind; a kind they do not name is still filled.
    EXPECT_FALSE(VelAd::HasAdWithGrades(1, "rewardedvideo_0"));
    EXPECT_TRUE(VelAd::HasAdWithGrades(1, "fullscreen_0"));
    // The caller still gets its answer, without a pause, so nothing waits for a video that never
    // starts.
    VelAd::ShowVideoOnly("rv-token");
    Step(0.5, 1);
    EXPECT_TRUE(probe_->pauses.empty());
    EXPECT_EQ(listener_.lines, std::vector<std::string>{"not paid"});
    ZoNexoMessenger::eventRewardedVideoResult.Remove(&listener_, &RewardListener::Result);
}

TEST_F(DesktopAdvertTest, ConsentIsNotNeededUnlessTheSettingsAskAndThenTakesTheirChoice) {
    {
        // In a scope of its own, so that it is gone before the settings are written and the second
        // one is made.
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
