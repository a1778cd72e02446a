#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "engine/core/time.h"
#include "engine/render/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "services/account/change_name_dialog.h"
#include "services/account/device_recover_dialogs.h"
#include "services/account/fb_recover_dialogs.h"
#include "services/account/messenger_invite.h"
#include "services/account/more_game_page.h"
#include "shell/home/setting_dialog.h"
#include "tests/services/account/account_fixture.h"

namespace spider_app {
namespace {

using Pixel = decltype(std::declval<const engine::render::Image&>().Pixel(0, 0));

class AccountDialogsTest : public AccountScreensTest {
protected:
    static Player& ThePlayer() { return DataMgr::S().player(); }
    static engine::InputField* NameInput() {
        return Part(UIDialogName::NameDialog, "Input")->GetComponent<engine::InputField>();
    }
    static engine::Button* NameOk() {
        return Part(UIDialogName::NameDialog, "OK")->GetComponent<engine::Button>();
    }
    // Whether any pixel of the box, on a 4-pixel grid, passes `test`.
    static bool AnyPixel(const engine::render::Image& shot, int x0, int y0, int x1, int y1,
                         const std::function<bool(Pixel)>& test) {
        for (int y = y0; y < y1; y += 4) {
            for (int x = x0; x < x1; x += 4) {
                if (test(shot.Pixel(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }
    // Renders the screen in both orientations and checks the panel's paper in the middle and a
    // mark of the dialog in the upper half.
    void ExpectDrawn(const std::string& shotName, const std::function<bool(Pixel)>& mark) {
        engine::UiSystem ui(engine(), &m_renderer);
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
            SCOPED_TRACE(shotName + " " + std::to_string(width) + "x" + std::to_string(height));
            engine::Screen::SetSize(width, height);
            m_renderer.Resize(width, height);
            AdaptMgr::Existing()->CheckOrientation(false);
            Step(kFrame, 20);
            const engine::render::Image& shot = m_renderer.screen();
            if (const char* folder = std::getenv("SPIDER_SHOTS")) {
                shot.SavePng(std::string(folder) + "/" + shotName + "_" + std::to_string(width) +
                             ".png");
            }
            const Pixel paper = shot.Pixel(width / 2 - 10, height / 2 + height / 12);
            EXPECT_GT(paper.r, 180);
            EXPECT_GT(paper.g, 150);
            EXPECT_TRUE(AnyPixel(shot, width / 4, height / 8, width * 3 / 4, height / 2, mark));
        }
    }
};

TEST_F(AccountDialogsTest, TheSettingsNameRowOpensTheNicknameDialogWhichCutsAndTrims) {
    BootLoggedOut();
    ThePlayer().name("Player");
    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    engine::GameObject* settings = Dialog(UIDialogName::SettingDialog);
    ASSERT_NE(settings, nullptr);
    engine::Transform* row = settings->transform()->Find("Panel/List/Content/Nickname");
    ASSERT_NE(row, nullptr);
    row->gameObject()->GetComponent<engine::Button>()->Press();
    Step(kFrame, 2);
    ASSERT_NE(Dialog(UIDialogName::NameDialog), nullptr);
    EXPECT_EQ(NameInput()->text(), "Player");

    // The template's limit is 16: an emoji (4 wide) that would pass it is dropped whole.
    NameInput()->SetText("Zoë Ångström \xF0\x9F\x98\x80");
    EXPECT_EQ(NameInput()->text(), "Zoë Ångström ");
    NameInput()->SetText("   ");
    EXPECT_FALSE(NameOk()->interactable()) << "spaces only";
    EXPECT_LT(NameOk()->targetGraphic()->color().r, 0.8f) << "grey";
    NameInput()->SetText("  Zoë \xF0\x9F\x98\x80  ");
    EXPECT_TRUE(NameOk()->interactable());
    Press(UIDialogName::NameDialog, "OK");
    EXPECT_EQ(Dialog(UIDialogName::NameDialog), nullptr);
    EXPECT_EQ(ThePlayer().name(), "Zoë \xF0\x9F\x98\x80");
    EXPECT_EQ(settings->transform()
                  ->Find("Panel/List/Content/Nickname/Name")
                  ->gameObject()
                  ->GetComponent<engine::Text>()
                  ->text(),
              "Zoë \xF0\x9F\x98\x80")
        << "the row follows the stored name";
}

TEST_F(AccountDialogsTest, TheShareOfferPaysOnlyForAShareItPromised) {
    BootLoggedOut();
    struct Case {
        int wins;
        bool fromResult;
        bool rewardDue;
    };
    ThePlayer().days();  // the first read stores today
    for (const Case& c : {Case{7, false, false}, Case{10, true, false}, Case{10, false, false}}) {
        ThePlayer().totalWinCount(c.wins);
        EXPECT_EQ(UIFBMessengerInviteDialog::RewardDue(c.fromResult), c.rewardDue)
            << c.wins << " wins, first day of play";
    }
    const int coins = ThePlayer().coins();
    UIFBMessengerInviteDialog::Show(nullptr, false);
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(UIDialogName::FBMessengerInviteDialog), nullptr) << "no reward: no offer";
    UIFBMessengerInviteDialog::OnShareDidFinishedStatic(true);
    EXPECT_EQ(ThePlayer().coins(), coins) << "an unpaid share";
    EXPECT_TRUE(DataMgr::S().gameInfo().isSharedToday());

    // The offer itself: a failed share changes nothing, a done one pays and closes.
    DataMgr::S().gameInfo().isSharedToday(false);
    UIMgr::S().OpenUIDialog(UIDialogName::FBMessengerInviteDialog);
    Step(kFrame, 2);
    auto* offer =
        Dialog(UIDialogName::FBMessengerInviteDialog)->GetComponent<UIFBMessengerInviteDialog>();
    EXPECT_EQ(TextOf(UIDialogName::FBMessengerInviteDialog, "Reward/Coins"), "+50");
    EXPECT_NE(TextOf(UIDialogName::FBMessengerInviteDialog, "Offer").find("<color=#E98317>50"),
              std::string::npos);
    bool closed = false;
    offer->closeCallback = [&] { closed = true; };
    offer->OnShareDidFinished(false);
    EXPECT_NE(Dialog(UIDialogName::FBMessengerInviteDialog), nullptr);
    EXPECT_EQ(ThePlayer().coins(), coins);
    offer->OnShareDidFinished(true);
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(UIDialogName::FBMessengerInviteDialog), nullptr);
    EXPECT_TRUE(closed);
    EXPECT_EQ(ThePlayer().coins(), coins + 50);
    EXPECT_TRUE(DataMgr::S().gameInfo().isSharedToday());
}

TEST_F(AccountDialogsTest, TheDeviceSaveChoiceHighlightsTheBetterSideAndHandsItBack) {
    BootLoggedOut();
    struct Case {
        TaskBackup::DataSummary cloud;
        TaskBackup::DataSummary local;
        bool localBetter;
    };
    for (const Case& c : {Case{{5, 100}, {5, 100}, true}, Case{{6, 0}, {5, 900}, false},
                          Case{{5, 101}, {5, 100}, false}, Case{{4, 900}, {5, 0}, true}}) {
        EXPECT_EQ(DeviceRecoverSelectDialog::LocalIsBetter(c.cloud, c.local), c.localBetter)
            << c.cloud.rank << "/" << c.cloud.coins << " against " << c.local.rank << "/"
            << c.local.coins;
    }
    int choice = -1;
    DeviceRecoverSelectDialog::Show({6, 0}, {5, 900}, [&](bool cloud) { choice = cloud; });
    Step(kFrame, 2);
    engine::GameObject* select =
        UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::DeviceRecoverSelectDialog);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "game time stands still";
    auto* cloudUse =
        select->transform()->Find("Panel/Cloud/Use")->gameObject()->GetComponent<engine::Button>();
    EXPECT_LT(cloudUse->targetGraphic()->color().b, 0.5f) << "the cloud side is highlighted";
    ExpectDrawn("device_select", [](Pixel p) { return p.g > p.r + 30 && p.g > p.b + 30; });

    cloudUse->Press();
    Step(kFrame, 2);
    engine::GameObject* confirm =
        UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::DeviceRecoverConfirmDialog);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->transform()
                  ->Find("Panel/Coins")
                  ->gameObject()
                  ->GetComponent<engine::Text>()
                  ->text(),
              "#coin# 0");
    confirm->transform()
        ->Find("Panel/Close")
        ->gameObject()
        ->GetComponent<engine::Button>()
        ->Press();
    Step(kFrame, 2);
    EXPECT_EQ(choice, -1) << "back to the choice";
    cloudUse->Press();
    Step(kFrame, 2);
    confirm->transform()
        ->Find("Panel/Confirm")
        ->gameObject()
        ->GetComponent<engine::Button>()
        ->Press();
    Step(kFrame, 2);
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(select->activeSelf()) << "kept, hidden";
}

TEST_F(AccountDialogsTest, EveryDialogIsDrawnInBothOrientations) {
    BootLoggedOut();
    const auto blue = [](Pixel p) { return p.b > p.r + 60 && p.b > 150; };
    FBRecoverSelectDialog::Show();
    Step(kFrame, 2);
    ExpectDrawn("cloud_select", blue);
    FBRecoverConfirmDialog::Show(true, nullptr);
    Step(kFrame, 2);
    ExpectDrawn("cloud_confirm", [](Pixel p) { return p.g > p.r + 30 && p.g > p.b + 30; });
    UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverConfirmDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverSelectDialog);

    ChangeNameDialog::Show();
    Step(kFrame, 2);
    ExpectDrawn("nickname", [](Pixel p) { return p.r > 250 && p.g > 250 && p.b > 250; });
    UIMgr::S().CloseUIDialog(UIDialogName::NameDialog);

    UIMgr::S().OpenUIDialog(UIDialogName::FBMessengerInviteDialog);
    Step(kFrame, 2);
    ExpectDrawn("share_offer",
                [](Pixel p) { return p.r > 200 && p.g > 100 && p.g < 160 && p.b < 60; });
    UIMgr::S().CloseUIDialog(UIDialogName::FBMessengerInviteDialog);

    MoreGamePage::Show();
    Step(kFrame, 2);
    ASSERT_NE(Dialog(UIDialogName::MoreGameDialog), nullptr);
    EXPECT_EQ(Part(UIDialogName::MoreGameDialog, "List/Content")->transform()->childCount(), 1)
        << "the desktop promotes no games: only the row template";
    ExpectDrawn("more_games", [](Pixel p) { return p.r < 120 && p.g < 100; });
    Press(UIDialogName::MoreGameDialog, "Close");
    EXPECT_EQ(Dialog(UIDialogName::MoreGameDialog), nullptr);
}

}  // namespace
}  // namespace spider_app
