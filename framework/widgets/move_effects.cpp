/*
 * Moves objects a little each frame in three ways. Move2d fixes a constant velocity when it starts
 * and snaps to its target once the time is up. The two looping movers share Bounce, which clamps a
 * coordinate to its limit and flips the caller's velocity, and then add this frame's step. As the
 * clamp comes before the step, a position can lie past a limit until the next frame.
 */
#include "framework/widgets/move_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace {

// One axis of a bounce: turns at the limits, then moves on.
float Bounce(float value, float& velocity, float min, float max) {
    // The velocity is changed in place, so the step the caller makes next already leads away from
    // the limit. A value of 12 with max 10 and velocity 5 comes back as 10 with velocity -5, and a
    // 0.1 second step then takes it to 9.5.
    if (value >= max) {
        velocity = -velocity;
        return max;
    }
    if (value <= min) {
        velocity = -velocity;
        return min;
    }
    return value;
}

}  // namespace

void Move2d::Start() {
    // The path is fixed from the position at start: (0, 0) to (100, 50) in 2 seconds gives (50,
    // 25) per second.
    const engine::Vector2 from = transform()->localPosition().xy();
    // With no duration the first frame lands on `to`.
    units = duration > 0 ? (to - from) * (1 / duration) : engine::Vector2{};
}

void Move2d::Update() {
    if (stopped) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    delta += dt;
    // The arriving frame takes no step of its own; Stop writes the exact target, so rounding in
    // the summed steps leaves no error.
    if (delta > duration || engine::math::Approximately(delta, duration)) {
        Stop();
        return;
    }
    engine::Vector3 position = transform()->localPosition();
    position.x += units.x * dt;
    position.y += units.y * dt;
    transform()->SetLocalPosition(position);
}

// Calling this early also jumps to the target. Only x and y are set and z is kept; the flag makes
// any later Update return at once.
void Move2d::Stop() {
    delta = 0;
    stopped = true;
    const engine::Vector3 position = transform()->localPosition();
    transform()->SetLocalPosition({to.x, to.y, position.z});
    engine::Object::Destroy(this);
}

void Move2d::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("to", &Move2d::to)
        .Field("duration", &Move2d::duration)
        .Field("units", &Move2d::units)
        .Field("stopped", &Move2d::stopped)
        .Field("delta", &Move2d::delta);
}

void MoveLoop::Start() {
    oriPos = transform()->localPosition();
    // The limits are local but Step moves in world units, so the speeds take on the direct
    // parent's scale. Under a parent scaled by 0.5, a velocity of 100 becomes 50.
    if (engine::Transform* parent = transform()->parent()) {
        velocityX *= parent->localScale().x;
        velocityY *= parent->localScale().y;
    }
}

void MoveLoop::Step(float engine::Vector3::*axis, float& velocity, float min, float max,
                    engine::Vector3 direction, float dt) {
    // An axis without velocity is left alone, even when it lies outside its limits.
    if (velocity == 0) {
        return;
    }
    engine::Vector3 local = transform()->localPosition();
    const float bounced = Bounce(local.*axis, velocity, min, max);
    // The clamped value must be written before the world position is read below, so that the step
    // starts from the limit.
    if (bounced != local.*axis) {
        local.*axis = bounced;
        transform()->SetLocalPosition(local);
    }
    // Along the object's own axis, in world units.
    engine::Transform* own = transform();
    own->SetPosition(own->position() + own->rotation() * (direction * (velocity * dt)));
}

void MoveLoop::Update() {
    // With the time used up, the start position is written again on every update, which overrides
    // other moves of the object.
    if (timer <= 0) {
        transform()->SetLocalPosition(oriPos);
        return;
    }
    const float dt = engine::Time::deltaTime();
    timer -= dt;
    Step(&engine::Vector3::x, velocityX, minX, maxX, {1, 0, 0}, dt);
    Step(&engine::Vector3::y, velocityY, minY, maxY, {0, 1, 0}, dt);
}

// Puts the object back even when the component is removed in the middle of its run.
void MoveLoop::OnDestroy() {
    transform()->SetLocalPosition(oriPos);
}

void MoveLoop::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("velocityX", &MoveLoop::velocityX)
        .Field("minX", &MoveLoop::minX)
        .Field("maxX", &MoveLoop::maxX)
        .Field("velocityY", &MoveLoop::velocityY)
        .Field("minY", &MoveLoop::minY)
        .Field("maxY", &MoveLoop::maxY)
        .Field("timer", &MoveLoop::timer);
}

void MoveLoopRect::Start() {
    if (engine::RectTransform* rect = rectTrans.get()) {
        oriPos = rect->anchoredPosition();
    }
}

void MoveLoopRect::Update() {
    engine::RectTransform* rect = rectTrans.get();
    if (rect == nullptr) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    engine::Vector2 position = rect->anchoredPosition();
    if (velocityX != 0) {
        // The limits lie around the starting position: a start of 20 with offsetX 5 turns at 15
        // and 25.
        position.x = Bounce(position.x, velocityX, oriPos.x - offsetX, oriPos.x + offsetX);
        position.x += velocityX * dt;
    }
    if (velocityY != 0) {
        position.y = Bounce(position.y, velocityY, oriPos.y - offsetY, oriPos.y + offsetY);
        position.y += velocityY * dt;
    }
    rect->SetAnchoredPosition(position);
}

void MoveLoopRect::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("rectTrans", &MoveLoopRect::rectTrans)
        .Field("velocityX", &MoveLoopRect::velocityX)
        .Field("offsetX", &MoveLoopRect::offsetX)
        .Field("velocityY", &MoveLoopRect::velocityY)
        .Field("offsetY", &MoveLoopRect::offsetY);
}
