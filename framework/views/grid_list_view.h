#pragma once

#include <vector>

#include "framework/views/list_view.h"

namespace Vorn {

// Items in rows and columns; the first item sits in the content's top-left corner, rows go down
// and columns go right.
class UGridListView : public IUListView {
public:
    // Destroys every item, selects template `index`, and either re-initialises on the next
    // SetDataCount (`isInit`) or only re-reads the item size; then SetDataCount(count).
    void ResetPrefab(int count, int index, bool isInit);

    void Jump2Index(int index, float aniTime, std::function<void()> jumpCompeleteCallback) override;

    int GetMaxShowItemNum() const override;
    engine::Vector2 GetContentSize() const override;
    engine::Vector2 GetItemAnchorPos(int index) const override;
    int GetStartIndex() const override;
    engine::GameObject* GetItemGameObject(engine::RectTransform* root, int position) override;
    void HideNonuseableItems() override;
    engine::Vector2 GetItemSize(int index) const override;

    int itemCount() const { return static_cast<int>(lstItems.size()); }
    const std::vector<engine::Ref<engine::GameObject>>& items() const { return lstItems; }

    std::vector<engine::Ref<engine::GameObject>> itemPrefab;
    int m_MaxRow = 0;
    int m_MaxCol = 0;
    engine::Vector2 padding;
    int itemPrefabIndex = 0;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Init() override;

private:
    void ReadItemSize();

    std::vector<engine::Ref<engine::GameObject>> lstItems;
    int numPerRow = 0;
    int numPerColumn = 0;
    engine::Vector2 itemSize;
};

}  // namespace Vorn
