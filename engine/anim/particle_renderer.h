#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

// What particles are drawn with: a sprite and a tint.
class ParticleMaterial final : public Object {
public:
    Ref<Sprite> sprite;
    Color color = Color::white();
};

// Draws the particles of the ParticleSystem on its object as sprites, through the canvas above
// it (so both back ends draw them). Each particle is a square of its size turned by its
// rotation, tinted by its colour, the graphic's colour and the material's. The sprite is the
// material's, else the renderer's own; without either, squares of colour.
class ParticleSystemRenderer final : public Graphic {
public:
    ParticleSystemRenderer() { SetRaycastTarget(false); }

    Ref<ParticleMaterial> sharedMaterial;
    Ref<Sprite> sprite;
    // The smallest size drawn, as a fraction of the screen's height (0: no limit).
    float minParticleSize = 0;

    static void Describe(TypeBuilder& type);

protected:
    void OnPopulateMesh(std::vector<GraphicBatch>& batches) override;
    // Live particles move every frame: the mesh is built again while there are any.
    bool MeshSourcesChanged() const override;

private:
    bool HasParticles() const;

    bool meshHadParticles_ = false;
};

}  // namespace engine
