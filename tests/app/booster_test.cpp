/*
 * Plays the magic wand and the shuffle offer on a dealt table and checks when their callbacks run,
 * what they cost and how they are drawn. The helpers look the effect and the dialog up afresh on
 * each call and give null when there is none, so the same call proves both opening and closing.
 * Pictures come from the fixture's renderer and need a UiSystem alive on it while the frames are
 * stepped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "cards/spider/view/spider_table_canvas.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "services/adinfo/ad_info.h"
#include "shell/bars/game_control_bar.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/dialogs/shuffle_dialog.h"
#include "shell/game/magic_wand_effect.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

using CardGame::Spider::SpiderRegion;

class BoosterTest : public GameStartTest {
protected:
    // The loop returns in its first pass, so this is the first effect found under the UI canvas,
    // or null once the wand has gone.
    static MagicWandEffect* Wand() {
        engine::Canvas* canvas = UIMgr::S().uiCanvas.get();
        for (MagicWandEffect* effect :
             canvas->gameObject()->GetComponentsInChildren<MagicWandEffect>(false)) {
            return effect;
        }
        return nullptr;
    }
    // The dialog is found by name each time, so a caller gets null after it closes and holds no
    // stale pointer.
    static ShuffleDialog* Shuffle() {
        engine::GameObject* open = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ShuffleDialog);
        return open != nullptr ? open->GetComponent<ShuffleDialog>() : nullptr;
    }
    static bool Shown(const engine::Ref<engine::Button>& button) {
        return button->gameObject()->activeSelf();
    }
    // Gives the whole position, not only x: the wand is also placed at the first pile's y.
    static engine::Vector3 PileX(int index) {
        return GameMgr::S()
            ->playingTableUI->GetPileUI(SpiderRegion::Type::Tableau, index)
            ->transform()
            ->position();
    }
    // Renders the screen (with a UI system running), saves it when asked and hands it to
    // `check`.
    template <class Check>
    void Look(const std::string& name, Check check) {
        // This step draws the frame that is read next, so a look shows the game one frame later
        // than the caller left it.
        Step(kFrame, 1);
        const engine::render::Image& shot = m_renderer.screen();
        // Pictures are written only when the variable names a folder; the checks run either way.
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/" + name + ".png");
        }
        check(shot);
    }
    // World y runs up while image rows run down, so the row is flipped: in a shot 960 high, y 0
    // reads row 959 and y 959 reads row 0.
    static engine::render::Rgba8 At(const engine::render::Image& shot, engine::Vector3 p) {
        return shot.Pixel(static_cast<int>(p.x), shot.height() - 1 - static_cast<int>(p.y));
    }
};

TEST_F(BoosterTest, TheWandStrikesBeforeTheTableGoesOnAndSwingsInFromTheNearEdge) {
    BootToDealtTable();
    // Left of the second column it is mirrored; at or right of it, it is not.
    const std::pair<float, float> sides[] = {{PileX(0).x, -1}, {PileX(1).x, 1}, {PileX(6).x, 1}};
    // The three places cover both sides of the rule and its border, since the second column itself
    // must give the unmirrored wand.
    for (const auto& [x, scale] : sides) {
        SCOPED_TRACE(x);
        int struck = 0;
        // The callback holds `struck` by reference, so the pass must see the wand gone before the
        // counter leaves scope.
        MagicWandEffect::Show({x, PileX(0).y, 0}, [&] { ++struck; });
        Step(kFrame, 1);
        ASSERT_NE(Wand(), nullptr);
        EXPECT_EQ(Wand()->m_goEffect->transform()->localScale().x, scale);
        // After the first frame 0.2 s pass without a strike and by 0.4 s there is exactly one,
        // which pins the strike between the two.
        Step(0.1, 2);
        EXPECT_EQ(struck, 0) << "the wand is still swinging";
        Step(0.1, 2);
        EXPECT_EQ(struck, 1) << "the strike lets the table go on";
        ASSERT_TRUE(RunUntil([] { return Wand() == nullptr; }, 2)) << "gone at its end";
        // Counted again after the effect has ended, so a second call at the end would show.
        EXPECT_EQ(struck, 1);
    }

    // Through the control bar: the free wand's magic shows the wand over the table.
    GameControlBar* bar = GamePage::S()->m_gameControlBar.get();
    // The bar rests at y 0; waiting for that keeps the tap from aiming at a button that is still
    // sliding.
    ASSERT_TRUE(RunUntil([&] { return bar->m_rtContainerP->anchoredPosition().y == 0; }, 8));
    bar->m_goMagic->SetActive(true);
    const int moves = PlayingRound()->moves();
    TapAndSee(bar->m_buttonMagic.get());
    engine::GameObject* offer = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::MagicWandDialog);
    ASSERT_NE(offer, nullptr);
    Tap(offer->GetComponent<MagicWandDialog>()->m_buttonUse.get());
    ASSERT_TRUE(RunUntil([] { return Wand() != nullptr; }, 2)) << "the table asks for the wand";
    engine::UiSystem ui(engine(), &m_renderer);
    // The picture is taken part of the way through the swing, because the wand must still exist
    // when its tip is looked up in the check.
    Step(0.2, 1);
    Look("magic_wand_effect", [&](const engine::render::Image& shot) {
        const auto tip = At(shot, Wand()->m_magicWand->transform()->Find("Sparkle")->position());
        EXPECT_GT(tip.r, 200) << "the gold burst at the wand's tip";
        EXPECT_GT(tip.g, 150);
        // Gold needs blue at least 61 below red: with red at 255, blue may be 193 but not 195.
        EXPECT_LT(tip.b + 60, tip.r);
    });
    // Both conditions are needed, as the table may still be gathering cards once the wand itself
    // has gone.
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0 && Wand() == nullptr; }, 8));
    EXPECT_GT(PlayingRound()->moves(), moves) << "the wand gathered its run";
}

TEST_F(BoosterTest, TheShuffleOfferIsFreeOnceThenPaidAndLeftOnlyThroughItsUseButton) {
    // No video fills: the paid offer asks for coins.
    BootToDealtTable(R"({"adFill": {"rewardedvideo": false}})");
    Player& player = DataMgr::S().player();
    int shuffles = 0;
    ShuffleDialog::Show([&] { ++shuffles; });
    ASSERT_NE(Shuffle(), nullptr);
    EXPECT_TRUE(Shown(Shuffle()->m_buttonUse)) << "the first shuffle is free";
    EXPECT_FALSE(Shown(Shuffle()->m_buttonCoin));
    EXPECT_FALSE(Shown(Shuffle()->m_buttonVideo));
    TapAndSee(Shuffle()->m_buttonUse.get());
    EXPECT_EQ(Shuffle(), nullptr);
    EXPECT_EQ(shuffles, 1);
    // Using the free shuffle clears this flag, which is why the next offer asks for payment.
    EXPECT_FALSE(DataMgr::S().adInfo().firstOfShuffle());

    // The next one costs coins when no video can play; closing answers nothing.
    ShuffleDialog::Show([&] { ++shuffles; });
    ASSERT_NE(Shuffle(), nullptr);
    EXPECT_FALSE(Shown(Shuffle()->m_buttonUse));
    EXPECT_TRUE(Shown(Shuffle()->m_buttonCoin));
    EXPECT_FALSE(Shown(Shuffle()->m_buttonVideo));
    TapAndSee(Shuffle()->m_buttonClose.get(), 3);
    EXPECT_EQ(Shuffle(), nullptr);
    EXPECT_EQ(shuffles, 1);

    engine::UiSystem ui(engine(), &m_renderer);
    // The screen and the renderer take the same size, then the orientation is checked and three
    // frames let the layout follow before the offer opens.
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        engine::Screen::SetSize(width, height);
        m_renderer.Resize(width, height);
        AdaptMgr::Existing()->CheckOrientation(false);
        Step(kFrame, 3);
        ShuffleDialog::Show([&] { ++shuffles; });
        ASSERT_NE(Shuffle(), nullptr);
        Step(kFrame, 2);
        Look("shuffle_dialog_" + std::to_string(width), [&](const engine::render::Image& shot) {
            const auto* panel =
                static_cast<engine::RectTransform*>(Shuffle()->transform()->Find("Panel"));
            // Corners 0 and 2 lie opposite each other, so half their sum is the middle of the
            // panel.
            const auto corners = panel->GetWorldCorners();
            const auto paper = At(shot, (corners[0] + corners[2]) * 0.5f);
            EXPECT_GT(paper.r, 180) << "the panel's paper";
            const auto arrows = At(shot, Shuffle()->transform()->Find("Panel/Shuffle")->position());
            EXPECT_LT(arrows.b + 40, arrows.r) << "the gold arrows";
        });
        // Paid with coins: only the use button is left, and the back key passes it by.
        player.coins(150);
        TapAndSee(Shuffle()->m_buttonCoin.get());
        // The price is 100: 150 coins leave 50. The shuffle itself waits for the use button.
        EXPECT_EQ(player.coins(), 50);
        EXPECT_TRUE(Shown(Shuffle()->m_buttonUse));
        EXPECT_FALSE(Shown(Shuffle()->m_buttonClose));
        UIMgr::S().OnBackKeyReleased();
        Step(kFrame, 1);
        ASSERT_NE(Shuffle(), nullptr);
        EXPECT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog), nullptr)
            << "the back key went on to the quit question";
        // The quit question lies over the offer and is closed first, so that the next tap reaches
        // the use button.
        UIMgr::S().CloseUIDialog(UIDialogName::ExitAskDialog);
        Step(kFrame, 2);
        TapAndSee(Shuffle()->m_buttonUse.get());
        EXPECT_EQ(Shuffle(), nullptr);
    }
    // One free shuffle and one paid in each orientation make 3; the offer that was closed added
    // none.
    EXPECT_EQ(shuffles, 3);

    // Too few coins: nothing is charged and the offer stays.
    player.coins(40);
    ShuffleDialog::Show([&] { ++shuffles; });
    Step(kFrame, 2);
    Tap(Shuffle()->m_buttonCoin.get());
    EXPECT_EQ(player.coins(), 40);
    EXPECT_FALSE(Shown(Shuffle()->m_buttonUse));
    ASSERT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CoinShopDialogNoIAP), nullptr)
        << "the coin shop opens over the offer";
    UIMgr::S().CloseUIDialog(UIDialogName::CoinShopDialogNoIAP);
    // These frames let the shop finish closing before the offer beneath it is tapped.
    Step(kFrame, 10);
    TapAndSee(Shuffle()->m_buttonClose.get(), 3);
    EXPECT_EQ(Shuffle(), nullptr);
    // Still 3, so neither a refused payment nor closing the offer runs the callback.
    EXPECT_EQ(shuffles, 3);
}

}  // namespace
}  // namespace spider_app
