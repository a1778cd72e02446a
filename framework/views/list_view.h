#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/scroll_rect.h"

namespace Vorn {

enum class Layout { Vertical = 0, Horizontal = 1 };
enum class Alignment { Left = 0, Mid = 1, Right = 2, Top = 3, Bottom = 4 };

// On an item template: tells a list the size of one item (its own rectangle's size).
class IUListItemView : public engine::Component {
public:
    virtual engine::Vector2 GetItemSize(int index);

    static void Describe(engine::TypeBuilder& type) { engine::Component::Describe(type); }

protected:
    engine::Ref<engine::RectTransform> rectTransform;
};

class UListItemView final : public IUListItemView {
public:
    static void Describe(engine::TypeBuilder& type) { IUListItemView::Describe(type); }
};

// A scroll view that shows a long list with only as many item objects as fit, reusing them by
// their position on screen as the content scrolls.
class IUListView : public engine::Component, public engine::IPointerClickHandler {
public:
    // Fills the item object `root` for data index `index`.
    using CellRenderer = std::function<void(engine::Transform* root, int index)>;

    void SetCellRenderer(CellRenderer renderer) { m_CellRenderer = std::move(renderer); }
    virtual void SetDataCount(int count);
    void ForceUpdateList();
    // Animates the scroll position towards the item; the callback runs once at the end.
    virtual void Jump2Index(int index, float aniTime, std::function<void()> jumpCompeleteCallback);
    virtual int GetDataCount() const { return lstCount; }
    int GetCurrentShowItemNum() const;
    engine::Vector2 normalizedPosition() const;

    void OnPointerClick(engine::PointerEventData& event) override;

    virtual int GetMaxShowItemNum() const = 0;
    virtual engine::Vector2 GetContentSize() const = 0;
    virtual engine::Vector2 GetItemAnchorPos(int index) const = 0;
    virtual int GetStartIndex() const = 0;
    virtual engine::GameObject* GetItemGameObject(engine::RectTransform* root, int position) = 0;
    virtual void HideNonuseableItems() = 0;
    virtual engine::Vector2 GetItemSize(int index) const = 0;

    Layout layout = Layout::Vertical;
    engine::Vector2 spacing;
    bool needMask = false;
    engine::Ref<engine::ScrollRect> m_ScrollRect;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::RectTransform> viewPort;
    CellRenderer m_CellRenderer;

    static void Describe(engine::TypeBuilder& type);

protected:
    virtual void Init();
    virtual void AdjustViewportSize(engine::Vector2 /*contentSize*/) {}
    virtual void OnClick(int /*index*/) {}
    virtual void OnProgress(float /*progress*/) {}

    void Update() override;
    void OnDestroy() override;

    // The view's size when last laid out.
    engine::Vector2 viewSize() const { return scrollRectSize; }
    // Creates an item from `prefab` under `root`, keeping its local placement.
    static engine::GameObject* CreateItem(engine::GameObject* prefab, engine::RectTransform* root);
    static void DestroyItems(std::vector<engine::Ref<engine::GameObject>>& items);

    bool initialized = false;
    engine::Vector2 scrollRectSize;
    int lastStartInex = -1;
    int lstCount = 0;
    engine::Ref<engine::RectTransform> m_ScrollRectTransform;

private:
    void RefreshListView();
    void OnValueChanged(engine::Vector2 position);

    bool m_listening = false;
    bool m_maskAdded = false;
};

// Keeps a scroll view's normalised position inside [0, 1] on both axes.
class ScrollRectProtect final : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> m_Rect;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Vorn
