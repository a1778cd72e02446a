#pragma once

#include "engine/core/component.h"

// Sizes the object's image to its sprite's pixels when created.
class UIAutosizeImage : public engine::Component {
public:
    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

protected:
    void Awake() override;
};
