#pragma once

#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace UI_B {

// Turns the magic-wand effect's two animation events (the knock and the end) into callbacks.
class MagicWandBehaviour : public engine::Component {
public:
    std::function<void()> knockOnCallback;
    std::function<void()> destoryCallback;
    engine::Ref<engine::Animator> m_spAnim;

    void OnMagicWandKnock();
    void OnMagicWandOver();

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};

}  // namespace UI_B
