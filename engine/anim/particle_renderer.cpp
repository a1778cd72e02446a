/*
 * Turns the live particles of the ParticleSystem on the same object into one batch of tinted
 * quads. MeshSourcesChanged tells whether the mesh is out of date; OnPopulateMesh picks the sprite
 * and tint once, then appends a turned square for each particle, with size and colour asked from
 * the system. The two share meshHadParticles_, which remembers whether the last build found
 * particles.
 */
#include "engine/anim/particle_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/core/screen.h"
#include "engine/render/geometry.h"

namespace engine {

void ParticleSystemRenderer::Describe(TypeBuilder& type) {
    Graphic::Describe(type);
    type.Field("sharedMaterial", &ParticleSystemRenderer::sharedMaterial)
        .Field("sprite", &ParticleSystemRenderer::sprite)
        .Field("minParticleSize", &ParticleSystemRenderer::minParticleSize);
}

bool ParticleSystemRenderer::HasParticles() const {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    return system != nullptr && !system->particles().empty();
}

// The flag keeps this true once more after the last particle has gone, so the mesh is rebuilt
// empty and no old squares stay.
bool ParticleSystemRenderer::MeshSourcesChanged() const {
    return meshHadParticles_ || HasParticles() || Graphic::MeshSourcesChanged();
}

void ParticleSystemRenderer::OnPopulateMesh(std::vector<GraphicBatch>& batches) {
    meshHadParticles_ = HasParticles();
    if (!meshHadParticles_) {
        return;
    }
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    const ParticleMaterial* material = sharedMaterial.get();
    const Sprite* picture = material && material->sprite ? material->sprite.get() : sprite.get();
    const render::Texture* texture = picture ? picture->texture().get() : nullptr;
    // A sprite without a texture draws nothing, while no sprite at all goes on with a null
    // texture.
    if (picture && !texture) {
        return;
    }
    render::RectF uv{0, 0, 1, 1};
    if (picture) {
        Rect area = picture->uv();
        uv = {area.x, area.y, area.width, area.height};
    }
    Color tint = color() * (material ? material->color : Color::white());
    // The floor avoids a division by zero. Dividing by the scale gives local units: 0.01 of a 1000
    // high screen at scale 2 is 5.
    float scale = std::max(1e-6f, std::abs(transform()->lossyScale().x));
    float smallest = minParticleSize * static_cast<float>(Screen::height()) / scale;

    GraphicBatch& batch = AddBatch(batches, texture);
    for (const Particle& particle : system->particles()) {
        float half = std::max(system->SizeOf(particle), smallest) / 2;
        float turn = particle.rotation * kDeg2Rad;
        float cosine = std::cos(turn);
        float sine = std::sin(turn);
        auto corner = [&](float x, float y) {
            return render::PointF{particle.position.x + x * cosine - y * sine,
                                  particle.position.y + x * sine + y * cosine};
        };
        Color shade = tint * system->ColorOf(particle);
        render::ImageQuad quad;
        quad.corners = {corner(-half, half), corner(half, half), corner(half, -half),
                        corner(-half, -half)};
        quad.uv = uv;
        quad.tint = {shade.r, shade.g, shade.b, shade.a};
        render::AppendQuad(batch.mesh, quad);
    }
}

}  // namespace engine
