/*
 * Checks the main loop of the host: how many frames it runs, what ends it and when it waits for
 * events instead of running on. A probe component asks to quit at a chosen frame and counts quit
 * messages, while a counting platform records event pumps and idle waits. Tests set up the engine
 * through a Host, call Run, which returns when the loop has ended, and then read the counters.
 */
#include "engine/host/host.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class QuitProbe : public Component {
public:
    // Static, so the counts outlive the probe and carry over between tests; a test that uses them
    // sets both before it runs.
    static inline int quits = 0;
    static inline long long quitAfterFrame = 0;

protected:
    void Update() override {
        if (quitAfterFrame > 0 && Time::frameCount() == quitAfterFrame) {
            Application::Quit();
        }
    }
    void OnApplicationQuit() override { ++quits; }
};

// Counts the frames it is pumped for and the waits for an event.
class CountingPlatform : public Platform {
public:
    int pumps = 0;
    std::vector<long long> waitsAfterFrame;
    void PumpEvents(Engine&) override { ++pumps; }
    void WaitForEvent(double seconds) override {
        EXPECT_EQ(seconds, Host::kIdleWakeSeconds);
        waitsAfterFrame.push_back(Time::frameCount());
    }
};

TEST(HostTest, RunsTheRequestedFramesThenSendsQuit) {
    QuitProbe::quits = 0;
    QuitProbe::quitAfterFrame = 0;
    Host host;
    Time::SetTargetFrameRate(1000);
    GameObject::Create("Probe")->AddComponent<QuitProbe>();
    CountingPlatform platform;
    // Reaching the frame limit also sends OnApplicationQuit, just as a quit request does.
    host.Run(&platform, 5);
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_EQ(platform.pumps, 5);
    EXPECT_EQ(QuitProbe::quits, 1);
    EXPECT_GT(Time::realtimeSinceStartup(), 0);
}

TEST(HostTest, QuitRequestEndsTheLoop) {
    QuitProbe::quits = 0;
    QuitProbe::quitAfterFrame = 3;
    Host host;
    Time::SetTargetFrameRate(1000);
    GameObject::Create("Probe")->AddComponent<QuitProbe>();
    // Runs without a platform, and a frame count of 0 sets no limit, so the quit request must end
    // the loop. Frame 3 is the last one.
    host.Run(nullptr, 0);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(QuitProbe::quits, 1);
}

TEST(HostTest, WaitsForAnEventOnceFramesStopChanging) {
    Host host;
    Time::SetTargetFrameRate(1000);
    // Frames 4, 5, 7 and 8 show nothing new.
    host.engine().AddFrameStage(FrameStage::Render, 0, "probe", [&host] {
        const long long frame = Time::frameCount();
        // Frame 4 is the first unchanged one and 5 the second, so 5 waits. Frame 6 breaks the run,
        // 7 starts a new one and 8 waits.
        if (frame >= 4 && frame != 6) {
            host.engine().ReportFrameUnchanged();
        }
    });
    CountingPlatform platform;
    host.Run(&platform, 8);
    // Only the second unchanged frame in a row waits; a changed one goes back to full rate.
    EXPECT_EQ(platform.waitsAfterFrame, (std::vector<long long>{5, 8}));
    // Waiting does not replace pumping: the events are still pumped once per frame.
    EXPECT_EQ(platform.pumps, 8);
}

}  // namespace
}  // namespace engine
