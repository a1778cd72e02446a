/*
 * Runs the app's start-up inside the test engine and checks what it leaves behind: components on
 * the app and global objects, lines in the event log and the consent prompt on screen. A test
 * builds its DesktopNative on the data folder first and then calls StartApp. Time moves only
 * through Step, so a delay is checked by stepping to just before it and then past it.
 */
#include "app/app_start.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/att.h"
#include "bridge/crash_reporter.h"
#include "bridge/platform.h"
#include "bridge/vel_ad.h"
#include "bridge/vel_sta.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/native/native_messages.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/ui_system.h"
#include "native/consent_prompt.h"
#include "native/desktop_native.h"
#include "native/event_log.h"
#include "services/appservice/ry_game_config.h"
#include "services/appservice/ry_init.h"
#include "services/appservice/ry_iserver.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/finger.h"

namespace spider_app {
namespace {

// Keeps the answers in order, so comparing with a one-element vector checks both the value and
// that the event fired once.
struct ConsentAnswers {
    std::vector<bool> answers;
    void On(bool consent) { answers.push_back(consent); }
};

// The bridge starts once per process, so the start-up runs of this binary share one start.
class AppStartTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(dataFolder());
        engine::NativeMessages::InstallFrameStage(engine());
        engine::Log::SetEchoLevel(engine::LogType::Exception);
    }
    // The echo level is static and outlives the fixture, so it is put back to Warning for the
    // tests that follow.
    void TearDown() override {
        engine::Log::SetEchoLevel(engine::LogType::Warning);
        EngineTest::TearDown();
    }

    // A log file that cannot be opened gives an empty string, so a search in it fails as an
    // ordinary expectation.
    std::string Events() const {
        std::ifstream in(dataFolder() / native::EventLog::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AppStartTest, StartsTheServicesOnceAndQuitsAfterReportingAFailure) {
    const native::DesktopNative desktop({dataFolder(), nullptr});
    engine::GameObject* app = StartApp();
    ASSERT_NE(app, nullptr);
    EXPECT_NE(app->GetComponent<CrashReporter>(), nullptr);
    EXPECT_NE(app->GetComponent<ATT>(), nullptr);
    EXPECT_TRUE(Platform::isInited);
    EXPECT_TRUE(VelSta::IsStarted());
    engine::GameObject* global = host().Find(RyInit::kGlobalName);
    ASSERT_NE(global, nullptr);
    EXPECT_NE(global->GetComponent<RyNetwork>(), nullptr);
    EXPECT_NE(global->GetComponent<RyIServer>(), nullptr);
    EXPECT_NE(global->GetComponent<RyGameConfig>(), nullptr);
    EXPECT_EQ(StartApp(), app) << "started once";
    Step(0.1, 1);

    engine::Log::Exception("boom", "Game.Update ()\nEngine.Frame ()");
    Step(0.5, 1);
    EXPECT_FALSE(engine::Application::quitRequested());
    // The message is JSON escaped inside a JSON string, so the raw literal carries the backslashes
    // as they stand in the log. The match stops after the message and leaves the rest of the
    // arguments open.
    EXPECT_NE(Events().find(R"("args":[1000,-1,"{\"msg\":\"boom\")"), std::string::npos)
        << Events();
    Step(0.5, 1);
    EXPECT_TRUE(engine::Application::quitRequested()) << "quits after the reporter's delay";
}

TEST_F(AppStartTest, TheTrackingPromptPutsTheConsentQuestionToThePlayer) {
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // DesktopNative is built. The file's choice is false, the opposite of the tap on Accept, which
    // lets the last checks tell the two apart.
    std::ofstream(dataFolder() / native::StandInSettings::kFileName)
        << R"({"consentNeeded": true, "consentChoice": false})";
    const native::DesktopNative desktop({dataFolder(), nullptr, true});
    ConsentAnswers answers;
    VelAd::eventConsentDimiss.Add(&answers, &ConsentAnswers::On);
    StartApp();
    ASSERT_NE(Platform::NexoMessenger(), nullptr);
    // Eleven steps of 0.25 s make 2.75 s, just short of the delay; two more reach 3.25 s.
    Step(0.25, 11);
    EXPECT_EQ(host().Find(native::ConsentPrompt::kObjectName), nullptr) << "before 2.8 s";
    Step(0.25, 2);
    ASSERT_NE(host().Find(native::ConsentPrompt::kObjectName), nullptr);
    EXPECT_TRUE(VelAd::NeedConsent());

    // The player taps Accept, and the prompt leaves the screen.
    engine::InputSystem input(engine());
    engine::UiSystem ui(engine(), nullptr);
    engine::render::SoftwareRenderer renderer(engine::Screen::width(), engine::Screen::height());
    ui.UpdateCanvases();
    ui.RenderFrame(renderer);
    // A copy, because the renderer draws into its own screen again below and a reference would
    // compare the new picture with itself.
    const engine::render::Image asked = renderer.screen();
    ASSERT_TRUE(TapThrough(
        host(), host().Find(std::string(native::ConsentPrompt::kObjectName) + "/Panel/Accept")));
    Step(0.25, 2);
    EXPECT_EQ(host().Find(native::ConsentPrompt::kObjectName), nullptr);
    ui.RenderFrame(renderer);
    EXPECT_GT(ChangedShare(asked, renderer.screen()), 0.05) << "the prompt is no longer drawn";
    EXPECT_EQ(answers.answers, std::vector<bool>{true}) << "the player's choice, not the file's";
    EXPECT_TRUE(VelAd::HasConsent());
    EXPECT_FALSE(VelAd::NeedConsent());
    // The event is static and `answers` is local, so the listener must be removed before the test
    // returns.
    VelAd::eventConsentDimiss.Remove(&answers, &ConsentAnswers::On);
}

}  // namespace
}  // namespace spider_app
