#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// An icon that flies in a straight line for half a second, then goes; or, once told to, pulses
// its scale up and down and goes.
class IconFlyLinerAni final : public engine::Component {
public:
    static constexpr float kFlySeconds = 0.5f;
    static constexpr float kStartScale = 0.6f;

    // Progress of the flight (0..1) or of a pulse stage.
    float t = 0;
    engine::Vector3 p0;
    engine::Vector3 p3;
    bool bFly = false;
    bool bScale = false;
    // 1 grow, 0 hold, -1 shrink, -2 done.
    int scaleState = -2;
    float scaleNum = 1;

    void SetCoinsFly(engine::Vector3 startPos, engine::Vector3 endPos);
    void stopFly();
    // The icon's alpha, its colour kept.
    void AlphaChage(float alpha);
    static engine::Vector3 CalculateLinerPoint(float t, engine::Vector3 p0, engine::Vector3 p3);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;

private:
    void StepPulse(float deltaTime);
};
