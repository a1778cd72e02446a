#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/atlas/dynamic_atlas.h"
#include "framework/atlas/dynamic_atlas_types.h"
#include "framework/singleton.h"

namespace engine::render {
class Renderer;
}

namespace Ostra {

// Owns one atlas per page size and recycles the atlases' request and entry records.
//
// The pages are drawn with the renderer of the running UI system, or with one handed over by
// SetRenderer (its owner takes it back with SetRenderer(nullptr) before destroying it).
class DynamicAtlasMgr : public Vorn::TSingleton<DynamicAtlasMgr> {
public:
    DynamicAtlasMgr() = default;

    // The atlas of `group`, made (with its first page) on the first request.
    DynamicAtlas& GetDynamicAtlas(DynamicAtlasGroup group);

    void SetRenderer(engine::render::Renderer* renderer) { m_renderer = renderer; }
    engine::render::Renderer* renderer() const;

    // A recycled record, else a new one; the caller sets every field it relies on.
    std::unique_ptr<GetTextureData> AllocateGetTextureData();
    std::unique_ptr<SaveTextureData> AllocateSaveTextureData();
    // Takes a record back for reuse, dropping what it refers to.
    void ReleaseGetTextureData(std::unique_ptr<GetTextureData> data);
    void ReleaseSaveTextureData(std::unique_ptr<SaveTextureData> data);

private:
    engine::render::Renderer* m_renderer = nullptr;
    std::map<DynamicAtlasGroup, std::unique_ptr<DynamicAtlas>> m_DynamicAtlasMap;
    std::vector<std::unique_ptr<GetTextureData>> m_GetTextureDataList;
    std::vector<std::unique_ptr<SaveTextureData>> m_SaveTextureDataList;
};

}  // namespace Ostra
