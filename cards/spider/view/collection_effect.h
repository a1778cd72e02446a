#pragma once

#include <array>
#include <memory>
#include <vector>

#include "cards/card.h"
#include "cards/themes/theme_assets.h"
#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace CardGame {

// The burst of sparks a foundation plays when a completed run lands on it, tinted by the run's
// suit.
class CollectionEffect final : public engine::Component {
public:
    // One material per suit, by suit index: spade, heart, club, diamond.
    std::vector<engine::Ref<engine::ParticleMaterial>> m_materials;
    engine::Ref<engine::ParticleSystem> m_particleSystem;
    engine::Ref<engine::ParticleSystemRenderer> m_particleRender;

    // An inactive burst under `parent`: the four suit tints of one spark picture.
    static CollectionEffect* Create(engine::Transform* parent);

    // Shows the effect with the suit's material and plays the burst one frame later.
    void Play(Card::Suit suit);

private:
    engine::Routine PlayNextFrame();

    // The materials the scene would own.
    std::array<std::unique_ptr<engine::ParticleMaterial>, Card::kSuitCount> m_ownMaterials;
    Picture m_spark;
};

}  // namespace CardGame
