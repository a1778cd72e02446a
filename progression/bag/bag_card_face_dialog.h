#pragma once

#include "cards/spider/view/card_ui.h"
#include "data/theme/theme_item.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "framework/views/grid_list_view.h"
#include "shell/ui/base_dialog.h"

// One of the 52 cards of the detail dialog: the card in the face when the face is owned, else
// a lock.
class BagCardFaceDialogCell final : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_goLock;
    // The place of the card view, which is made in it.
    engine::Ref<engine::RectTransform> m_cardUI;

    void ResetData(bool owned, CardGame::CardFaceTheme* theme, int cardIndex);
    CardGame::CardUI* cardView() const { return m_view.get(); }

    static void Describe(engine::TypeBuilder& type);

private:
    engine::Ref<CardGame::CardUI> m_view;
    CardGame::Card m_card{0};
};

// All 52 cards of one card face, spades, hearts, clubs, diamonds, ace to king.
class BagCardFaceDialog final : public BaseDialog {
public:
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<Vorn::UGridListView> m_uGridListView;
    ThemeItemCardFace* m_themeItemCardFace = nullptr;

    static void Show(ThemeItemCardFace* item);

    void Close();
    void OnBackPressed() override { Close(); }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
};
