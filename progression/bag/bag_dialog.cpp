/*
 * Runs the home bag as one dialog with two views: a grid that is re-created for the list pages and
 * a showcase for the card faces. A toggle change is turned into a page number by BagPages; the
 * dialog then clears the new items of the page being left, stores the number and refreshes. Both
 * views stay active, the unwanted one moved far away. Cell renders and taps read the stored page
 * number anew, so callbacks bound once in Start serve each page.
 */
#include "progression/bag/bag_dialog.h"

#include <array>

#include "data/blocks/data_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/type_info.h"
#include "services/analytics/ta_events.h"
#include "shell/bars/top_bar.h"
#include "shell/ui/ui_mgr.h"

namespace {

// Out of sight: the view that is not shown stays active this far from its place.
constexpr engine::Vector3 kAway{2000, 2000, 2000};
constexpr float kJumpSeconds = 0.2f;
// The home bag drives the marks of the background, effect and card-back pages only.
constexpr std::array<bool, BagPages::kPageCount> kDrivenMarks{true, true, false, true, false};

void Place(engine::Component* view, engine::Vector3 home, bool shown) {
    if (view != nullptr) {
        view->transform()->SetLocalPosition(shown ? home : home + kAway);
    }
}

engine::Vector3 LocalPosition(const engine::Component* view) {
    return view != nullptr ? view->transform()->localPosition() : engine::Vector3{};
}

}  // namespace

void BagDialog::Show(eBagType type) {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(type == eBagType::HOME ? UIDialogName::BagDialog
                                                   : UIDialogName::InGameBagDialog);
}

void BagDialog::Start() {
    TAData::Event::Send(TAData::Event::function("theme", "in"));
    Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshTheme,
                                    Vorn::OnEvent(this, &BagDialog::OnRefreshTheme));
    if (engine::Button* close = m_buttonClose.get()) {
        close->onClick().AddListener(this, &BagDialog::CloseDialog);
    }
    // Both home places are read before anything moves the views. RefreshData puts the hidden view
    // at its home plus 2000 on each axis, and reading that back would turn the offset into its
    // home.
    m_gridPlace = LocalPosition(m_uGridListView.get());
    m_showcasePlace = LocalPosition(m_uTableView.get());
    m_pages.Open(
        m_topToggles, m_nShowPageIndex, m_uGridListView.get(),
        [this](bool isOn) { OnTopToggleValueChanged(isOn); },
        [this](engine::Transform* cell, int index) { OnCellRenderer(cell, index); });
    RefreshData(true);
    ReloadNewTags();
    m_pages.BindDeveloperButtons(m_testButton.get(), m_skipButton.get(), m_uGridListView);
}

void BagDialog::OnEnable() {
    TopBar::bShow = false;
}

void BagDialog::OnDisable() {
    TopBar::bShow = true;
}

void BagDialog::OnDestroy() {
    TAData::Event::Send(TAData::Event::function("theme", "out"));
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshTheme,
                                      Vorn::OnEvent(this, &BagDialog::OnRefreshTheme));
}

void BagDialog::RefreshData(bool isInit) {
    const int page = m_nShowPageIndex;
    BagPages::ShowTitle(m_textTitle.get(), page);
    const bool showcase = page == BagPages::kCardFacePage;
    Place(m_uTableView.get(), m_showcasePlace, showcase);
    Place(m_uGridListView.get(), m_gridPlace, !showcase);
    // On page 2 the grid is only moved away and keeps its former cells; on the other pages it is
    // built again from freshly fetched lists.
    if (!showcase) {
        if (Vorn::UGridListView* grid = m_uGridListView.get()) {
            m_pages.ShowGrid(*grid, page, isInit, kJumpSeconds);
        }
    }
}

void BagDialog::ReloadNewTags() {
    BagPages::ReloadMarks(m_topNewTagObjs, kDrivenMarks);
}

void BagDialog::OnCellRenderer(engine::Transform* cell, int index) {
    m_pages.RenderCell(
        m_nShowPageIndex, cell, index,
        [this](int at, ThemeItem::ItemType type, bool isBuy) { OnClickedItem(at, type, isBuy); });
}

void BagDialog::OnClickedItem(int index, ThemeItem::ItemType /*type*/, bool isBuy) {
    // Tap applies the selection rules before it returns its routine, so the marks reloaded below
    // already reflect the tap. Only the grid's refresh and the re-binding of the toggles wait a
    // frame.
    StartCoroutine(m_pages.Tap(m_nShowPageIndex, index, isBuy, m_uGridListView, m_topToggles,
                               [this](bool on) { OnTopToggleValueChanged(on); }));
    ReloadNewTags();
}

void BagDialog::ClearShownNew(int page) {
    if (page < 0 || page >= static_cast<int>(m_topNewTagObjs.size())) {
        return;
    }
    // Pages 2 and 4 come through without change even with an active mark, as ClearNew has no case
    // for them.
    const engine::GameObject* mark = m_topNewTagObjs[static_cast<size_t>(page)].get();
    if (mark != nullptr && mark->activeSelf()) {
        BagPages::ClearNew(page);
    }
}

void BagDialog::OnTopToggleValueChanged(bool isOn) {
    const int page = BagPages::RequestedPage(isOn, m_topToggles, m_nShowPageIndex);
    if (page < 0) {
        return;
    }
    // Must run before the page number changes: going from page 0 to page 3 turns the new
    // backgrounds normal, not the card backs just opened.
    ClearShownNew(m_nShowPageIndex);
    SFXMgr::S().Basic(BasicSound::Tap);
    m_nShowPageIndex = page;
    RefreshData(true);
}

void BagDialog::OnRefreshTheme(int /*key*/, const Vorn::EventParams& /*args*/) {
    ReloadNewTags();
}

void BagDialog::CloseDialog() {
    // While the showcase reports isBuyAni, closing does nothing. That holds for the back key too,
    // which comes through this method.
    if (const CardFaceTableView* showcase = m_uTableView.get();
        showcase != nullptr && showcase->isBuyAni()) {
        return;
    }
    ClearShownNew(m_nShowPageIndex);
    TAData::Event::Send(TAData::Event::button(TAData::Event::button::type::themes_close));
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    OnDialogClose([] { UIMgr::S().CloseUIDialog(UIDialogName::BagDialog); });
}

void BagDialog::Describe(engine::TypeBuilder& type) {
    BaseDialog::Describe(type);
    type.Field("m_buttonClose", &BagDialog::m_buttonClose)
        .Field("m_topToggles", &BagDialog::m_topToggles)
        .Field("m_topNewTagObjs", &BagDialog::m_topNewTagObjs)
        .Field("m_uGridListView", &BagDialog::m_uGridListView)
        .Field("m_uTableView", &BagDialog::m_uTableView)
        .Field("m_testButton", &BagDialog::m_testButton)
        .Field("m_skipButton", &BagDialog::m_skipButton)
        .Field("m_textTitle", &BagDialog::m_textTitle)
        .Method("CloseDialog", &BagDialog::CloseDialog);
}
