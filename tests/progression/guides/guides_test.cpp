/*
 * Plays the guides over the real dialogs. A free guide puts a pointing finger on a GuideButton,
 * while a modal one, the GuideDialog, shades the screen and lifts the button above the shade.
 * TaskGuide keeps a step for each guide name: 0 while it is not begun, higher numbers within a
 * guide of several steps, and -1 once it is finished or given up. A test sets up the state that
 * makes a guide due, opens the dialog, steps frames until the finger or the lifted button is
 * there, taps it and reads the step again.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/blocks/player.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "progression/guides/guide_button.h"
#include "progression/guides/guide_dialog.h"
#include "progression/guides/task_guide.h"
#include "progression/rewards/lucky_spin_dialog.h"
#include "progression/signin/daily_sign_dialog.h"
#include "shell/dialogs/in_game_bag_dialog.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/dialogs/result_dialog.h"
#include "tests/progression/bag/bag_fixture.h"

namespace spider_app {
namespace {

// Modal() and Lifted() look up the open guide on each call, because a tap can end it or move it to
// another button. Keep their results only as long as no frame runs.
class GuideTest : public BagTest {
protected:
    static TaskGuide& Guide() { return *TaskGuide::S(); }
    static int StepOf(const std::string& name) { return Guide().GetGuideStep(name); }
    static GuideDialog* Modal() {
        engine::GameObject* open = Dialog(UIDialogName::GuideDialog);
        return open != nullptr ? open->GetComponent<GuideDialog>() : nullptr;
    }
    // Null when no modal guide is open and also while an open one has no button yet.
    static GuideButton* Lifted() { return Modal() != nullptr ? Modal()->guideButton() : nullptr; }
    // Waits for the modal guide to lift the button with this tag.
    bool LiftedTag(const std::string& tag) {
        // Compares the tag and not just for null, since the button of the step before may still be
        // lifted after a tap.
        return RunUntil([&] { return Lifted() != nullptr && Lifted()->guideTag == tag; }, 3);
    }
    // Taps the lifted button or tab through the pointer, over the guide's shade.
    void TapLifted() {
        // Fetched once before the tap, as the tap itself changes what is lifted.
        GuideButton* lifted = Lifted();
        ASSERT_NE(lifted, nullptr);
        TapAndSee(lifted, 3);
    }
    void Back() {
        host().PressKey(engine::KeyCode::Escape);
        Step(kFrame, 2);
    }
    // The hand of the finger on a free guide, null when none shows.
    static engine::GameObject* FreeHand(const GuideButton* button) {
        // Each link may be missing: the button has no guide, the effect has not appeared yet, or
        // it has no hand. Tests can therefore poll this until it is not null.
        engine::Transform* effect = button != nullptr ? button->guideEffect() : nullptr;
        engine::Transform* hand = effect != nullptr ? effect->Find("Finger/Hand") : nullptr;
        return hand != nullptr ? hand->gameObject() : nullptr;
    }
    // Light in all three channels. White passes as well, so sample where the art under the hand is
    // darker.
    static bool IsSkin(engine::render::Rgba8 p) { return p.r > 200 && p.g > 160 && p.b > 120; }
    // All three channels must be dark: (60, 60, 60) is shade, (95, 40, 40) is not.
    static bool IsShade(engine::render::Rgba8 p) { return p.r < 90 && p.g < 90 && p.b < 90; }
    // Looks at the screen: shaded, with the lifted button above the shade.
    void ExpectLiftedOverShade(const std::string& shotName) {
        ASSERT_NE(Lifted(), nullptr);
        Step(kFrame, 3);
        // Shot returns a copy; binding it to a const reference keeps it alive to the end of the
        // function.
        const engine::render::Image& shot = Shot(shotName);
        EXPECT_TRUE(IsShade(shot.Pixel(5, 5))) << "the shade covers the screen";
        // Its face or frame, wherever its own art is light.
        const bool light = !IsShade(PixelOf(shot, *Lifted()->gameObject(), 0.2f, 0.5f)) ||
                           !IsShade(PixelOf(shot, *Lifted()->gameObject(), 0.04f, 0.5f));
        EXPECT_TRUE(light) << Lifted()->guideTag << " shows above it";
        // The pointing hand, whole on the screen.
        const auto* hand =
            static_cast<engine::RectTransform*>(Modal()->transform()->Find("Finger/Hand"));
        // The cast leaves a null from Find as null, so this still catches a missing hand.
        ASSERT_NE(hand, nullptr);
        // Checks the sides only; a corner exactly on the edge still counts as on the screen.
        for (const engine::Vector3& corner : hand->GetWorldCorners()) {
            EXPECT_GE(corner.x, 0) << Lifted()->guideTag;
            EXPECT_LE(corner.x, static_cast<float>(shot.width())) << Lifted()->guideTag;
        }
    }
    // Makes the second background and the second effect newly available, which the theme guide
    // needs to be due. The page and the states must be set before the bag is shown. With page 1
    // the guide begins at the background tab.
    void OpenThemeGuide(int lastPage) {
        theme().GetAllBackgrounds()[1].status = Status::NewAvailable;
        theme().GetAllEffects()[1].status = Status::NewAvailable;
        theme().lastThemePageIndex(lastPage);
        InGameBagDialog::Show();
        Step(kFrame, 10);
        ASSERT_NE(Dialog(UIDialogName::InGameBagDialog), nullptr);
    }
};

TEST_F(GuideTest, ASingleTimeGuideIsDueAtItsLevelOnlyAndGivenUpOnceItPassed) {
    // (level, wins, working, step after the check)
    const std::vector<std::tuple<int, int, bool, int>> cases{
        {3, 1, false, 0}, {3, 2, true, 0}, {3, 3, false, -1}, {3, 7, false, -1}, {0, 9, true, 0}};
    // A guide of level 3 is due during the third game, with two wins behind it. With one win it
    // still waits at 0, and from three wins on it is given up with -1. Level 0 is due at any
    // number of wins.
    for (const auto& [level, wins, working, step] : cases) {
        SCOPED_TRACE("level " + std::to_string(level) + " wins " + std::to_string(wins));
        // Reset for each case, because a guide once given up stays so.
        Guide().SetGuideStep("Probe", 0);
        DataMgr::S().player().totalWinCount(wins);
        // The check itself stores the -1, so the step must be read after it.
        EXPECT_EQ(Guide().IsSingleTimeGuideWorking("Probe", level), working);
        EXPECT_EQ(StepOf("Probe"), step);
    }
    Guide().ForceFinishSingleTimeGuide("Probe");
    // Even level 0, otherwise always due, does not bring back a finished guide.
    EXPECT_FALSE(Guide().IsSingleTimeGuideWorking("Probe", 0));
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Task_16_Probe", 0), -1) << "stored under the task's key";

    // Coming from a version before 1.0.3 finishes the spin guide; from 1.0.3 or later it stays
    // due. "0.9.9" and "2.0.0" show that the leading number counts too.
    for (const auto& [from, step] : std::vector<std::pair<std::string, int>>{
             {"1.0.2", -1}, {"0.9.9", -1}, {"1.0.3", 0}, {"2.0.0", 0}}) {
        Guide().SetGuideStep("LuckySpin", 0);
        Guide().OnVersionUpgrade(from);
        EXPECT_EQ(StepOf("LuckySpin"), step) << from;
    }
}

TEST_F(GuideTest, TheWandGuidePutsAFingerOnTheFreeUseUntilItIsTapped) {
    MagicWandDialog::Show(false, nullptr);
    Step(kFrame, 6);
    engine::GameObject* use = Part(UIDialogName::MagicWandDialog, "Panel/Use");
    ASSERT_TRUE(Shown(use)) << "a new player's first wand is free";
    auto* guide = use->GetComponent<GuideButton>();
    engine::GameObject* hand = FreeHand(guide);
    ASSERT_NE(hand, nullptr);
    const engine::render::Image& shot = Shot("guide_magic");
    EXPECT_TRUE(IsSkin(PixelOf(shot, *hand, 0.5f, 0.45f))) << "the hand is drawn over the button";

    // Taken before the tap, because the hand is gone afterwards and could no longer be asked for
    // its place.
    const engine::Vector2 finger = engine::TestHost::PointOnScreen(*hand, 0.5f, 0.45f);
    const engine::render::Image after = TapAndSee(use, 2);
    // Screen points count y from the bottom and image rows from the top: in an image 960 high, y
    // 200 is row 759.
    EXPECT_FALSE(IsSkin(
        after.Pixel(static_cast<int>(finger.x), after.height() - 1 - static_cast<int>(finger.y))))
        << "the finger is gone";
    EXPECT_EQ(StepOf("Magic"), -1);
    EXPECT_EQ(Dialog(UIDialogName::MagicWandDialog), nullptr) << "the free wand is used";
}

// Follows one finger over 6.6 s on a button built by hand. With a delay of 0.5 s the flicks are
// due at 0.5 s and 6.5 s, and the punch of the node runs from 2.5 s to 3.5 s. The check times lie
// between these moments, so changing the delay means moving them.
TEST_F(GuideTest, AOnceFingerWaitsItsDelayThenFlicksEverySixSecondsAndPunchesItsNode) {
    engine::GameObject* object = engine::GameObject::Create("Probe");
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({160, 160});
    object->AddComponent<engine::Image>();
    object->AddComponent<engine::Button>();
    engine::GameObject* node = engine::GameObject::Create("Node");
    node->AddComponent<engine::RectTransform>();
    node->transform()->SetParent(object->transform(), false);
    auto* guide = object->AddComponent<GuideButton>();
    // The guide's fields are filled in before ShowFreeGuide, which starts it with them.
    guide->guideTag = "Probe";
    guide->delay = 0.5f;
    guide->m_type = GuideButton::AniType::ONCE;
    guide->m_trAniNode = node->transform();
    object->transform()->SetParent(UIMgr::S().uiCanvas->transform(), false);
    Step(kFrame, 1);
    int clicked = 0;
    guide->ShowFreeGuide([&clicked] { ++clicked; });
    // The time since the current flick began, or -1 when there is no finger or another animation
    // plays. A result of 0 or more thus means that a flick is on.
    const auto flick = [&] {
        engine::Transform* effect = guide->guideEffect();
        auto* skeleton =
            effect != nullptr
                ? effect->GetChild(0)->gameObject()->GetComponent<engine::SkeletonGraphic>()
                : nullptr;
        const engine::TrackEntry* entry =
            skeleton != nullptr ? skeleton->animationState()->GetCurrent(0) : nullptr;
        return entry != nullptr && entry->animation().name == GuideButton::kFingerOut
                   ? entry->trackTime()
                   : -1.0f;
    };
    Step(kFrame, 12);  // 0.4 s
    EXPECT_EQ(guide->guideEffect(), nullptr) << "not before its delay";
    Step(kFrame, 6);  // 0.6 s
    ASSERT_NE(guide->guideEffect(), nullptr);
    EXPECT_GE(flick(), 0) << "the first flick at once";
    Step(kFrame, 60);  // 2.6 s
    EXPECT_NE(node->transform()->localScale().y, 1.0f) << "the node punches 2 s after the flick";
    Step(kFrame, 45);  // 4.1 s
    // Compared exactly: the punch must give back the scale it found, or the node would drift with
    // each flick.
    EXPECT_EQ(node->transform()->localScale().y, 1.0f) << "and settles after its second";
    const float first = flick();
    Step(kFrame, 75);  // 6.6 s
    // The track time only falls when the animation starts again: 4.1 s is 3.6 s after the first
    // flick, 6.6 s just 0.1 s after the second.
    EXPECT_LT(flick(), first) << "the next flick 6 s after the first";

    Tap(object);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(guide->guideEffect(), nullptr);
    // The probe hangs on the shared canvas and belongs to no dialog, so the test removes it
    // itself.
    engine::Object::Destroy(object);
}

// No button carries this tag, so nothing can be shown. The step must stay 0, or the player would
// lose a guide never seen.
TEST_F(GuideTest, AFreeGuideWhoseButtonIsMissingStaysDue) {
    Guide().CheckAndShowSingleTimeGuide("Nowhere", 0, false);
    Step(kFrame, 2);
    EXPECT_EQ(StepOf("Nowhere"), 0);
    EXPECT_TRUE(Guide().IsSingleTimeGuideWorking("Nowhere", 0));
}

// The stored step goes 1, 2, 3 with the background tab, its item and the effect tab, and to -1
// with the effect item. The close button is lifted only after that, so the guide already counts as
// finished if the player leaves there.
TEST_F(GuideTest, TheThemeGuideLiftsTabItemsAndCloseInTurnAndStoresEachStep) {
    OpenThemeGuide(1);
    ASSERT_TRUE(LiftedTag("BackgroundTab"));
    ExpectLiftedOverShade("guide_theme_tab");

    TapLifted();
    EXPECT_EQ(StepOf("ChangeTheme"), 1);
    ASSERT_TRUE(LiftedTag("BackgroundItem"));
    ExpectLiftedOverShade("guide_theme_background");
    auto* cell = Lifted()->gameObject()->GetComponent<BagBaseCell>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->themeItem->itemType(), ThemeItem::ItemType::Background);
    // Index 1 is the second background, the one that OpenThemeGuide made newly available.
    EXPECT_EQ(cell->themeItem->index, 1);
    TapLifted();
    EXPECT_EQ(StepOf("ChangeTheme"), 2);
    ASSERT_TRUE(LiftedTag("EffectTab"));
    ExpectLiftedOverShade("guide_theme_effect_tab");
    TapLifted();
    EXPECT_EQ(StepOf("ChangeTheme"), 3);
    // The tap must do the tab's own work as well as advance the guide; otherwise the effect item
    // of the next step would not be on the page.
    EXPECT_FALSE(Part(UIDialogName::InGameBagDialog, "Container/Tabs/Tab0")
                     ->GetComponent<engine::Toggle>()
                     ->isOn())
        << "the lifted tab still switches the page";
    ASSERT_TRUE(LiftedTag("EffectItem"));
    ExpectLiftedOverShade("guide_theme_effect");
    EXPECT_EQ(Lifted()->gameObject()->GetComponent<BagBaseCell>()->themeItem->itemType(),
              ThemeItem::ItemType::Effect);
    TapLifted();
    EXPECT_EQ(StepOf("ChangeTheme"), -1);
    ASSERT_TRUE(LiftedTag("CloseTheme"));
    ExpectLiftedOverShade("guide_theme_close");
    TapLifted();
    // The guide is gone right after the tap, while the bag may take some time to close.
    EXPECT_EQ(Modal(), nullptr);
    ASSERT_TRUE(RunUntil([] { return Dialog(UIDialogName::InGameBagDialog) == nullptr; }, 3))
        << "the lifted close button closes the bag";

    InGameBagDialog::Show();
    Step(kFrame, 10);
    EXPECT_EQ(Modal(), nullptr) << "a finished guide starts nothing";
}

// Normal and Selected both count as owned, so there is nothing left to teach and the guide is
// stored as finished at once.
TEST_F(GuideTest, BothSecondItemsOwnedFinishTheThemeGuideWithoutShowingIt) {
    theme().GetAllBackgrounds()[1].status = Status::Normal;
    theme().GetAllEffects()[1].status = Status::Selected;
    InGameBagDialog::Show();
    Step(kFrame, 10);
    EXPECT_EQ(Modal(), nullptr);
    EXPECT_EQ(StepOf("ChangeTheme"), -1);
}

TEST_F(GuideTest, TheBackKeyEndsAModalGuideAndPutsTheButtonBackWithoutClosingTheBag) {
    // Landscape, so that lifting a tab and putting it back is also tried in the other layout.
    Rotate(960, 540);
    OpenThemeGuide(1);
    ASSERT_TRUE(LiftedTag("BackgroundTab"));
    // Kept before the back key, since Lifted() has nothing to answer once the guide has ended.
    engine::GameObject* tab = Lifted()->gameObject();
    engine::Transform* tabs = Part(UIDialogName::InGameBagDialog, "Container/Tabs")->transform();
    const auto* rect = tab->GetComponent<engine::RectTransform>();
    Step(kFrame, 3);
    const engine::render::Image& shot = Shot("guide_theme_tab_landscape");
    EXPECT_TRUE(IsShade(shot.Pixel(5, 5)));
    EXPECT_FALSE(IsShade(PixelOf(shot, *tab, 0.2f, 0.5f)));

    Back();
    EXPECT_EQ(Modal(), nullptr) << "the guide ended";
    ASSERT_NE(Dialog(UIDialogName::InGameBagDialog), nullptr) << "the bag stays open";
    // Parent, place among the siblings and position must all be restored, or the tab row would be
    // laid out differently after the guide.
    EXPECT_EQ(tab->transform()->parent(), tabs);
    EXPECT_EQ(tab->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(rect->anchoredPosition().x, -384.0f) << "back at its place";
    EXPECT_EQ(StepOf("ChangeTheme"), 0) << "not finished: the next bag starts it again";
    // The guide took over the back key and must hand it back when it ends.
    EXPECT_TRUE(UIMgr::S().enableExitBack);
}

TEST_F(GuideTest, AModalGuideWaitsTransparentForItsButtonAndTheBackKeyEndsIt) {
    int clicked = 0;
    // The dialog opens although no button has this tag, and keeps looking for one.
    ASSERT_NE(GuideDialog::Show(
                  "Nowhere", [&clicked] { ++clicked; }, nullptr),
              nullptr);
    Step(kFrame, 10);
    ASSERT_NE(Modal(), nullptr);
    EXPECT_EQ(Modal()->gameObject()->GetComponent<engine::Image>()->color().a, 0)
        << "nothing is shaded while it looks";
    EXPECT_FALSE(UIMgr::S().enableExitBack) << "the back key is the guide's";

    Back();
    EXPECT_EQ(Modal(), nullptr);
    // Leaving by the back key is not a tap, so the click callback stays silent.
    EXPECT_EQ(clicked, 0);
    EXPECT_TRUE(UIMgr::S().enableExitBack);
    // The same key press must not reach the game page below.
    EXPECT_NE(GamePage::S(), nullptr);
}

// Three dialogs in one test. The first two are closed before the next opens, so that each picture
// shows only its own finger.
TEST_F(GuideTest, TheSpinSignInAndFreeX5GuidesPointAtTheirButtons) {
    // The lucky spin: the finger on the free claim once the wheel has stopped.
    LuckySpinDialog::Show(38, nullptr);
    Step(kFrame, 6);
    engine::GameObject* spin = Dialog(UIDialogName::InGameSpinDialog);
    ASSERT_NE(spin, nullptr);
    TapAndSee(spin->GetComponent<LuckySpinDialog>()->m_buttonSpinNow.get());
    auto* claim = spin->GetComponent<LuckySpinDialog>()->m_buttonBonus->gameObject();
    // The finger comes only after the wheel has stopped, hence the long limit.
    ASSERT_TRUE(RunUntil([&] { return FreeHand(claim->GetComponent<GuideButton>()); }, 12));
    Step(kFrame, 3);
    EXPECT_TRUE(IsSkin(PixelOf(Shot("guide_lucky_spin"),
                               *FreeHand(claim->GetComponent<GuideButton>()), 0.5f, 0.45f)));
    TapAndSee(claim);
    EXPECT_EQ(StepOf("LuckySpin"), -1) << "the free claim ends the guide";
    UIMgr::S().CloseUIDialog(UIDialogName::InGameSpinDialog);
    Step(kFrame, 2);

    // The sign-in's free first multiplication.
    DailySignDialog::Show(1, nullptr);
    engine::GameObject* video = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Looked up again on each pass, because the button may appear late; the last one found
            // is used below.
            video = Part(UIDialogName::DailySignDialog, "Panel/VideoNew");
            return video != nullptr && FreeHand(video->GetComponent<GuideButton>()) != nullptr;
        },
        5));
    Step(kFrame, 3);
    EXPECT_TRUE(IsSkin(PixelOf(Shot("guide_daily_sign"),
                               *FreeHand(video->GetComponent<GuideButton>()), 0.5f, 0.45f)));
    UIMgr::S().CloseUIDialog(UIDialogName::DailySignDialog);
    Step(kFrame, 2);

    // The result of the third win: a free x5 with a finger on it.
    DataMgr::S().player().totalWinCount(2);
    ResultDialog::Show(nullptr);
    auto* result = Dialog(UIDialogName::ResultDialog)->GetComponent<ResultDialog>();
    EXPECT_EQ(result->videoButtonType(), ResultDialog::VideoButtonType::GuideVideo);
    EXPECT_EQ(result->m_textFreeMultiple->text(), "×5");
    EXPECT_FALSE(Shown(result->m_goFreeIcon[0])) << "no video to watch";
    auto* free = result->m_buttonFree->gameObject()->GetComponent<GuideButton>();
    ASSERT_TRUE(RunUntil([&] { return FreeHand(free) != nullptr; }, 6));
    // The finger can show while input is still blocked, and a tap would then not reach the button.
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 3));
    EXPECT_TRUE(IsSkin(PixelOf(Shot("guide_x5_video"), *FreeHand(free), 0.5f, 0.45f)));
    const int coins = DataMgr::S().player().coins();
    TapAndSee(result->m_buttonFree.get());
    // The tap adds 100, the four shares of 25 beyond the first one of the ×5.
    EXPECT_EQ(DataMgr::S().player().coins(), coins + 4 * 25) << "paid without a video";
    EXPECT_EQ(StepOf("x5Video"), -1);

    // 0.2 s later the free button goes and Done slides in from the left to the middle.
    auto* done = static_cast<engine::RectTransform*>(result->m_doneButtonObj->transform());
    ASSERT_TRUE(RunUntil([&] { return !Shown(result->m_freeBUttonObj); }, 0.5));
    // One more frame, so that the slide has begun and is caught on its way.
    Step(kFrame, 1);
    EXPECT_LT(done->anchoredPosition().x, -10) << "on its way from the left";
    ASSERT_TRUE(RunUntil([&] { return done->anchoredPosition().x == 0; }, 0.5));
    const auto row = result->m_doneButtonObj->transform()->parent()->position();
    // An anchored x of 0 alone does not prove the middle, so the place is also compared with that
    // of the row, within 1.
    EXPECT_NEAR(done->position().x, row.x, 1) << "Done in the middle";
    // More frames give the layout a chance to move the button again after the slide.
    Step(kFrame, 3);
    EXPECT_EQ(done->anchoredPosition().x, 0) << "the row's layout leaves it there";
}

}  // namespace
}  // namespace spider_app
