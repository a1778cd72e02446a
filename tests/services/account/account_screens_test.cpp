/*
 * Drives the nickname, share offer, save choice and more-games dialogs over a booted game, through
 * taps where the player would tap and through direct calls where an outcome has to be supplied.
 * Each test boots first, opens a dialog, steps some frames so that it can build itself, and then
 * reads its parts and the stored player data. ExpectDrawn adds a rendered check in both
 * orientations, based on colours rather than on reference pictures. The more-games test replaces
 * the native promotion class with a scripted one, so the list and the icon files are known.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "engine/core/rect_transform.h"
#include "engine/core/time.h"
#include "engine/render/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/json_helper.h"
#include "native/scripted_native.h"
#include "services/account/change_name_dialog.h"
#include "services/account/device_recover_dialogs.h"
#include "services/account/fb_recover_dialogs.h"
#include "services/account/messenger_invite.h"
#include "services/account/more_game_page.h"
#include "services/share/ry_share.h"
#include "shell/home/setting_dialog.h"
#include "tests/services/account/account_fixture.h"

namespace spider_app {
namespace {

using Pixel = decltype(std::declval<const engine::render::Image&>().Pixel(0, 0));

// Shared helpers for finding the nickname dialog's parts and for checking rendered pictures.
class AccountDialogsTest : public AccountScreensTest {
protected:
    static Player& ThePlayer() { return DataMgr::S().player(); }
    // Needs the nickname dialog to be open, since the part is dereferenced without a check. The
    // same holds for NameOk.
    static engine::InputField* NameInput() {
        return Part(UIDialogName::NameDialog, "Input")->GetComponent<engine::InputField>();
    }
    static engine::Button* NameOk() {
        return Part(UIDialogName::NameDialog, "OK")->GetComponent<engine::Button>();
    }
    // Whether any pixel of the box, on a 4-pixel grid, passes `test`.
    static bool AnyPixel(const engine::render::Image& shot, int x0, int y0, int x1, int y1,
                         const std::function<bool(Pixel)>& test) {
        // The right and lower edges are excluded. A mark thinner than four pixels can fall between
        // the samples, so callers look for larger coloured areas.
        for (int y = y0; y < y1; y += 4) {
            for (int x = x0; x < x1; x += 4) {
                if (test(shot.Pixel(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }
    static void ExpectOnScreen(engine::GameObject* object, int width, int height) {
        // The corners come back as lowest and highest, with y growing upwards; pixel rows of a
        // picture count downwards from the top instead.
        const auto [low, high] = engine::TestHost::RectOnScreen(*object);
        EXPECT_TRUE(low.x >= 0 && low.y >= 0 && high.x <= width && high.y <= height)
            << object->name() << " at " << low.x << "," << low.y << " - " << high.x << ","
            << high.y;
    }
    // Renders the screen in both orientations and checks the panel's paper in the middle and a
    // mark of the dialog in the upper half; `check` runs in each orientation too.
    void ExpectDrawn(const std::string& shotName, const std::function<bool(Pixel)>& mark,
                     const std::function<void(int width, int height)>& check = {}) {
        engine::UiSystem ui(engine(), &m_renderer);
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
            SCOPED_TRACE(shotName + " " + std::to_string(width) + "x" + std::to_string(height));
            // The screen and the renderer get the new size before the orientation check, which has
            // to see the new shape. The frames after it give the layout time to settle before the
            // picture is read. When the loop ends, the screen stays at 960x540 for the rest of the
            // calling test.
            engine::Screen::SetSize(width, height);
            m_renderer.Resize(width, height);
            AdaptMgr::Existing()->CheckOrientation(false);
            Step(kFrame, 20);
            const engine::render::Image& shot = m_renderer.screen();
            // Setting SPIDER_SHOTS to a folder keeps the pictures for viewing. The width in the
            // file name tells the orientations apart, for example nickname_540.png and
            // nickname_960.png.
            if (const char* folder = std::getenv("SPIDER_SHOTS")) {
                shot.SavePng(std::string(folder) + "/" + shotName + "_" + std::to_string(width) +
                             ".png");
            }
            // A point just left of and below the centre: (260, 560) at 540x960 and (470, 315) at
            // 960x540. A panel that is missing or has moved away fails here.
            const Pixel paper = shot.Pixel(width / 2 - 10, height / 2 + height / 12);
            EXPECT_GT(paper.r, 180);
            EXPECT_GT(paper.g, 150);
            // Searches the middle half of the width, from an eighth of the height down to the
            // middle. At 540x960 that is x 135 to 405 and y 120 to 480.
            EXPECT_TRUE(AnyPixel(shot, width / 4, height / 8, width * 3 / 4, height / 2, mark));
            if (check) {
                check(width, height);
            }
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
    Press(UIDialogName::SettingDialog, "List/Content/Nickname");
    ASSERT_NE(Dialog(UIDialogName::NameDialog), nullptr);
    EXPECT_EQ(NameInput()->text(), "Player");

    // The template's limit is 16: an emoji (4 wide) that would pass it is dropped whole.
    NameInput()->SetText("Zoë Ångström \xF0\x9F\x98\x80");
    // The space before the dropped emoji is still there: typing only cuts the text, and trimming
    // waits for OK.
    EXPECT_EQ(NameInput()->text(), "Zoë Ångström ");
    // Besides the plain space these are the ideographic, no-break, em and hair spaces, which a
    // check for ASCII blanks alone would let through as a name.
    for (const char* blank : {"   ", "\u3000\u3000", "\u00A0 \u00A0", "\u2003\u200A"}) {
        NameInput()->SetText(blank);
        EXPECT_FALSE(NameOk()->interactable()) << "white space only: " << blank;
        EXPECT_LT(NameOk()->targetGraphic()->color().r, 0.8f) << "grey";
    }
    // The white space at both ends goes, while the single space between the name and the emoji
    // must survive.
    NameInput()->SetText("\u3000 Zoë \xF0\x9F\x98\x80\u00A0 ");
    EXPECT_TRUE(NameOk()->interactable());
    Press(UIDialogName::NameDialog, "OK");
    EXPECT_EQ(Dialog(UIDialogName::NameDialog), nullptr);
    EXPECT_EQ(ThePlayer().name(), "Zoë \xF0\x9F\x98\x80");
    // The settings dialog stayed open below the nickname dialog, so the pointer taken earlier
    // still leads to its row.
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
    // Sets the win count before each check and leaves the last one in place, which the code after
    // a call may depend on.
    const auto expectCases = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            ThePlayer().totalWinCount(c.wins);
            EXPECT_EQ(UIFBMessengerInviteDialog::RewardDue(c.fromResult), c.rewardDue)
                << c.wins << " wins on day " << ThePlayer().days() << ", from the result "
                << c.fromResult;
        }
    };
    ThePlayer().days();  // the first read stores today
    // On day 0 even ten wins earn nothing, whichever screen the share comes from.
    expectCases({{7, false, false}, {10, true, false}, {10, false, false}});
    const int coins = ThePlayer().coins();
    // Cleared first, so that finding it set below proves that this Show went to the share sheet.
    TorJni::sIsPausedByApp = false;
    UIFBMessengerInviteDialog::Show(nullptr, false);
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(UIDialogName::FBMessengerInviteDialog), nullptr) << "no reward: no offer";
    EXPECT_TRUE(TorJni::sIsPausedByApp) << "the share sheet was asked for";
    EXPECT_FALSE(RyShare::eventMessengerShare.HasHandlers())
        << "the desktop's answer, nothing shared, was heard once";
    EXPECT_FALSE(DataMgr::S().gameInfo().isSharedToday());
    // With no reward due, a completed share still marks the day as shared but leaves the coins
    // alone.
    UIFBMessengerInviteDialog::OnShareDidFinishedStatic(true);
    EXPECT_EQ(ThePlayer().coins(), coins) << "an unpaid share";
    EXPECT_TRUE(DataMgr::S().gameInfo().isSharedToday());

    // From the second day on, more than nine wins earn the reward, unless the share comes from
    // the result dialog.
    host().SetWallClock(engine::Time::Now() + std::chrono::hours(24));
    Step(kFrame, 2);
    ASSERT_EQ(ThePlayer().days(), 1);
    // The unpaid share above set this mark. Clearing it lets the last check of the test prove that
    // the paid share sets it again.
    DataMgr::S().gameInfo().isSharedToday(false);
    // Nine wins are too few and ten are enough. The last case leaves the player at 11 wins, and
    // this is what makes Show open the offer below instead of going straight to the share sheet.
    expectCases({{9, false, false}, {10, true, false}, {10, false, true}, {11, false, true}});

    // The offer itself: a failed share changes nothing, a done one pays and closes.
    UIFBMessengerInviteDialog::Show(nullptr, false);
    Step(kFrame, 2);
    ASSERT_NE(Dialog(UIDialogName::FBMessengerInviteDialog), nullptr) << "a reward is due";
    auto* offer =
        Dialog(UIDialogName::FBMessengerInviteDialog)->GetComponent<UIFBMessengerInviteDialog>();
    EXPECT_EQ(TextOf(UIDialogName::FBMessengerInviteDialog, "Reward/Coins"), "+50");
    EXPECT_NE(TextOf(UIDialogName::FBMessengerInviteDialog, "Offer").find("<color=#E98317>50"),
              std::string::npos);
    bool closed = false;
    offer->closeCallback = [&] { closed = true; };
    // The tap takes the real route, and the desktop answers that nothing was shared. The two
    // direct calls below then supply a failure and a success.
    Tap(offer->m_shareButton.get());
    EXPECT_FALSE(RyShare::eventMessengerShare.HasHandlers()) << "the sheet's answer was heard";
    EXPECT_NE(Dialog(UIDialogName::FBMessengerInviteDialog), nullptr) << "nothing shared: stays";
    offer->OnShareDidFinished(false);
    EXPECT_NE(Dialog(UIDialogName::FBMessengerInviteDialog), nullptr);
    EXPECT_EQ(ThePlayer().coins(), coins);
    // Success has to do four things together: close the dialog, run closeCallback, add the 50
    // coins once and mark the day as shared.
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
    // Rank decides first and coins count only between equal ranks, so {4, 900} in the cloud loses
    // to {5, 0} on the device. A full tie goes to the local side.
    for (const Case& c : {Case{{5, 100}, {5, 100}, true}, Case{{6, 0}, {5, 900}, false},
                          Case{{5, 101}, {5, 100}, false}, Case{{4, 900}, {5, 0}, true}}) {
        EXPECT_EQ(DeviceRecoverSelectDialog::LocalIsBetter(c.cloud, c.local), c.localBetter)
            << c.cloud.rank << "/" << c.cloud.coins << " against " << c.local.rank << "/"
            << c.local.coins;
    }
    // Starts at -1 to tell "not answered" from the callback's false and true, which arrive as 0
    // and 1.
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
    // The mark is green: a pixel whose green exceeds both red and blue by more than 30.
    ExpectDrawn("device_select", [](Pixel p) { return p.g > p.r + 30 && p.g > p.b + 30; });

    TapAndSee(cloudUse);
    engine::GameObject* confirm =
        UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::DeviceRecoverConfirmDialog);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->transform()
                  ->Find("Panel/Coins")
                  ->gameObject()
                  ->GetComponent<engine::Text>()
                  ->text(),
              "#coin# 0");
    // Closing the confirmation must not report a choice. The second tap on the cloud side shows
    // the same object again, which is why the pointer is used once more for Confirm.
    TapAndSee(confirm->transform()->Find("Panel/Close")->gameObject());
    EXPECT_EQ(choice, -1) << "back to the choice";
    TapAndSee(cloudUse);
    TapAndSee(confirm->transform()->Find("Panel/Confirm")->gameObject());
    EXPECT_EQ(choice, 1);
    // The stopped game time has to run again once the choice is made, or the game would stay
    // frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(select->activeSelf()) << "kept, hidden";
}

TEST_F(AccountDialogsTest, EveryDialogIsDrawnInBothOrientations) {
    BootLoggedOut();
    const auto blue = [](Pixel p) { return p.b > p.r + 60 && p.b > 150; };
    FBRecoverSelectDialog::Show();
    Step(kFrame, 2);
    ExpectDrawn("cloud_select", blue);
    // Opened on top of the selection dialog, and closed before it below, so that neither covers
    // the next dialog's picture.
    FBRecoverConfirmDialog::Show(true, nullptr);
    Step(kFrame, 2);
    ExpectDrawn("cloud_confirm", [](Pixel p) { return p.g > p.r + 30 && p.g > p.b + 30; });
    UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverConfirmDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::FBRecoverSelectDialog);

    ChangeNameDialog::Show();
    Step(kFrame, 2);
    ExpectDrawn("nickname", [](Pixel p) { return p.r > 250 && p.g > 250 && p.b > 250; });
    UIMgr::S().CloseUIDialog(UIDialogName::NameDialog);

    // Opened through UIMgr because the dialog's own Show opens nothing while no reward is due, as
    // is the case on a new player's first day.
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
    ExpectDrawn(
        "more_games", [](Pixel p) { return p.r < 120 && p.g < 100; },
        [](int width, int height) {
            ExpectOnScreen(Part(UIDialogName::MoreGameDialog, "Close"), width, height);
            ExpectOnScreen(Part(UIDialogName::MoreGameDialog, "Header"), width, height);
        });
    Press(UIDialogName::MoreGameDialog, "Close");
    EXPECT_EQ(Dialog(UIDialogName::MoreGameDialog), nullptr);
}

TEST_F(AccountDialogsTest, TheMoreGamesListPutsTwoGamesARowWithTheirIconsAndReportsATap) {
    BootLoggedOut();
    const std::filesystem::path icon = dataFolder() / "icon.png";
    // A plain red icon, so that the list's picture can later be searched for red pixels.
    ASSERT_TRUE(engine::render::Image(8, 8, {200, 40, 40, 255}).SavePng(icon));
    JsonHelper::Json list = JsonHelper::Json::array();
    // Five is an odd count on purpose: at two games a row it gives rows of 2, 2 and 1 and so
    // covers a last row that is not full.
    for (int i = 0; i < 5; ++i) {
        // The second game's icon file is missing.
        const std::filesystem::path file = i == 1 ? dataFolder() / "missing.png" : icon;
        list.push_back({{"package", "com.game" + std::to_string(i)},
                        {"name", "Game " + std::to_string(i)},
                        {"c_native_img_url", file.string()}});
    }
    // The scripted class is set up before the page opens, since the rows are expected after a
    // single frame. The list is dumped to text once, when getMoreGames is defined, and later
    // changes to `list` would not reach the page.
    native::ScriptedNative promotion(VelCB_Android::kClassName);
    promotion.Define("hasMore", [](bool) { return true; });
    promotion.Define("getMoreGames", [text = list.dump()] { return text; });
    promotion.Define("cacheMore", [] {});
    promotion.Define("cacheBanner", [] {});
    promotion.Define("onMoreItemDidClick", [](const engine::NativeText&) {});

    MoreGamePage::Show();
    Step(kFrame, 1);
    engine::Transform* content = Part(UIDialogName::MoreGameDialog, "List/Content")->transform();
    ASSERT_EQ(content->childCount(), 4) << "the row template and three rows";
    const float rowHeight =
        content->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta().y;
    // The content has to be tall enough for all three rows, otherwise the last one could not be
    // scrolled into view.
    EXPECT_GE(content->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta().y,
              3 * rowHeight);
    std::vector<MoreGameCell*> cells;
    // Child 0 is the row template, so the real rows are children 1 to 3.
    for (int row = 1; row < 4; ++row) {
        engine::Transform* cellsOfRow = content->GetChild(row);
        ASSERT_EQ(cellsOfRow->childCount(), row < 3 ? 2 : 1) << "row " << row;
        for (int i = 0; i < cellsOfRow->childCount(); ++i) {
            engine::Transform* cell = cellsOfRow->GetChild(i);
            // The first cell of a row sits left of the centre and the second right of it. The lone
            // fifth game therefore stays in the left column instead of being centred.
            EXPECT_EQ(cell->localPosition().x,
                      i == 0 ? -MoreGamePage::kCellX : MoreGamePage::kCellX);
            // Collected row by row from left to right, so cells[i] belongs to "Game i" in the
            // checks below.
            cells.push_back(cell->gameObject()->GetComponent<MoreGameCell>());
        }
    }
    ASSERT_EQ(cells.size(), 5u);

    // Each cell grows in 0.2 s after the one before: the fifth only after a second.
    Step(kFrame, 27);
    EXPECT_GT(cells[0]->transform()->localScale().x, 0.5f);
    EXPECT_EQ(cells[4]->transform()->localScale().x, 0);
    Step(kFrame, 30);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(cells[i]->transform()->localScale().x, 1);
        EXPECT_EQ(cells[i]->m_textName->text(), "Game " + std::to_string(i));
        EXPECT_TRUE(cells[i]->m_buttonFree->gameObject()->activeSelf());
        EXPECT_EQ(cells[i]->m_imageIcon->gameObject()->activeSelf(), i != 1)
            << "a missing icon leaves its cell without one, the others load theirs";
    }
    EXPECT_NE(cells[0]->m_imageIcon->sprite(), nullptr);
    // The first row starts at the top of the list's view, and the page fits the screen.
    ExpectDrawn(
        "more_games_list", [](Pixel p) { return p.r > 180 && p.g < 80 && p.b < 80; },
        [&](int width, int height) {
            ExpectOnScreen(Part(UIDialogName::MoreGameDialog, "Close"), width, height);
            const float listTop =
                engine::TestHost::RectOnScreen(*Part(UIDialogName::MoreGameDialog, "List"))
                    .second.y;
            // Both cells of the first row must start near the top edge of the list: at most one
            // unit above it and less than 40 below. A list that opens scrolled down, or with a gap
            // on top, fails.
            for (MoreGameCell* cell : {cells[0], cells[1]}) {
                const float top = engine::TestHost::RectOnScreen(*cell->gameObject()).second.y;
                EXPECT_LE(top, listTop + 1);
                EXPECT_GT(top, listTop - 40);
            }
        });

    // The fourth game is in the second row and may lie outside the view, where a tap by pointer
    // would miss it.
    ScrollIntoView(cells[3]->m_buttonFree->gameObject());
    Tap(cells[3]->m_buttonFree.get());
    const auto taps = promotion.CallsOf("onMoreItemDidClick");
    ASSERT_EQ(taps.size(), 1u);
    const auto* item = std::get_if<engine::NativeText>(&taps[0].arguments.at(0));
    // The argument must be text and must also hold a value, because NativeText can be empty; both
    // are checked before it is dereferenced twice below.
    ASSERT_TRUE(item != nullptr && item->has_value());
    // The tapped game's own entry is handed over: cells[3] carries package com.game3.
    EXPECT_EQ(JsonHelper::ToObject(**item).value_or(nullptr).value("package", ""), "com.game3");
    Press(UIDialogName::MoreGameDialog, "Close");
    EXPECT_EQ(Dialog(UIDialogName::MoreGameDialog), nullptr);
}

}  // namespace
}  // namespace spider_app
