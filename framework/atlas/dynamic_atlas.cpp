/*
 * Keeps one entry per key and finds room for new textures by cutting rectangles out of the free
 * areas of its pages. A request for a new key is queued, then OnRenderTexture reserves a cell,
 * draws the texture, stores the entry and answers the queue, all within SetTexture. InsertArea
 * picks the cell, and GenerateNewFreeAreas replaces each free area the cell touches with the
 * pieces left around it. RemoveTexture works the other way, handing the cell back to its page once
 * the references run out.
 */
#include "framework/atlas/dynamic_atlas.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "framework/atlas/dynamic_atlas_mgr.h"

namespace Ostra {

DynamicAtlas::DynamicAtlas(DynamicAtlasGroup group)
    : m_UVXDiv(1.0f / static_cast<float>(group)),
      m_UVYDiv(1.0f / static_cast<float>(group)),
      m_Width(static_cast<int>(group)),
      m_Height(static_cast<int>(group)),
      m_clearTexture(
          engine::render::Texture::FromPixels(engine::render::Image(2, 2), "DynamicAtlasClear")) {
    // The page keeps the clear texture and draws with it at once, so this has to follow the
    // creation of m_clearTexture.
    CreateNewPage();
}

DynamicAtlasPage& DynamicAtlas::CreateNewPage() {
    // The index is the page's position in m_PageList. Entries store it as texIndex and
    // RemoveTexture looks the page up by it, so pages must not be reordered or erased.
    const int index = static_cast<int>(m_PageList.size());
    m_PageList.push_back(
        std::make_unique<DynamicAtlasPage>(index, m_Width, m_Height, m_clearTexture));
    return *m_PageList.back();
}

// With 1024-pixel pages and a padding of 4, a side of 1020 is accepted and 1021 is refused.
// InsertArea relies on this limit when it assumes that an empty page has room.
bool DynamicAtlas::Refuses(const engine::render::Texture* texture) const {
    if (texture == nullptr) {
        engine::Log::Info("Texture is Null");
        return true;
    }
    // A larger texture would lose its padding and run past the page's edge.
    if (texture->width() > m_Width - m_Padding || texture->height() > m_Height - m_Padding) {
        engine::Log::Info("Texture is too big");
        return true;
    }
    return false;
}

void DynamicAtlas::SetTexture(const engine::render::Texture* texture,
                              const std::string& textureName, OnCallBackTexRect callBack) {
    if (Refuses(texture)) {
        if (callBack) {
            callBack(nullptr, engine::Rect{});
        }
        return;
    }
    if (auto found = m_UsingTexture.find(textureName); found != m_UsingTexture.end()) {
        if (!callBack) {
            return;
        }
        SaveTextureData& entry = *found->second;
        // The reference is counted and the page texture copied before the callback runs, because
        // the callback may release this key and so recycle the entry.
        ++entry.referenceCount;
        const auto pageTexture = entry.texture;
        callBack(pageTexture, entry.uv_rect);
        return;
    }
    auto request = DynamicAtlasMgr::S().AllocateGetTextureData();
    request->name = textureName;
    request->callback = std::move(callBack);
    request->getSpriteCallBack = nullptr;
    // The request must be queued before OnRenderTexture, which answers it from the list and counts
    // its reference. A new key therefore starts with one reference, even without a callback.
    m_GetTextureTaskList.push_back(std::move(request));
    OnRenderTexture(textureName, *texture);
}

void DynamicAtlas::SetTexture(const engine::render::Texture* texture,
                              const std::string& textureName, OnCallBackSprite callBack) {
    if (Refuses(texture)) {
        if (callBack) {
            callBack(nullptr);
        }
        return;
    }
    if (auto found = m_UsingTexture.find(textureName); found != m_UsingTexture.end()) {
        // A known key only gains a reference here; the callback just decides whether it is counted
        // and is not called.
        if (callBack) {
            ++found->second->referenceCount;
        }
        return;
    }
    auto request = DynamicAtlasMgr::S().AllocateGetTextureData();
    request->name = textureName;
    request->callback = nullptr;
    request->getSpriteCallBack = std::move(callBack);
    m_GetTextureTaskList.push_back(std::move(request));
    OnRenderTexture(textureName, *texture);
}

void DynamicAtlas::OnRenderTexture(const std::string& name,
                                   const engine::render::Texture& texture2D) {
    int pageIndex = 0;
    // InsertArea may add a page, so the page is looked up only afterwards, through the index it
    // hands back.
    const IntegerRectangle cell = InsertArea(texture2D.width(), texture2D.height(), pageIndex);
    DynamicAtlasPage& page = *m_PageList[static_cast<std::size_t>(pageIndex)];

    auto entry = DynamicAtlasMgr::S().AllocateSaveTextureData();
    entry->texIndex = pageIndex;
    entry->referenceCount = 0;
    // The uv rectangle covers the texture alone, while clear_vector below covers the whole cell
    // with its padding. For a 100x50 texture in a cell at (0, 0), uv starts at 2/1024 on both axes
    // and is 100/1024 by 50/1024; the cleared range starts at 0 and is 104/1024 by 54/1024.
    entry->uv_rect = {static_cast<float>(m_Offset + cell.x) * m_UVXDiv,
                      static_cast<float>(m_Offset + cell.y) * m_UVYDiv,
                      static_cast<float>(texture2D.width()) * m_UVXDiv,
                      static_cast<float>(texture2D.height()) * m_UVYDiv};
    entry->uv_vector = DynamicAtlasHelper::ToVector4(entry->uv_rect);
    entry->used_area = cell;
    entry->clear_vector = DynamicAtlasHelper::ToVector4(
        {static_cast<float>(cell.x) * m_UVXDiv, static_cast<float>(cell.y) * m_UVYDiv,
         static_cast<float>(texture2D.width() + m_Padding) * m_UVXDiv,
         static_cast<float>(texture2D.height() + m_Padding) * m_UVYDiv});
    page.AddTexture(*entry, &texture2D);
    entry->texture = page.texture();
    // The entry has to be stored under its key before the requests are answered, since the loop
    // below finds it by name.
    m_UsingTexture[name] = std::move(entry);

    // Callbacks may request or release textures, so the pending list is emptied first and the
    // entry is looked up again for each request.
    auto pending = std::exchange(m_GetTextureTaskList, {});
    for (auto request = pending.rbegin(); request != pending.rend(); ++request) {
        if ((*request)->name == name) {
            if (auto found = m_UsingTexture.find(name); found != m_UsingTexture.end()) {
                ++found->second->referenceCount;
                if ((*request)->callback) {
                    // Copies keep the arguments valid if the callback releases the key while it
                    // runs.
                    const auto pageTexture = found->second->texture;
                    const engine::Rect uv = found->second->uv_rect;
                    (*request)->callback(pageTexture, uv);
                }
            }
        }
        DynamicAtlasMgr::S().ReleaseGetTextureData(std::move(*request));
    }
}

void DynamicAtlas::RemoveTexture(const std::string& name, bool clearRange) {
    auto found = m_UsingTexture.find(name);
    if (found == m_UsingTexture.end()) {
        return;
    }
    SaveTextureData& entry = *found->second;
    // With two references the first release leaves 1 and returns; the second reaches 0 and goes on
    // to drop the entry.
    if (--entry.referenceCount > 0) {
        return;
    }
    if (clearRange) {
        m_PageList[static_cast<std::size_t>(entry.texIndex)]->RemoveTexture(entry);
    }
    // The record is moved out first because erasing the map node would destroy it, and the manager
    // reuses it.
    auto record = std::move(found->second);
    m_UsingTexture.erase(found);
    DynamicAtlasMgr::S().ReleaseSaveTextureData(std::move(record));
}

const SaveTextureData* DynamicAtlas::FindEntry(const std::string& name) const {
    auto found = m_UsingTexture.find(name);
    return found == m_UsingTexture.end() ? nullptr : found->second.get();
}

IntegerRectangle DynamicAtlas::InsertArea(int width, int height, int& index) {
    DynamicAtlasPage* page = nullptr;
    int areaIndex = -1;
    // Pages are tried in order of creation and the first with a fitting area wins, so a new page
    // is opened only after each existing one has failed.
    for (const auto& candidate : m_PageList) {
        areaIndex = candidate->GetFreeAreaIndex(width, height, m_Padding);
        if (areaIndex >= 0) {
            page = candidate.get();
            break;
        }
    }
    if (page == nullptr) {
        engine::Log::Info("No Free Area----Create New Page");
        page = &CreateNewPage();
        // A new page has a single free area, the whole page, at index 0.
        areaIndex = 0;
    }
    const IntegerRectangle& chosen = page->freeAreasList()[static_cast<std::size_t>(areaIndex)];
    // The cell is copied out of `chosen`, which refers into the free list that
    // GenerateNewFreeAreas is about to change.
    const IntegerRectangle cell{chosen.x, chosen.y, width + m_Padding, height + m_Padding};
    GenerateNewFreeAreas(cell, *page);
    index = page->index();
    return cell;
}

// Updates the free areas of the page after `target` is taken. Free areas may overlap, so each one
// is tested, not just the one the cell came from. The target already includes its padding, and the
// divider adds it once more to the right and top: a 104x54 cell at (0, 0) cuts out 108x58.
void DynamicAtlas::GenerateNewFreeAreas(const IntegerRectangle& target, DynamicAtlasPage& page) {
    const int padding = m_Padding;
    const int reachRight = target.right() + padding + 1;
    const int reachTop = target.top() + padding + 1;
    const IntegerRectangle divider{target.x, target.y, target.width + padding,
                                   target.height + padding};
    const auto& areas = page.freeAreasList();
    // Going backwards keeps the walk complete, because RemoveFreeAreaAt fills slot i with the last
    // area, which has already been visited. The area is copied since its slot is overwritten.
    for (int i = static_cast<int>(areas.size()) - 1; i >= 0; --i) {
        const IntegerRectangle area = areas[static_cast<std::size_t>(i)];
        const bool touched = !(target.x >= area.right() || reachRight <= area.x ||
                               target.y >= area.top() || reachTop <= area.y);
        if (touched) {
            GenerateDividedAreas(divider, area, m_WaitAddNewAreaList);
            page.RemoveFreeAreaAt(static_cast<std::size_t>(i));
        }
    }
    // The pieces wait in a shared list until the walk ends, so they are not themselves divided by
    // this cell. Popping them all leaves the list empty for the next call.
    FilterSelfSubAreas(m_WaitAddNewAreaList);
    while (!m_WaitAddNewAreaList.empty()) {
        page.AddFreeArea(ListExtension::Pop(m_WaitAddNewAreaList));
    }
}

// Adds up to four pieces of `area` around the divider, each spanning the full height or width of
// the area, so neighbouring pieces overlap at the corners. Cutting (0, 0, 108, 58) from a
// 1024x1024 area gives (108, 0, 916, 1024) on the right and (0, 58, 1024, 966) on top. An area
// wholly covered by the divider leaves nothing.
void DynamicAtlas::GenerateDividedAreas(const IntegerRectangle& divider,
                                        const IntegerRectangle& area,
                                        std::vector<IntegerRectangle>& results) {
    int count = 0;
    if (const int rightPart = area.right() - divider.right(); rightPart > 0) {
        results.push_back({divider.right(), area.y, rightPart, area.height});
        ++count;
    }
    if (const int leftPart = divider.x - area.x; leftPart > 0) {
        results.push_back({area.x, area.y, leftPart, area.height});
        ++count;
    }
    if (const int topPart = area.top() - divider.top(); topPart > 0) {
        results.push_back({area.x, divider.top(), area.width, topPart});
        ++count;
    }
    if (const int bottomPart = divider.y - area.y; bottomPart > 0) {
        results.push_back({area.x, area.y, area.width, bottomPart});
        ++count;
    }
    if (count == 0 && (divider.width < area.width || divider.height < area.height)) {
        results.push_back(area);
    }
}

// Drops each rectangle that lies inside another one of the list, as it offers no extra room. Of
// two equal rectangles one survives, because the first is removed before the other is compared.
void DynamicAtlas::FilterSelfSubAreas(std::vector<IntegerRectangle>& areas) {
    for (int i = static_cast<int>(areas.size()) - 1; i >= 0; --i) {
        for (int j = static_cast<int>(areas.size()) - 1; j >= 0; --j) {
            if (i != j &&
                areas[static_cast<std::size_t>(j)].Contains(areas[static_cast<std::size_t>(i)])) {
                // The last rectangle fills the gap; it has already passed its own check, so going
                // down to i - 1 skips nothing.
                areas[static_cast<std::size_t>(i)] = areas.back();
                areas.pop_back();
                break;
            }
        }
    }
}

}  // namespace Ostra
