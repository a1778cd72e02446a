/*
 * Creates atlases on demand, chooses the renderer they draw with, and keeps used records in two
 * lists from which the atlases draw before allocating new ones.
 */
#include "framework/atlas/dynamic_atlas_mgr.h"

#include <utility>

#include "engine/ui/ui_system.h"

namespace Ostra {

// A new atlas clears its first page while it is being built, so a renderer must be available
// before the first request for a group.
DynamicAtlas& DynamicAtlasMgr::GetDynamicAtlas(DynamicAtlasGroup group) {
    auto& atlas = m_DynamicAtlasMap[group];
    if (!atlas) {
        atlas = std::make_unique<DynamicAtlas>(group);
    }
    return *atlas;
}

// A renderer given through SetRenderer takes precedence over that of the UI system; the result is
// null when neither exists.
engine::render::Renderer* DynamicAtlasMgr::renderer() const {
    if (m_renderer != nullptr) {
        return m_renderer;
    }
    const engine::UiSystem* ui = engine::UiSystem::current();
    return ui != nullptr ? ui->renderer() : nullptr;
}

std::unique_ptr<GetTextureData> DynamicAtlasMgr::AllocateGetTextureData() {
    // Pop yields a null pointer on an empty list, which selects the new record.
    auto data = ListExtension::Pop(m_GetTextureDataList);
    return data ? std::move(data) : std::make_unique<GetTextureData>();
}

std::unique_ptr<SaveTextureData> DynamicAtlasMgr::AllocateSaveTextureData() {
    auto data = ListExtension::Pop(m_SaveTextureDataList);
    return data ? std::move(data) : std::make_unique<SaveTextureData>();
}

void DynamicAtlasMgr::ReleaseGetTextureData(std::unique_ptr<GetTextureData> data) {
    // Dropping the callbacks frees whatever they captured; the name stays until the next user
    // overwrites it.
    data->callback = nullptr;
    data->getSpriteCallBack = nullptr;
    m_GetTextureDataList.push_back(std::move(data));
}

void DynamicAtlasMgr::ReleaseSaveTextureData(std::unique_ptr<SaveTextureData> data) {
    *data = SaveTextureData{};
    m_SaveTextureDataList.push_back(std::move(data));
}

}  // namespace Ostra
