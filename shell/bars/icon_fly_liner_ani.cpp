/*
 * Moves an icon along a straight line or pulses its scale, and destroys its object when either is
 * over. SetCoinsFly starts a flight, which Update advances until the delayed stopFly ends it. A
 * pulse runs while bScale is set, with StepPulse walking the stages from scaleState 1 down to -2.
 * Both modes share t, and a flight goes before a pulse.
 */
#include "shell/bars/icon_fly_liner_ani.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/ui/image.h"

namespace {

constexpr float kGrownScale = 1.5f;
constexpr float kShrunkScale = 0.5f;

}  // namespace

void IconFlyLinerAni::Start() {
    transform()->SetLocalScale({kStartScale, kStartScale, 1});
}

void IconFlyLinerAni::SetCoinsFly(engine::Vector3 startPos, engine::Vector3 endPos) {
    p0 = startPos;
    p3 = endPos;
    bFly = true;
    // The method is looked up by name, so this string must match the one given in Describe.
    Invoke("stopFly", kFlySeconds);
}

void IconFlyLinerAni::stopFly() {
    bFly = false;
    engine::Object::Destroy(gameObject());
}

engine::Vector3 IconFlyLinerAni::CalculateLinerPoint(float t, engine::Vector3 p0,
                                                     engine::Vector3 p3) {
    return p0 + (p3 - p0) * t;
}

void IconFlyLinerAni::AlphaChage(float alpha) {
    if (auto* image = gameObject()->GetComponent<engine::Image>()) {
        engine::Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
    }
}

void IconFlyLinerAni::Update() {
    const float deltaTime = engine::Time::deltaTime();
    if (bFly) {
        // Two per second brings t from 0 to 1 in 0.5 seconds, the span of kFlySeconds; changing
        // one means changing the other.
        t += 2 * deltaTime;
        transform()->SetPosition(CalculateLinerPoint(t, p0, p3));
    } else if (bScale) {
        StepPulse(deltaTime);
    }
}

void IconFlyLinerAni::StepPulse(float deltaTime) {
    switch (scaleState) {
        case 1:
            // This stage only reads t, so t must be above 0 beforehand, and the growth goes by
            // frames, not by time.
            scaleNum += t * 0.5f;
            if (scaleNum >= kGrownScale) {
                scaleState = 0;
                t = 2 * deltaTime;
            }
            break;
        case 0:
            t += 2 * deltaTime;
            if (t > 1) {
                scaleState = -1;
                // Fixes the shrink step for the whole next stage: at 60 frames a second t is 1/30,
                // so going from 1.5 to 0.5 takes about 30 frames.
                t = 2 * deltaTime;
            }
            break;
        case -1:
            scaleNum -= t;
            if (scaleNum <= kShrunkScale) {
                scaleState = -2;
                scaleNum = kShrunkScale;
                bScale = false;
                engine::Object::Destroy(gameObject());
            }
            break;
        default:
            break;
    }
    transform()->SetLocalScale({scaleNum, scaleNum, scaleNum});
}

void IconFlyLinerAni::Describe(engine::TypeBuilder& type) {
    type.Field("t", &IconFlyLinerAni::t)
        .Field("bFly", &IconFlyLinerAni::bFly)
        .Field("bScale", &IconFlyLinerAni::bScale)
        .Field("scaleState", &IconFlyLinerAni::scaleState)
        .Field("scaleNum", &IconFlyLinerAni::scaleNum)
        .Method("stopFly", &IconFlyLinerAni::stopFly);
}
