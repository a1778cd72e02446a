/*
 * Swings the local scale between its starting value and scaleTo at constant speed, one clamped
 * step a frame, turning at each end. Start passes the fields through SetScaleInfo, so a later call
 * to that method begins a new pulse from the scale of that moment.
 */
#include "framework/widgets/scale_action.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

void ScaleAction::Start() {
    SetScaleInfo(scaleTime, scaleTo, times, restore, isScaleX, isScaleY);
}

void ScaleAction::SetScaleInfo(float newScaleTime, float newScaleTo, int newTimes, bool newRestore,
                               bool newIsScaleX, bool newIsScaleY) {
    scaleTime = newScaleTime;
    scaleTo = newScaleTo;
    times = newTimes;
    restore = newRestore;
    isScaleX = newIsScaleX;
    isScaleY = newIsScaleY;
    const engine::Vector3 scale = transform()->localScale();
    // The x scale stands for both axes when isScaleX is set, otherwise y is read. Going from 1 to
    // 1.5 in 0.5 seconds gives a speed of 1; a zero time gives 0 instead of a division by zero.
    initScale = isScaleX ? scale.x : scale.y;
    scaleSpeed = scaleTime != 0 ? (scaleTo - initScale) / scaleTime : 0;
}

void ScaleAction::Update() {
    const engine::Vector3 scale = transform()->localScale();
    const float current = isScaleX ? scale.x : scale.y;
    if (times > 0 || times == -1) {
        const float low = std::min(initScale, scaleTo);
        const float high = std::max(initScale, scaleTo);
        // The clamp puts an overshoot exactly on the end, which the test below then recognises as
        // a turn.
        const float next = std::clamp(current + engine::Time::deltaTime() * scaleSpeed, low, high);
        if (next >= high || next <= low) {
            scaleSpeed = -scaleSpeed;
            if (times > 0) {
                --times;
            }
        }
        // An axis that is switched off keeps its own scale.
        transform()->SetLocalScale({isScaleX ? next : scale.x, isScaleY ? next : scale.y, 1});
        return;
    }
    if (restore && !engine::math::Approximately(current, initScale)) {
        transform()->SetLocalScale({initScale, initScale, 1});
    }
}

void ScaleAction::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("scaleTime", &ScaleAction::scaleTime)
        .Field("scaleTo", &ScaleAction::scaleTo)
        .Field("times", &ScaleAction::times)
        .Field("restore", &ScaleAction::restore)
        .Field("isScaleX", &ScaleAction::isScaleX)
        .Field("isScaleY", &ScaleAction::isScaleY);
}
