#pragma once

#include <map>
#include <string>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/theme/theme.h"
#include "engine/core/game_object.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/views/grid_list_view.h"
#include "services/shop/coin_shop_no_iap_dialog.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {

// A booted game with helpers to reach the bags' parts.
class BagTest : public DialogTest {
protected:
    using Status = ThemeItem::ItemStatus;

    void SetUp() override {
        DialogTest::SetUp();
        BootToDealtTableWith(NativeSettings());
    }
    // The native stand-in's settings for the boot.
    virtual std::string NativeSettings() const { return "{}"; }
    static Theme& theme() { return DataMgr::S().theme(); }
    static void SetCoins(int coins) { DataMgr::S().player().coins(coins); }
    static int Coins() { return DataMgr::S().player().coins(); }

    // The shown grid items by their index in the page's list.
    template <class Cell>
    static std::map<int, Cell*> Cells(const Vorn::UGridListView* grid) {
        std::map<int, Cell*> cells;
        for (const auto& item : grid->items()) {
            if (item && item->activeInHierarchy()) {
                if (auto* cell = item->GetComponent<Cell>()) {
                    cells[cell->index] = cell;
                }
            }
        }
        return cells;
    }
    static bool Shown(const engine::GameObject* object) {
        return object != nullptr && object->activeInHierarchy();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return Shown(object.get()); }

    // A tap short of coins opens the video shop: expects it and taps its close button.
    void LeaveTheCoinShop() {
        ASSERT_TRUE(
            RunUntil([] { return Dialog(UIDialogName::CoinShopDialogNoIAP) != nullptr; }, 1))
            << "too few coins open the coin shop";
        TapAndSee(Dialog(UIDialogName::CoinShopDialogNoIAP)
                      ->GetComponent<CoinShopNoIAPDialog>()
                      ->m_buttonClose.get());
        ASSERT_TRUE(
            RunUntil([] { return Dialog(UIDialogName::CoinShopDialogNoIAP) == nullptr; }, 1));
    }
    void Rotate(int width, int height) {
        engine::Screen::SetSize(width, height);
        m_renderer.Resize(width, height);
        AdaptMgr::Existing()->CheckOrientation(false);
        Step(kFrame, 3);
    }
};

}  // namespace spider_app
