/*
 * Boots the game to a dealt table and drives the control bar, the status bar, the popups, the wand
 * offer and the themes bag, mainly by taps on the drawn buttons. Results are read from the round,
 * the player's coins, the open dialogs and rendered pixels. Moving parts are awaited with RunUntil
 * under a time limit, and tests wait for Blockers() to reach 0 before they rely on the table being
 * at rest. Time scale, settings, guide steps and event listeners live in shared objects, so the
 * order in which a test changes them matters.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/spider/view/spider_table_canvas.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "data/theme/theme.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "progression/guides/guide_button.h"
#include "progression/guides/guide_dialog.h"
#include "progression/guides/task_guide.h"
#include "shell/bars/game_control_bar.h"
#include "shell/bars/game_status_bar.h"
#include "shell/dialogs/magic_wand_dialog.h"
#include "shell/home/home_buttons.h"
#include "shell/home/setting_dialog.h"
#include "shell/notifications/auto_complete_notification.h"
#include "shell/notifications/game_over_notification.h"
#include "shell/ui/common_alert_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

using CardGame::Spider::Round;

// Records the arguments of the popups' open and close message.
struct PopupLog {
    // Static because the handler is registered as a plain function with no object. It keeps its
    // contents between tests, so a test clears it before listening.
    static inline std::vector<bool> opened;
    static void On(int, const Vorn::EventParams& param) {
        // The cast throws if the first argument is not a bool, so the message's argument type is
        // checked along with its value.
        opened.push_back(std::any_cast<bool>(param.at(0)));
    }
};

class ControlBarTest : public GameStartTest {
protected:
    // Ends with the bar at rest at y 0. On a timeout the message gives the number of open dialogs
    // and the bar's height, where 1 can also stand for no bar. A failed ASSERT leaves only this
    // helper, not the calling test.
    void BootToBar() {
        BootToDealtTable();
        ASSERT_TRUE(RunUntil(
            [] { return Container() != nullptr && Container()->anchoredPosition().y == 0; }, 8))
            << "the bar slides in after the deal " << UIMgr::S().GetOpenedUIDialogCount() << " "
            << (Container() != nullptr ? Container()->anchoredPosition().y : 1.0f);
    }
    // Read from the current page on each call, since New Game replaces the page and its bar with
    // it. Null while there is no page.
    static GameControlBar* Bar() {
        return GamePage::S() != nullptr ? GamePage::S()->m_gameControlBar.get() : nullptr;
    }
    // Passes a missing bar on as null, because BootToBar polls this before the page is up.
    static engine::RectTransform* Container() {
        return Bar() != nullptr ? Bar()->m_rtContainerP.get() : nullptr;
    }
    // Saves the screen when asked and checks the popup's paper in the middle of its panel.
    void LookAtPopup(engine::GameObject* popup, const std::string& name) {
        // The UI system lives only for this look, and the two frames after it draw the popup
        // before the screen is read.
        engine::UiSystem ui(engine(), &m_renderer);
        Step(kFrame, 2);
        const engine::render::Image& shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/" + name + ".png");
        }
        const auto* panel = static_cast<engine::RectTransform*>(popup->transform()->Find("Panel"));
        ASSERT_NE(panel, nullptr);
        // Averaging two opposite corners gives the middle of the panel, whatever the screen size.
        const auto corners = panel->GetWorldCorners();
        const int x = static_cast<int>((corners[0].x + corners[2].x) / 2);
        const int y = static_cast<int>((corners[0].y + corners[2].y) / 2);
        const auto paper = shot.Pixel(x, shot.height() - 1 - y);
        EXPECT_GT(paper.r, 180) << name << ": the panel's paper";
        EXPECT_GT(paper.g, 150) << name;
    }
    void Press(engine::Button* button) {
        // A missing button is reported as a failure here before anything tries to tap it.
        ASSERT_NE(button, nullptr);
        TapAndSee(button);
    }
    // A tap on the stock, which goes to its top card.
    void TapStock() {
        TapAt(engine::TestHost::CentreOnScreen(
                  *Table()->GetPileUI(CardGame::Spider::SpiderRegion::Type::Hand, 0)->gameObject()),
              1);
    }
    static engine::GameObject* Popup(UINotificationName name) {
        return UIMgr::S().GetOpenedUINotificationByName(name);
    }
    static CardGame::Spider::SpiderTableCanvas* Table() {
        return GameMgr::S()->playingTableUI.get();
    }
};

TEST_F(ControlBarTest, TheBarIsDrawnOnTheTableInBothOrientationsAndHands) {
    BootToBar();
    engine::UiSystem ui(engine(), &m_renderer);
    // Four passes: each hand is drawn in portrait and in landscape, with the page kept open
    // throughout.
    for (const bool left : {false, true}) {
        CardGame::DataMgr::S().settings().hand =
            left ? CardGame::Setting::Hand::Left : CardGame::Setting::Hand::Right;
        // Changing the field is followed by the message a settings change sends, with the hand as
        // its type, so the open page can lay itself out anew.
        Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshSettings,
                                    {static_cast<int>(CardGame::Setting::Type::Hand)});
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                         (left ? " left" : " right"));
            // The renderer must match the screen, as the pixel lookups below take world units for
            // pixels. Three frames let the layout follow the new size.
            engine::Screen::SetSize(width, height);
            m_renderer.Resize(width, height);
            Step(kFrame, 3);
            const engine::render::Image& shot = m_renderer.screen();
            if (const char* folder = std::getenv("SPIDER_SHOTS")) {
                shot.SavePng(std::string(folder) + "/bar_" + std::to_string(width) +
                             (left ? "_left" : "_right") + ".png");
            }
            // World units are screen pixels with y up.
            const auto at = [&, height = height](engine::Transform* part, float dy = 0) {
                // The height is captured by name because a lambda could not capture a structured
                // binding directly before C++20. The row is flipped: at height 960, y 100 reads
                // row 859.
                const engine::Vector3 p = part->position();
                return shot.Pixel(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y + dy));
            };
            const auto bulb = at(Bar()->m_buttonHint->transform()->Find("Icon"));
            EXPECT_GT(bulb.r, 200) << "the hint button's gold bulb";
            EXPECT_GT(bulb.g, 140);
            EXPECT_LT(bulb.b, 120);
            // Between the hint button and the hidden wand: the strip alone.
            engine::Transform* hint = Bar()->m_buttonHint->transform();
            // A tenth of the width to the left of the hint button: 54 pixels in portrait and 96 in
            // landscape.
            const auto strip = shot.Pixel(static_cast<int>(hint->position().x - 0.1f * width),
                                          height - 1 - static_cast<int>(hint->position().y));
            // A sum below 240 means less than 80 a channel on average. With blue at least equal to
            // red as well, a dark brown would not pass for the strip.
            EXPECT_LT(strip.r + strip.g + strip.b, 240) << "the dark strip at the bar's foot";
            EXPECT_GE(strip.b, strip.r);
        }
    }
}

TEST_F(ControlBarTest, TheStatusBarFollowsTheRoundAndItsClockStandsStillWhilePaused) {
    BootToBar();
    GameStatusBar* status = GamePage::S()->m_gameStatusBar.get();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->m_rtContainerP->anchoredPosition().y, 0) << "slid in with the control bar";
    TapStock();
    // The draw has to finish first, so that the texts and the round are compared at rest.
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 4));
    // The expected text comes from the round, not from a fixed number; the check against 0 then
    // rules out that both simply never changed.
    EXPECT_EQ(status->m_textMoves->text(), std::to_string(PlayingRound()->moves()));
    EXPECT_NE(status->m_textMoves->text(), "0") << "a draw is a move";
    EXPECT_EQ(status->m_textScore->text(), std::to_string(PlayingRound()->score()));

    Round* round = PlayingRound();
    Step(1.0, 3);
    // Three steps of a second need to give only 2, which leaves room for a tick that falls on the
    // edge of a step.
    EXPECT_GE(round->timePassed(), 2) << "the clock runs on game time";
    // A dialog pauses the round; the pause panel sets game time to 0. Either way the round's
    // clock and the bar's text stand still (the text is written once a second, so it has
    // caught up with the stopped clock after two seconds).
    const auto standsStill = [&](const char* why) {
        // One second passes before the reading, so a tick already under way is not taken for a
        // clock that still runs. The two after it would show one that does.
        Step(1.0, 1);
        const int stopped = round->timePassed();
        Step(1.0, 2);
        EXPECT_EQ(round->timePassed(), stopped) << why;
        EXPECT_EQ(status->m_textTime->text(), GameStatusBar::FormatClock(stopped)) << why;
    };
    CommonAlertDialog::Show("", "", "", nullptr, false);
    standsStill("a dialog");
    // The dialog is closed before the time scale changes, so each cause of the pause is tested
    // alone.
    UIMgr::S().CloseUIDialog(UIDialogName::CommonAlert);
    engine::Time::SetTimeScale(0);
    // Step goes on running frames at time scale 0, which is what makes a standing clock worth
    // checking.
    Step(1.0, 1);
    const int frozen = round->timePassed();
    Step(1.0, 3);
    EXPECT_EQ(round->timePassed(), frozen) << "the round's clock stops at time scale 0";
    EXPECT_EQ(status->m_textTime->text(), GameStatusBar::FormatClock(frozen)) << "time scale 0";
    // Back to 1 before the clock is expected to move again; the scale is global and would hold up
    // everything below.
    engine::Time::SetTimeScale(1);
    const int before = round->timePassed();
    Step(1.0, 3);
    EXPECT_GT(round->timePassed(), before);
    const std::string shown = status->m_textTime->text();
    // The text may lag one tick: with 75 seconds passed, both 01:15 and 01:14 are accepted.
    EXPECT_TRUE(shown == GameStatusBar::FormatClock(round->timePassed()) ||
                shown == GameStatusBar::FormatClock(round->timePassed() - 1))
        << shown << ": a second behind at most";

    // Minutes are not carried into hours: 6000 seconds are 100 minutes and show as 100:00, while
    // 61 give 01:01.
    const std::pair<int, const char*> clocks[] = {{0, "00:00"}, {61, "01:01"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : clocks) {
        EXPECT_EQ(GameStatusBar::FormatClock(seconds), text);
    }

    // Once the round is won, the won round's moves and score still show.
    Table()->TestWinDirectly();
    // A win empties the playing round, and the finished one is then found as the record round.
    ASSERT_TRUE(RunUntil([] { return PlayingRound() == nullptr; }, 4));
    const Round* won = GameMgr::S()->recordRound();
    ASSERT_NE(won, nullptr);
    // Both texts are blanked so that what is read afterwards must have been written by the
    // callback and cannot be left over from the game.
    status->m_textMoves->SetText("");
    status->m_textScore->SetText("");
    // Called by hand while no round is being played, so the status bar has to take its numbers
    // from the record round.
    Table()->moveCallback();
    EXPECT_EQ(status->m_textMoves->text(), std::to_string(won->moves()));
    EXPECT_EQ(status->m_textScore->text(), std::to_string(won->score()));
}

TEST_F(ControlBarTest, UndoAndHintButtonsDriveTheTable) {
    BootToBar();
    Round* round = PlayingRound();
    // The button and its disabled look are separate objects, so both are checked.
    EXPECT_FALSE(Bar()->m_buttonUndo->interactable()) << "nothing to undo yet";
    EXPECT_TRUE(Bar()->m_objUndoDisable->activeSelf());
    TapStock();
    ASSERT_TRUE(RunUntil([&] { return Bar()->m_buttonUndo->interactable(); }, 4))
        << "a draw can be undone";
    // Read after the draw and before the undo. The check asks only that the count changes, not in
    // which direction.
    const int moves = round->moves();
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 4));
    Press(Bar()->m_buttonUndo.get());
    EXPECT_TRUE(RunUntil([&] { return round->moves() != moves; }, 4));
    // The undo has to come to rest before the hint button is tapped, as the hint works on the same
    // table.
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 4));

    const int hints = round->hintNum();
    Press(Bar()->m_buttonHint.get());
    // The use is counted as soon as the button is pressed; the box that shows the steps may take a
    // little longer.
    EXPECT_EQ(round->hintNum(), hints + 1);
    // The tap that starts the hint is not taken as a touch that ends it.
    EXPECT_TRUE(RunUntil([] { return Bar()->m_goHintStep->activeSelf(); }, 2))
        << "the hint sequence shows its box";
}

TEST_F(ControlBarTest, TheSettingsButtonOpensTheSettings) {
    BootToBar();
    Press(Bar()->m_buttonSetting.get());
    engine::GameObject* open = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::SettingDialog);
    ASSERT_NE(open, nullptr);
    // Opened from the game's bar, the dialog still carries the HOME type.
    EXPECT_EQ(open->GetComponent<SettingDialog>()->m_settingType, SettingDialog::SettingType::HOME);
}

TEST_F(ControlBarTest, PopupsAnswerOnceBlockTheBarAndCloseOnGameTime) {
    BootToBar();
    // The log is static and may hold entries from an earlier test, which would upset the exact
    // sequence compared at the end.
    PopupLog::opened.clear();
    Vorn::EventSystem::S().Register(UICommonMessage::AutoOrFailNotifationOpen, &PopupLog::On);
    std::vector<int> answers;
    // The bool is stored as 1 or 0 so that both kinds of popup can share one list of answers.
    AutoCompleteNotification::Show([&](bool ok) { answers.push_back(ok ? 1 : 0); });
    ASSERT_NE(Popup(UINotificationName::AutoCompleteNotification), nullptr);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 0) << "no dialog: the round goes on";
    // The popup is a notification and not counted as a dialog, so the bar is covered by a block of
    // its own while it is up.
    EXPECT_TRUE(Bar()->m_notificationBlock->activeSelf());
    LookAtPopup(Popup(UINotificationName::AutoCompleteNotification), "auto_complete");
    auto* autoComplete = Popup(UINotificationName::AutoCompleteNotification)
                             ->GetComponent<AutoCompleteNotification>();
    Press(autoComplete->m_buttonOK.get());
    // The back handler is called straight after OK, while the popup is closing, to show that a
    // second answer is dropped.
    autoComplete->OnBackPressed();
    EXPECT_EQ(answers, std::vector<int>{1}) << "one answer";
    // Closing takes game time, so the popup is awaited for up to half a second instead of being
    // expected gone at once.
    EXPECT_TRUE(RunUntil(
        [&] { return Popup(UINotificationName::AutoCompleteNotification) == nullptr; }, 0.5));
    EXPECT_FALSE(Bar()->m_notificationBlock->activeSelf());

    answers.clear();
    GameOverNotification::Show(
        [&](GameOverNotification::SpiderType type) { answers.push_back(static_cast<int>(type)); });
    ASSERT_NE(Popup(UINotificationName::GameOverNotification), nullptr);
    LookAtPopup(Popup(UINotificationName::GameOverNotification), "game_over");
    // With false the popup is gone before the next frame and its callback is not run, unlike the
    // two closings by button and by key.
    GameOverNotification::Hide(false);
    EXPECT_EQ(Popup(UINotificationName::GameOverNotification), nullptr) << "gone at once";
    EXPECT_TRUE(answers.empty()) << "and unanswered";
    GameOverNotification::Show(
        [&](GameOverNotification::SpiderType type) { answers.push_back(static_cast<int>(type)); });
    // Sent as a key press through the host, so the whole path from input to the popup is covered,
    // not just its handler.
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(answers, std::vector<int>{static_cast<int>(GameOverNotification::SpiderType::Close)})
        << "the back key closes it";
    EXPECT_TRUE(
        RunUntil([&] { return Popup(UINotificationName::GameOverNotification) == nullptr; }, 0.5));
    // Three popups give three pairs of open and close; the one hidden at once also sends its
    // close.
    EXPECT_EQ(PopupLog::opened, (std::vector<bool>{true, false, true, false, true, false}));
    // Taken off again because the event system is shared and would go on calling the handler in
    // later tests.
    Vorn::EventSystem::S().UnRegister(UICommonMessage::AutoOrFailNotifationOpen, &PopupLog::On);
}

TEST_F(ControlBarTest, ACoinWandTheTableRefusesIsNotChargedToALaterVideoWand) {
    BootToBar();
    Player& player = DataMgr::S().player();
    player.coins(500);
    // Bought with coins, but the table has no round to play it on: refused.
    player.useCoinMagic = GameOverNotification::kPirce;
    // `useCoinMagic` holds the price still owed for a wand bought with coins, and 0 means nothing
    // is owed. Without a round the table cannot play the wand, so the debt has to be cleared here
    // or the next free wand would be charged.
    Table()->SetGameRound(nullptr);
    Bar()->CastMagic(CardGame::Spider::EMagicPosition::Banner);
    EXPECT_EQ(player.useCoinMagic, 0) << "the refused wand's price is dropped";
    // The game still has its round, so it is handed back to the table and the wands below can
    // play.
    Table()->SetGameRound(PlayingRound());

    // A video wand: free.
    Bar()->CastMagic(CardGame::Spider::EMagicPosition::Banner);
    // The start is awaited first: a wait for 0 blockers alone could succeed before the wand has
    // begun.
    ASSERT_TRUE(RunUntil([] { return Blockers() > 0; }, 1)) << "the wand plays";
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 8));
    EXPECT_EQ(player.coins(), 500) << "no coins taken for a free wand";

    // A coin wand that plays is charged once.
    player.useCoinMagic = GameOverNotification::kPirce;
    // The price is set by hand and the wand cast directly, which tests the charge without going
    // through the offer dialog.
    Bar()->CastMagic(CardGame::Spider::EMagicPosition::Banner);
    ASSERT_TRUE(RunUntil([] { return Blockers() > 0; }, 1)) << "the wand plays";
    // The wand strikes, then the table gathers the run; the price is taken at the end.
    ASSERT_TRUE(RunUntil([&] { return Blockers() == 0 && player.useCoinMagic == 0; }, 8));
    // 500 less the price of 100, taken once, and the debt is back at 0.
    EXPECT_EQ(player.coins(), 400);
    EXPECT_EQ(player.useCoinMagic, 0);
}

TEST_F(ControlBarTest, TheWandButtonOffersAFreeWandThenOneForCoinsOrAVideo) {
    BootToBar();
    Player& player = DataMgr::S().player();
    // 50 coins are less than the wand's price of 100, so the first attempt to pay must fail.
    player.coins(50);
    Bar()->m_goMagic->SetActive(true);
    // Finds the offer anew on each call, so it turns null once the dialog has closed.
    const auto dialog = [] {
        engine::GameObject* open =
            UIMgr::S().GetOpenedUIDialogByName(UIDialogName::MagicWandDialog);
        return open != nullptr ? open->GetComponent<MagicWandDialog>() : nullptr;
    };
    Press(Bar()->m_buttonMagic.get());
    ASSERT_NE(dialog(), nullptr);
    LookAtPopup(dialog()->gameObject(), "magic_wand");
    EXPECT_TRUE(dialog()->m_buttonUse->gameObject()->activeSelf()) << "the first wand is free";
    EXPECT_FALSE(dialog()->m_buttonCoin->gameObject()->activeSelf());
    Press(dialog()->m_buttonUse.get());
    EXPECT_EQ(dialog(), nullptr);
    // The free wand must finish before the coins and moves are read and before the button is
    // tapped again.
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 8));
    EXPECT_EQ(player.coins(), 50);
    EXPECT_GT(PlayingRound()->moves(), 0) << "the wand played";

    Press(Bar()->m_buttonMagic.get());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(dialog()->m_buttonUse->gameObject()->activeSelf()) << "no second free wand";
    // Whether a video can play depends on the ads at this moment, so both outcomes are allowed. If
    // one plays, the offer is opened again, and the coin part below starts from the same state
    // either way.
    if (dialog()->m_buttonVideo->gameObject()->activeSelf()) {
        // A video pays for this wand: nothing is charged.
        Press(dialog()->m_buttonVideo.get());
        ASSERT_TRUE(RunUntil([&] { return dialog() == nullptr && Blockers() == 0; }, 10));
        EXPECT_EQ(player.coins(), 50);
        Press(Bar()->m_buttonMagic.get());
        ASSERT_NE(dialog(), nullptr);
    }
    // The coin offer (shown when no video can play).
    dialog()->OnClickCoin();
    // With 50 coins the purchase changes nothing: the offer stays, no price is noted and the shop
    // is shown.
    EXPECT_NE(dialog(), nullptr) << "too few coins: the offer stays";
    EXPECT_EQ(player.useCoinMagic, 0);
    ASSERT_NE(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::CoinShopDialogNoIAP), nullptr)
        << "and the coin shop opens over it";
    UIMgr::S().CloseUIDialog(UIDialogName::CoinShopDialogNoIAP);
    player.coins(500);
    // The handler is called directly because the coin button can be hidden while a video is on
    // offer.
    dialog()->OnClickCoin();
    Step(kFrame, 2);
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 8));
    EXPECT_EQ(player.coins(), 400) << "charged once when the wand has played";
}

TEST_F(ControlBarTest, TheIdleHintPulseAndTheThemeArrivalPlayOnGameTime) {
    BootToBar();
    engine::Transform* bulb = Bar()->m_buttonHint->transform()->Find("Icon");
    engine::Transform* themes = Bar()->transform()->Find("Container/Themes/Icon");
    ASSERT_NE(themes, nullptr);
    // A scale above 1.05 counts as a pulse, which leaves small differences around 1 aside. False
    // means none came within the given seconds.
    const auto pulses = [&](engine::Transform* icon, double seconds) {
        return RunUntil([&] { return icon->localScale().x > 1.05f; }, seconds);
    };
    // Past the tutorial, the idle pulse waits while the game's time stands still, then comes
    // once it runs.
    GameMgr::FirstStepGuidePassed(true);
    GameMgr::FirstLevelGuidePassed(true);
    // Sent after both guides are marked as passed, so whoever answers the message already sees the
    // tutorial as done.
    Vorn::EventSystem::S().Send(UICommonMessage::GameToolBarShow);
    engine::Time::SetTimeScale(0);
    // The wait is a second longer than the pulse's period, so a timer running on real time would
    // have fired by now.
    EXPECT_FALSE(pulses(bulb, GameControlBar::kHintIconPeriod + 1)) << "no pulse at time scale 0";
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(pulses(bulb, GameControlBar::kHintIconPeriod + 1)) << "the idle hint pulse";
    Press(Bar()->m_buttonHint.get());
    // Compared with exactly 1, so the icon must be put back to its full rest size and not merely
    // come near it.
    EXPECT_TRUE(RunUntil([&] { return bulb->localScale().x == 1; }, 1)) << "a hint rests it";

    // A theme item's flight bounces the themes button as it arrives, then it rests.
    Vorn::EventSystem::S().Send(UICommonMessage::StartFlyThemeItem);
    // These frames fall within the item's flight; the bounce must come after them, within the next
    // half second.
    Step(kFrame, 18);
    EXPECT_EQ(themes->localScale().x, 1) << "not before the item arrives";
    EXPECT_TRUE(pulses(themes, 0.5));
    // The animation switches itself off when it is done, and only then is the resting scale read.
    EXPECT_TRUE(RunUntil([&] { return !Bar()->m_themeCollectAni->enabled(); }, 0.5));
    EXPECT_FLOAT_EQ(themes->localScale().x, 1);
}

// The themes button on the bar, the in-game bag it opens and the theme guide in the bag, all
// reached by taps where they are drawn.
class ThemesButtonTest : public ControlBarTest {
protected:
    using Status = ThemeItem::ItemStatus;

    // The bag's theme guide is due: the second background and effect are new.
    static void ThemeGuideDue(int lastPage) {
        // Index 1 is the second entry of each list. The page index decides where the bag opens and
        // so the first thing the guide lifts: page 1 starts at the background tab, page 0 at the
        // background item. Step 0 makes the guide due, and -1 marks it finished.
        Theme& theme = DataMgr::S().theme();
        theme.GetAllBackgrounds()[1].status = Status::NewAvailable;
        theme.GetAllEffects()[1].status = Status::NewAvailable;
        theme.lastThemePageIndex(lastPage);
        TaskGuide::S()->SetGuideStep(TaskGuide::kThemeGuideName, 0);
    }
    static engine::GameObject* Themes() {
        engine::Transform* found = Bar()->transform()->Find("Container/Themes");
        return found != nullptr ? found->gameObject() : nullptr;
    }
    static engine::GameObject* Opened(UIDialogName name) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
    // Null both when no guide is open and when the guide has no button lifted, so callers can poll
    // it between steps.
    static GuideButton* Lifted() {
        engine::GameObject* modal = Opened(UIDialogName::GuideDialog);
        return modal != nullptr ? modal->GetComponent<GuideDialog>()->guideButton() : nullptr;
    }
    bool LiftedTag(const std::string& tag) {
        // The guide moves from one button to the next over some frames, so the tag is polled for
        // up to 3 s; false means it never came.
        return RunUntil([&] { return Lifted() != nullptr && Lifted()->guideTag == tag; }, 3);
    }
    static engine::Vector2 Centre(const engine::GameObject* object) {
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // A tap through the pointer at the middle of the object's drawn rectangle.
    void TapAt(const engine::GameObject* object) {
        // In this class the name hides the inherited TapAt, which takes a screen position and
        // still serves TapStock.
        ASSERT_NE(object, nullptr);
        host().Tap(Centre(object));
        Step(kFrame, 3);
    }
    const engine::render::Image& Shot(engine::UiSystem& ui, const std::string& name) {
        // The caller gets a reference to the renderer's own screen, which the next drawing
        // overwrites, so its pixels have to be read before another shot is taken.
        Step(kFrame, 2);
        ui.RenderFrame(m_renderer);
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            m_renderer.SavePng(std::string(folder) + "/" + name + ".png");
        }
        return m_renderer.screen();
    }
    static engine::render::Rgba8 PixelAt(const engine::render::Image& shot, engine::Vector2 at) {
        return shot.Pixel(static_cast<int>(at.x), shot.height() - 1 - static_cast<int>(at.y));
    }
    // A pixel is shade only if all three channels are below 90; one brighter channel makes it
    // light.
    static bool IsShade(engine::render::Rgba8 p) { return p.r < 90 && p.g < 90 && p.b < 90; }
    // The screen under the guide's shade with the lifted button light above it.
    void ExpectLiftedOverShade(engine::UiSystem& ui, const std::string& name) {
        ASSERT_NE(Lifted(), nullptr);
        const engine::render::Image& shot = Shot(ui, name);
        // Close to the corner, away from the lifted button, so the shade itself is what is read.
        EXPECT_TRUE(IsShade(shot.Pixel(5, 5))) << name << ": the shade covers the screen";
        const auto* rect = Lifted()->gameObject()->GetComponent<engine::RectTransform>();
        const auto corners = rect->GetWorldCorners();
        bool light = false;
        // Three points at mid-height, and one light one is enough, since a dark picture or letter
        // may cover the others. For a button from x 100 to 300 they lie at 140, 200 and 108.
        for (const float fx : {0.2f, 0.5f, 0.04f}) {
            const engine::Vector2 at{corners[0].x + (corners[2].x - corners[0].x) * fx,
                                     (corners[0].y + corners[2].y) / 2};
            light = light || !IsShade(PixelAt(shot, at));
        }
        EXPECT_TRUE(light) << name << ": " << Lifted()->guideTag << " shows above the shade";
    }
    // Taps the lifted button, then answers the guide's stored step.
    int TapLifted() {
        GuideButton* lifted = Lifted();
        // An ASSERT cannot be used in a function that returns a value, so the missing button is
        // reported here and the tap is skipped by the test below.
        EXPECT_NE(lifted, nullptr);
        if (lifted != nullptr) {
            TapAt(lifted->gameObject());
        }
        return TaskGuide::S()->GetGuideStep(TaskGuide::kThemeGuideName);
    }
};

TEST_F(ThemesButtonTest, TheThemesButtonOpensTheBagWhoseThemeGuideIsTappedThrough) {
    BootToBar();
    engine::UiSystem ui(engine(), &m_renderer);
    ASSERT_NE(Themes(), nullptr);
    EXPECT_EQ(Themes()->GetComponent<ButtonTheme>()->m_bagType, 1) << "the in-game bag";
    // The guide is made due before the bag opens, because opening the bag is what starts it.
    ThemeGuideDue(1);

    // The palette on the bar, beside the play menu's button.
    const engine::render::Image& bar = Shot(ui, "bar_themes_button");
    const auto palette = PixelAt(bar, Centre(Themes()->transform()->Find("Icon")->gameObject()));
    EXPECT_GT(palette.r, 180) << "the palette's wood";
    EXPECT_GT(palette.r, palette.b + 50);
    // From left to right the bar shows the play, themes and settings buttons.
    EXPECT_LT(Centre(Bar()->m_buttonPlay->gameObject()).x, Centre(Themes()).x);
    EXPECT_LT(Centre(Themes()).x, Centre(Bar()->m_buttonSetting->gameObject()).x);

    TapAt(Themes());
    ASSERT_NE(Opened(UIDialogName::InGameBagDialog), nullptr) << "the tap opens the in-game bag";
    ASSERT_TRUE(LiftedTag("BackgroundTab")) << "and the bag starts the theme guide";
    ExpectLiftedOverShade(ui, "bar_themes_guide_tab");
    // Each tap stores the next step, so the answers run 1, 2, 3 and then -1.
    EXPECT_EQ(TapLifted(), 1);
    ASSERT_TRUE(LiftedTag("BackgroundItem"));
    ExpectLiftedOverShade(ui, "bar_themes_guide_background");
    EXPECT_EQ(TapLifted(), 2);
    // The status goes from newly available to selected, so the guide's tap works as a real choice.
    EXPECT_EQ(DataMgr::S().theme().GetAllBackgrounds()[1].status, Status::Selected)
        << "the tapped background is chosen";
    ASSERT_TRUE(LiftedTag("EffectTab"));
    EXPECT_EQ(TapLifted(), 3);
    ASSERT_TRUE(LiftedTag("EffectItem"));
    // The guide counts as finished with the chosen effect, although the close button is still to
    // be lifted after it.
    EXPECT_EQ(TapLifted(), -1);
    EXPECT_EQ(DataMgr::S().theme().GetAllEffects()[1].status, Status::Selected);
    ASSERT_TRUE(LiftedTag("CloseTheme"));
    ExpectLiftedOverShade(ui, "bar_themes_guide_close");
    // The step is already -1 and is not read again; this tap only has to end the guide and close
    // the bag.
    TapLifted();
    EXPECT_EQ(Opened(UIDialogName::GuideDialog), nullptr);
    EXPECT_TRUE(RunUntil([] { return Opened(UIDialogName::InGameBagDialog) == nullptr; }, 2))
        << "the lifted close button closes the bag";
    EXPECT_TRUE(RunUntil([] { return Container()->anchoredPosition().y == 0; }, 2))
        << "the bar comes back";

    // Tapped again, the bag opens without the finished guide.
    TapAt(Themes());
    ASSERT_NE(Opened(UIDialogName::InGameBagDialog), nullptr);
    // Ten frames give the guide time to appear if it were still due; checking at once would prove
    // little.
    Step(kFrame, 10);
    EXPECT_EQ(Opened(UIDialogName::GuideDialog), nullptr);
}

TEST_F(ThemesButtonTest, InLandscapeTheBackKeyEndsTheGuideThenAsksToQuitOverTheBag) {
    BootToBar();
    engine::UiSystem ui(engine(), &m_renderer);
    // The size is changed after the boot, so the bar has to turn with an open page before the
    // themes button is tapped.
    engine::Screen::SetSize(960, 540);
    m_renderer.Resize(960, 540);
    AdaptMgr::Existing()->CheckOrientation(false);
    Step(kFrame, 3);
    ThemeGuideDue(0);

    const engine::render::Image& bar = Shot(ui, "bar_themes_button_landscape");
    const auto palette = PixelAt(bar, Centre(Themes()->transform()->Find("Icon")->gameObject()));
    EXPECT_GT(palette.r, palette.b + 50) << "the palette on the landscape bar";

    TapAt(Themes());
    ASSERT_NE(Opened(UIDialogName::InGameBagDialog), nullptr);
    ASSERT_TRUE(LiftedTag("BackgroundItem")) << "on the backgrounds page the item comes first";
    ExpectLiftedOverShade(ui, "bar_themes_guide_landscape");
    // Kept now because the guide will be gone after the back key and can no longer name its
    // button.
    engine::Transform* cell = Lifted()->transform();

    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(Opened(UIDialogName::GuideDialog), nullptr) << "the back key ends the guide";
    ASSERT_NE(Opened(UIDialogName::InGameBagDialog), nullptr) << "the bag stays open";
    // Lifting takes the item out of the bag's tree, so the guide must hand it back when it is
    // broken off, or the bag would lose it.
    EXPECT_TRUE(cell->IsChildOf(Opened(UIDialogName::InGameBagDialog)->transform()))
        << "the item is back in the bag";
    // No step was completed, so the stored one is still 0 and the guide will start again the next
    // time the bag opens.
    EXPECT_EQ(TaskGuide::S()->GetGuideStep(TaskGuide::kThemeGuideName), 0) << "due again";

    // With the guide gone, the same key now meets the bag on top.
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_NE(Opened(UIDialogName::ExitAskDialog), nullptr)
        << "the bag takes no back key: the quit question opens";
    EXPECT_NE(Opened(UIDialogName::InGameBagDialog), nullptr);
}

TEST_F(ControlBarTest, ANewPageRightAfterAThemeFlightLeavesTheOldBarAlone) {
    BootToBar();
    // This reference does not keep the bar alive: it reads null once the bar is destroyed, which
    // is how the test knows that the old one has gone.
    const engine::Ref<GameControlBar> old(Bar());
    // A theme item is claimed, then New Game at once replaces the page and its bar.
    Vorn::EventSystem::S().Send(UICommonMessage::StartFlyThemeItem);
    // Only two frames into the flight, so its timers are still pending when the page is replaced.
    Step(kFrame, 2);
    UIMgr::S().ReplaceUIPage(UIPageName::GamePage, true, nullptr);
    // Waits for both halves of the change, the old bar destroyed and the new page's bar in place,
    // before time runs on.
    ASSERT_TRUE(RunUntil([&] { return old.get() == nullptr && Bar() != nullptr; }, 2));
    // Past both of the flight's timers: neither reaches the freed bar (ASan), and the new bar's
    // play button rests.
    Step(kFrame, 60);
    EXPECT_FLOAT_EQ(Bar()->m_buttonPlay->transform()->Find("Icon")->localScale().x, 1);
}

}  // namespace
}  // namespace spider_app
