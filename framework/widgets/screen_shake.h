#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"

// Shakes a view while the shared flag isShake is set, for shakeTime seconds, at most fps times a
// second, then puts it back and clears the flag. The engine has no cameras: the view is a
// rectangle stretched over the screen, whose anchors stand for the camera's viewport rectangle
// (fractions of the screen).
class ScreenShake : public engine::Component {
public:
    static constexpr float initFrameTime = 0.03f;
    static constexpr int fps = 20;

    // One switch for the whole process; the scenes set it.
    static inline bool isShake = false;

    engine::Ref<engine::RectTransform> cam;
    float shakeTime = 0.5f;
    // The largest offset, as a fraction of the screen.
    float shakeDelta = 0.01f;
    float timer = 0;
    float frameTime = 0;

    // The view's viewport rectangle (x, y, width, height in fractions of the screen).
    engine::Rect viewport() const;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    void Update() override;

private:
    void SetViewport(engine::Rect rect);
};
