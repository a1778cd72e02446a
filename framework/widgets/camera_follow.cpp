/*
 * Copies the target's x and y but keeps this object's own z, so its depth stays as placed; without
 * a target it stands still.
 */
#include "framework/widgets/camera_follow.h"

void CameraFollow::LateUpdate() {
    engine::Transform* target = player.get();
    if (!follow || target == nullptr) {
        return;
    }
    const engine::Vector3 followed = target->position();
    transform()->SetPosition({followed.x, followed.y, transform()->position().z});
}

void CameraFollow::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("player", &CameraFollow::player).Field("follow", &CameraFollow::follow);
}
