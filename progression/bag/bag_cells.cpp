/*
 * Fills the cells of the bag from theme items and reports clicks on them. RefreshData stores the
 * item, its index and a callback, then switches the cell's parts by the item's status. The buttons
 * are connected once in Awake and go through Click, which uses whatever was stored last, so a cell
 * can be refilled without connecting them again. The win animation cell adds a price button, which
 * sends the same callback with the buy flag set.
 */
#include "progression/bag/bag_cells.h"

#include <string>
#include <utility>

#include "engine/core/type_info.h"
#include "framework/widgets/ui_parts.h"

namespace {

using Status = ThemeItem::ItemStatus;

using Vorn::SetShown;

}  // namespace

void BagBaseCell::Awake() {
    if (engine::Button* button = m_mainButton.get()) {
        button->onClick().AddListener([this] { Click(false); });
    }
}

// Does nothing until RefreshData has given both a callback and an item.
void BagBaseCell::Click(bool isBuy) {
    if (m_onClickItem && themeItem != nullptr) {
        m_onClickItem(index, themeItem->itemType(), isBuy);
    }
}

void BagBaseCell::RefreshData(ThemeItem* item, int itemIndex, OnClickItem callback) {
    themeItem = item;
    index = itemIndex;
    m_onClickItem = std::move(callback);
    // The null item is stored before this return, so clicks on the cell have no effect. Its parts
    // keep their previous look.
    if (item == nullptr) {
        return;
    }
    const bool locked = item->status == Status::Locked;
    SetShown(m_goSelect, item->status == Status::Selected);
    SetShown(m_lockObj, locked);
    SetShown(m_newTagObj, item->status == Status::NewAvailable);
    if (engine::Image* background = m_bgImage.get()) {
        // Background and picture take turns: a locked item shows only the background, any other
        // only the picture.
        background->SetEnabled(locked);
    }
    if (engine::Image* picture = m_itemImage.get()) {
        picture->gameObject()->SetActive(!locked);
        // The sprite is set even while the picture is hidden.
        m_thumbnail = item->itemThumbnailSprite();
        picture->SetSprite(m_thumbnail.get());
    }
}

void BagBaseCell::Describe(engine::TypeBuilder& type) {
    type.Field("m_mainButton", &BagBaseCell::m_mainButton)
        .Field("m_itemImage", &BagBaseCell::m_itemImage)
        .Field("m_bgImage", &BagBaseCell::m_bgImage)
        .Field("m_lockObj", &BagBaseCell::m_lockObj)
        .Field("m_goSelect", &BagBaseCell::m_goSelect)
        .Field("m_newTagObj", &BagBaseCell::m_newTagObj);
}

void BagWinAnimationCell::Awake() {
    // The base version connects the main button; without this call only the price button would
    // react.
    BagBaseCell::Awake();
    if (engine::Button* price = m_priceButton.get()) {
        price->onClick().AddListener([this] { Click(true); });
    }
}

void BagWinAnimationCell::RefreshData(ThemeItemWinAnimation* item, int itemIndex, int lockIndex,
                                      OnClickItem callback) {
    // The base goes first because it sets the shared parts and stores what Click needs. It also
    // accepts null, so the check on the item follows it.
    BagBaseCell::RefreshData(item, itemIndex, std::move(callback));
    if (item == nullptr) {
        return;
    }
    if (engine::Button* main = m_mainButton.get()) {
        main->SetInteractable(true);
    }
    if (engine::Button* price = m_priceButton.get()) {
        // Only the item at lockIndex can be bought: with lockIndex 4, cell 4 shows its price and
        // cells 3 and 5 do not.
        price->gameObject()->SetActive(itemIndex == lockIndex);
    }
    if (engine::Text* text = m_priceText.get()) {
        text->SetText(std::to_string(item->price));
    }
    // Shown for every unlocked item, selected or not, whereas m_goSelect marks the selected one
    // alone.
    SetShown(m_goSelectP, item->status != Status::Locked);
    SetShown(m_goSelect, item->status == Status::Selected);
}

void BagWinAnimationCell::Describe(engine::TypeBuilder& type) {
    // Registers the inherited fields too, which the list below does not repeat.
    BagBaseCell::Describe(type);
    type.Field("m_priceButton", &BagWinAnimationCell::m_priceButton)
        .Field("m_priceText", &BagWinAnimationCell::m_priceText)
        .Field("m_goSelectP", &BagWinAnimationCell::m_goSelectP);
}
