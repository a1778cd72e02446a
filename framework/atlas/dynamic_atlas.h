#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"
#include "framework/atlas/dynamic_atlas_page.h"
#include "framework/atlas/dynamic_atlas_types.h"

namespace Ostra {

// Packs textures requested under keys into shared pages at run time. Each key has one entry
// with a reference count: later requests share it, and the release of the last reference gives
// its cell back. A page is added when no page has room; pages are never removed.
//
// A texture lies at (x + 2, y + 2) of its cell (x, y, w + 4, h + 4). Textures wider or taller
// than a page less that padding are refused. Main thread only; every callback runs before
// SetTexture returns.
class DynamicAtlas {
public:
    explicit DynamicAtlas(DynamicAtlasGroup group);

    DynamicAtlasPage& CreateNewPage();

    // Requests `texture` under `textureName`; the callback gets the page texture and the uv
    // rectangle, or null and an empty rectangle when the texture is refused. A request for a
    // known key without a callback adds no reference.
    void SetTexture(const engine::render::Texture* texture, const std::string& textureName,
                    OnCallBackTexRect callBack);
    // Fills the atlas and takes a reference; the callback is called (with no sprite) only when
    // the texture is refused.
    void SetTexture(const engine::render::Texture* texture, const std::string& textureName,
                    OnCallBackSprite callBack);

    // Releases one reference; the last one clears the cell and frees it with `clearRange`, or
    // leaves the pixels and the cell unused for good without it. Unknown keys are ignored.
    void RemoveTexture(const std::string& name, bool clearRange);

    // Reserves a cell for a texture of this size, opening a new page when none has room.
    IntegerRectangle InsertArea(int width, int height, int& index);

    const std::vector<std::unique_ptr<DynamicAtlasPage>>& pages() const { return m_PageList; }
    // The entry of a key, or null.
    const SaveTextureData* FindEntry(const std::string& name) const;

private:
    bool Refuses(const engine::render::Texture* texture) const;
    void OnRenderTexture(const std::string& name, const engine::render::Texture& texture2D);
    void GenerateNewFreeAreas(const IntegerRectangle& target, DynamicAtlasPage& page);
    static void GenerateDividedAreas(const IntegerRectangle& divider, const IntegerRectangle& area,
                                     std::vector<IntegerRectangle>& results);
    static void FilterSelfSubAreas(std::vector<IntegerRectangle>& areas);

    float m_UVXDiv;
    float m_UVYDiv;
    int m_Width;
    int m_Height;
    int m_Offset = 2;
    int m_Padding = 4;
    std::shared_ptr<engine::render::Texture> m_clearTexture;
    std::vector<std::unique_ptr<DynamicAtlasPage>> m_PageList;
    std::vector<std::unique_ptr<GetTextureData>> m_GetTextureTaskList;
    std::vector<IntegerRectangle> m_WaitAddNewAreaList;
    std::unordered_map<std::string, std::unique_ptr<SaveTextureData>> m_UsingTexture;
};

}  // namespace Ostra
