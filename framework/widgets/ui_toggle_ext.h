#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

// Shows one of two contents by a toggle's value; bound to its value-changed event.
class UIToggleExt : public engine::Component {
public:
    engine::Ref<engine::GameObject> uncheckedContent;
    engine::Ref<engine::GameObject> checkedContent;

    void OnValueChanged(bool b);

    static void Describe(engine::TypeBuilder& type);
};
