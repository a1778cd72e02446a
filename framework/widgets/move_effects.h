#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"

// A straight move of the local position to `to` over `duration` seconds; lands exactly on it
// and then removes itself.
class Move2d : public engine::Component {
public:
    engine::Vector2 to;
    float duration = 0;
    // Speed per second, set when it starts.
    engine::Vector2 units;
    bool stopped = false;
    // Time run so far.
    float delta = 0;

    void Stop();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;
};

// A bounce between limits of the local position for `timer` seconds, then back to the start.
class MoveLoop : public engine::Component {
public:
    float velocityX = 0;
    float minX = 0;
    float maxX = 0;
    float velocityY = 0;
    float minY = 0;
    float maxY = 0;
    // Seconds left to run.
    float timer = 0;
    engine::Vector3 oriPos;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Bounces off the limits on one axis and moves along the object's own axis.
    void Step(float engine::Vector3::*axis, float& velocity, float min, float max,
              engine::Vector3 direction, float dt);
};

// An endless bounce of a rectangle's anchored position around where it started.
class MoveLoopRect : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTrans;
    float velocityX = 0;
    float offsetX = 0;
    float velocityY = 0;
    float offsetY = 0;
    engine::Vector2 oriPos;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;
};
