#pragma once

#include <gtest/gtest.h>

#include "engine/tween/tween.h"

namespace engine {

// Starts and ends every test with no tween running; steps frames with a fixed delta.
class TweenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { TweenManager::KillAll(); }
    void TearDown() override { TweenManager::KillAll(); }

    static void Step(int frames = 1, float delta = kFrame) {
        for (int i = 0; i < frames; ++i) {
            TweenManager::Update(delta, delta);
        }
    }

    // A float tween of `value` with a linear ease.
    static Tween Linear(float& value, float end, float duration) {
        return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                         duration)
            .SetEase(Ease::Linear);
    }
};

}  // namespace engine
