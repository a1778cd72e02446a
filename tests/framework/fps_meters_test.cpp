/*
 * Drives a simulated engine frame by frame and checks how CalculateFPS turns frames into
 * per-second rates, averages and overlay text. The counters and the report callback are static, so
 * the fixture resets them before adding a component and clears the callback afterwards. Tests step
 * a fixed frame time, then read the static results or the reports gathered in the fixture.
 * FPSDisplay::Format is tested apart, as a plain function without the engine.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/debug/fps_meters.h"
#include "tests/framework/engine_fixture.h"

namespace {

class CalculateFPSTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Static counters outlive a test, so they are zeroed before the new component sees a
        // frame.
        CalculateFPS::ResetCounters();
        CalculateFPS::reportAverageFps() = [this](long long fps) { m_reports.push_back(fps); };
        m_object = engine::GameObject::Create("FrameRate");
        m_object->AddComponent<CalculateFPS>();
    }
    void TearDown() override {
        // The callback captured this fixture; left in place, the static would call into a
        // destroyed object.
        CalculateFPS::reportAverageFps() = nullptr;
        EngineTest::TearDown();
    }

    std::vector<long long> m_reports;
    engine::GameObject* m_object = nullptr;
};

// Frame times that are binary fractions keep the millisecond clock exact.
TEST_F(CalculateFPSTest, CapsEachSecondAt60AndReportsTheAverageEverySixthSecond) {
    struct Case {
        int framesPerSecond;
        long long lastFps;
        long long average;
    };
    // The first second also counts the frame that started it.
    for (const Case& c :
         {Case{128, 60, 60}, Case{32, 32, (33 + 5 * 32) / 6}, Case{16, 16, (17 + 5 * 16) / 6}}) {
        SCOPED_TRACE(c.framesPerSecond);
        CalculateFPS::ResetCounters();
        m_reports.clear();
        // Destroyed at once rather than at the end of a frame, so that the old component can't
        // count frames beside the new one.
        engine::Object::DestroyImmediate(m_object);
        m_object = engine::GameObject::Create("FrameRate");
        m_object->AddComponent<CalculateFPS>();
        const double frame = 1.0 / c.framesPerSecond;
        // At 32 fps this is 162 frames: five full seconds plus two spare frames, short of the
        // sixth second's end.
        Step(frame, c.framesPerSecond * 5 + 2);
        EXPECT_EQ(CalculateFPS::secondCount(), 5);
        EXPECT_TRUE(m_reports.empty()) << "nothing before the sixth second";
        // The sixth second ends here; for 32 fps the average is (33 + 160) / 6 = 193 / 6, cut to
        // 32.
        Step(frame, c.framesPerSecond);
        EXPECT_EQ(CalculateFPS::lastFps(), c.lastFps);
        ASSERT_EQ(m_reports.size(), 1u);
        EXPECT_EQ(m_reports[0], c.average);
    }
}

TEST_F(CalculateFPSTest, APauseStopsCountingAndTheResumeStartsASecondAfresh) {
    Step(1.0 / 32, 33);
    ASSERT_EQ(CalculateFPS::secondCount(), 1);
    host().SetPaused(true);
    Step(1.0 / 32, 96);
    EXPECT_EQ(CalculateFPS::secondCount(), 1) << "paused";
    host().SetPaused(false);
    // 20 frames make 0.625 s, so a second could close here only if paused time counted; the next
    // 13 frames complete it.
    Step(1.0 / 32, 20);
    EXPECT_EQ(CalculateFPS::secondCount(), 1) << "the paused time is no second of frames";
    Step(1.0 / 32, 13);
    EXPECT_EQ(CalculateFPS::secondCount(), 2);
    EXPECT_GE(CalculateFPS::lastFps(), 32);
    EXPECT_LE(CalculateFPS::lastFps(), 33);
}

TEST_F(CalculateFPSTest, TheOverlayShowsTheRateInItsColourOnlyWhenAskedAndWhileRunning) {
    engine::GameObject* label = engine::GameObject::Create("Overlay");
    auto* overlay = label->AddComponent<engine::Text>();
    auto* meter = m_object->GetComponent<CalculateFPS>();
    meter->m_textOverlay = overlay;
    Step(1.0 / 32, 40);
    EXPECT_FALSE(label->activeSelf()) << "off unless drawOnGUI is set";

    // The change takes effect without another step, using the rate already stored when the first
    // second closed.
    meter->drawOnGUI(true);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(overlay->text(), "Fps: 33\nAverage: 33") << "the first second counts its first frame";
    EXPECT_EQ(overlay->color().r, 1) << "33 frames a second is red";
    EXPECT_EQ(overlay->color().g, 0);
    host().SetPaused(true);
    Step(1.0 / 32, 1);
    EXPECT_FALSE(label->activeSelf()) << "hidden while paused";
    host().SetPaused(false);
    Step(1.0 / 32, 1);
    EXPECT_TRUE(label->activeSelf());

    // (rate, red, green): green above 50, red at 40 or less, yellow between.
    for (const auto& [rate, red, green] : {std::tuple{60, 0.0f, 1.0f},
                                           {51, 0.0f, 1.0f},
                                           {50, 1.0f, 0.92f},
                                           {41, 1.0f, 0.92f},
                                           {40, 1.0f, 0.0f}}) {
        EXPECT_EQ(CalculateFPS::OverlayColor(rate).r, red) << rate;
        EXPECT_EQ(CalculateFPS::OverlayColor(rate).g, green) << rate;
    }
}

TEST(FPSDisplayFormat, ShowsTheRateAndTheFrameTime) {
    EXPECT_EQ(FPSDisplay::Format(1.0f / 60), "60 fps (16.7 ms)");
    EXPECT_EQ(FPSDisplay::Format(0.05f), "20 fps (50.0 ms)");
    EXPECT_EQ(FPSDisplay::Format(0), "inf fps (0.0 ms)") << "a zero frame time is no crash";
}

}  // namespace
