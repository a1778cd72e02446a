/*
 * A scrolling list that shows any amount of data with a limited set of item objects. SetDataCount
 * initialises on first use and refreshes; after that, scroll events refresh when the first shown
 * index changes, and Update refreshes when the view is resized. RefreshListView maps slots to data
 * indices and hands each shown item to m_CellRenderer, while subclasses supply the geometry and
 * the items. The content's top-left pivot is shared ground for scrolling and click tests.
 * ScrollRectProtect is separate and keeps a scroll rect's position within its limits.
 */
#include "framework/views/list_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/serialize/instantiate.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_tweens.h"

namespace Vorn {

using engine::Vector2;

Vector2 IUListItemView::GetItemSize(int /*index*/) {
    // Looked up on first use and then kept. The size is the same for every index here.
    if (!rectTransform) {
        rectTransform = GetComponent<engine::RectTransform>();
    }
    return rectTransform ? rectTransform->rect().size() : Vector2{};
}

void IUListView::Init() {
    if (!m_ScrollRect) {
        m_ScrollRect = GetComponent<engine::ScrollRect>();
    }
    engine::ScrollRect* scroll = m_ScrollRect.get();
    // Init can run again after a subclass clears `initialized`, as the grid's ResetPrefab does.
    // This flag, the content test and m_maskAdded keep a second run from adding another listener,
    // content object or mask.
    if (scroll != nullptr && !m_listening) {
        scroll->onValueChanged().AddListener(this, &IUListView::OnValueChanged);
        m_listening = true;
    }
    if (scroll != nullptr) {
        scroll->SetVertical(layout == Layout::Vertical);
        scroll->SetHorizontal(layout == Layout::Horizontal);
    }
    if (!content) {
        engine::GameObject* made = engine::GameObject::Create("content", transform());
        content = made->AddComponent<engine::RectTransform>();
    }
    engine::RectTransform* root = content.get();
    // With pivot and anchors at the parent's top left, anchored position (0, 0) is the unscrolled
    // state, and y grows as the list scrolls down. Start index and click calculations depend on
    // this.
    root->SetPivot({0, 1});
    root->SetAnchorMin({0, 1});
    root->SetAnchorMax({0, 1});
    root->SetAnchoredPosition({0, 0});
    const engine::Vector3 local = root->localPosition();
    root->SetLocalPosition({local.x, local.y, 0});
    root->SetLocalScale(engine::Vector3::one());
    if (scroll != nullptr) {
        scroll->SetContent(root);
    }
    m_ScrollRectTransform = GetComponent<engine::RectTransform>();
    // The baseline that Update compares with to notice a resize.
    scrollRectSize = m_ScrollRectTransform ? m_ScrollRectTransform->rect().size() : Vector2{};
    if (needMask && !m_maskAdded) {
        // The mask is given a graphic on the same object; where there is none, an almost
        // transparent black image is added first.
        if (GetComponent<engine::Graphic>() == nullptr) {
            gameObject()->AddComponent<engine::Image>()->SetColor({0, 0, 0, 5.0f / 255.0f});
        }
        if (GetComponent<engine::Mask>() == nullptr) {
            gameObject()->AddComponent<engine::Mask>();
        }
        m_maskAdded = true;
    }
}

void IUListView::SetDataCount(int count) {
    if (!initialized) {
        Init();
        initialized = true;
    }
    lstCount = std::max(count, 0);
    // No real start index equals -1, so the next scroll event refreshes even if the first shown
    // item stays the same.
    lastStartInex = -1;
    RefreshListView();
}

void IUListView::ForceUpdateList() {
    // Before the first SetDataCount there is no content to fill. Recording the start afterwards
    // spares a second refresh on a scroll event that stays at the same start.
    if (initialized) {
        RefreshListView();
        lastStartInex = GetStartIndex();
    }
}

int IUListView::GetCurrentShowItemNum() const {
    // Near the end fewer items remain than there are slots: 10 items from start 8 with 20 slots
    // give 2.
    return std::min(GetMaxShowItemNum(), lstCount - GetStartIndex());
}

Vector2 IUListView::normalizedPosition() const {
    return m_ScrollRect ? m_ScrollRect->normalizedPosition() : Vector2{};
}

void IUListView::RefreshListView() {
    engine::RectTransform* root = content.get();
    if (root == nullptr) {
        return;
    }
    // The content must be sized before items are placed, because GetItemAnchorPos may work from
    // that size, as the grid's does.
    const Vector2 contentSize = GetContentSize();
    AdjustViewportSize(contentSize);
    root->SetSizeDelta(contentSize);
    const int start = std::max(GetStartIndex(), 0);
    const int maxShown = GetMaxShowItemNum();
    const int shown = std::min(maxShown, lstCount - start);
    int position = 0;
    if (shown > 0 && start < lstCount) {
        // `position` is a slot and start + position the data index, so with start 8 slot 0 shows
        // item 8. Items are reused, so the renderer must set everything that differs between
        // entries, not just what the new entry has.
        for (; position < shown; ++position) {
            engine::GameObject* item = GetItemGameObject(root, position);
            if (item == nullptr) {
                continue;
            }
            item->SetActive(true);
            if (auto* rect = item->GetComponent<engine::RectTransform>()) {
                rect->SetAnchorMin({0.5f, 0.5f});
                rect->SetAnchorMax({0.5f, 0.5f});
                rect->SetPivot({0.5f, 0.5f});
                rect->SetAnchoredPosition(GetItemAnchorPos(start + position));
            }
            item->transform()->SetLocalScale(engine::Vector3::one());
            if (m_CellRenderer) {
                m_CellRenderer(item->transform(), start + position);
            }
        }
    }
    // Unused slots are requested too, so a pool such as the grid's is filled up to maxShown here;
    // the items are then hidden until data reaches them.
    for (position = std::max(shown, 0); position < maxShown; ++position) {
        engine::GameObject* item = GetItemGameObject(root, position);
        if (item != nullptr && item->activeSelf()) {
            item->SetActive(false);
        }
    }
    HideNonuseableItems();
    // Goes from near 0 to near 1: with 40 items and 20 slots, start 0 gives 1 / 22 and start 20
    // gives 21 / 22. When the items fit well within the slots the floor of 1 applies, and progress
    // is 1 at once.
    const float denominator = std::max(static_cast<float>(GetDataCount() - maxShown + 2), 1.0f);
    OnProgress(std::clamp(static_cast<float>(start + 1) / denominator, 0.0f, 1.0f));
}

void IUListView::OnValueChanged(Vector2 /*position*/) {
    if (!initialized) {
        return;
    }
    const int start = GetStartIndex();
    // While the start stays the same, the placed items simply move with the content, so nothing
    // needs rendering again.
    if (start >= 0 && start != lastStartInex) {
        RefreshListView();
        lastStartInex = start;
    }
}

void IUListView::Update() {
    if (!initialized || !m_ScrollRectTransform) {
        return;
    }
    const Vector2 size = m_ScrollRectTransform->rect().size();
    const Vector2 change = size - scrollRectSize;
    // Compares the squared length, so changes under 0.00001 units count as rounding noise. A
    // resize refreshes but does not run Init again.
    if (Vector2::Dot(change, change) >= 1e-10f) {
        scrollRectSize = size;
        RefreshListView();
    }
}

void IUListView::OnDestroy() {
    // The listener was registered with a pointer to this object, so it must go before the object
    // does.
    if (m_listening && m_ScrollRect) {
        m_ScrollRect->onValueChanged().RemoveListener(this, &IUListView::OnValueChanged);
    }
}

void IUListView::Jump2Index(int index, float aniTime, std::function<void()> jumpCompeleteCallback) {
    engine::ScrollRect* scroll = m_ScrollRect.get();
    if (scroll == nullptr) {
        return;
    }
    const int count = std::max(GetDataCount(), 0);
    // A list of one item (or none) stays at its start.
    const float t =
        count > 1
            ? std::clamp(static_cast<float>(index) / static_cast<float>(count - 1), 0.001f, 0.999f)
            : 0.001f;
    const Vector2 current = scroll->normalizedPosition();
    // Vertical lists count from the top, which is normalised position 1.
    const Vector2 target =
        layout == Layout::Horizontal ? Vector2{t, current.y} : Vector2{current.x, 1 - t};
    auto tween = engine::TweenNormalizedPos(scroll, target, aniTime);
    if (jumpCompeleteCallback) {
        tween.OnComplete(std::move(jumpCompeleteCallback));
    }
}

void IUListView::OnPointerClick(engine::PointerEventData& event) {
    engine::RectTransform* root = content.get();
    if (!initialized || root == nullptr) {
        return;
    }
    // The click in the content's own units, from its top-left pivot.
    const engine::Vector3 local =
        root->InverseTransformPoint({event.position.x, event.position.y, 0});
    const Vector2 size = root->sizeDelta();
    const int start = std::max(GetStartIndex(), 0);
    const int shown = GetCurrentShowItemNum();
    // Only shown items are tested. Click positions run from the content's top left and item
    // positions from its centre, so half the content size is shifted out: in a 430 x 320 content a
    // click at (160, -160) becomes (-55, 0). Edges count as hits, and a click in the spacing
    // reaches no item.
    for (int position = 0; position < shown; ++position) {
        const int index = start + position;
        const Vector2 at = GetItemAnchorPos(index);
        const Vector2 item = GetItemSize(index);
        if (std::abs(local.x - size.x / 2 - at.x) <= item.x / 2 &&
            std::abs(local.y + size.y / 2 - at.y) <= item.y / 2) {
            OnClick(index);
            return;
        }
    }
}

engine::GameObject* IUListView::CreateItem(engine::GameObject* prefab,
                                           engine::RectTransform* root) {
    // A missing template yields null, and RefreshListView passes over a null slot.
    return prefab == nullptr ? nullptr : engine::Instantiate(*prefab, root);
}

void IUListView::DestroyItems(std::vector<engine::Ref<engine::GameObject>>& items) {
    // Objects that are already gone are skipped, yet their entries are cleared too, so later slot
    // requests build new items.
    for (auto& item : items) {
        if (engine::GameObject* object = item.get()) {
            engine::Object::DestroyImmediate(object);
        }
    }
    items.clear();
}

void IUListView::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("layout", &IUListView::layout)
        .Field("spacing", &IUListView::spacing)
        .Field("needMask", &IUListView::needMask)
        .Field("m_ScrollRect", &IUListView::m_ScrollRect)
        .Field("content", &IUListView::content)
        .Field("viewPort", &IUListView::viewPort);
}

void ScrollRectProtect::Awake() {
    // A scroll rect that is already assigned takes precedence over one on the same object.
    if (!m_Rect) {
        m_Rect = GetComponent<engine::ScrollRect>();
    }
}

void ScrollRectProtect::Update() {
    engine::ScrollRect* scroll = m_Rect.get();
    if (scroll == nullptr) {
        return;
    }
    const Vector2 position = scroll->normalizedPosition();
    // Writes only when an axis is out of range, so normal scrolling is left alone; a position of
    // 1.08 goes back to 1.
    if (position.x < 0 || position.x > 1 || position.y < 0 || position.y > 1) {
        scroll->SetNormalizedPosition(
            {std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f)});
    }
}

void ScrollRectProtect::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
    type.Field("m_Rect", &ScrollRectProtect::m_Rect);
}

}  // namespace Vorn
