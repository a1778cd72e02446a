/*
 * Holds the page rules that a bag dialog delegates to: which list a page shows, where its grid
 * opens, what a tap does and which marks are lit. ShowGrid fetches pointers to the theme
 * collection's lists, and counting, rendering and taps then work on those pointers, so it has to
 * run before cells are drawn. A tap changes the theme at once, while the grid is re-rendered a
 * frame later by a routine that the dialog must start. The toggle bindings are remembered here so
 * that they can be replaced without doubling.
 */
#include "progression/bag/bag_pages.h"

#include <utility>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/res/localization_mgr.h"
#include "data/sound/sfx_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/component.h"
#include "services/shop/coin_shop_dialog.h"

namespace {

using Type = ThemeItem::ItemType;
using Status = ThemeItem::ItemStatus;

Theme& Themes() {
    return DataMgr::S().theme();
}

// With several matches the lowest index wins. A null list, meaning one not fetched yet, gives the
// same -1 as a list without a match.
template <class T>
int FirstWith(const std::vector<T>* list, Status status) {
    if (list == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].status == status) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The result points into the vector itself, so it holds only as long as the vector does not
// reallocate. Callers look the item up again for each render or tap instead of keeping it.
template <class T>
T* At(std::vector<T>* list, int index) {
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size())) {
        return nullptr;
    }
    return &(*list)[static_cast<size_t>(index)];
}

}  // namespace

// A page outside 0 to 4 falls back to Background, so HasNew(7) would answer for the backgrounds;
// callers keep the page in range.
Type BagPages::KindOf(int page) {
    static constexpr std::array<Type, kPageCount> kKinds{
        Type::Background, Type::Effect, Type::CardFace, Type::CardBack, Type::WinAnimation};
    return page >= 0 && page < kPageCount ? kKinds[static_cast<size_t>(page)] : Type::Background;
}

int BagPages::PageOfToggles(const Toggles& toggles) {
    for (size_t i = 0; i < toggles.size(); ++i) {
        if (const engine::Toggle* toggle = toggles[i].get(); toggle != nullptr && toggle->isOn()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool BagPages::HasNew(int page) {
    Theme& theme = Themes();
    switch (KindOf(page)) {
        case Type::Background:
            return theme.GetBackgroundsHasNew();
        case Type::Effect:
            return theme.GetEffectHasNew();
        case Type::CardFace:
            return theme.GetCardFaceHasNew();
        case Type::CardBack:
            return theme.GetCardBackHasNew();
        case Type::WinAnimation:
            return theme.GetWinAnimationsHasNew();
        // KindOf yields no page of this kind; the case only completes the switch.
        case Type::AllThemes:
            break;
    }
    return false;
}

bool BagPages::ClearNew(int page) {
    Theme& theme = Themes();
    switch (page) {
        case 0:
            theme.SetBackgroundsNormal();
            return true;
        case 1:
            theme.SetEffectNormal();
            return true;
        case 3:
            theme.SetCardBackNormal();
            return true;
        default:
            return false;
    }
}

// Stores addresses, not copies: a status changed in the theme shows through these pointers without
// another fetch. Until the first call they are null, and Count answers 0.
void BagPages::FetchLists() {
    Theme& theme = Themes();
    m_themeItemBackground = &theme.GetAllBackgrounds();
    m_themeItemEffect = &theme.GetAllEffects();
    m_themeItemCardBack = &theme.GetAllCardBacks();
    m_themeItemWinAnimation = &theme.GetAllWinAnimations();
}

int BagPages::Count(int page) const {
    // Generic because the four lists have different element types and so share no common vector
    // type.
    const auto size = [](const auto* list) {
        return list == nullptr ? 0 : static_cast<int>(list->size());
    };
    switch (page) {
        case 0:
            return size(m_themeItemBackground);
        case 1:
            return size(m_themeItemEffect);
        case 3:
            return size(m_themeItemCardBack);
        case kWinAnimationPage:
            return size(m_themeItemWinAnimation);
        default:
            return 0;
    }
}

// Each list is indexed by its own element type first, and only the found element's pointer is
// converted to ThemeItem*. Treating a whole list as a list of ThemeItem would step by the wrong
// element size.
ThemeItem* BagPages::ItemAt(int page, int index) const {
    switch (page) {
        case 0:
            return At(m_themeItemBackground, index);
        case 1:
            return At(m_themeItemEffect, index);
        case 3:
            return At(m_themeItemCardBack, index);
        case kWinAnimationPage:
            return At(m_themeItemWinAnimation, index);
        default:
            return nullptr;
    }
}

int BagPages::FirstLockedWinAnimation() const {
    return FirstWith(m_themeItemWinAnimation, Status::Locked);
}

int BagPages::TargetIndex(int page) const {
    switch (page) {
        case 0:
            return FirstWith(m_themeItemBackground, Status::Selected);
        case 1:
            return FirstWith(m_themeItemEffect, Status::Selected);
        case 3:
            return FirstWith(m_themeItemCardBack, Status::Selected);
        case kWinAnimationPage: {
            // With the statuses Normal, Selected, Locked, Locked the page opens at 2, the next one
            // to buy; with nothing locked it opens at the selected one.
            const int locked = FirstLockedWinAnimation();
            return locked != -1 ? locked : FirstWith(m_themeItemWinAnimation, Status::Selected);
        }
        default:
            return -1;
    }
}

void BagPages::ShowGrid(Vorn::UGridListView& grid, int page, bool isInit, float jumpTime) {
    // The order matters: the count needs the fetched lists, and the target is an index into the
    // grid just rebuilt. The target can be -1 when nothing is selected.
    FetchLists();
    grid.ResetPrefab(Count(page), page, isInit);
    grid.Jump2Index(TargetIndex(page), jumpTime, {});
}

void BagPages::RenderCell(int page, engine::Transform* cell, int index,
                          const BagBaseCell::OnClickItem& onClick) {
    if (cell == nullptr) {
        return;
    }
    engine::GameObject* item = cell->gameObject();
    if (page == kWinAnimationPage) {
        // RefreshData is not virtual and takes other arguments here, so the cell is looked up by
        // its own class. Through BagBaseCell the base refresh would run and the price would never
        // get the lock index.
        if (auto* view = item->GetComponent<BagWinAnimationCell>()) {
            view->RefreshData(At(m_themeItemWinAnimation, index), index, FirstLockedWinAnimation(),
                              onClick);
        }
        return;
    }
    if (auto* view = item->GetComponent<BagBaseCell>()) {
        view->RefreshData(ItemAt(page, index), index, onClick);
    }
}

void BagPages::ClickItem(int page, int index, bool isBuy) {
    Theme& theme = Themes();
    ThemeItem* item = ItemAt(page, index);
    if (item == nullptr) {
        return;
    }
    // The item's own kind decides, not the page number; the page only served to find the item.
    switch (item->itemType()) {
        case Type::Background:
            theme.SetSelectedBackground(item);
            return;
        case Type::Effect:
            theme.SetSelectedEffect(item);
            return;
        case Type::CardBack:
            theme.SetSelectedCardBack(item);
            return;
        case Type::WinAnimation: {
            const int firstLocked = FirstLockedWinAnimation();
            // Win animations unlock in order. With the first locked one at 3, a tap on 5 ends
            // here, while a tap on 3 or on an owned one below it goes on.
            if (firstLocked != -1 && firstLocked < index) {
                return;
            }
            auto* animation = static_cast<ThemeItemWinAnimation*>(item);
            // The theme is asked on either kind of tap. A refusal opens the coin shop only when
            // the price button was tapped; a refused tap on the picture has no further effect.
            if (!theme.SetSelectedWinAnimation(animation) && isBuy) {
                CoinShopDialog::Show();
            }
            return;
        }
        case Type::CardFace:
        case Type::AllThemes:
            return;
    }
}

int BagPages::RequestedPage(bool isOn, const Toggles& toggles, int currentPage) {
    if (!isOn) {
        return -1;
    }
    // A switch from page 0 to page 3 raises an off event, which gave -1 above, and an on event,
    // which gives 3 here. If no toggle is on, the -1 of PageOfToggles passes through as "no
    // request".
    const int page = PageOfToggles(toggles);
    return page == currentPage ? -1 : page;
}

void BagPages::ShowTitle(engine::Text* title, int page) {
    if (title != nullptr && page >= 0 && page < kPageCount) {
        title->SetText(Loc::Get(kTitleKeys[static_cast<size_t>(page)]));
    }
}

void BagPages::Open(const Toggles& toggles, int page, Vorn::UGridListView* grid,
                    const std::function<void(bool)>& onToggle,
                    Vorn::IUListView::CellRenderer renderer) {
    // Bound before the toggle is switched on, so the handler may hear that change; RequestedPage
    // then answers -1 because the page is already current. The grid only receives its renderer
    // here, and ShowGrid fills it.
    BindToggles(toggles, onToggle);
    if (page >= 0 && page < static_cast<int>(toggles.size())) {
        if (engine::Toggle* toggle = toggles[static_cast<size_t>(page)].get()) {
            toggle->SetIsOn(true);
        }
    }
    if (grid != nullptr) {
        grid->SetCellRenderer(std::move(renderer));
    }
}

void BagPages::BindDeveloperButtons(engine::Button* test, engine::Button* skip,
                                    engine::Ref<Vorn::UGridListView> grid) {
    const bool developer = TorJni::IsTestOn("Theme");
    if (test != nullptr) {
        test->gameObject()->SetActive(developer);
        // The grid is held by a Ref and checked at the tap, since the button's listener may
        // outlast it.
        test->onClick().AddListener([grid] {
            Themes().GeneratorNewBagItem();
            if (Vorn::UGridListView* live = grid.get()) {
                live->ForceUpdateList();
            }
        });
    }
    if (skip != nullptr) {
        skip->gameObject()->SetActive(developer);
        skip->onClick().AddListener([this] { m_skip = !m_skip; });
    }
}

// Not a coroutine itself: the sound and the rules run during the call, and only the returned
// ForceReload waits. Dropping the returned routine would leave the grid showing the old selection.
engine::Routine BagPages::Tap(int page, int index, bool isBuy,
                              engine::Ref<Vorn::UGridListView> grid, Toggles toggles,
                              std::function<void(bool)> onToggle) {
    SFXMgr::S().Basic(BasicSound::Tap);
    ClickItem(page, index, isBuy);
    return ForceReload(std::move(grid), std::move(toggles), std::move(onToggle));
}

void BagPages::ReloadMarks(const Marks& marks, const std::array<bool, kPageCount>& driven) {
    for (int page = 0; page < kPageCount && page < static_cast<int>(marks.size()); ++page) {
        engine::GameObject* mark = marks[static_cast<size_t>(page)].get();
        // A page that is not driven keeps its mark as it is, neither shown nor hidden. The loop
        // also stops at the shorter of the two lists, so a template may supply fewer marks than
        // pages.
        if (mark != nullptr && driven[static_cast<size_t>(page)]) {
            mark->SetActive(HasNew(page));
        }
    }
}

void BagPages::BindToggles(const Toggles& toggles, const std::function<void(bool)>& handler) {
    // Removes only the listeners this object added, by their stored handles; other listeners on
    // the toggles stay. Toggles destroyed since then are skipped. Without this step each reload
    // would add one more call per change.
    for (auto& [toggle, handle] : m_toggleBindings) {
        if (engine::Toggle* live = toggle.get()) {
            live->onValueChanged().RemoveListener(handle);
        }
    }
    m_toggleBindings.clear();
    for (const engine::Ref<engine::Toggle>& toggle : toggles) {
        if (engine::Toggle* live = toggle.get()) {
            m_toggleBindings.emplace_back(toggle, live->onValueChanged().AddListener(handler));
        }
    }
}

// The parameters are taken by value because the routine outlives its caller's statement:
// references to temporaries would dangle after the wait. The grid is looked up after the frame, as
// it may be gone by then.
engine::Routine BagPages::ForceReload(engine::Ref<Vorn::UGridListView> grid, Toggles toggles,
                                      std::function<void(bool)> handler) {
    co_await engine::NextFrame{};
    if (Vorn::UGridListView* live = grid.get()) {
        live->ForceUpdateList();
    }
    BindToggles(toggles, handler);
}
