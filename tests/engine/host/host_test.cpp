#include "engine/host/host.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class QuitProbe : public Component {
public:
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

// Counts the frames it is pumped for.
class CountingPlatform : public Platform {
public:
    int pumps = 0;
    void PumpEvents(Engine&) override { ++pumps; }
};

TEST(HostTest, RunsTheRequestedFramesThenSendsQuit) {
    QuitProbe::quits = 0;
    QuitProbe::quitAfterFrame = 0;
    Host host;
    Time::SetTargetFrameRate(1000);
    GameObject::Create("Probe")->AddComponent<QuitProbe>();
    CountingPlatform platform;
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
    host.Run(nullptr, 0);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(QuitProbe::quits, 1);
}

}  // namespace
}  // namespace engine
