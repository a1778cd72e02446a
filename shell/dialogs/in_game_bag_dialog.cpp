/*
 * Runs the in-game bag from slide-in to slide-out and switches between its pages. m_nShowPageIndex
 * is the shared state: Start takes it from the stored theme data, the toggles change it, and
 * RefreshData and the cell handlers read it, so it must be set before they run. RefreshData shows
 * either the card face table or the grid, whose cells and taps are delegated to m_pages. The
 * new-item marks are refreshed separately by ReloadNewTags, on start, after a tap and on the theme
 * message.
 */
#include "shell/dialogs/in_game_bag_dialog.h"

#include <array>
#include <string>

#include "data/blocks/data_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/transform_tweens.h"
#include "framework/adapt/adapt_mgr.h"
#include "progression/guides/task_guide.h"
#include "shell/bars/top_bar.h"
#include "shell/ui/ui_mgr.h"

namespace {

// The rest position is an offset in anchor units, while the next two are multiples of the part's
// own height: a panel 1000 high starts at -1200, a coin display 100 high at 300.
constexpr float kPanelRest = 40;
constexpr float kPanelBelow = -1.2f;
constexpr float kCoinsAbove = 3;
// The in-game bag drives every page's mark.
constexpr std::array<bool, BagPages::kPageCount> kDrivenMarks{true, true, true, true, true};

float Height(const engine::RectTransform* rect) {
    return rect != nullptr ? rect->rect().height : 0;
}

}  // namespace

void InGameBagDialog::Show() {
    SFXMgr::S().Basic(BasicSound::OpenDialog);
    UIMgr::S().OpenUIDialog(UIDialogName::InGameBagDialog);
}

// Places each part off its rest position first and then moves it in. The parts are independent, so
// a missing one does not stop the other.
void InGameBagDialog::SlideIn() {
    if (engine::RectTransform* panel = m_rtContainer.get()) {
        panel->SetAnchoredPosition({0, kPanelBelow * Height(panel)});
        engine::TweenAnchorPos(panel, {0, kPanelRest}, kSlideSeconds);
    }
    if (engine::RectTransform* coins = m_rtContainerCoins.get()) {
        coins->SetAnchoredPosition({0, kCoinsAbove * Height(coins)});
        engine::TweenAnchorPos(coins, {0, 0}, kSlideSeconds);
    }
}

void InGameBagDialog::Start() {
    SlideIn();
    Vorn::EventSystem::S().Register(DatasChangedMessage::RefreshTheme,
                                    Vorn::OnEvent(this, &InGameBagDialog::OnRefreshTheme));
    // The close button and the mask share one handler; m_closing in CloseDialog absorbs a second
    // click.
    for (engine::Button* close : {m_buttonClose.get(), m_buttonCloseMask.get()}) {
        if (close != nullptr) {
            close->onClick().AddListener(this, &InGameBagDialog::CloseDialog);
        }
    }
    // The stored index is checked before use. Outside 0 to kPageCount - 1 it is logged and
    // m_nShowPageIndex keeps its initial 0; the stored value itself is left unchanged until a
    // toggle writes a new one.
    const int stored = DataMgr::S().theme().lastThemePageIndex();
    if (stored < 0 || stored >= BagPages::kPageCount) {
        engine::Log::Error("InGameBagDialog: stored page " + std::to_string(stored) +
                           " is no bag page; showing the first");
    } else {
        m_nShowPageIndex = stored;
    }
    // Needs the final page index, so it comes after the check above. The two lambdas route toggle
    // changes and cell drawing back to this dialog.
    m_pages.Open(
        m_topToggles, m_nShowPageIndex, m_uGridListView.get(),
        [this](bool isOn) { OnTopToggleValueChanged(isOn); },
        [this](engine::Transform* cell, int index) { OnCellRenderer(cell, index); });
    AdaptMgr::S()->onOrientationChanged.Add(this, &InGameBagDialog::OnOrientationChangeCallback);
    RefreshData(true);
    ReloadNewTags();
    m_pages.BindDeveloperButtons(m_testButton.get(), m_skipButton.get(), m_uGridListView);
    if (const TaskGuide* guide = TaskGuide::S()) {
        guide->CheckAndShowThemeGuide();
    }
}

// bShow is one static flag shared by all top bars. OnDisable sets it to true outright instead of
// restoring an earlier value.
void InGameBagDialog::OnEnable() {
    TopBar::bShow = false;
}

void InGameBagDialog::OnDisable() {
    TopBar::bShow = true;
}

void InGameBagDialog::OnDestroy() {
    // Existing() can return null, so the handler is removed only when there is still a manager to
    // remove it from.
    if (AdaptMgr* adapt = AdaptMgr::Existing()) {
        adapt->onOrientationChanged.Remove(this, &InGameBagDialog::OnOrientationChangeCallback);
    }
    Vorn::EventSystem::S().UnRegister(DatasChangedMessage::RefreshTheme,
                                      Vorn::OnEvent(this, &InGameBagDialog::OnRefreshTheme));
}

// Exactly one of the two views is meant to be active: the table on kCardFacePage, the grid on
// every other page. A missing view is skipped. The grid is activated before ShowGrid fills it.
void InGameBagDialog::RefreshData(bool isInit) {
    const int page = m_nShowPageIndex;
    BagPages::ShowTitle(m_textTitle.get(), page);
    const bool showcase = page == BagPages::kCardFacePage;
    if (CardFaceTableView* table = m_uTableView.get()) {
        table->gameObject()->SetActive(showcase);
    }
    Vorn::UGridListView* grid = m_uGridListView.get();
    if (grid != nullptr) {
        grid->gameObject()->SetActive(!showcase);
        if (!showcase) {
            m_pages.ShowGrid(*grid, page, isInit, 0);
        }
    }
}

void InGameBagDialog::ReloadNewTags() {
    // kDrivenMarks is sized by kPageCount: if the count grows, the entries not listed become false
    // and those pages lose their marks; if it shrinks, the list no longer compiles.
    BagPages::ReloadMarks(m_topNewTagObjs, kDrivenMarks);
}

// The page is read at drawing time, so a cell is drawn for the page shown now.
void InGameBagDialog::OnCellRenderer(engine::Transform* cell, int index) {
    m_pages.RenderCell(
        m_nShowPageIndex, cell, index,
        [this](int at, ThemeItem::ItemType type, bool isBuy) { OnClickedItem(at, type, isBuy); });
}

void InGameBagDialog::OnClickedItem(int index, ThemeItem::ItemType /*type*/, bool isBuy) {
    // The tap runs as a coroutine and the marks are reloaded without waiting for its end; later
    // theme changes reach them through OnRefreshTheme.
    StartCoroutine(m_pages.Tap(m_nShowPageIndex, index, isBuy, m_uGridListView, m_topToggles,
                               [this](bool on) { OnTopToggleValueChanged(on); }));
    ReloadNewTags();
}

void InGameBagDialog::OnTopToggleValueChanged(bool isOn) {
    const int page = BagPages::RequestedPage(isOn, m_topToggles, m_nShowPageIndex);
    // A negative result means there is no page to switch to, so neither the sound nor the stored
    // index is touched.
    if (page < 0) {
        return;
    }
    SFXMgr::S().Basic(BasicSound::Tap);
    // Set before RefreshData, which reads it. The stored copy is what Start opens on next time.
    m_nShowPageIndex = page;
    DataMgr::S().theme().lastThemePageIndex(page);
    RefreshData(true);
}

// Updates the marks alone; the visible page is not refilled here.
void InGameBagDialog::OnRefreshTheme(int /*key*/, const Vorn::EventParams& /*args*/) {
    ReloadNewTags();
}

void InGameBagDialog::OnOrientationChangeCallback(bool /*isPortrait*/) {
    RefreshData(true);
}

void InGameBagDialog::CloseDialog() {
    const CardFaceTableView* showcase = m_uTableView.get();
    // Refuses while a purchase animation runs in the table. m_closing is set only after this test,
    // so a refused close can be tried again.
    if (m_closing || (showcase != nullptr && showcase->isBuyAni())) {
        return;
    }
    m_closing = true;
    SFXMgr::S().Basic(BasicSound::CloseDialog);
    if (engine::RectTransform* coins = m_rtContainerCoins.get()) {
        engine::TweenAnchorPos(coins, {0, kCoinsAbove * Height(coins)}, kSlideSeconds);
    }
    engine::RectTransform* panel = m_rtContainer.get();
    // Without a panel there is no tween whose end could close the dialog, so it is closed at once.
    if (panel == nullptr) {
        UIMgr::S().CloseUIDialog(UIDialogName::InGameBagDialog);
        return;
    }
    // The dialog is closed when the panel's slide ends; the coin display's slide has the same
    // length. The lambda captures nothing, so it does not depend on this object.
    engine::TweenAnchorPos(panel, {0, kPanelBelow * Height(panel)}, kSlideSeconds).OnComplete([] {
        UIMgr::S().CloseUIDialog(UIDialogName::InGameBagDialog);
    });
}

void InGameBagDialog::Describe(engine::TypeBuilder& type) {
    type.Field("m_rtContainer", &InGameBagDialog::m_rtContainer)
        .Field("m_rtContainerCoins", &InGameBagDialog::m_rtContainerCoins)
        .Field("m_buttonClose", &InGameBagDialog::m_buttonClose)
        .Field("m_buttonCloseMask", &InGameBagDialog::m_buttonCloseMask)
        .Field("m_topToggles", &InGameBagDialog::m_topToggles)
        .Field("m_topNewTagObjs", &InGameBagDialog::m_topNewTagObjs)
        .Field("m_uGridListView", &InGameBagDialog::m_uGridListView)
        .Field("m_uTableView", &InGameBagDialog::m_uTableView)
        .Field("m_testButton", &InGameBagDialog::m_testButton)
        .Field("m_skipButton", &InGameBagDialog::m_skipButton)
        .Field("m_textTitle", &InGameBagDialog::m_textTitle)
        .Method("CloseDialog", &InGameBagDialog::CloseDialog);
}
