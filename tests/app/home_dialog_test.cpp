/*
 * Drives the play menu and the game page's mode button through real taps on a booted game. The
 * menu is opened from the control bar, then closed or used to replace the page, and the checks
 * read the dialog manager, the page singletons and the analytics log on disk. Pictures in both
 * orientations are sampled at points given as fractions of a part's rectangle. The mode button's
 * tests follow its progress bar through animations and messages, then switch to the daily
 * challenge. A table must be dealt before the menu is opened or the button is read, as both hang
 * on the current page.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/image.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "native/event_log.h"
#include "progression/challenge/ui_daily_challenge_dialog.h"
#include "shell/bars/game_control_bar.h"
#include "shell/bars/top_bar.h"
#include "shell/home/home_buttons.h"
#include "shell/home/home_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

using CardGame::Spider::Round;

// The delay is a running sum: an active entry first adds 0.15 and then takes the sum, while an
// inactive one takes the sum as it stands. For active, inactive, active that gives 0.15, 0.15,
// 0.30; a leading inactive entry gets 0.
TEST(HomeDialogPopDelays, EachActiveObjectStartsAStepLaterAndAnInactiveOneAddsNone) {
    const std::vector<std::pair<std::vector<bool>, std::vector<float>>> cases = {
        {{true, false, true}, {0.15f, 0.15f, 0.30f}},
        {{false, true}, {0.0f, 0.15f}},
        {{true, true, true, true}, {0.15f, 0.30f, 0.45f, 0.60f}},
        {{}, {}},
    };
    for (const auto& [active, expected] : cases) {
        const std::vector<float> delays = HomeDialog::PopDelays(active);
        // A wrong size must end the test here, because the loop below indexes the expected list by
        // the result's length.
        ASSERT_EQ(delays.size(), expected.size());
        for (size_t i = 0; i < delays.size(); ++i) {
            // Repeated float additions of 0.15 need not equal the written constants bit for bit,
            // hence the tolerance.
            EXPECT_NEAR(delays[i], expected[i], 1e-5) << i;
        }
    }
}

// The play menu opened from the control bar's play button over a booted game.
class HomeDialogTest : public GameStartTest {
protected:
    // Goes through the bar's own button, so the tap path is tested along with the menu. A failed
    // assertion returns from this helper only; the calling test carries on.
    void OpenMenu() {
        GameControlBar* bar = GamePage::S()->m_gameControlBar.get();
        ASSERT_NE(bar, nullptr);
        TapAndSee(bar->m_buttonPlay);
        ASSERT_NE(Menu(), nullptr) << "the play button opens the menu";
    }
    // Looked up on each call, so it turns null once the menu has closed. Keep no pointer from it
    // across a close.
    static engine::GameObject* Menu() {
        return UIMgr::S().GetOpenedUIDialogByName(UIDialogName::HomeDialog);
    }
    // The path is relative to the menu's root. The result is null both when the menu is closed and
    // when the path finds nothing, so callers check it before use.
    static engine::GameObject* Part(const std::string& path) {
        engine::Transform* found = Menu() ? Menu()->transform()->Find(path) : nullptr;
        return found ? found->gameObject() : nullptr;
    }
    using GameStartTest::Tap;
    // This overload would hide the inherited ones by name, which is why the using declaration
    // stands above it. The part is looked up at the moment of the tap, and a path that finds
    // nothing fails before any touch is sent.
    void Tap(const std::string& path) {
        engine::GameObject* part = Part(path);
        ASSERT_NE(part, nullptr) << path;
        TapAndSee(part);
    }
    // The menu's closes reported to analytics so far.
    int MenuExits() const {
        // Reads the log afresh from its start on each call and counts matching lines. The
        // backslashes in the pattern are part of the text sought, because the event's quotes are
        // written escaped in the log. A log that cannot be opened counts as 0.
        std::ifstream log(dataFolder() / native::EventLog::kFileName);
        int exits = 0;
        for (std::string line; std::getline(log, line);) {
            exits +=
                line.find(R"(function_id\":\"home\",\"in_out_type\":\"out)") != std::string::npos;
        }
        return exits;
    }
    // Plays until the page was replaced by one whose table is ready.
    bool PageReplaced(const engine::Ref<GamePage>& old) {
        // The reference reads null once the old page is destroyed. Both conditions are needed:
        // TableReady alone could already be true for the old page.
        return RunUntil([&] { return old.get() == nullptr && TableReady(); }, 10);
    }
};

// Restart and new deal are tried one after the other on the same boot. Each must shut the menu at
// once, destroy the old page and bring up a ready table.
TEST_F(HomeDialogTest, NewDealAndRestartCloseTheMenuAndReplaceThePage) {
    BootToDealtTable();
    // Cleared so that finding the flag set later can only come from the restart.
    GameMgr::FirstStepGuidePassed(false);
    OpenMenu();
    EXPECT_FALSE(TopBar::bShow) << "coin gains in the menu fly to its own bar";
    ASSERT_NE(Part("Panel/Main"), nullptr);
    // The main buttons must have reached y 0 and the themes feature its full scale before the taps
    // below, which aim at where the parts stand.
    ASSERT_TRUE(RunUntil(
        [] {
            const auto* main = static_cast<engine::RectTransform*>(Part("Panel/Main")->transform());
            return main->anchoredPosition().y == 0 &&
                   Part("Panel/Features/Themes")->transform()->localScale().x == 1;
        },
        2))
        << "the buttons slide up and the features pop in";

    // The deal's id and the page are noted before the tap, as afterwards the manager and the
    // singleton speak for the new page.
    const std::string firstDeal = GameMgr::S()->GameID();
    const engine::Ref<GamePage> first(GamePage::S());
    Tap("Panel/Main/Restart");
    EXPECT_EQ(Menu(), nullptr);
    Step(kFrame, 1);
    EXPECT_TRUE(TopBar::bShow) << "the page's top bar again";
    ASSERT_TRUE(PageReplaced(first));
    EXPECT_EQ(GameMgr::S()->GameID(), firstDeal) << "the same deal again";
    EXPECT_TRUE(GameMgr::FirstStepGuidePassed());

    // The restart has just set the flag, so it is cleared again to show that the new deal sets it
    // by itself.
    GameMgr::FirstStepGuidePassed(false);
    const engine::Ref<GamePage> restarted(GamePage::S());
    OpenMenu();
    Tap("Panel/Main/NewGame");
    EXPECT_EQ(Menu(), nullptr);
    ASSERT_TRUE(PageReplaced(restarted));
    EXPECT_TRUE(GameMgr::FirstStepGuidePassed()) << "a new deal passes the tutorial";
}

// Opens the menu four times and leaves it a different way each time. Every way must close it, keep
// the same round, leave no input blockers behind and report exactly one exit.
TEST_F(HomeDialogTest, ClosesByItsButtonTheMaskTheBackKeyAndTheHideMessage) {
    BootToDealtTable();
    const Round* round = PlayingRound();
    for (const std::string way : {"close", "mask", "back", "message"}) {
        SCOPED_TRACE(way);
        OpenMenu();
        if (way == "close") {
            Tap("Panel/Close");
        } else if (way == "mask") {
            TapAt({10, 10}, 2, Part("Mask"));  // beside the panel
        } else if (way == "back") {
            // The back key must be used up by the menu; if it went further it could bring up the
            // exit question, which is checked for below.
            host().PressKey(engine::KeyCode::Escape);
            Step(kFrame, 2);
        } else {
            Vorn::EventSystem::S().Send(UICommonMessage::HomePageHide);
            Step(kFrame, 2);
        }
        EXPECT_EQ(Menu(), nullptr);
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog), nullptr);
        // The pointer is compared, so a round dealt anew would fail even with identical cards.
        EXPECT_EQ(PlayingRound(), round) << "the round goes on";
        EXPECT_EQ(Blockers(), 0);
    }
    Step(kFrame, 2);
    // The count runs over the whole log, so 4 means one report for each pass of the loop; a way
    // that reported twice would push it higher.
    const int exits = MenuExits();
    EXPECT_EQ(exits, 4) << "each way out reports the menu's close";
    // A closed menu no longer answers the hide message: no second close is reported.
    Vorn::EventSystem::S().Send(UICommonMessage::HomePageHide);
    Step(kFrame, 2);
    EXPECT_EQ(MenuExits(), exits);
    EXPECT_EQ(Blockers(), 0);
}

TEST_F(HomeDialogTest, IsDrawnInBothOrientations) {
    BootToDealtTable();
    OpenMenu();
    // Gives the menu's opening animations time to end, so the sampled points lie where the parts
    // come to rest.
    Step(kFrame, 30);
    InBothOrientations("home", [&](const engine::render::Image& shot, int width, int height) {
        // The pixel at a fraction of a part's rectangle, from its lower left corner.
        const auto at = [&](const std::string& path, float fx, float fy) {
            // Corner 0 is the lower left and corner 2 the upper right. World y grows upward and
            // picture rows grow downward, hence the flip: a panel from y 100 to 700 sampled at 0.6
            // gives y 460, which is row 499 of a picture 960 high.
            const auto* rect = static_cast<engine::RectTransform*>(Menu()->transform()->Find(path));
            const auto corners = rect->GetWorldCorners();
            const float x = corners[0].x + (corners[2].x - corners[0].x) * fx;
            const float y = corners[0].y + (corners[2].y - corners[0].y) * fy;
            return shot.Pixel(static_cast<int>(x), shot.height() - 1 - static_cast<int>(y));
        };
        const auto corner = shot.Pixel(4, height / 2);
        EXPECT_LT(corner.r + corner.g + corner.b, 200) << "the shade over the table";
        const auto paper = at("Panel", 0.5f, 0.6f);
        EXPECT_GT(paper.r, 200) << "the panel's paper";
        // Sampled near the button's right end. Comparing channels instead of an exact colour
        // leaves room for shading: 60, 170, 70 passes, since 170 exceeds 60 + 30.
        const auto newGame = at("Panel/Main/NewGame", 0.92f, 0.5f);
        EXPECT_GT(newGame.g, newGame.r + 30) << "the green new-deal button";
        const auto restart = at("Panel/Main/Restart", 0.92f, 0.5f);
        EXPECT_GT(restart.r, restart.b + 60) << "the orange restart button";
        const auto disc = at("Panel/Features/Themes/Disc", 0.5f, 0.2f);
        EXPECT_GT(disc.g, disc.r + 30) << "the themes button's green disc";
        // The header's ribbon and title lie whole on the screen, drawn at both ends.
        const auto header =
            static_cast<engine::RectTransform*>(Menu()->transform()->Find("Panel/Header"))
                ->GetWorldCorners();
        // Tests the lower left and upper right corners against all four sides of the screen.
        const bool whole = header[0].y >= 0 && header[2].y <= static_cast<float>(height) &&
                           header[0].x >= 0 && header[2].x <= static_cast<float>(width);
        EXPECT_TRUE(whole) << "the header is cut: " << header[0].x << "," << header[0].y << " - "
                           << header[2].x << "," << header[2].y;
        for (const float fx : {0.2f, 0.8f}) {
            // A header that is cut has already failed above, and sampling it could read outside
            // the picture.
            if (!whole) {
                break;
            }
            const auto ribbon = at("Panel/Header", fx, 0.5f);
            EXPECT_GT(ribbon.g, ribbon.r + 30) << "the green ribbon at " << fx;
        }
    });
}

// The game page's mode button: the deal's kind and its collected runs.
class ButtonModeTest : public GameStartTest {
protected:
    // Goes through the singleton each time, because the button belongs to the page and a new page
    // brings another one.
    static engine::Image* Bar() { return ButtonMode::S()->m_imageProgressBar.get(); }
    static engine::GameObject* Calendar() {
        return UIMgr::S().GetOpenedUIDialogByName(UIDialogName::DailyChallenge);
    }
};

// Walks the bar's fill through an animated change, a repeated value, a killed animation, the
// closing animation and a refresh by message.
TEST_F(ButtonModeTest, TheBarFollowsTheCollectedRunsAndEmptiesAtTheEnd) {
    BootToDealtTable();
    ASSERT_NE(ButtonMode::S(), nullptr) << "the page holds the button";
    Step(kFrame, 30);  // the bars come in and show the progress so far
    EXPECT_EQ(ButtonMode::S()->state(), ButtonMode::Normal);
    EXPECT_FLOAT_EQ(Bar()->fillAmount(), 0);

    ButtonMode::S()->UpdateProgress(0.25f);
    Step(kFrame, 9);
    EXPECT_FLOAT_EQ(Bar()->fillAmount(), 0.25f);
    ButtonMode::S()->UpdateProgress(0.25f);
    // Kill doubles as a counter here: 0 means that no tween under this id was running, so setting
    // the value already shown started none.
    EXPECT_EQ(engine::TweenManager::Kill("ButtonMode"), 0) << "the value shown starts nothing";

    ButtonMode::S()->UpdateProgress(0.5f);
    // No frame is stepped between the update and the kill, so the fill can only have arrived by
    // being completed on the spot.
    ButtonMode::ForceKillAnimation();
    EXPECT_FLOAT_EQ(Bar()->fillAmount(), 0.5f) << "killed animations complete";

    // The call hands back the bar's transform at once, and the fill runs down to 0 over the frames
    // that follow.
    EXPECT_EQ(ButtonMode::S()->FinishAnimation(), Bar()->transform());
    Step(kFrame, 15);
    EXPECT_FLOAT_EQ(Bar()->fillAmount(), 0);

    // The page's star-box message sets the table's progress: none collected yet.
    ButtonMode::S()->UpdateProgress(0.75f);
    ButtonMode::ForceKillAnimation();
    // The fill stands at 0.75 at this point. Without that the bar would still be at 0 from the
    // closing animation, and the message's effect could not be seen.
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshStarBoxProgress);
    Step(kFrame, 9);
    EXPECT_FLOAT_EQ(Bar()->fillAmount(), GameMgr::S()->playingTableUI->collectionPlan());
}

TEST_F(ButtonModeTest, InTodaysChallengeItShowsTheThirdPairAndOpensTheCalendarUnlessDisabled) {
    using namespace std::chrono_literals;
    // The clock is fixed before the boot, so the game and the calendar agree on which day is today
    // whatever the machine's own date and zone.
    host().SetUtcOffset(0s);
    host().SetLocalTime(std::chrono::local_days{std::chrono::year{2026} / 3 / 7} + 12h);
    BootToDealtTable();
    Tap(ButtonMode::S()->m_button, 4);
    EXPECT_EQ(Calendar(), nullptr) << "a normal deal leaves the calendar shut";
    // It explains the star chest instead; a tap beside the note closes that.
    engine::GameObject* note =
        UIMgr::S().GetOpenedUIDialogByName(UIDialogName::StarChestDirectionDialog);
    ASSERT_NE(note, nullptr);
    TapAt({10, 10}, 4, note->transform()->Find("Shade")->gameObject());
    ASSERT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::StarChestDirectionDialog), nullptr);

    UIDailyChallengeDialog::Show(-1, nullptr);
    Step(kFrame, 2);
    Tap(Calendar()->transform()->Find("Panel/Play")->gameObject(), 1);
    // Starting the challenge replaces the page, so the mode button may be missing for a while; it
    // is tested for null before its state is read. Waiting for the blockers to clear makes sure
    // that the next taps get through.
    ASSERT_TRUE(RunUntil(
        [] {
            return Calendar() == nullptr && ButtonMode::S() != nullptr &&
                   ButtonMode::S()->state() == ButtonMode::TodayChallenge && Blockers() == 0;
        },
        8));
    // Index 2 is the third icon and bar sprite, the pair for today's challenge.
    EXPECT_EQ(ButtonMode::S()->m_imageIcon->sprite(), ButtonMode::S()->m_sprIcon[2].get());
    EXPECT_EQ(Bar()->sprite(), ButtonMode::S()->m_sprBar[2].get());

    ButtonMode::S()->bDisable = true;
    Tap(ButtonMode::S()->m_button, 1);
    Step(kFrame, 2);
    EXPECT_EQ(Calendar(), nullptr) << "disabled";
    ButtonMode::S()->bDisable = false;
    // The same tap works once the button is enabled again, which shows that the disabled one was
    // refused and did not simply miss.
    Tap(ButtonMode::S()->m_button);
    EXPECT_NE(Calendar(), nullptr);
}

}  // namespace
}  // namespace spider_app
