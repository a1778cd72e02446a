#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/texture.h"
#include "framework/atlas/blit_rect_material.h"
#include "framework/atlas/dynamic_atlas_types.h"

namespace Ostra {

// One square render texture of an atlas and the free areas left in it. Free areas are maximal
// rectangles and may overlap one another.
class DynamicAtlasPage {
public:
    // Makes the render texture "DynamicAtlasRT-<width>*<height>-<index>" and clears it.
    DynamicAtlasPage(int index, int width, int height,
                     std::shared_ptr<engine::render::Texture> clearTexture);

    int index() const { return m_Index; }
    const std::shared_ptr<engine::render::Texture>& texture() const { return m_renderTexture; }
    const std::vector<IntegerRectangle>& freeAreasList() const { return m_FreeAreasList; }

    // Copies `srcTex` over the entry's uv rectangle.
    void AddTexture(const SaveTextureData& data, const engine::render::Texture* srcTex);
    // Clears the entry's cell to transparent and appends it to the free areas as it is.
    void RemoveTexture(const SaveTextureData& data);

    // The free area a texture of this size goes into, or -1: the leftmost one that holds it
    // with its padding, ending the search early at an area it fills exactly across or along.
    int GetFreeAreaIndex(int width, int height, int padding) const;
    void AddFreeArea(IntegerRectangle area);
    // Removes a free area by moving the last one into its slot.
    void RemoveFreeAreaAt(std::size_t index);

private:
    int m_Index;
    int m_Width;
    int m_Height;
    std::shared_ptr<engine::render::Texture> m_clearTexture;
    std::shared_ptr<engine::render::Texture> m_renderTexture;
    BlitRectMaterial m_material;
    std::vector<IntegerRectangle> m_FreeAreasList;
};

}  // namespace Ostra
