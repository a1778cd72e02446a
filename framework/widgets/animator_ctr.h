#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"

// Plays the object's animator in bursts: after `delay`, `duration` seconds on, `interval`
// seconds off, for as long as it stays enabled (game time).
class AnimatorCtr : public engine::Component {
public:
    float delay = 0;
    float duration = 0.3f;
    float interval = 3;
    engine::Ref<engine::Animator> animator;
    bool resetScaleWhenStop = false;
    bool resetRotationWhenStop = false;
    // Recorded when a burst starts.
    engine::Vector3 localScale;
    engine::Vector3 localEulerAngles;

    void Execute();
    void StopExe();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
