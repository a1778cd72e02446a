#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// A turn about the vertical axis to targetAngleY over flipTime seconds; with `restore` it jumps
// back to its start angle in the frame after it arrives and stays there.
class FlipAction : public engine::Component {
public:
    float flipTime = 1;
    float targetAngleY = 0;
    bool restore = true;
    bool isLocal = true;
    float initAngleY = 0;
    // Degrees per second.
    float flipSpeed = 0;
    bool canFlip = true;

    void SetFlipInfo(float flipTime, float targetAngleY, bool restore, bool isLocal);

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;

private:
    float AngleY() const;
    void SetAngleY(float degrees);
};

// A spin about the object's own z axis for rotateTime seconds (or for ever), after which the
// start rotation is kept.
class Rotate : public engine::Component {
public:
    bool forever = false;
    // Seconds left to spin.
    float rotateTime = 0;
    // Degrees per second.
    int rotateSpeed = 60;
    int direction = 1;
    float speedFactor = 1;
    engine::Vector3 oriLocalEulerAngles;

    void UpdateRotate(float dt);
    float GetRotateDegrees(float dt) const;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;
};
