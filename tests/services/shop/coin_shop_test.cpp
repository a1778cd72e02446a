/*
 * The tests open the coin shops over a booted game, tap their buttons and compare the balance
 * before and after. The usual round sets a balance, opens a shop, waits with RunUntil until a
 * lookup finds it, taps, and waits until the same lookup gives null again. The lookups ask the UI
 * manager afresh each time, so they also tell whether a dialog is still open. Pictures are judged
 * by the colours near named parts of a dialog, and purchases are answered through the messages of
 * the shop fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/theme/theme.h"
#include "engine/core/screen.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/event_system.h"
#include "native/ad_break_screen.h"
#include "progression/bag/bag_cells.h"
#include "progression/bag/bag_dialog.h"
#include "services/shop/coin_shop_dialog.h"
#include "services/shop/coin_shop_no_iap_dialog.h"
#include "shell/bars/coin_bar.h"
#include "shell/bars/top_bar.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/dialogs/shuffle_dialog.h"
#include "shell/notifications/game_over_notification.h"
#include "tests/services/shop/shop_fixture.h"

namespace spider_app {
namespace {

class CoinShopTest : public ShopTest {
protected:
    // Null while the video shop is not open, so the tests use it both to reach the dialog and to
    // wait for it to come or go.
    static CoinShopNoIAPDialog* VideoShop() {
        return Open<CoinShopNoIAPDialog>(UIDialogName::CoinShopDialogNoIAP);
    }
    static CoinShopDialog* PurchaseShop() {
        return Open<CoinShopDialog>(UIDialogName::CoinShopDialog);
    }
    // Passed to RunUntil by name as a condition, and negated to wait for the break's end.
    static bool StandInBreakShowing() {
        return engine::GameObject::Find(native::AdBreakScreen::kObjectName) != nullptr;
    }
    // Needs a running game page with a TopBar child: neither the page nor the bar is checked for
    // null.
    static CoinBar* TheCoinBar() {
        engine::Transform* bar = GamePage::S()->transform()->Find("TopBar");
        return bar->gameObject()->GetComponent<TopBar>()->m_coinBar.get();
    }
    template <class Dialog>
    static Dialog* Opened(UIDialogName name) {
        return Open<Dialog>(name);
    }
    // Renders both orientations and hands each shot to `check`.
    template <class Check>
    void LookBothWays(const std::string& name, Check check) {
        // Screen, renderer and layout must agree before the shot: both sizes are set first, then
        // the orientation is checked, and three frames pass for the change to show.
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            engine::Screen::SetSize(width, height);
            m_renderer.Resize(width, height);
            AdaptMgr::Existing()->CheckOrientation(false);
            Step(kFrame, 3);
            // The width keeps the two shots of a name apart, as in coin_shop_video_540 and
            // coin_shop_video_960.
            check(Shot(name + "_" + std::to_string(width)));
        }
        // Back to portrait, so the taps that follow in a test meet the same layout as before the
        // shots.
        engine::Screen::SetSize(540, 960);
        m_renderer.Resize(540, 960);
        AdaptMgr::Existing()->CheckOrientation(false);
        Step(kFrame, 2);
    }
};

// Every place that sells coins opens the video shop (never the purchase shop while purchases
// are off) for a player short of coins; its row pays the video reward once after the stand-in's
// break and the shop closes.
TEST_F(CoinShopTest, EveryEntryOpensTheVideoShopWhichPaysOnceAfterTheBreak) {
    BootForRewards();
    // Each entry brings the player to the shop by its own path, and its leave step closes what
    // that path opened underneath, so the next entry starts without it.
    const struct {
        const char* entry;
        std::function<void()> open;
        std::function<void()> leave;
    } entries[] = {
        {"coin bar",
         [this] {
             // The page's top bar slides in as in the win flow.
             Vorn::EventSystem::S().Send(UICommonMessage::TopBarShow);
             // The bar gets time to arrive before it is tapped.
             Step(kFrame, 15);
             TapAndSee(TheCoinBar());
         },
         [] {}},
        // With a video ready the wand and the shuffle show their Video button where their Coin
        // button sits: their coin handlers are called as the hidden button's click would.
        {"magic wand",
         [] {
             MagicWandDialog::Show(false, nullptr);
             Opened<MagicWandDialog>(UIDialogName::MagicWandDialog)->OnClickCoin();
         },
         [] { UIMgr::S().CloseUIDialog(UIDialogName::MagicWandDialog); }},
        {"shuffle",
         [] {
             ShuffleDialog::Show(nullptr);
             Opened<ShuffleDialog>(UIDialogName::ShuffleDialog)->OnClickCoin();
         },
         [] { UIMgr::S().CloseUIDialog(UIDialogName::ShuffleDialog); }},
        {"game over",
         [] {
             GameOverNotification::Show(nullptr);
             engine::GameObject* open =
                 UIMgr::S().GetOpenedUINotificationByName(UINotificationName::GameOverNotification);
             open->GetComponent<GameOverNotification>()->OnClickCoin();
         },
         [] { UIMgr::S().CloseUINotification(UINotificationName::GameOverNotification); }},
        {"bag",
         [this] {
             Theme& theme = DataMgr::S().theme();
             // Stays -1 when nothing is locked, which the check below turns into a failure before
             // the value is used as a position.
             int firstLocked = -1;
             for (const auto& item : theme.GetAllWinAnimations()) {
                 if (item.status == ThemeItem::ItemStatus::Locked) {
                     firstLocked = item.index;
                     break;
                 }
             }
             // A failed ASSERT inside this lambda leaves only the lambda; the loop below goes on
             // and then fails while waiting for the shop.
             ASSERT_GE(firstLocked, 0);
             // The loop gives the player 40 coins before calling this, so a price above 40 makes
             // sure the tap finds the player short of coins.
             ASSERT_GT(theme.GetAllWinAnimations()[static_cast<std::size_t>(firstLocked)].price,
                       40);
             theme.lastThemePageIndex(BagPages::kWinAnimationPage);
             BagDialog::Show(BagDialog::eBagType::HOME);
             Step(kFrame, 2);
             BagDialog* bag = Opened<BagDialog>(UIDialogName::BagDialog);
             Tap(bag->m_topToggles[BagPages::kWinAnimationPage].get());
             ASSERT_EQ(bag->m_nShowPageIndex, BagPages::kWinAnimationPage);
             BagWinAnimationCell* cell = nullptr;
             // The list can hold empty or inactive items, so only active ones are asked for their
             // cell. An item that does not match leaves the cell already found in place.
             for (const auto& item : bag->m_uGridListView->items()) {
                 auto* shown = item != nullptr && item->activeInHierarchy()
                                   ? item->GetComponent<BagWinAnimationCell>()
                                   : nullptr;
                 cell = shown != nullptr && shown->index == firstLocked ? shown : cell;
             }
             ASSERT_NE(cell, nullptr) << "the first locked animation is in view";
             TapAndSee(cell->m_priceButton.get());
         },
         [this] {
             // Closing takes some frames, so the entry waits until the bag is really gone.
             Opened<BagDialog>(UIDialogName::BagDialog)->CloseDialog();
             ASSERT_TRUE(
                 RunUntil([] { return Opened<BagDialog>(UIDialogName::BagDialog) == nullptr; }, 2));
         }},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        // Set anew for each entry, since the previous one ended with 140.
        SetCoins(40);
        e.open();
        ASSERT_TRUE(RunUntil([] { return VideoShop() != nullptr; }, 1));
        EXPECT_EQ(PurchaseShop(), nullptr);
        EXPECT_EQ(TextAt(VideoShop(), "Panel/Row/Reward"), "+100");
        EXPECT_FALSE(VideoShop()->m_buttonTest->gameObject()->activeSelf()) << "no TestCoins";
        TapAndSee(VideoShop()->m_buttonWatchVideo.get());
        ASSERT_TRUE(RunUntil(StandInBreakShowing, 2));
        EXPECT_EQ(Coins(), 40) << "nothing before the video ends";
        // The shop closing marks the end of the video, and the reward must be there by then: 40 +
        // 100 = 140.
        ASSERT_TRUE(RunUntil([] { return VideoShop() == nullptr; }, 6));
        EXPECT_EQ(Coins(), 140);
        // The balance is read again once the break has left and a few frames have run, which would
        // show a second payment made late.
        ASSERT_TRUE(RunUntil([] { return !StandInBreakShowing(); }, 3));
        Step(kFrame, 4);
        EXPECT_EQ(Coins(), 140) << "paid once";
        e.leave();
        Step(kFrame, 2);
    }

    // The back key closes it as its close button does, paying nothing.
    CoinShopDialog::Show();
    // The balance is still the 140 of the last entry, and the back key must leave it so.
    Step(kFrame, 2);
    ASSERT_NE(VideoShop(), nullptr);
    ASSERT_TRUE(RunUntil([] { return !UIMgr::S().isflyEffectDisplay(); }, 3))
        << "the back key waits for the coins' flight";
    Back();
    EXPECT_TRUE(RunUntil([] { return VideoShop() == nullptr; }, 1));
    EXPECT_EQ(Coins(), 140);
}

// Without a video the shop stays open and pays nothing; the developer switch adds its button.
TEST_F(CoinShopTest, WithoutAVideoTheShopStaysOpenAndPaysNothing) {
    // Rewarded videos are set to have no fill, and the TestCoins switch brings up the button that
    // the other boots keep hidden.
    BootForRewards(R"({"adFill": {"rewardedvideo": false}, "testSwitches": {"TestCoins": true}})");
    SetCoins(5);
    CoinShopDialog::Show();
    Step(kFrame, 2);
    ASSERT_NE(VideoShop(), nullptr);
    Tap(VideoShop()->m_buttonWatchVideo.get());
    Step(1, 2);
    // Looked up again, because the tap could have closed the shop.
    ASSERT_NE(VideoShop(), nullptr);
    EXPECT_EQ(Coins(), 5);
    EXPECT_EQ(AlertText(), "video is not available");
    CloseAlert();
    ASSERT_TRUE(VideoShop()->m_buttonTest->gameObject()->activeSelf());
    TapAndSee(VideoShop()->m_buttonTest.get(), 2, 0.0002);  // the coin count
    EXPECT_EQ(Coins(), 5 + CoinShopNoIAPDialog::kTestCoins);
}

// The video shop and the purchase shop as drawn: the row's paper, the gold coin, the green
// buttons, in both orientations; the purchase shop opens directly (no player path opens it
// here), buys through the manager and leaves for the video shop when a video is ready.
TEST_F(CoinShopTest, BothShopsAreDrawnAndThePurchaseShopBuysThroughTheManager) {
    BootForRewards();
    CoinShopDialog::Show();
    Step(kFrame, 2);
    ASSERT_NE(VideoShop(), nullptr);
    LookBothWays("coin_shop_video", [&](const engine::render::Image& shot) {
        engine::Transform* row = VideoShop()->transform()->Find("Panel/Row");
        // Paper counts as warm when red and green are high and blue stays below green.
        const auto paper = Near(shot, row, 0, 62);
        EXPECT_GT(paper.r, 230);
        EXPECT_GT(paper.g, 215);
        EXPECT_LT(paper.b, paper.g) << "warm paper";
        EXPECT_TRUE(Gold(Near(shot, row->Find("Coin"), 0, -17)));
        EXPECT_TRUE(Green(Near(shot, VideoShop()->transform()->Find("Panel/Watch"), 200, 0)));
    });
    TapAndSee(VideoShop()->m_buttonClose.get());
    ASSERT_EQ(VideoShop(), nullptr);

    // Registered before the first purchase, so that the count below covers them all.
    ListenForPurchases();
    CoinShopDialog* shop = CoinShopDialog::ShowPurchaseShop();
    ASSERT_NE(shop, nullptr);
    Step(kFrame, 2);
    EXPECT_FALSE(shop->m_goRestore->activeSelf()) << "the restore row is hidden";
    EXPECT_FALSE(shop->m_buttonTest[0]->gameObject()->activeSelf());
    LookBothWays("coin_shop_purchase", [&](const engine::render::Image& shot) {
        engine::Transform* row = shop->transform()->Find("Panel/Coin099");
        EXPECT_TRUE(Green(Near(shot, row->Find("Buy"), 100, 0)));
        EXPECT_TRUE(Gold(Near(shot, row->Find("Icon"), -19, -19)));
        EXPECT_TRUE(Gold(Near(shot, row->Find("Coin"), 0, -16)));
        // The panel is smaller in landscape: the offset follows the icon's drawn scale.
        const engine::Transform* gift = shop->transform()->Find("Panel/SaleBundle/Icon");
        // The offsets fit an icon drawn at scale 0.5, where the factor is 1. At 0.25 it is 0.5,
        // and -35 and -17 become -17.5 and -8.5.
        const double toCanvas = 2 * gift->lossyScale().x;
        const auto bundle = Near(shot, gift, -35 * toCanvas, -17 * toCanvas);
        EXPECT_GT(bundle.r, bundle.g + 80) << "the red gift box";
    });

    SetCoins(0);
    // The refused purchase stays pending, which is what lets the confirmation below pay.
    Tap(shop->m_buttonBuyCoin999.get(), 3);
    EXPECT_EQ(Coins(), 0) << "the desktop store refuses";
    const auto pack = IAPMgr::S().GetIapData(2);
    // The same product and purchase time twice stand for one answer delivered again.
    Confirm(pack->googlePlayIapId, 99);
    Confirm(pack->googlePlayIapId, 99);
    // The balance started at 0, so it equals one pack exactly; a second payment would double it.
    EXPECT_EQ(Coins(), pack->coins()) << "paid once, by the manager";
    EXPECT_EQ(m_bought.count, 1);
    EXPECT_FALSE(AlertText().empty()) << "the purchase is announced";
    CloseAlert();
    EXPECT_EQ(AlertText(), "");

    // The pointer to the purchase shop is not used after this tap; both shops are looked up by
    // name instead.
    TapAndSee(shop->m_buttonClose.get());
    EXPECT_EQ(PurchaseShop(), nullptr);
    EXPECT_NE(VideoShop(), nullptr) << "a video is ready: the video shop is offered";
}

}  // namespace
}  // namespace spider_app
