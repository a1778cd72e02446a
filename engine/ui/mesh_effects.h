#pragma once

#include <span>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

// A copy of the graphic's geometry drawn beneath it, moved by `effectDistance` (local units,
// y up) and filled with `effectColor`; with `useGraphicAlpha` the copy keeps the graphic's own
// alpha at each vertex (glyph edges stay soft, a faded text fades its shadow).
class Shadow : public BaseMeshEffect {
public:
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color color);
    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 distance);
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(render::Mesh& mesh) override;

    static void Describe(TypeBuilder& type);

protected:
    // The copies beneath the geometry, drawn in this order.
    void AddCopies(render::Mesh& mesh, std::span<const Vector2> offsets) const;

private:
    Color effectColor_{0, 0, 0, 0.5F};
    Vector2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

// The shadow's copy four times, moved by (±x, ±y) of `effectDistance`: a rim round the graphic.
class Outline final : public Shadow {
public:
    void ModifyMesh(render::Mesh& mesh) override;

    static void Describe(TypeBuilder& type);
};

}  // namespace engine
