/*
 * Turns objects frame by frame in two ways. FlipAction derives a speed from its start angle and
 * target, steps until it arrives and can then return; calling SetFlipInfo again begins a new flip
 * from the current angle. Rotate multiplies small z turns onto the rotation and, when its time is
 * up, writes the start angles back on each update.
 */
#include "framework/widgets/turn_effects.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void FlipAction::Start() {
    SetFlipInfo(flipTime, targetAngleY, restore, isLocal);
}

void FlipAction::SetFlipInfo(float newFlipTime, float newTargetAngleY, bool newRestore,
                             bool newIsLocal) {
    flipTime = newFlipTime;
    targetAngleY = newTargetAngleY;
    restore = newRestore;
    isLocal = newIsLocal;
    canFlip = true;
    // AngleY reads isLocal, so the flag must be set before this. From 0 to 180 degrees in 2
    // seconds gives a speed of 90.
    initAngleY = AngleY();
    flipSpeed = flipTime != 0 ? (targetAngleY - initAngleY) / flipTime : 0;
}

float FlipAction::AngleY() const {
    return isLocal ? transform()->localEulerAngles().y : transform()->eulerAngles().y;
}

void FlipAction::SetAngleY(float degrees) {
    if (isLocal) {
        transform()->SetLocalEulerAngles({0, degrees, 0});
    } else {
        transform()->SetEulerAngles({0, degrees, 0});
    }
}

void FlipAction::Update() {
    const float angle = AngleY();
    // The product is positive only while the target lies ahead in the direction of the turn: speed
    // 90 with 30 degrees left gives 2700, and arrival gives 0.
    if (canFlip && flipSpeed * (targetAngleY - angle) > 0) {
        float next = angle + engine::Time::deltaTime() * flipSpeed;
        if ((flipSpeed > 0 && next > targetAngleY) || (flipSpeed < 0 && next < targetAngleY)) {
            next = targetAngleY;
        }
        SetAngleY(next);
        return;
    }
    if (restore && !engine::math::Approximately(angle, initAngleY)) {
        SetAngleY(initAngleY);
        // Back at the start angle the target lies ahead again, so without this the flip would
        // repeat.
        canFlip = false;
    }
}

void FlipAction::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("flipTime", &FlipAction::flipTime)
        .Field("targetAngleY", &FlipAction::targetAngleY)
        .Field("restore", &FlipAction::restore)
        .Field("isLocal", &FlipAction::isLocal);
}

void Rotate::Start() {
    oriLocalEulerAngles = transform()->localEulerAngles();
}

float Rotate::GetRotateDegrees(float dt) const {
    // With the default speed, direction and factor, 0.5 seconds gives -30 degrees; a negative
    // direction turns the other way.
    return -(speedFactor * static_cast<float>(rotateSpeed * direction) * dt);
}

void Rotate::UpdateRotate(float dt) {
    engine::Transform* own = transform();
    own->SetLocalRotation(own->localRotation() *
                          engine::Quaternion::Euler({0, 0, GetRotateDegrees(dt)}));
}

void Rotate::Update() {
    if (rotateTime > 0 || forever) {
        const float dt = engine::Time::deltaTime();
        // The time runs down even while forever is set, so clearing that flag later can end the
        // spin at once.
        rotateTime -= dt;
        UpdateRotate(dt);
        return;
    }
    transform()->SetLocalEulerAngles(oriLocalEulerAngles);
}

void Rotate::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("forever", &Rotate::forever)
        .Field("rotateTime", &Rotate::rotateTime)
        .Field("rotateSpeed", &Rotate::rotateSpeed)
        .Field("direction", &Rotate::direction)
        .Field("speedFactor", &Rotate::speedFactor);
}
