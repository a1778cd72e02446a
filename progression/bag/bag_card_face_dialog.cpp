/*
 * Shows every card of one card face in a grid inside a dialog. Show opens the dialog and hands it
 * the chosen item; Start connects the close button and gives the grid a renderer. For each cell
 * the renderer works out whether the face is owned and calls ResetData, which shows either the
 * card or the lock. Ownership belongs to the face, so all cells of one dialog agree.
 */
#include "progression/bag/bag_card_face_dialog.h"

#include "data/blocks/data_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/type_info.h"
#include "shell/ui/ui_mgr.h"

// May be called again for the same cell with another card, so both the lock and the card place are
// set each time.
void BagCardFaceDialogCell::ResetData(bool owned, CardGame::CardFaceTheme* theme, int cardIndex) {
    if (engine::GameObject* lock = m_goLock.get()) {
        lock->SetActive(!owned);
    }
    engine::RectTransform* place = m_cardUI.get();
    if (place == nullptr) {
        return;
    }
    place->gameObject()->SetActive(owned);
    if (!owned) {
        return;
    }
    // The card view is made on the first owned display and then reused; a locked cell never makes
    // one.
    if (!m_view) {
        CardGame::CardUI* view = CardGame::CardUI::Create(place, true);
        view->shadeUntouchable = false;
        const engine::Vector2 card = view->cardSize();
        // Fits the card to the height of its place: a place 300 high and a card 200 high give 1.5.
        // A card without height keeps scale 1, which avoids dividing by zero.
        const float scale = card.y > 0 ? place->rect().height / card.y : 1;
        view->transform()->SetLocalScale({scale, scale, 1});
        m_view = view;
    }
    // The card is a member because the view is given its address, which a local variable would
    // leave dangling if it were kept.
    m_card = CardGame::Card(cardIndex);
    m_card.faceUp = true;
    m_view->PresentSpecifiedThemeAndInfo(theme, &m_card);
}

void BagCardFaceDialogCell::Describe(engine::TypeBuilder& type) {
    type.Field("m_goLock", &BagCardFaceDialogCell::m_goLock)
        .Field("m_cardUI", &BagCardFaceDialogCell::m_cardUI);
}

void BagCardFaceDialog::Show(ThemeItemCardFace* item) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::BagCardFaceDialog, [item](engine::GameObject* instance) {
        if (auto* dialog = instance->GetComponent<BagCardFaceDialog>()) {
            dialog->m_themeItemCardFace = item;
        }
    });
}

void BagCardFaceDialog::Start() {
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &BagCardFaceDialog::Close);
    }
    Vorn::UGridListView* grid = m_uGridListView.get();
    if (grid == nullptr) {
        return;
    }
    grid->SetCellRenderer([this](engine::Transform* item, int index) {
        auto* cell =
            item != nullptr ? item->gameObject()->GetComponent<BagCardFaceDialogCell>() : nullptr;
        // Read at each rendering, not once in Start. While no item is set, cells are left as they
        // are.
        const ThemeItemCardFace* face = m_themeItemCardFace;
        if (cell == nullptr || face == nullptr) {
            return;
        }
        // The unlock index is the first one not owned: with 3, faces 0 to 2 are owned.
        const bool owned = face->index < DataMgr::S().theme().unlockCardFaceIndex();
        cell->ResetData(owned, face->cardGameTheme(), index);
    });
    // Set after the renderer, so that the renderer is in place when cells are to be filled.
    grid->SetDataCount(CardGame::Card::kFaceCount);
}

void BagCardFaceDialog::Close() {
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::BagCardFaceDialog);
}

void BagCardFaceDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonClose", &BagCardFaceDialog::m_buttonClose)
        .Field("m_uGridListView", &BagCardFaceDialog::m_uGridListView)
        .Method("Close", &BagCardFaceDialog::Close);
}
