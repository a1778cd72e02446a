/*
 * Drives the in-game bag and the home bag of a booted game through taps, keys and rotations, and
 * checks theme data, widgets and rendered pixels. Two fixtures built on BagTest open one dialog
 * each and look it up again on each call; a third adds a developer switch. Tests set the coins,
 * the last page or newly drawn items first and then open the bag, since it shows that state on
 * opening. Closing in the game takes a few frames, so tests wait for the dialog to vanish before
 * they reopen it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "cards/data/data_mgr.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "progression/bag/bag_dialog.h"
#include "shell/bars/coin_bar.h"
#include "shell/dialogs/in_game_bag_dialog.h"
#include "shell/home/home_dialog.h"
#include "tests/framework/log_capture.h"
#include "tests/progression/bag/bag_fixture.h"

namespace spider_app {
namespace {

constexpr auto kInGame = UIDialogName::InGameBagDialog;
constexpr auto kHome = UIDialogName::BagDialog;

// Helpers for the in-game bag, which is reached through GAME. The cells they return belong to the
// grid's current items, so tests fetch them again after a selection, purchase or page change.
class InGameBagTest : public BagTest {
protected:
    static InGameBagDialog* Bag() {
        engine::GameObject* dialog = Dialog(kInGame);
        return dialog ? dialog->GetComponent<InGameBagDialog>() : nullptr;
    }
    void Open() {
        BagDialog::Show(BagDialog::eBagType::GAME);
        Step(kFrame, 10);
        ASSERT_NE(Bag(), nullptr);
    }
    // The pages are 0 backgrounds, 1 effects, 2 card faces, 3 card backs and 4 win animations. The
    // bag must be open, as the pointer is not checked.
    void ShowPage(int page) { Tap(Bag()->m_topToggles[static_cast<size_t>(page)].get()); }
    static bool Mark(int page) { return Shown(Bag()->m_topNewTagObjs[static_cast<size_t>(page)]); }
    static std::map<int, BagBaseCell*> GridCells() {
        return Cells<BagBaseCell>(Bag()->m_uGridListView.get());
    }
    static std::map<int, BagWinAnimationCell*> WinCells() {
        return Cells<BagWinAnimationCell>(Bag()->m_uGridListView.get());
    }
};

TEST_F(InGameBagTest, ListsEachGridPageWithItsStatesAndOpensOnThePageShownLast) {
    // Without coins no tab can be marked for something affordable, so the mark on tab 0 comes from
    // the drawn item alone.
    SetCoins(0);
    ThemeItem* drawn = theme().GeneratorNewBagItem();  // the first draw is a background
    ASSERT_NE(drawn, nullptr);
    Open();
    EXPECT_EQ(Bag()->m_nShowPageIndex, 0);
    EXPECT_EQ(Bag()->m_textTitle->text(), "Backgrounds");
    auto cells = GridCells();
    // Indexing the map with a missing key would add a null cell, so the size is checked before
    // cells are used.
    ASSERT_GT(cells.size(), 3u);
    EXPECT_TRUE(Shown(cells[0]->m_goSelect)) << "the first background is in use";
    EXPECT_FALSE(Shown(cells[0]->m_lockObj));
    EXPECT_FALSE(Shown(cells[1]->m_goSelect)) << "the second is owned, not in use";
    EXPECT_FALSE(Shown(cells[1]->m_lockObj));
    EXPECT_TRUE(Shown(cells[drawn->index]->m_newTagObj)) << "the drawn one is new";
    EXPECT_TRUE(Shown(cells[drawn->index + 1]->m_lockObj)) << "the rest are locked";
    EXPECT_FALSE(Shown(cells[drawn->index + 1]->m_itemImage.get()->gameObject()));
    EXPECT_TRUE(Mark(0)) << "the backgrounds tab shows the new one";
    EXPECT_FALSE(Mark(2)) << "no coins: no face for sale is affordable";
    EXPECT_FALSE(Mark(4)) << "no coins: no win animation is affordable";

    ShowPage(1);
    EXPECT_EQ(Bag()->m_textTitle->text(), "Effects");
    EXPECT_EQ(GridCells().size(), theme().GetAllEffects().size());
    EXPECT_EQ(drawn->status, Status::NewAvailable) << "leaving a page clears nothing here";
    EXPECT_TRUE(Mark(0));

    ShowPage(3);
    EXPECT_EQ(theme().lastThemePageIndex(), 3);
    EXPECT_TRUE(Shown(GridCells()[0]->m_goSelect)) << "the card back in use";
    EXPECT_TRUE(Bag()->m_uGridListView->gameObject()->activeSelf());
    // Card faces use the table view instead of the grid; going back to page 3 afterwards leaves
    // that as the last page, which reopening must restore.
    ShowPage(2);
    EXPECT_TRUE(Bag()->m_uTableView->gameObject()->activeSelf()) << "the showcase";
    EXPECT_FALSE(Bag()->m_uGridListView->gameObject()->activeSelf());
    ShowPage(3);

    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 3);
    EXPECT_NE(Bag(), nullptr) << "the back key passes the in-game bag by";
    EXPECT_NE(Dialog(UIDialogName::ExitAskDialog), nullptr) << "and asks whether to quit";
    UIMgr::S().CloseUIDialog(UIDialogName::ExitAskDialog);

    Bag()->CloseDialog();
    EXPECT_NE(Bag(), nullptr) << "still open while it slides out";
    ASSERT_TRUE(RunUntil([] { return Bag() == nullptr; }, 1));
    Open();
    EXPECT_EQ(Bag()->m_nShowPageIndex, 3) << "the card-back page again";
    EXPECT_TRUE(Bag()->m_topToggles[3]->isOn());
    EXPECT_EQ(Bag()->m_textTitle->text(), "Card Backs");
}

TEST_F(InGameBagTest, AStoredPageOutsideTheBagOpensTheFirstPage) {
    for (const int stored : {9, -1}) {
        theme().lastThemePageIndex(stored);
        // Captured before Open because the error comes while the bag opens. Both stored values,
        // one past each end of the pages, must fall back to page 0 and be named in the log.
        LogCapture log;
        Open();
        EXPECT_EQ(Bag()->m_nShowPageIndex, 0) << stored;
        EXPECT_TRUE(Bag()->m_topToggles[0]->isOn());
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "stored page " + std::to_string(stored)));
        Bag()->CloseDialog();
        ASSERT_TRUE(RunUntil([] { return Bag() == nullptr; }, 1));
    }
}

TEST_F(InGameBagTest, ASelectionRedrawsTheTableAtOnceAndALockedItemChangesNothing) {
    // Held by value, so the later shot cannot change it.
    const engine::render::Image before = Shot("table_before_bag");
    Open();
    auto cells = GridCells();
    ASSERT_GT(cells.size(), 2u);
    Tap(cells[2]->m_mainButton.get(), 2);  // locked
    EXPECT_EQ(theme().GetSelectedBackground()->index, 0);
    TapAndSee(cells[1]->m_mainButton.get(), 3);
    EXPECT_EQ(theme().GetSelectedBackground()->index, 1);
    cells = GridCells();
    EXPECT_TRUE(Shown(cells[1]->m_goSelect)) << "the grid shows the new selection";
    EXPECT_FALSE(Shown(cells[0]->m_goSelect));

    Bag()->CloseDialog();
    ASSERT_TRUE(RunUntil([] { return Bag() == nullptr; }, 1));
    const engine::render::Image& after = Shot("table_after_bag");
    // The felt beside the piles, low on the screen.
    const auto old = before.Pixel(20, 900);
    const auto now = after.Pixel(20, 900);
    // Sums the three channel differences, so slight noise does not count as a change: a shift of
    // 10 in each gives 30 and fails, 11 in each gives 33 and passes.
    EXPECT_GT(std::abs(old.r - now.r) + std::abs(old.g - now.g) + std::abs(old.b - now.b), 30)
        << "the table shows the other background";
}

TEST_F(InGameBagTest, WinAnimationsAreBoughtOnlyInOrderAndNeverWithTooFewCoins) {
    std::vector<ThemeItemWinAnimation>& animations = theme().GetAllWinAnimations();
    // Looks for the first locked animation rather than assume its index; one more must follow it
    // for the checks on order.
    int firstLocked = -1;
    for (const auto& item : animations) {
        if (item.status == Status::Locked) {
            firstLocked = item.index;
            break;
        }
    }
    ASSERT_GE(firstLocked, 0);
    ASSERT_LT(firstLocked + 1, static_cast<int>(animations.size()));
    const int price = animations[static_cast<size_t>(firstLocked)].price;
    // One coin short is the closest amount that must still be refused. Storing page 4 makes the
    // bag open on the win animations.
    SetCoins(price - 1);
    theme().lastThemePageIndex(4);
    Open();
    auto cells = WinCells();
    EXPECT_TRUE(Shown(cells[firstLocked]->m_priceButton.get()->gameObject()))
        << "the first locked one offers its price";
    EXPECT_EQ(cells[firstLocked]->m_priceText->text(), std::to_string(price));
    EXPECT_FALSE(Shown(cells[firstLocked + 1]->m_priceButton.get()->gameObject()));
    EXPECT_TRUE(Shown(cells[0]->m_goSelectP)) << "an owned one is framed";
    EXPECT_FALSE(Mark(4));

    Tap(cells[firstLocked]->m_priceButton.get(), 2);
    EXPECT_EQ(Coins(), price - 1) << "too few coins never charge";
    LeaveTheCoinShop();
    EXPECT_EQ(animations[static_cast<size_t>(firstLocked)].status, Status::Locked);

    // Leaves exactly 5 once the price is taken. The tap on the item behind comes first, while the
    // earlier one is still locked.
    SetCoins(price + 5);
    Tap(cells[firstLocked + 1]->m_mainButton.get(), 2);
    EXPECT_EQ(Coins(), price + 5) << "one behind the first locked can't be bought";
    EXPECT_EQ(animations[static_cast<size_t>(firstLocked + 1)].status, Status::Locked);

    auto* coins = Part(kInGame, "Coins/TopBar/Container/CoinBar")->GetComponent<CoinBar>();
    // Read before the purchase because the display counts down over several frames; a drop by the
    // price is what the check further down waits for.
    const int shown = coins->currentDisplayedCoins();
    TapAndSee(cells[firstLocked]->m_mainButton.get(), 3);
    EXPECT_EQ(Coins(), 5);
    EXPECT_EQ(animations[static_cast<size_t>(firstLocked)].status, Status::Selected);
    cells = WinCells();
    EXPECT_TRUE(Shown(cells[firstLocked]->m_goSelect));
    EXPECT_TRUE(Shown(cells[firstLocked + 1]->m_priceButton.get()->gameObject()))
        << "the price moves on to the next one";
    EXPECT_FALSE(Mark(4)) << "the purchase took the coins below every price";
    EXPECT_TRUE(RunUntil([&] { return coins->currentDisplayedCoins() == shown - price; }, 3))
        << "the bag's own coin display counts the price off";

    // Several may be selected; the only one left stays selected.
    for (auto& item : animations) {
        // Deselects the others one by one; item refers into the theme's list, so its status is
        // current after each tap, while the cells are fetched anew.
        if (item.status == Status::Selected && item.index != firstLocked) {
            TapAndSee(WinCells()[item.index]->m_mainButton.get(), 2);
            EXPECT_EQ(item.status, Status::Normal) << item.index;
        }
    }
    Tap(WinCells()[firstLocked]->m_mainButton.get(), 2);
    EXPECT_EQ(animations[static_cast<size_t>(firstLocked)].status, Status::Selected);
}

TEST_F(InGameBagTest, EachPageIsDrawnInBothOrientations) {
    SetCoins(100000);
    theme().GeneratorNewBagItem();
    Open();
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        Rotate(width, height);
        for (int page = 0; page < BagPages::kPageCount; ++page) {
            SCOPED_TRACE(std::to_string(width) + " page " + std::to_string(page));
            ShowPage(page);
            Step(kFrame, 10);
            const auto& shot =
                Shot("ingame_bag_" + std::to_string(width) + "_" + std::to_string(page));
            engine::GameObject* panel = Part(kInGame, "Container");
            EXPECT_GT(PixelOf(shot, *panel, 0.12f, 0.97f).r, 180)
                << "the panel's paper beside the title";
            EXPECT_TRUE(Mark(4) && Mark(2)) << "the coins cover a face and a win animation";
            // This page shows the table view, so there are no grid cells to sample.
            if (page == BagPages::kCardFacePage) {
                continue;
            }
            auto cells = GridCells();
            ASSERT_GT(cells.size(), 3u);
            const auto selected = PixelOf(shot, *cells[0]->m_goSelect.get(), 0.5f, 0.99f);
            EXPECT_GT(selected.r, selected.b + 80) << "the orange ring of the item in use";
            // The map is ordered by index, so its last entry is the highest shown; only items at
            // the front are owned or drawn, so it is locked.
            engine::GameObject* locked = cells.rbegin()->second->gameObject();
            const auto slate = PixelOf(shot, *locked, 0.15f, 0.5f);
            // Red and blue within 40 of each other make a greyish tone, and red below 170 keeps it
            // darker than the paper, which is above 180.
            EXPECT_LT(std::abs(slate.r - slate.b), 40) << "a locked tile is slate";
            EXPECT_LT(slate.r, 170);
            if (page == BagPages::kWinAnimationPage) {
                continue;
            }
            const auto thumb =
                PixelOf(shot, *cells[0]->m_itemImage.get()->gameObject(), 0.5f, 0.5f);
            EXPECT_NE(thumb, PixelOf(shot, *panel, 0.5f, 0.97f)) << "the thumbnail is drawn";
        }
        // A rotation rebuilds the grid page at the selected item.
        ShowPage(3);
        // Turns away and back, ending at this pass's own size, so the grid is rebuilt and must
        // still mark item 0 as in use.
        Rotate(height, width);
        Rotate(width, height);
        EXPECT_TRUE(Shown(GridCells()[0]->m_goSelect));
    }
}

// Under the developer switch "Theme" the bag draws new items on demand.
class DeveloperBagTest : public InGameBagTest {
protected:
    // Read by the fixture's SetUp when it boots the game, hence an override rather than a setting
    // made inside the test.
    std::string NativeSettings() const override { return R"({"testSwitches": {"Theme": true}})"; }
};

TEST_F(DeveloperBagTest, TheTestButtonDrawsABagItem) {
    Open();
    ASSERT_TRUE(Shown(Bag()->m_testButton.get()->gameObject()));
    EXPECT_TRUE(Shown(Bag()->m_skipButton.get()->gameObject()));
    // Taken before the draw, which shortens the list of locked items; -1 for an empty list makes
    // the ASSERT fail instead of indexing nothing.
    const int firstLocked = static_cast<int>(theme().GetAllLockedBackgrounds().empty()
                                                 ? -1
                                                 : theme().GetAllLockedBackgrounds()[0]->index);
    ASSERT_GE(firstLocked, 0);
    TapAndSee(Bag()->m_testButton.get(), 2);
    EXPECT_EQ(theme().GetAllBackgrounds()[static_cast<size_t>(firstLocked)].status,
              Status::NewAvailable);
    EXPECT_TRUE(Shown(GridCells()[firstLocked]->m_newTagObj)) << "the grid shows the draw";
    EXPECT_TRUE(Mark(0));
}

// The same helpers for the bag opened with HOME. Here, unlike in the game, the stored page is
// ignored, and new items lose their tag when their page is left.
class HomeBagTest : public BagTest {
protected:
    static BagDialog* Bag() {
        engine::GameObject* dialog = Dialog(kHome);
        return dialog ? dialog->GetComponent<BagDialog>() : nullptr;
    }
    void Open() {
        BagDialog::Show(BagDialog::eBagType::HOME);
        Step(kFrame, 4);
        ASSERT_NE(Bag(), nullptr);
    }
    void ShowPage(int page) { Tap(Bag()->m_topToggles[static_cast<size_t>(page)].get()); }
};

TEST_F(HomeBagTest, OpensOnBackgroundsAndClearsNewItemsOfThePagesItLeaves) {
    theme().lastThemePageIndex(3);
    // Successive draws give a background and then an effect, one new item on each of the first two
    // pages; the ASSERT on the type guards that order.
    ThemeItem* background = theme().GeneratorNewBagItem();
    ThemeItem* effect = theme().GeneratorNewBagItem();
    ASSERT_TRUE(background && effect);
    ASSERT_EQ(effect->itemType(), ThemeItem::ItemType::Effect);
    Open();
    EXPECT_EQ(Bag()->m_nShowPageIndex, 0) << "whatever page was shown last";
    EXPECT_TRUE(Shown(Bag()->m_topNewTagObjs[0]));
    EXPECT_TRUE(Shown(Bag()->m_topNewTagObjs[1]));

    ShowPage(1);
    EXPECT_EQ(background->status, Status::Normal) << "leaving the backgrounds clears them";
    EXPECT_FALSE(Shown(Bag()->m_topNewTagObjs[0]));
    EXPECT_EQ(effect->status, Status::NewAvailable);
    TapAndSee(Bag()->m_buttonClose.get(), 3);
    EXPECT_EQ(Bag(), nullptr);
    EXPECT_EQ(effect->status, Status::Normal) << "closing on the effects page clears them";

    Open();
    ShowPage(2);
    ShowPage(4);
    ShowPage(0);
    host().PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(RunUntil([] { return Bag() == nullptr; }, 1)) << "the back key closes it";
}

TEST_F(HomeBagTest, ThePlayMenusThemesButtonOpensIt) {
    HomeDialog::Show([] {}, [] {});
    Step(kFrame, 20);
    Press(UIDialogName::HomeDialog, "Panel/Features/Themes");
    Step(kFrame, 3);
    EXPECT_NE(Bag(), nullptr);
}

TEST_F(HomeBagTest, IsDrawnInBothOrientations) {
    Open();
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        SCOPED_TRACE(width);
        Rotate(width, height);
        // Portrait samples the win animations, landscape the card backs; both fill the grid read
        // below.
        ShowPage(width == 540 ? 4 : 3);
        Step(kFrame, 8);
        const auto& shot = Shot("home_bag_" + std::to_string(width));
        EXPECT_GT(PixelOf(shot, *Part(kHome, "Panel"), 0.5f, 0.5f).r, 150) << "the panel";
        // Two pixels from the left edge, at half height, lies outside the panel; the channels sum
        // to at most 765, so below 200 is dark.
        const auto shade = shot.Pixel(2, height / 2);
        EXPECT_LT(shade.r + shade.g + shade.b, 200) << "the shade over the table";
        auto cells = Cells<BagBaseCell>(Bag()->m_uGridListView.get());
        ASSERT_FALSE(cells.empty());
        const auto tile = PixelOf(shot, *cells[0]->gameObject(), 0.5f, 0.05f);
        EXPECT_GT(tile.r, 150) << "the first item's tile";
    }
}

}  // namespace
}  // namespace spider_app
