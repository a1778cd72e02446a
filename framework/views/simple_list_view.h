#pragma once

#include <vector>

#include "framework/views/list_view.h"

namespace Vorn {

// The item list and template shared by the one-line lists.
class USimpleListBase : public IUListView {
public:
    engine::GameObject* GetItemGameObject(engine::RectTransform* root, int position) override;

    int itemCount() const { return static_cast<int>(lstItems.size()); }

    engine::Ref<engine::GameObject> itemPrefab;
    Alignment alignment = Alignment::Mid;

    static void Describe(engine::TypeBuilder& type);

protected:
    // The item view on the template, or null (logged).
    IUListItemView* TemplateView() const;
    void DeactivateFrom(int position);

    std::vector<engine::Ref<engine::GameObject>> lstItems;
};

// One line of items of one size.
class USimpleListView : public USimpleListBase {
public:
    int GetMaxShowItemNum() const override;
    engine::Vector2 GetContentSize() const override;
    engine::Vector2 GetItemAnchorPos(int index) const override;
    int GetStartIndex() const override;
    void HideNonuseableItems() override;
    engine::Vector2 GetItemSize(int index) const override;

    engine::Vector2 padding;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Init() override;
    // Centres a short list (alignment Mid) by shrinking the viewport to the content.
    void AdjustViewportSize(engine::Vector2 contentSize) override;

private:
    engine::Vector2 itemSize;
};

// One line of items whose sizes the template's item view gives per index.
class USimpleDiffSizeListView : public USimpleListBase {
public:
    int GetMaxShowItemNum() const override;
    engine::Vector2 GetContentSize() const override;
    engine::Vector2 GetItemAnchorPos(int index) const override;
    int GetStartIndex() const override;
    void HideNonuseableItems() override;
    engine::Vector2 GetItemSize(int index) const override;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Init() override;

private:
    // The extent of an item along the list's axis, with its spacing.
    float Step(int index) const;

    engine::Ref<IUListItemView> itemView;
};

}  // namespace Vorn
