/*
 * Turns a draw rectangle normalised to the page into page pixels and has the renderer of
 * DynamicAtlasMgr draw the source there, tinted by the current colour.
 */
#include "framework/atlas/blit_rect_material.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "framework/atlas/dynamic_atlas_mgr.h"

namespace Ostra {

void BlitRectMaterial::Blit(const engine::render::Texture* source,
                            const std::shared_ptr<engine::render::Texture>& page) const {
    engine::render::Renderer* renderer = DynamicAtlasMgr::S().renderer();
    if (renderer == nullptr) {
        engine::Log::Error("DynamicAtlas has no renderer to draw its pages with");
        return;
    }
    // The rectangle holds two corners while the renderer takes a position and a size, hence the
    // subtractions. On a 1024-pixel page, (0.25, 0.5, 0.5, 0.75) becomes x 256, y 512, width 256,
    // height 256.
    const auto width = static_cast<float>(page->width());
    const auto height = static_cast<float>(page->height());
    const engine::render::RectF dest{m_drawRect.x * width, m_drawRect.y * height,
                                     (m_drawRect.z - m_drawRect.x) * width,
                                     (m_drawRect.w - m_drawRect.y) * height};
    renderer->Blit(page, source, dest, {m_color.r, m_color.g, m_color.b, m_color.a});
}

}  // namespace Ostra
