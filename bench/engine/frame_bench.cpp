// One engine frame of a scene with 2,000 objects and 4,000 components that update.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/host/test_host.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;

protected:
    // Scaled by the frame's delta time, so the angle grows by 90 per second of engine time at any
    // frame rate.
    void Update() override { angle += 90 * engine::Time::deltaTime(); }
};

class Counter : public engine::Component {
public:
    int frames = 0;

protected:
    void Update() override { ++frames; }
};

void BM_FrameWithFourThousandUpdates(benchmark::State& state) {
    engine::TestHost host;
    engine::Log::SetEchoLevel(engine::LogType::Exception);
    // 20 roots with 99 children each: 2,000 objects.
    for (int root = 0; root < 20; ++root) {
        engine::GameObject* parent = engine::GameObject::Create("Root");
        // Roots carry both components too: 20 x (1 + 99) objects with two each make the 4,000
        // updates.
        parent->AddComponent<Spinner>();
        parent->AddComponent<Counter>();
        for (int child = 0; child < 99; ++child) {
            engine::GameObject* item = engine::GameObject::Create("Item", parent->transform());
            item->AddComponent<Spinner>();
            item->AddComponent<Counter>();
        }
    }
    // Done before the timed loop so that the one-off Start calls do not count towards a frame.
    host.Step();  // runs Start everywhere
    for (auto _ : state) {
        host.Step();
    }
    // A fixed figure, not a count: change it together with the loops above.
    state.counters["components"] = 4000;
}
BENCHMARK(BM_FrameWithFourThousandUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace
