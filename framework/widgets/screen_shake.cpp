/*
 * Shifts the view's anchors by random offsets while the shared flag is set, then restores the
 * full-screen rectangle. Update runs two clocks: timer holds the shake time left, frameTime the
 * time since the last jump. The end clears the flag for all instances and resets both clocks, so
 * this one is ready for another shake.
 */
#include "framework/widgets/screen_shake.h"

#include "engine/core/random.h"
#include "engine/core/time.h"

void ScreenShake::Start() {
    timer = shakeTime;
    frameTime = initFrameTime;
}

engine::Rect ScreenShake::viewport() const {
    const engine::RectTransform* view = cam.get();
    if (view == nullptr) {
        return {0, 0, 1, 1};
    }
    return engine::Rect::MinMax(view->anchorMin().x, view->anchorMin().y, view->anchorMax().x,
                                view->anchorMax().y);
}

void ScreenShake::SetViewport(engine::Rect rect) {
    if (engine::RectTransform* view = cam.get()) {
        view->SetAnchorMin(rect.min());
        view->SetAnchorMax(rect.max());
    }
}

void ScreenShake::Update() {
    if (!isShake || timer <= 0) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    timer -= dt;
    if (timer <= 0) {
        SetViewport({0, 0, 1, 1});
        isShake = false;
        timer = shakeTime;
        frameTime = initFrameTime;
        return;
    }
    frameTime += dt;
    // At fps 20 the gap is 0.05 seconds; as frameTime begins at 0.03, the first jump comes after a
    // little over 0.02.
    if (frameTime > 1.0f / fps) {
        frameTime = 0;
        // Random values from 0 to 1 are spread over -1 to 1: 0.75 with shakeDelta 0.01 gives an
        // offset of 0.005.
        SetViewport({shakeDelta * (2 * engine::Random::value() - 1),
                     shakeDelta * (2 * engine::Random::value() - 1), 1, 1});
    }
}

void ScreenShake::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("cam", &ScreenShake::cam)
        .Field("shakeTime", &ScreenShake::shakeTime)
        .Field("shakeDelta", &ScreenShake::shakeDelta);
}
