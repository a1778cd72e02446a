/*
 * Times one 1/60 s update of the tween manager with thousands of tweens, or sequences of tweens,
 * running. The tweens hold references to elements of local vectors, so those vectors must not be
 * resized while the tweens live. Endless loops keep the load constant however many iterations run.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/tween.h"

namespace {

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

// One frame of the manager with `count` running tweens: half float fades, half vector moves.
void BM_UpdateRunningTweens(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<float> values(count / 2);
    // Takes the remainder, so an odd count still gives `count` tweens: 5 would make 2 floats and 3
    // vectors.
    std::vector<Vector3> positions(count - values.size());
    for (float& value : values) {
        engine::Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (Vector3& position : positions) {
        engine::Tween::To([&position] { return position; },
                          [&position](Vector3 v) { position = v; }, Vector3{100, 50, 0}, 0.5f)
            .SetEase(engine::Ease::OutBack)
            .SetLoops(-1, engine::LoopType::Restart);
    }
    for (auto _ : state) {
        engine::TweenManager::Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(positions.data());
    }
    // The manager is static and outlives this function, so the tweens must go before the vectors
    // they refer to.
    engine::TweenManager::KillAll();
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The same count as sequences of two moves each.
void BM_UpdateRunningSequences(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<float> values(count);
    for (float& value : values) {
        // Both moves of a sequence work on the same float: 0 to 1, then back to 0, so each
        // one-second loop, 60 updates, ends where it began.
        auto get = [&value] { return value; };
        auto set = [&value](float v) { value = v; };
        engine::Sequence::Create()
            .Append(engine::Tween::To(get, set, 1.0f, 0.5f))
            .Append(engine::Tween::To(get, set, 0.0f, 0.5f))
            .SetLoops(-1);
    }
    for (auto _ : state) {
        engine::TweenManager::Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    engine::TweenManager::KillAll();
}
BENCHMARK(BM_UpdateRunningSequences)->Arg(2500)->Unit(benchmark::kMicrosecond);

}  // namespace
