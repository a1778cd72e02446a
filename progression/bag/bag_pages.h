#pragma once

#include <array>
#include <functional>
#include <vector>

#include "data/theme/theme_item.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/views/grid_list_view.h"
#include "progression/bag/bag_cells.h"

// The pages of both bags (backgrounds, effects, card faces, card backs, win animations) and the
// rules their grid cells follow: the lists, the cell refresh, what a tap does and the "new"
// marks. The card-face page is the showcase, which handles its own taps.
class BagPages {
public:
    static constexpr int kPageCount = 5;
    static constexpr int kCardFacePage = 2;
    static constexpr int kWinAnimationPage = 4;
    static constexpr std::array<const char*, kPageCount> kTitleKeys{
        "Backgrounds", "Effect", "CardFace", "CardBack", "Animations"};

    using Toggles = std::vector<engine::Ref<engine::Toggle>>;
    using Marks = std::vector<engine::Ref<engine::GameObject>>;

    static ThemeItem::ItemType KindOf(int page);
    // The position of the first toggle that is on, -1 when none is.
    static int PageOfToggles(const Toggles& toggles);
    // Whether the page's kind has something new: a new background, effect or card back, or a
    // card face or win animation that the coins cover.
    static bool HasNew(int page);
    // Turns the new items of a background, effect or card-back page into normal ones; false
    // for the other pages.
    static bool ClearNew(int page);

    // Fetches the grid pages' lists from the theme collection again.
    void FetchLists();
    int Count(int page) const;
    // The item a grid page opens at: the first selected one; on the win-animation page the
    // first locked one, else the first selected one. -1 when there is none.
    int TargetIndex(int page) const;
    // Re-creates the grid for a grid page and scrolls it to its target.
    void ShowGrid(Vorn::UGridListView& grid, int page, bool isInit, float jumpTime);
    // The grid's cell renderer for `page`; taps reach `onClick`.
    void RenderCell(int page, engine::Transform* cell, int index,
                    const BagBaseCell::OnClickItem& onClick);
    // A tap on a grid item of `page`: the selection rules, and a purchase of the first locked
    // win animation. Card faces are not handled here.
    void ClickItem(int page, int index, bool isBuy);

    // The page a toggle change asks for, or -1 when it asks for none (a toggle went off, or
    // the current page's toggle is on).
    static int RequestedPage(bool isOn, const Toggles& toggles, int currentPage);
    static void ShowTitle(engine::Text* title, int page);
    // Binds the toggles, switches the page's toggle on and renders the grid's items through
    // `renderer`.
    void Open(const Toggles& toggles, int page, Vorn::UGridListView* grid,
              const std::function<void(bool)>& onToggle, Vorn::IUListView::CellRenderer renderer);
    // Under the native test switch "Theme" the test button draws a bag item and the skip
    // button flips a flag that nothing reads; without it both hide.
    void BindDeveloperButtons(engine::Button* test, engine::Button* skip,
                              engine::Ref<Vorn::UGridListView> grid);
    bool skipFlag() const { return m_skip; }
    // A tap on a grid item: the tap sound and the rules now, the reload one frame later (the
    // routine, for the dialog to start).
    engine::Routine Tap(int page, int index, bool isBuy, engine::Ref<Vorn::UGridListView> grid,
                        Toggles toggles, std::function<void(bool)> onToggle);

    // Shows each page's mark for the pages in `driven`.
    static void ReloadMarks(const Marks& marks, const std::array<bool, kPageCount>& driven);
    // Binds each toggle's value change to `handler`, replacing the binding made before, so that
    // each keeps exactly one.
    void BindToggles(const Toggles& toggles, const std::function<void(bool)>& handler);
    // One frame later: re-renders the visible grid items and re-binds the toggles.
    engine::Routine ForceReload(engine::Ref<Vorn::UGridListView> grid, Toggles toggles,
                                std::function<void(bool)> handler);

    std::vector<ThemeItemBackground>* m_themeItemBackground = nullptr;
    std::vector<ThemeItemEffect>* m_themeItemEffect = nullptr;
    std::vector<ThemeItemCardBack>* m_themeItemCardBack = nullptr;
    std::vector<ThemeItemWinAnimation>* m_themeItemWinAnimation = nullptr;

private:
    ThemeItem* ItemAt(int page, int index) const;
    int FirstLockedWinAnimation() const;

    bool m_skip = false;
    std::vector<std::pair<engine::Ref<engine::Toggle>, int>> m_toggleBindings;
};
