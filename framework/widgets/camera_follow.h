#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

// Keeps the object over `player` in x and y after every frame's updates.
class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> player;
    bool follow = true;

    static void Describe(engine::TypeBuilder& type);

protected:
    void LateUpdate() override;
};
