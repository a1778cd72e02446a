#pragma once

#include <vector>

#include "engine/ui/graphic.h"

// A vertical gradient on a UI graphic: each vertex takes the colour between _buttomColor (at
// the lowest vertex) and _topColor (at the highest), shifted by _colorScale.
class ShadeColor : public engine::BaseMeshEffect {
public:
    engine::Color _topColor = engine::Color::white();
    engine::Color _buttomColor = engine::Color::white();
    float _colorScale = 0;

    void ModifyMesh(engine::render::Mesh& mesh) override;

    static void Describe(engine::TypeBuilder& type);
};
