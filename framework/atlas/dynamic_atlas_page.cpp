/*
 * Holds the pixels of one page together with the list of areas still free in it. The atlas asks
 * GetFreeAreaIndex for a place, updates the list itself, and then has AddTexture draw there.
 * RemoveTexture undoes both steps for one cell. The drawing methods share one material, so each
 * sets colour and rectangle before it blits.
 */
#include "framework/atlas/dynamic_atlas_page.h"

#include <string>

#include "engine/core/log.h"

namespace Ostra {

DynamicAtlasPage::DynamicAtlasPage(int index, int width, int height,
                                   std::shared_ptr<engine::render::Texture> clearTexture)
    : m_Index(index),
      m_Width(width),
      m_Height(height),
      m_clearTexture(std::move(clearTexture)),
      m_FreeAreasList{{0, 0, width, height}} {
    m_renderTexture = engine::render::Texture::CreateTarget(
        width, height,
        "DynamicAtlasRT-" + std::to_string(width) + "*" + std::to_string(height) + "-" +
            std::to_string(index));
    // The page starts as one free area and is cleared to transparent throughout, so the padding
    // around textures holds no stray pixels.
    m_material.SetColor(engine::Color::clear());
    m_material.SetDrawRect({0, 0, 1, 1});
    m_material.Blit(m_clearTexture.get(), m_renderTexture);
}

void DynamicAtlasPage::AddTexture(const SaveTextureData& data,
                                  const engine::render::Texture* srcTex) {
    m_material.SetColor(engine::Color::white());
    m_material.SetDrawRect(data.uv_vector);
    m_material.Blit(srcTex, m_renderTexture);
}

void DynamicAtlasPage::RemoveTexture(const SaveTextureData& data) {
    m_material.SetColor(engine::Color::clear());
    m_material.SetDrawRect(data.clear_vector);
    m_material.Blit(m_clearTexture.get(), m_renderTexture);
    // The cell is not merged with its neighbours: a freed 104x54 cell on its own takes a texture
    // of at most 100x50 at a padding of 4.
    AddFreeArea(data.used_area);
}

int DynamicAtlasPage::GetFreeAreaIndex(int width, int height, int padding) const {
    if (width > m_Width || height > m_Height) {
        engine::Log::Error("To Large Texture for atlas");
        return -1;
    }
    // One past the page width lets any area beat the starting value. Later areas are seen first
    // and an equal x is skipped, so on a tie the higher index wins.
    int bestX = m_Width + 1;
    int bestIndex = -1;
    const int paddedWidth = width + padding;
    const int paddedHeight = height + padding;
    for (int i = static_cast<int>(m_FreeAreasList.size()) - 1; i >= 0; --i) {
        const IntegerRectangle& area = m_FreeAreasList[static_cast<std::size_t>(i)];
        if (area.x >= bestX) {
            continue;
        }
        // Only an area that holds the whole cell will do: a texture squeezed in without its
        // padding would run past the area into a neighbour's pixels or off the page.
        if (paddedWidth > area.width || paddedHeight > area.height) {
            continue;
        }
        // An exact fit in width ends the search only for an area at least as tall as it is wide
        // that stops short of the page's right edge; the height test below asks for one at least
        // as wide as it is tall. Both apply only to areas further left than the best so far.
        if (paddedWidth == area.width && area.width <= area.height && area.right() < m_Width) {
            return i;
        }
        if (paddedHeight == area.height && area.height <= area.width) {
            return i;
        }
        bestX = area.x;
        bestIndex = i;
    }
    return bestIndex;
}

void DynamicAtlasPage::AddFreeArea(IntegerRectangle area) {
    m_FreeAreasList.push_back(area);
}

void DynamicAtlasPage::RemoveFreeAreaAt(std::size_t index) {
    IntegerRectangle last = m_FreeAreasList.back();
    m_FreeAreasList.pop_back();
    // When the removed area was itself the last one, the pop has already done the work and the
    // slot no longer exists.
    if (index < m_FreeAreasList.size()) {
        m_FreeAreasList[index] = last;
    }
}

}  // namespace Ostra
