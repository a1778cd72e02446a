#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "framework/atlas/dynamic_atlas_types.h"

namespace Ostra {

// The rectangle-drawing material of the atlas pages ("DynamicAtlas/BlitRect"): a blit draws the
// whole source stretched over the draw rectangle (xMin, yMin, xMax, yMax, normalised to the
// page) multiplied by the colour, and leaves every page pixel outside it unchanged. White copies
// the source as it is; transparent clears the rectangle whatever the source holds.
//
// It draws through the renderer given to DynamicAtlasMgr; without one, nothing is drawn and an
// error is logged.
class BlitRectMaterial {
public:
    void SetDrawRect(Vector4 drawRect) { m_drawRect = drawRect; }
    void SetColor(engine::Color color) { m_color = color; }
    Vector4 drawRect() const { return m_drawRect; }
    engine::Color color() const { return m_color; }

    void Blit(const engine::render::Texture* source,
              const std::shared_ptr<engine::render::Texture>& page) const;

private:
    Vector4 m_drawRect{0, 0, 1, 1};
    engine::Color m_color = engine::Color::white();
};

}  // namespace Ostra
