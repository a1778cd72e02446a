/*
 * These tests build single buttons and icons by hand on the live game page, attach the component
 * under test and step frames to watch it work. They cover dealing from the play button, the daily
 * coins of the more games button, the older home buttons, icon flights and the star's flight to
 * the chest. References a component needs are filled in right after it is added, before a frame
 * runs. Where a test taps or reads pixels, it first creates a UiSystem on the renderer, and Ref
 * handles show when an object has been destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/image.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "progression/chest/button_star_chest.h"
#include "progression/chest/task_star_chest.h"
#include "services/account/button_more.h"
#include "services/adinfo/ad_info.h"
#include "shell/bars/icon_fly_liner_ani.h"
#include "shell/home/home_dialog.h"
#include "shell/home/play_buttons.h"
#include "shell/home/star_fly_to_chest_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

// The page's single-purpose buttons and the star flight, over a booted game.
class PlayButtonsTest : public GameStartTest {
protected:
    // A button on the game page, tappable where it is drawn.
    static engine::GameObject* PageButton(const std::string& name, engine::Vector2 at) {
        engine::GameObject* button = engine::GameObject::Create(name);
        auto* rect = button->AddComponent<engine::RectTransform>();
        // Both anchors sit at the page's centre, so `at` is an offset from that centre and the
        // size delta is the button's full size. Passing false keeps the local values instead of
        // preserving the world position.
        rect->SetParent(GamePage::S()->transform(), false);
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({200, 200});
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
        return button;
    }
    // The play button with its star on top.
    static ButtonPlay* PlayButton() {
        engine::GameObject* button = PageButton("Play", {-200, -300});
        engine::GameObject* star = engine::GameObject::Create("Star");
        auto* rect = star->AddComponent<engine::RectTransform>();
        rect->SetParent(button->transform(), false);
        rect->SetAnchoredPosition({0, 80});
        rect->SetSizeDelta({60, 60});
        auto* play = button->AddComponent<ButtonPlay>();
        // Nothing else fills this field for a button built in code, and the star methods and the
        // star flight work on it.
        play->m_imageStar = star->AddComponent<engine::Image>();
        return play;
    }
    void TapAt(const engine::GameObject* object) {
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and
        // (300, 400) give a tap at (200, 300).
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        host().Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        Step(kFrame, 3);
    }
    static engine::GameObject* Opened(UIDialogName name) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
};

TEST_F(PlayButtonsTest, ThePlayButtonDealsAndItsStarGrowsBack) {
    BootToDealtTable();
    ButtonPlay* play = PlayButton();
    ASSERT_EQ(ButtonPlay::S(), play);
    engine::Transform* star = play->m_imageStar->transform();
    EXPECT_EQ(play->GetPositionOfStar(), star->position());
    play->HideStar();
    EXPECT_FALSE(star->gameObject()->activeSelf());
    play->ShowStarAnimated();
    Step(kFrame, 1);
    EXPECT_TRUE(star->gameObject()->activeSelf());
    EXPECT_LT(star->localScale().x, 0.5f) << "it grows from nothing";
    // With the frame above this makes ten, by which time the star must have its full size exactly.
    Step(kFrame, 9);
    EXPECT_FLOAT_EQ(star->localScale().x, 1);

    // Taps reach what the screen draws.
    engine::UiSystem ui(engine(), &m_renderer);
    // A Ref turns null once its object is destroyed, so the wait below can tell the old page's end
    // from the new page's arrival. A plain pointer would be left dangling.
    const engine::Ref<GamePage> page(GamePage::S());
    TapAt(play->gameObject());
    EXPECT_TRUE(RunUntil([&] { return page.get() == nullptr && GamePage::S() != nullptr; }, 8))
        << "a tap deals the next deal on a new page";
    EXPECT_EQ(ButtonPlay::S(), nullptr) << "gone with its page";
}

TEST_F(PlayButtonsTest, TheMoreGamesButtonGivesTwentyCoinsOnceADayThenOpensTheList) {
    BootToDealtTable();
    engine::GameObject* object = PageButton("More", {0, 0});
    engine::GameObject* hint = engine::GameObject::Create("Hint");
    hint->AddComponent<engine::RectTransform>()->SetParent(object->transform(), false);
    auto* more = object->AddComponent<ButtonMore>();
    more->m_goMoreGameAddCoinHint = hint;
    ASSERT_EQ(ButtonMore::S(), more);
    EXPECT_FALSE(ButtonMore::CanShowMoreGameIcon());
    Step(kFrame, 2);
    EXPECT_FALSE(object->activeSelf()) << "never offered";
    EXPECT_TRUE(hint->activeSelf()) << "today's coins wait";

    // Hidden, it can only be clicked by its own handler.
    ASSERT_NE(more->button(), nullptr);
    const int coins = DataMgr::S().player().coins();
    // No frame runs between this click and the checks below, so the coins, the hint and the day's
    // mark must all change at once, while the list opens later.
    more->OnClick();
    EXPECT_EQ(DataMgr::S().player().coins(), coins + ButtonMore::kAddCoins);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(DataMgr::S().adInfo().todayOpenedMoreGame());
    EXPECT_GT(Blockers(), 0) << "the input waits for the coins";
    Step(kFrame, 6);
    EXPECT_EQ(Opened(UIDialogName::MoreGameDialog), nullptr) << "not before 0.8 s";
    ASSERT_TRUE(RunUntil([] { return Opened(UIDialogName::MoreGameDialog) != nullptr; }, 1.5));
    EXPECT_TRUE(RunUntil([] { return Blockers() == 0; }, 1));
    // Closed so that the second click has to open the list itself.
    UIMgr::S().CloseUIDialog(UIDialogName::MoreGameDialog);
    Step(kFrame, 2);

    // The day is already marked as used, so this click pays nothing and opens the list without the
    // wait for flying coins. No step is needed before the check.
    more->OnClick();
    EXPECT_EQ(DataMgr::S().player().coins(), coins + ButtonMore::kAddCoins) << "once a day";
    EXPECT_NE(Opened(UIDialogName::MoreGameDialog), nullptr) << "the list opens at once";
}

TEST_F(PlayButtonsTest, OlderHomeButtonsHideThemselvesAndTheTwoColourButtonShowsOneFace) {
    BootToDealtTable();
    engine::GameObject* resume = PageButton("Resume", {0, 0});
    resume->AddComponent<ButtonResume>();
    // Placed away from the centre, so the stored position checked below cannot be mistaken for a
    // zero default.
    engine::GameObject* autoComplete = PageButton("AutoComplete", {120, 40});
    auto* button = autoComplete->AddComponent<ButtonAutoComplete>();
    Step(kFrame, 2);
    EXPECT_FALSE(resume->activeSelf());
    EXPECT_FALSE(autoComplete->activeSelf());
    EXPECT_EQ(button->storedPosition(), (engine::Vector2{120, 40})) << "its place is kept";

    engine::GameObject* two = PageButton("TwoColor", {0, 0});
    auto* faces = two->AddComponent<ButtonTwoColor>();
    faces->m_goGreen = PageButton("Green", {0, 0});
    faces->m_goBlue = PageButton("Blue", {0, 0});
    // Both faces start active, so each call has to hide one face as well as show the other.
    faces->ShowBlue();
    EXPECT_FALSE(faces->m_goGreen->activeSelf());
    EXPECT_TRUE(faces->m_goBlue->activeSelf());
    faces->ShowGreen();
    EXPECT_TRUE(faces->m_goGreen->activeSelf());
    EXPECT_FALSE(faces->m_goBlue->activeSelf());
}

TEST_F(PlayButtonsTest, AnIconFliesStraightForHalfASecondAndAPulseGrowsHoldsAndShrinks) {
    BootToDealtTable();
    engine::GameObject* icon = PageButton("Icon", {0, 0});
    auto* flight = icon->AddComponent<IconFlyLinerAni>();
    Step(kFrame, 1);
    EXPECT_FLOAT_EQ(icon->transform()->localScale().x, IconFlyLinerAni::kStartScale);
    const engine::Vector3 from{100, 100, 0};
    const engine::Vector3 to{400, 700, 0};
    // Halfway along each axis: 100 + 0.5 * 300 = 250 and 100 + 0.5 * 600 = 400.
    EXPECT_EQ(IconFlyLinerAni::CalculateLinerPoint(0.5f, from, to), (engine::Vector3{250, 400, 0}));
    flight->SetCoinsFly(from, to);
    // Two steps of 0.125 s make 0.25 s, half of the half-second flight, so the icon should be near
    // the midpoint worked out above.
    Step(0.125, 2);
    const engine::Vector3 mid = icon->transform()->position();
    EXPECT_NEAR(mid.x, 250, 1) << "half way after a quarter second";
    EXPECT_NEAR(mid.y, 400, 1);
    flight->AlphaChage(0.25f);
    EXPECT_FLOAT_EQ(icon->GetComponent<engine::Image>()->color().a, 0.25f);
    const engine::Ref<engine::GameObject> flying(icon);
    EXPECT_TRUE(RunUntil([&] { return flying.get() == nullptr; }, 0.5)) << "gone at the end";

    engine::GameObject* pulsing = PageButton("Pulse", {0, 0});
    auto* pulse = pulsing->AddComponent<IconFlyLinerAni>();
    Step(kFrame, 1);
    // The pulse is started by writing its state directly. SetCoinsFly is not called, so this
    // covers the scaling without a flight.
    pulse->t = 0.2f;
    pulse->scaleState = 1;
    pulse->bScale = true;
    float largest = 0;
    const engine::Ref<engine::GameObject> alive(pulsing);
    EXPECT_TRUE(RunUntil(
        [&] {
            // This check must come first: once the object is destroyed, `pulsing` is a dangling
            // pointer and its scale may no longer be read. Until then each call keeps the largest
            // scale seen.
            if (alive.get() == nullptr) {
                return true;
            }
            largest = std::max(largest, pulsing->transform()->localScale().x);
            return false;
        },
        3));
    EXPECT_GE(largest, 1.5f) << "it grew to one and a half before shrinking away";
}

TEST_F(PlayButtonsTest, TheStarRisesFromThePlayButtonAndFliesIntoTheChestButton) {
    BootToDealtTable();
    TaskStarChest& chest = *TaskStarChest::S();
    // Two real stars against one displayed leave one star to deliver, and the chest's label must
    // read 2 at the end of the flight.
    chest.realStars(2);
    chest.displayedStars(1);
    HomeDialog::Show(nullptr, nullptr);
    Step(kFrame, 2);
    ButtonStarChest* box = ButtonStarChest::S();
    ASSERT_NE(box, nullptr);
    // Waits for full size before the flight starts, because the dialog's target is compared with
    // the box's star position.
    ASSERT_TRUE(RunUntil([&] { return box->transform()->localScale().x == 1; }, 2))
        << "the menu's buttons have popped in";
    ButtonPlay* play = PlayButton();
    engine::UiSystem ui(engine(), &m_renderer);
    Step(kFrame, 1);

    // A counter instead of a flag, so the wait for exactly 1 would also notice a callback that ran
    // twice in one frame.
    int finished = 0;
    StarFlyToChestDialog* dialog = StarFlyToChestDialog::Show([&] { ++finished; });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_vec3StarPos, box->GetPositionOfStar());
    engine::Transform* star = dialog->m_imageStar->transform();
    ASSERT_TRUE(RunUntil([&] { return star->gameObject()->activeSelf(); }, 0.5));
    EXPECT_FALSE(play->m_imageStar->gameObject()->activeSelf()) << "it leaves the play button";
    ASSERT_TRUE(RunUntil([&] { return dialog->m_nMoveStep == 1; }, 0.5)) << "risen";
    EXPECT_GT(star->localScale().x, 2) << "big at the top";
    ui.RenderFrame(m_renderer);
    // Saves a picture only when SPIDER_SHOTS names a folder; the checks do not depend on it.
    if (const char* folder = std::getenv("SPIDER_SHOTS")) {
        m_renderer.SavePng(std::string(folder) + "/star_fly_to_chest.png");
    }
    // World y grows upwards while image rows count from the top, so y is flipped: at a height of
    // 960, y = 700 is row 259.
    const engine::Vector3 at = star->position();
    const auto gold = m_renderer.screen().Pixel(
        static_cast<int>(at.x), m_renderer.screen().height() - 1 - static_cast<int>(at.y));
    EXPECT_GT(gold.r, 180) << "the gold star is drawn";
    // Red must also lead blue by more than 60, which a white or grey pixel would fail even if it
    // were bright enough.
    EXPECT_GT(gold.r, gold.b + 60);

    ASSERT_TRUE(RunUntil([&] { return finished == 1; }, 2));
    EXPECT_EQ(Opened(UIDialogName::StarFlyToBoxDialog), nullptr);
    EXPECT_TRUE(play->m_imageStar->gameObject()->activeSelf()) << "the play button's star is back";
    EXPECT_EQ(box->m_textStarInfo->text(), "2/" + std::to_string(chest.targetStars()));
}

}  // namespace
}  // namespace spider_app
