#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/event_system.h"
#include "framework/views/grid_list_view.h"
#include "progression/bag/bag_pages.h"
#include "progression/bag/card_face_table_view.h"

// The bag over the table: slides up with its coin display sliding down, opens on the page
// shown last and marks every page that has something new or affordable. Not a back-key
// dialog.
class InGameBagDialog final : public engine::Component {
public:
    static constexpr float kSlideSeconds = 0.25f;

    engine::Ref<engine::RectTransform> m_rtContainer;
    engine::Ref<engine::RectTransform> m_rtContainerCoins;
    engine::Ref<engine::Button> m_buttonClose;
    engine::Ref<engine::Button> m_buttonCloseMask;
    BagPages::Toggles m_topToggles;
    BagPages::Marks m_topNewTagObjs;
    engine::Ref<Vorn::UGridListView> m_uGridListView;
    engine::Ref<CardFaceTableView> m_uTableView;
    engine::Ref<engine::Button> m_testButton;
    engine::Ref<engine::Button> m_skipButton;
    engine::Ref<engine::Text> m_textTitle;
    int m_nShowPageIndex = 0;

    static void Show();

    void CloseDialog();
    void RefreshData(bool isInit);
    void ReloadNewTags();
    void OnCellRenderer(engine::Transform* cell, int index);
    void OnClickedItem(int index, ThemeItem::ItemType type, bool isBuy);
    void OnTopToggleValueChanged(bool isOn);
    void OnRefreshTheme(int key, const Vorn::EventParams& args);
    void OnOrientationChangeCallback(bool isPortrait);

    const BagPages& pages() const { return m_pages; }

    static void Describe(engine::TypeBuilder& type);

protected:
    void Start() override;
    // While the bag is enabled coin changes show in its own coin display.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SlideIn();

    BagPages m_pages;
    bool m_closing = false;
};
