/*
 * Checks what one engine frame does: the order of its stages, the clocks, the random numbers and
 * the screen's safe area. The order test lets stages, hooks and a routine append words to one
 * shared list, then compares that list after a single step. The clock tests set the frame length
 * or the local time on the host and read the results through Time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

using FrameTest = EngineTest;

// The hooks use the pointer unchecked, so it must be set before the first frame.
class StageProbe : public Component {
public:
    std::vector<std::string>* order = nullptr;

protected:
    void Update() override { order->push_back("update"); }
    void LateUpdate() override { order->push_back("late"); }
    void OnDestroy() override { order->push_back("destroy"); }
};

// Runs up to the first wait when started, so its first word appears in the next step, after
// Update; the second follows late in that same frame.
Routine Probe(std::vector<std::string>* order) {
    co_await NextFrame{};
    order->push_back("routine");
    co_await EndOfFrame{};
    order->push_back("end of frame");
}

TEST_F(FrameTest, StagesRunInTheDocumentedOrder) {
    std::vector<std::string> order;
    Engine& engine = host.engine();
    // Stages are added out of their running order: render comes first here but runs last, and
    // native is added before tween but runs after it. The result thus shows that stage and order
    // number decide, not the time of registration.
    engine.AddFrameStage(FrameStage::Render, 0, "render", [&] { order.push_back("render"); });
    engine.AddFrameStage(FrameStage::AfterLateUpdate, kNativeMessageStageOrder, "native",
                         [&] { order.push_back("native"); });
    engine.AddFrameStage(FrameStage::AfterLateUpdate, kTweenStageOrder, "tween",
                         [&] { order.push_back("tween"); });
    engine.AddFrameStage(FrameStage::Input, 0, "input", [&] {
        // TakeAll hands over the queued events. A key press arrives as down and up, hence "key"
        // twice in the expected list.
        for (const InputEvent& e : engine.input().TakeAll()) {
            const bool key = e.type == InputEventType::KeyDown || e.type == InputEventType::KeyUp;
            order.push_back(key ? "key" : "pointer");
        }
    });
    // The exception is logged once and the stages after it still run, as the complete list below
    // shows.
    const int failing = engine.AddFrameStage(FrameStage::AfterLateUpdate, kWebStageOrder, "web",
                                             [] { throw std::runtime_error("web down"); });
    auto* probe = GameObject::Create("P")->AddComponent<StageProbe>();
    probe->order = &order;
    probe->StartCoroutine(Probe(&order));
    // Destroys the component alone, and only at the end of the frame, so it still gets Update, its
    // routine and LateUpdate first.
    Object::Destroy(probe);
    host.PointerDown({1, 2});
    host.PointerUp({1, 2});
    host.PressKey(KeyCode::Escape);

    host.Step();
    EXPECT_THAT(order, ElementsAre("pointer", "pointer", "key", "key", "update", "routine", "late",
                                   "tween", "native", "end of frame", "destroy", "render"));
    EXPECT_EQ(Count(LogType::Exception), 1);
    engine.RemoveFrameStage(failing);
    host.Step();
    // Still 1 after another step, so the removed stage did not run again.
    EXPECT_EQ(Count(LogType::Exception), 1);
}

TEST_F(FrameTest, TimeAdvancesWithScaleAndCap) {
    host.Step(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    Time::SetTimeScale(2);
    host.Step();
    EXPECT_NEAR(Time::deltaTime(), 2.0 / 60, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 60, 1e-6);
    host.SetFrameDelta(2.0);  // a long stall is capped for game time
    host.Step();
    // The cap is applied before the scale: the 2 s stall is cut to the maximum and then doubled.
    // The unscaled delta keeps the full 2 s.
    EXPECT_NEAR(Time::deltaTime(), 2 * Time::maximumDeltaTime(), 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0, 1e-6);
    // Real time ignores both scale and cap: 60 frames make 1 s, one more adds 1/60 s and the stall
    // adds 2 s.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 3.0 + 1.0 / 60, 1e-4);
}

TEST_F(FrameTest, WallClockCrossesMidnightInTheLocalZone) {
    using namespace std::chrono;
    host.SetUtcOffset(hours{-5});
    // One second before local midnight is 04:59:59 UTC on the 15th at five hours behind, so the
    // two dates already differ.
    host.SetLocalTime(local_days{year{2026} / 3 / 14} + hours{23} + minutes{59} + seconds{59});
    auto localDay = [] { return year_month_day{floor<days>(Time::LocalNow())}; };
    EXPECT_EQ(localDay(), year{2026} / 3 / 14);
    EXPECT_EQ(year_month_day{floor<days>(Time::Now())}, year{2026} / 3 / 15);  // UTC
    // Moves the local clock to half a second past midnight.
    host.StepSeconds(1.5);
    EXPECT_EQ(localDay(), year{2026} / 3 / 15);
    EXPECT_EQ(Time::UtcOffset(), hours{-5});
}

TEST_F(FrameTest, RandomIsRepeatableAndInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(Random::Range(0, 10));
    }
    // The same seed must repeat the same fifty values, which the loop compares one by one.
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        const int value = Random::Range(0, 10);
        EXPECT_EQ(value, first[static_cast<size_t>(i)]);
        seen.insert(value);
    }
    // With this seed the fifty draws reach both 0 and 9; another seed could miss an end and fail
    // here.
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 9);  // the maximum is exclusive
    // An empty range returns its minimum.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        // For floats the upper bound itself is allowed, unlike the integer range.
        ASSERT_LE(v, 1.0f);
        const float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
    }
}

TEST_F(FrameTest, ScreenSafeAreaDefaultsToTheWholeScreen) {
    Screen::SetSize(800, 600);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 800, 600}));
    Screen::SetSafeArea({0, 40, 800, 520});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 40, 800, 520}));
    // Drops the override, so the height goes from 520 back to the full 600.
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea().height, 600);
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
}  // namespace engine::testing
