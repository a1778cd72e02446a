/*
 * Fires a one-shot burst of sparks in the colour of a card suit. Create assembles an inactive
 * object with a particle system, its renderer and one material per suit, all showing the same
 * picture. Play activates the object, hands the renderer the suit's material and leaves the start
 * of the particles to a coroutine. The component owns the picture and the materials; the renderer
 * and the material list just refer to them.
 */
#include "cards/spider/view/collection_effect.h"

#include "cards/spider/view/view_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/routine.h"

namespace CardGame {

namespace {

// Suit tints: silver spades, red hearts, green clubs, golden diamonds.
constexpr std::array<engine::Color, Card::kSuitCount> kSuitTints{{
    {0.78f, 0.85f, 1.0f, 1.0f},
    {1.0f, 0.32f, 0.36f, 1.0f},
    {0.55f, 1.0f, 0.5f, 1.0f},
    {1.0f, 0.78f, 0.3f, 1.0f},
}};

// A short burst thrown outwards from the pile, falling and fading as it goes.
engine::ParticleSettings BurstSettings() {
    engine::ParticleSettings settings;
    settings.duration = 1;
    settings.looping = false;
    settings.playOnAwake = false;
    settings.startLifetime = engine::MinMaxCurve::Between(0.45f, 0.8f);
    settings.startSpeed = engine::MinMaxCurve::Between(180, 420);
    settings.startSize = engine::MinMaxCurve::Between(14, 30);
    settings.gravityModifier = 30;
    settings.maxParticles = 60;
    settings.rateOverTime = 0;
    // With a rate over time of zero, this burst is the only source of particles.
    settings.bursts = {{0, 36, 44, 1, 0.01f}};
    settings.shape = engine::ParticleShape::Circle;
    settings.radius = 24;
    settings.colorOverLifetimeEnabled = true;
    settings.colorOverLifetime.alphaKeys = {{0, 1}, {0.6f, 1}, {1, 0}};
    return settings;
}

}  // namespace

CollectionEffect* CollectionEffect::Create(engine::Transform* parent) {
    engine::RectTransform* rect = MakeCentredRect("CollectionEffect", parent, {0, 0});
    engine::GameObject* object = rect->gameObject();
    // Woken with the burst's settings on its first Play, not before.
    object->SetActive(false);
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->settings = BurstSettings();
    auto* renderer = object->AddComponent<engine::ParticleSystemRenderer>();
    auto* effect = object->AddComponent<CollectionEffect>();
    effect->m_particleSystem = particles;
    effect->m_particleRender = renderer;
    effect->m_spark = LoadThemePicture("tableeffect/effect01", "particle");
    for (size_t suit = 0; suit < kSuitTints.size(); ++suit) {
        auto material = std::make_unique<engine::ParticleMaterial>();
        material->sprite = effect->m_spark.get();
        material->color = kSuitTints[suit];
        // The reference is taken before the move below, which leaves the local pointer null.
        effect->m_materials.emplace_back(material.get());
        effect->m_ownMaterials[suit] = std::move(material);
    }
    return effect;
}

void CollectionEffect::Play(Card::Suit suit) {
    gameObject()->SetActive(true);
    const auto index = static_cast<size_t>(suit);
    // A suit outside the list keeps the material of the previous burst, and the burst still plays.
    if (m_particleRender != nullptr && index < m_materials.size()) {
        m_particleRender->sharedMaterial = m_materials[index];
    }
    StartCoroutine(PlayNextFrame());
}

engine::Routine CollectionEffect::PlayNextFrame() {
    co_await engine::NextFrame{};
    // Checked after the wait, so it judges the particle system as it is when the coroutine
    // resumes.
    if (m_particleSystem != nullptr) {
        m_particleSystem->Play();
    }
}

}  // namespace CardGame
