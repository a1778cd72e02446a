#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/event_system.h"
#include "framework/views/grid_list_view.h"
#include "progression/bag/bag_pages.h"
#include "progression/bag/card_face_table_view.h"
#include "shell/ui/base_dialog.h"

// The bag opened from the home screen: one page per kind of theme item, selections, win
// animations bought with coins, and the new items of a page turned into normal ones when the
// player leaves it.
class BagDialog final : public BaseDialog {
public:
    enum class eBagType { HOME = 0, GAME = 1 };

    engine::Ref<engine::Button> m_buttonClose;
    BagPages::Toggles m_topToggles;
    BagPages::Marks m_topNewTagObjs;
    engine::Ref<Vorn::UGridListView> m_uGridListView;
    engine::Ref<CardFaceTableView> m_uTableView;
    engine::Ref<engine::Button> m_testButton;
    engine::Ref<engine::Button> m_skipButton;
    engine::Ref<engine::Text> m_textTitle;
    int m_nShowPageIndex = 0;

    // Opens the home bag (HOME) or the in-game bag (GAME).
    static void Show(eBagType type);

    void CloseDialog();
    void OnBackPressed() override { CloseDialog(); }
    void RefreshData(bool isInit);
    void ReloadNewTags();
    void OnCellRenderer(engine::Transform* cell, int index);
    void OnClickedItem(int index, ThemeItem::ItemType type, bool isBuy);
    void OnTopToggleValueChanged(bool isOn);
    void OnRefreshTheme(int key, const Vorn::EventParams& args);

    const BagPages& pages() const { return m_pages; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    // While the bag is enabled coin changes show in its own top bar.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Clears the page's new items when its mark shows.
    void ClearShownNew(int page);

    BagPages m_pages;
    // Where the template places the grid and the showcase.
    engine::Vector3 m_gridPlace;
    engine::Vector3 m_showcasePlace;
};
