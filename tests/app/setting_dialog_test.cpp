/*
 * Boots the game, works its settings dialogs with simulated taps and keys, and compares three
 * things after a change: the stored settings, the settings the table plays by, and what the dialog
 * shows. Each test calls one of three open helpers before it looks up a part, because lookups give
 * null while the dialog is closed. The data sits in singletons shared with the game, so a test
 * that writes a value directly closes and reopens the dialog to have it shown. Two derived
 * fixtures reuse the lookups and taps for the switch-dependent rows and for the sliding in-game
 * panel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "cards/data/data_mgr.h"
#include "cards/setting.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "data/language/task_language_setting.h"
#include "engine/core/game_object.h"
#include "engine/i18n/localization.h"
#include "engine/render/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "services/push/ry_push.h"
#include "shell/home/pause_panel.h"
#include "shell/home/setting_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

using CardGame::Setting;

// The settings dialog over a booted game, reached by its parts' names.
class SettingDialogTest : public GameStartTest {
protected:
    void OpenSettings() {
        BootToDealtTable();
        SettingDialog::Show(SettingDialog::SettingType::HOME);
        Step(kFrame, 2);
        // A failed ASSERT returns from this helper only, not from the test that called it; it also
        // requires the helper to return void.
        ASSERT_NE(Dialog(), nullptr);
    }
    static engine::GameObject* Dialog(UIDialogName name = UIDialogName::SettingDialog) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
    // A row of the scrolled list, else a part of the panel itself (its close button).
    static engine::GameObject* Part(const std::string& path,
                                    UIDialogName name = UIDialogName::SettingDialog) {
        // Looked up afresh on every call, so a path stays usable after the dialog was closed and
        // opened again, while a kept pointer would not.
        engine::GameObject* root = Dialog(name);
        if (root == nullptr) {
            return nullptr;
        }
        // The list is searched first, so a name present in both places means the row. "Close" is
        // not in the list and falls through to "Panel/Close".
        engine::Transform* found = root->transform()->Find("Panel/List/Content/" + path);
        if (found == nullptr) {
            found = root->transform()->Find("Panel/" + path);
        }
        // Inactive parts are found too, which is how the tests can ask a hidden row for
        // activeSelf(). Null means that the dialog is not open or that neither path exists.
        return found ? found->gameObject() : nullptr;
    }
    static engine::Toggle* Chip(const std::string& path) {
        engine::GameObject* part = Part(path);
        return part ? part->GetComponent<engine::Toggle>() : nullptr;
    }
    // A missing chip or a part without a Toggle reads as off, so an expectation of "off" alone
    // does not prove that the chip exists.
    static bool On(const std::string& path) {
        engine::Toggle* chip = Chip(path);
        return chip != nullptr && chip->isOn();
    }
    // A switch is a pair of objects of which one is shown. It counts as on only with buttonOn
    // active and buttonOff inactive; both active or both inactive gives false. A missing half is
    // reported as a failure and then also gives false, without being dereferenced.
    static bool SwitchShowsOn(const std::string& row) {
        engine::GameObject* on = Part(row + "/buttonOn");
        engine::GameObject* off = Part(row + "/buttonOff");
        EXPECT_TRUE(on && off);
        return on && off && on->activeSelf() && !off->activeSelf();
    }
    using GameStartTest::Tap;
    // Scrolls the row into view, taps it and, unless `seen` is false (a tap that changes
    // nothing), checks that the screen answers.
    void Tap(const std::string& path, UIDialogName name = UIDialogName::SettingDialog,
             bool seen = true) {
        engine::GameObject* part = Part(path, name);
        ASSERT_NE(part, nullptr) << path;
        // Only parts inside the scrolled list need this. The tap goes to a place on the screen, so
        // a row outside the view could not receive it, while the panel's own buttons stay where
        // they are.
        if (part->GetComponentInParent<engine::ScrollRect>() != nullptr) {
            ScrollIntoView(part);
        }
        if (seen) {
            TapAndSee(part, 3, 0.0004);
        } else {
            // The argument is an object and not a path, so this picks the fixture's overload and
            // does not call itself.
            Tap(part, 3);
        }
    }
    // The app's persistent settings, plain numbers and flags. Table() below is a separate object
    // with enums that the card table reads; a tap in the dialog has to reach both.
    static Settings& Stored() { return DataMgr::S().settings(); }
    static Setting& Table() { return CardGame::DataMgr::S().settings(); }
};

TEST_F(SettingDialogTest, OpensOnTheStoredValuesAndEveryChangeReachesTheTableAtOnce) {
    OpenSettings();
    // A new player starts with large cards. Storing the other size first makes the later tap on
    // Sizes/Toggle2 a real change, and the message passes the directly written value on to its
    // listeners.
    Stored().fontSize(false);
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshSettings, {});
    // The open dialog was built before the value was written; the second opening is the one that
    // must show it.
    Tap("Close");
    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    EXPECT_TRUE(On("Modes/Mode1"));
    EXPECT_FALSE(On("Modes/Mode2"));
    EXPECT_TRUE(On("Sizes/Toggle1"));
    EXPECT_TRUE(On("Speeds/Normal"));
    EXPECT_TRUE(SwitchShowsOn("Sound"));
    EXPECT_FALSE(Part("Haptic")->activeSelf()) << "no haptics on this device";
    EXPECT_EQ(Part("Language/Name")->GetComponent<engine::Text>()->text(), "English");
    EXPECT_EQ(Part("Language/Name")->GetComponent<engine::Text>()->font(),
              engine::Localization::Main()->GetFontName(
                  TaskLanguageSetting::S()->GetCurrentLanguageInfo()->languageDefaultFontName))
        << "the language's name in the font its font term names";

    // Toggle2 stands for fontSize true and for large cards on the table. Toggle1 was on until now,
    // so its going off shows that the two chips exclude each other.
    Tap("Sizes/Toggle2");
    EXPECT_TRUE(Stored().fontSize());
    EXPECT_EQ(Table().cardSize, Setting::CardSize::Large);
    EXPECT_FALSE(On("Sizes/Toggle1")) << "one size at a time";

    Tap("Speeds/Fast");
    EXPECT_EQ(Stored().animationSpeed(), 2);
    EXPECT_EQ(Table().animationSpeed, Setting::AnimationSpeed::Fast);

    // The starting side is read and not assumed, and the expectations follow from it: if handMode
    // was true, the tap stores false, the table gets Left and the switch shows off.
    const bool right = Stored().handMode();
    Tap("Hand");
    EXPECT_EQ(Stored().handMode(), !right);
    EXPECT_EQ(Table().hand, right ? Setting::Hand::Left : Setting::Hand::Right);
    EXPECT_EQ(SwitchShowsOn("Hand"), !right);

    const bool hints = Stored().autoHint();
    Tap("Hint");
    EXPECT_EQ(Stored().autoHint(), !hints);

    Tap("Sound");
    EXPECT_FALSE(Stored().sound());
    EXPECT_FALSE(SwitchShowsOn("Sound"));
}

TEST_F(SettingDialogTest, TheSuitCountAsksHowToApplyAndOnlyThenIsStored) {
    OpenSettings();
    // The stored suit is the chip's number less one: 0 for Mode1, up to 3 for Mode4. The taps
    // below rely on Mode1 being the chosen chip at the start.
    ASSERT_EQ(Stored().suit(), 0);
    Tap("Modes/Mode1", UIDialogName::SettingDialog, false);
    EXPECT_EQ(Dialog(UIDialogName::InGameModeDialog), nullptr) << "the mode in use asks nothing";

    Tap("Modes/Mode2");
    ASSERT_NE(Dialog(UIDialogName::InGameModeDialog), nullptr);
    Tap("Cancel", UIDialogName::InGameModeDialog);
    EXPECT_EQ(Dialog(UIDialogName::InGameModeDialog), nullptr);
    EXPECT_EQ(Stored().suit(), 0) << "cancelled";

    Tap("Modes/Mode3");
    Tap("Ok", UIDialogName::InGameModeDialog);
    // Mode3 gives 2. "Ok" stores the choice for later deals and leaves the current round alone, so
    // the round still has the one suit it was dealt with.
    EXPECT_EQ(Stored().suit(), 2);
    EXPECT_EQ(PlayingRound()->gameMode(), CardGame::Spider::GameMode::OneSuit)
        << "the round in play keeps its suits";
    EXPECT_NE(Dialog(), nullptr) << "the settings stay open";

    Tap("Modes/Mode4");
    // Kept to tell the new round from the old one by its address; it has to be read before the tap
    // that starts the deal.
    const auto* before = PlayingRound();
    Tap("NewDeal", UIDialogName::InGameModeDialog);
    EXPECT_EQ(Stored().suit(), 3);
    EXPECT_EQ(Dialog(UIDialogName::InGameModeDialog), nullptr);
    EXPECT_EQ(Dialog(), nullptr) << "a new deal closes the settings too";
    // The round is replaced some frames after the tap, and input stays blocked while the deal
    // runs. Both conditions are awaited, for at most 10 seconds, before the mode is read.
    ASSERT_TRUE(RunUntil([&] { return PlayingRound() != before && Blockers() == 0; }, 10));
    EXPECT_EQ(PlayingRound()->gameMode(), CardGame::Spider::GameMode::FourSuit);
}

TEST_F(SettingDialogTest, ClosesByItsButtonAndTheBackKeyAndOpensTheLanguagePicker) {
    OpenSettings();
    Tap("Close");
    EXPECT_EQ(Dialog(), nullptr);

    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    host().PressKey(engine::KeyCode::Escape);
    // The key press is handled in later frames, so the test steps until the dialog is gone instead
    // of checking at once. Dialog() is static, which is why the lambda needs no capture.
    EXPECT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 2));
    EXPECT_EQ(Dialog(UIDialogName::ExitAskDialog), nullptr) << "the back key closed the settings";

    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    Tap("Language");
    EXPECT_NE(Dialog(UIDialogName::LanguagesDialog), nullptr);
    EXPECT_NE(Dialog(), nullptr) << "below the picker";
}

TEST_F(SettingDialogTest, TheSoundSwitchOfThePausePanelFlipsTheOpenDialogsRow) {
    OpenSettings();
    DataMgr::S().player().totalWinCount(1);
    PausePanel::Show(PausePanel::PanelType::Pause);
    Step(kFrame, 2);
    engine::GameObject* panel = UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::PausePanel);
    ASSERT_NE(panel, nullptr);
    // The pause panel is a global control and not a dialog, so Part() cannot reach it and the
    // switch is found from the panel itself.
    Tap(panel->transform()->Find("Panel/SoundRow/Switch")->gameObject(), 2);
    EXPECT_FALSE(Stored().sound());
    // The dialog was not reopened after the tap on the panel, so its row has to follow the setting
    // while it is open.
    EXPECT_FALSE(SwitchShowsOn("Sound"));
}

TEST_F(SettingDialogTest, IsDrawnInBothOrientations) {
    OpenSettings();
    Step(kFrame, 60);  // the first opening rolls the list to its top
    InBothOrientations("settings", [&](const engine::render::Image& shot, int width, int height) {
        // The panel's paper across the middle, and the first suit chip in green.
        const auto paper = shot.Pixel(width / 2, height / 2);
        EXPECT_GT(paper.r, 180);
        EXPECT_GT(paper.g, 150);
        // The first suit chip, chosen, in the top row of the list.
        const auto* rect = static_cast<engine::RectTransform*>(Part("Modes/Mode1")->transform());
        // World corners start at the bottom left, with index 2 at the top right, and their y grows
        // upwards.
        const auto corners = rect->GetWorldCorners();
        EXPECT_GT(corners[0].y, height * 0.55f) << "in the upper part of the screen";
        // Samples 8 pixels inside the chip's left edge at half its height. Image rows count
        // downwards, hence the flip: with corners at y 700 and 740 in a shot 960 high, the middle
        // is 720 and the row is 960 - 1 - 720 = 239.
        const auto chip =
            shot.Pixel(static_cast<int>(corners[0].x) + 8,
                       height - 1 - static_cast<int>((corners[0].y + corners[2].y) / 2));
        EXPECT_GT(chip.g, chip.r + 40) << "the chosen chip is green";
    });
}

TEST_F(SettingDialogTest, TheRuleEntriesOpenTheirDialogsOnceAndTheBackKeyClosesTheTopOne) {
    OpenSettings();
    // The first half of each pair serves as the row to tap, the trace label and the name of the
    // saved picture.
    for (const auto& [entry, name] : {std::pair{"Rules", UIDialogName::GameRuleDialog},
                                      std::pair{"ScoreRules", UIDialogName::ScoreRuleDialog}}) {
        SCOPED_TRACE(entry);
        Tap(entry);
        engine::GameObject* rules = Dialog(name);
        ASSERT_NE(rules, nullptr);
        // Asking for a dialog that is already open must hand back the same object. The count of 2
        // is the settings plus this one rule dialog.
        EXPECT_EQ(UIMgr::S().OpenUIDialog(name), rules) << "no second copy";
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 2);

        // Given the renderer, this UI system draws the two frames stepped below into the image
        // that is read next. It lives for one pass of the loop.
        engine::UiSystem ui(engine(), &m_renderer);
        Step(kFrame, 2);
        const engine::render::Image& shot = m_renderer.screen();
        // Pictures are written only when SPIDER_SHOTS names a folder; the checks run either way.
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/" + entry + ".png");
        }
        // Dark words on the panel's paper across the body.
        int ink = 0;
        // Every second pixel in both directions: 205 rows of 195 columns, 39975 samples. More than
        // 400 dark ones, about one in a hundred, is enough to show text without depending on the
        // exact wording.
        for (int y = 290; y < 700; y += 2) {
            for (int x = 70; x < 460; x += 2) {
                const auto pixel = shot.Pixel(x, y);
                ink += pixel.r < 140 && pixel.g < 120 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 400) << "the body text is drawn";
        // This point lies left of the sampled area, which starts at x 70, so it checks the
        // background and not a letter.
        EXPECT_GT(shot.Pixel(60, 480).r, 200) << "on the paper";

        host().PressKey(engine::KeyCode::Escape);
        // The name is copied by an explicit capture because a structured binding cannot be
        // captured by reference through the default before C++20.
        EXPECT_TRUE(RunUntil([&, name = name] { return Dialog(name) == nullptr; }, 2));
        EXPECT_NE(Dialog(), nullptr) << "the settings stay below";
    }
    // The loop closed both dialogs with the back key; this covers the other way out.
    Tap("Rules");
    Tap("Close", UIDialogName::GameRuleDialog);
    EXPECT_EQ(Dialog(UIDialogName::GameRuleDialog), nullptr) << "its own close button";
}

// In portrait the whole list shows; in landscape it is longer than its view and rolls.
TEST_F(SettingDialogTest, TheFirstOpeningRollsTheListFromItsEndToTheTop) {
    // Set before the boot, so that the very first opening already happens in landscape. Screen and
    // renderer must have the same size, or layout and picture would not match.
    engine::Screen::SetSize(960, 540);
    m_renderer.Resize(960, 540);
    OpenSettings();
    EXPECT_FALSE(Part("TestLevel")->activeSelf()) << "no developer switch";
    EXPECT_FALSE(Part("Notification")->activeSelf()) << "reminder switches are off remotely";
    EXPECT_FALSE(Part("Rate")->activeSelf()) << "no rate before 3 rounds";
    auto* list = Dialog()->GetComponent<SettingDialog>()->m_ScrollRect.get();
    ASSERT_NE(list, nullptr);
    // A vertical position of 0 is the end of the list and 1 its top. Two frames have passed since
    // the opening here; the list still rests at the end after 22 and has reached the top after 62.
    EXPECT_FLOAT_EQ(list->normalizedPosition().y, 0) << "the end first";
    Step(kFrame, 20);
    EXPECT_FLOAT_EQ(list->normalizedPosition().y, 0) << "for a second";
    Step(kFrame, 40);
    EXPECT_FLOAT_EQ(list->normalizedPosition().y, 1) << "then the top";
    Tap("Close");
    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    // Fetched again from the new dialog, because `list` belongs to the one just closed.
    EXPECT_FLOAT_EQ(Dialog()->GetComponent<SettingDialog>()->m_ScrollRect->normalizedPosition().y,
                    1)
        << "later openings show the top at once";
}

// With the developer switch and the remote reminder switch on.
class SettingExtrasTest : public SettingDialogTest {
protected:
    void OpenWithSwitches() {
        // Has to be on disk before the boot reads it. The stream is a temporary, so it is flushed
        // and closed at the end of this statement.
        std::ofstream(dataFolder() / "remote_settings.json")
            << R"({"NotificationSettingIsOpen": true, "69_RateHiddenCountries": "[zz]",
                  "69_RateHiddenCountries_Organic": "[zz]"})";
        // addWinCount is the developer switch that makes the TestLevel row appear.
        Boot(R"({"testSwitches": {"addWinCount": true}})");
        ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
        // The scene being current is not enough: the page must exist and nothing may block input
        // before the dialog is opened and tapped.
        ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
        SettingDialog::Show(SettingDialog::SettingType::HOME);
        Step(kFrame, 2);
        ASSERT_NE(Dialog(), nullptr);
    }
    // The reminder rows use children named On and Off instead of a button pair. The row must
    // exist, as nothing here checks for null.
    static bool MarkOn(const std::string& row) {
        return Part("Notification/" + row + "/On")->activeSelf() &&
               !Part("Notification/" + row + "/Off")->activeSelf();
    }
};

TEST_F(SettingExtrasTest, RateShowsAfterThreeRoundsUntilItWasSeenThenContact) {
    OpenWithSwitches();
    struct Case {
        int rounds;
        int rateShown;
        bool rate;
        bool contact;
    };
    // At most one of the two rows shows: neither at 2 rounds, Rate at 3 rounds while the rate
    // panel was never seen, and Contact in its place once it was seen.
    for (const Case& c :
         {Case{2, 0, false, false}, Case{3, 0, true, false}, Case{3, 1, false, true}}) {
        // Packs both counts into one label: 3 rounds with the panel shown once reads 31.
        SCOPED_TRACE(c.rounds * 10 + c.rateShown);
        // Closes the dialog left open by the helper or by the previous case. The counts are
        // written while it is closed, so the next opening chooses its rows from them.
        Tap("Close");
        DataMgr::S().player().totalPlayCount(c.rounds);
        DataMgr::S().gameInfo().showRatePanelCount(c.rateShown);
        SettingDialog::Show(SettingDialog::SettingType::HOME);
        Step(kFrame, 2);
        EXPECT_EQ(Part("Rate")->activeSelf(), c.rate);
        EXPECT_EQ(Part("Contact")->activeSelf(), c.contact);
    }
    EXPECT_TRUE(Part("Bag")->activeSelf());
    Tap("Bag");
    EXPECT_NE(Dialog(UIDialogName::BagDialog), nullptr) << "the bag over the settings";
    EXPECT_NE(Dialog(), nullptr);
}

TEST_F(SettingExtrasTest, TheDeveloperControlAddsOnlyAWholeNumberOfWins) {
    OpenWithSwitches();
    DataMgr::S().player().totalWinCount(2);
    ASSERT_TRUE(Part("TestLevel")->activeSelf());
    auto* input = Part("TestLevel/Input")->GetComponent<engine::InputField>();
    // The cases build on each other and on the 2 wins set above: "5" gives 7, the three texts that
    // are not whole numbers leave 7, and "-2" takes it down to 5. Reordering them changes the
    // expected values.
    for (const auto& [typed, wins] : {std::pair{"5", 7}, std::pair{"x", 7}, std::pair{"3x", 7},
                                      std::pair{"", 7}, std::pair{"-2", 5}}) {
        SCOPED_TRACE(typed);
        input->SetText(typed);
        Tap("TestLevel", UIDialogName::SettingDialog, false);  // a bad number changes nothing
        EXPECT_EQ(DataMgr::S().player().totalWinCount(), wins);
        EXPECT_EQ(Part("TestLevel/Count")->GetComponent<engine::Text>()->text(),
                  std::to_string(wins));
    }
}

TEST_F(SettingExtrasTest, TheReminderRowsExpandWithTheBaseSwitchAndToggleThroughRyPush) {
    OpenWithSwitches();
    // The three flags are written before the reopening, so that the block is laid out from a known
    // state: base on, reward and common off.
    RyPush& push = RyPush::S();
    push.basePushIsOpen(true);
    push.rewardPushIsOpen(false);
    push.commonPushIsOpen(false);
    Tap("Close");
    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    ASSERT_TRUE(Part("Notification")->activeSelf());
    // Finds the row again at each call, so every check reads the current height. Collapsed it is
    // 64; expanded it is 192, three times that, for the base row and the two below it.
    const auto height = [] {
        return static_cast<engine::RectTransform*>(Part("Notification")->transform())
            ->sizeDelta()
            .y;
    };
    EXPECT_EQ(height(), 64) << "base on with both others off is collapsed";
    EXPECT_FALSE(Part("Notification/Reward")->activeSelf());
    // The base flag is true here and still the mark is off: with both other reminders off, the
    // block presents itself as switched off.
    EXPECT_FALSE(MarkOn("Base"));

    Tap("Notification/Base");
    EXPECT_FALSE(push.basePushIsOpen()) << "switched off, no visible change";
    EXPECT_EQ(height(), 64);
    // Switching the base on from off also turns both other reminders on, which expands the block.
    Tap("Notification/Base");
    EXPECT_TRUE(push.basePushIsOpen() && push.rewardPushIsOpen() && push.commonPushIsOpen());
    EXPECT_EQ(height(), 192);
    EXPECT_TRUE(MarkOn("Base") && MarkOn("Reward") && MarkOn("Common"));

    // One of the two is still on afterwards, so the block stays expanded; only the tap on Common
    // below leaves both off.
    Tap("Notification/Reward");
    EXPECT_FALSE(push.rewardPushIsOpen());
    EXPECT_FALSE(MarkOn("Reward"));
    EXPECT_TRUE(MarkOn("Common"));
    Tap("Notification/Common");
    EXPECT_EQ(height(), 64) << "both off collapses the block";

    // A switch changed outside the game shows 0.1 s after the app comes back.
    host().SetPaused(true);
    Step(kFrame, 1);
    // Written straight to RyPush while the app is paused, so the dialog sees no tap and can learn
    // of it only by reading the flags again after the return.
    push.commonPushIsOpen(true);
    host().SetPaused(false);
    Step(kFrame, 1);
    EXPECT_EQ(height(), 64) << "not at once";
    // Together with the single frame above, these three pass the delay.
    Step(kFrame, 3);
    EXPECT_EQ(height(), 192);
    EXPECT_TRUE(MarkOn("Common"));
}

// The in-game settings: a panel sliding up over the table.
class InGameSettingTest : public SettingDialogTest {
protected:
    void OpenInGame() {
        BootToDealtTable();
        SettingDialog::Show(SettingDialog::SettingType::GAME);
        // More frames than the home dialog needs, because the panel has to finish its slide before
        // positions are read or parts are tapped.
        Step(kFrame, 12);
        ASSERT_NE(Dialog(UIDialogName::InGameSettingDialog), nullptr);
    }
    // The part that slides. The in-game dialog must be open when this is called, since nothing
    // here checks for null.
    static engine::RectTransform* Container() {
        return Dialog(UIDialogName::InGameSettingDialog)
            ->GetComponent<InGameSettingDialog>()
            ->m_rtContainer.get();
    }
};

TEST_F(InGameSettingTest, SlidesInChangesReachTheTableAndItClosesAfterItsSlide) {
    OpenInGame();
    EXPECT_FLOAT_EQ(Container()->anchoredPosition().y, 40) << "slid in";
    EXPECT_FALSE(Part("Cloud", UIDialogName::InGameSettingDialog)->activeSelf())
        << "no social log-in here";
    // A new player's cards are large: the other size is the change seen.
    ASSERT_EQ(Table().cardSize, Setting::CardSize::Large);
    Tap("Sizes/Toggle1", UIDialogName::InGameSettingDialog);
    EXPECT_EQ(Table().cardSize, Setting::CardSize::Medium);
    Tap("Speeds/Slow", UIDialogName::InGameSettingDialog);
    EXPECT_EQ(Table().animationSpeed, Setting::AnimationSpeed::Slow);
    Tap("Modes/Mode2", UIDialogName::InGameSettingDialog);
    ASSERT_NE(Dialog(UIDialogName::InGameModeDialog), nullptr) << "the mode question as well";
    Tap("Ok", UIDialogName::InGameModeDialog);
    // The same numbering as in the home dialog: Mode2 is stored as 1, once the question is
    // answered.
    EXPECT_EQ(Stored().suit(), 1);

    // Not in the back-key registry: the back key asks to quit.
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_NE(Dialog(UIDialogName::ExitAskDialog), nullptr);
    // Removed through the manager, so that it does not lie over the panel for the tap on Close.
    UIMgr::S().CloseUIDialog(UIDialogName::ExitAskDialog);
    Step(kFrame, 2);

    Tap("Close", UIDialogName::InGameSettingDialog);
    EXPECT_NE(Dialog(UIDialogName::InGameSettingDialog), nullptr) << "still sliding away";
    // At rest y is 40, so a smaller value means the panel is already moving down while the dialog
    // still exists.
    EXPECT_LT(Container()->anchoredPosition().y, 40);
    Step(kFrame, 8);
    EXPECT_EQ(Dialog(UIDialogName::InGameSettingDialog), nullptr) << "gone after the slide";

    SettingDialog::Show(SettingDialog::SettingType::GAME);
    // The panel has to be at rest again before the tap beside it.
    Step(kFrame, 12);
    // Above the sliding panel, where only the shade lies.
    TapAt({270, 900}, 10,
          Dialog(UIDialogName::InGameSettingDialog)->transform()->Find("Shade")->gameObject());
    EXPECT_EQ(Dialog(UIDialogName::InGameSettingDialog), nullptr) << "a tap beside it closes";
}

TEST_F(InGameSettingTest, IsDrawnInBothOrientations) {
    OpenInGame();
    InBothOrientations("ingame_settings", [&](const engine::render::Image& shot, int, int) {
        // Read inside the callback, because the panel's place differs between the two
        // orientations.
        const auto corners = Container()->GetWorldCorners();
        // Halfway between left and right, 30 pixels above the bottom edge, flipped into image
        // rows.
        const auto paper = shot.Pixel(static_cast<int>((corners[0].x + corners[2].x) / 2),
                                      shot.height() - 1 - static_cast<int>(corners[0].y + 30));
        EXPECT_GT(paper.r, 180) << "the panel's paper near its bottom edge";
        // Comes down to a bottom edge less than 59 pixels up: at y 40 the row is height - 41 and
        // passes, at y 59 it is height - 60 and fails.
        EXPECT_GT(shot.height() - 1 - static_cast<int>(corners[0].y), shot.height() - 60)
            << "the panel stands on the bottom edge";
        const auto chip = [&](const std::string& path) {
            const auto* rect = static_cast<engine::RectTransform*>(
                Part(path, UIDialogName::InGameSettingDialog)->transform());
            const auto c = rect->GetWorldCorners();
            return shot.Pixel(static_cast<int>(c[0].x + 8),
                              shot.height() - 1 - static_cast<int>((c[0].y + c[2].y) / 2));
        };
        // No chip was tapped since the boot, so the first one is still the chosen one.
        const auto chosen = chip("Modes/Mode1");
        EXPECT_GT(chosen.g, chosen.r + 40) << "the chosen suit chip is green";
    });
}

}  // namespace
}  // namespace spider_app
