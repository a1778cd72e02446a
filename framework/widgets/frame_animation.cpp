/*
 * Adds up frame time and, whenever it reaches the interval, steps frameNO through the sprite list
 * and hands that sprite to the image found on waking. A wrap to frame 0 uses up one loop; with
 * none left, each update shows frame 0 again.
 */
#include "framework/widgets/frame_animation.h"

#include "engine/core/time.h"

void FrameAnimation::Awake() {
    sr = GetComponent<engine::Image>();
}

void FrameAnimation::Start() {
    Show(frameNO);
}

void FrameAnimation::Show(int frame) {
    engine::Image* image = sr.get();
    if (image != nullptr && frame >= 0 && frame < static_cast<int>(sprites.size())) {
        image->SetSprite(sprites[static_cast<size_t>(frame)].get());
    }
}

void FrameAnimation::Update() {
    if (times <= 0 && times != -1) {
        frameNO = 0;
        Show(0);
        return;
    }
    if (sprites.empty()) {
        return;
    }
    timer += engine::Time::deltaTime();
    if (timer < interval) {
        return;
    }
    timer = 0;
    // The empty check above keeps this modulo from dividing by zero. With 4 sprites, frame 3 wraps
    // to 0.
    frameNO = (frameNO + 1) % static_cast<int>(sprites.size());
    Show(frameNO);
    if (frameNO == 0 && times > 0) {
        --times;
    }
}

void FrameAnimation::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("sprites", &FrameAnimation::sprites)
        .Field("interval", &FrameAnimation::interval)
        .Field("times", &FrameAnimation::times)
        .Field("frameNO", &FrameAnimation::frameNO);
}
