/*
 * Enables the effect's animator on start and passes two animation events on to whatever callbacks
 * have been set. Both handlers are registered by name in Describe.
 */
#include "framework/widgets/magic_wand_behaviour.h"

namespace UI_B {

void MagicWandBehaviour::Start() {
    if (engine::Animator* animator = m_spAnim.get()) {
        animator->SetEnabled(true);
    }
}

void MagicWandBehaviour::OnMagicWandKnock() {
    // Calling an empty std::function throws, so an event without a callback is skipped.
    if (knockOnCallback) {
        knockOnCallback();
    }
}

void MagicWandBehaviour::OnMagicWandOver() {
    if (destoryCallback) {
        destoryCallback();
    }
}

void MagicWandBehaviour::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_spAnim", &MagicWandBehaviour::m_spAnim)
        .Method("OnMagicWandKnock", &MagicWandBehaviour::OnMagicWandKnock)
        .Method("OnMagicWandOver", &MagicWandBehaviour::OnMagicWandOver);
}

}  // namespace UI_B
