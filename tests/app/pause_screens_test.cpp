/*
 * These tests drive the pause panel and the pause menu over a booted game, mostly through taps and
 * keys. The panel is a global control that opens on a return to the app or through
 * PausePanel::Show; it holds the time scale at 0 while it is up, and closing it sets 1 again. The
 * menu is a dialog that gets three callbacks and runs the one whose button was pressed. The
 * helpers find parts by their path under either root, and the tests set the win count first
 * because it decides what may show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "shell/home/pause_dialog.h"
#include "shell/home/pause_panel.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

// The pause panel and the pause menu over a booted game.
class PauseScreensTest : public GameStartTest {
protected:
    // Looked up again on each call, so a test can go on using it after the panel closes and
    // reopens. It is null when no panel was opened.
    static engine::GameObject* Panel() {
        return UIMgr::S().GetOpenedGlobalControl(UIGlobalControlName::PausePanel);
    }
    static bool Showing() {
        return UIMgr::S().GetGlobalControlOpeningCount(UIGlobalControlName::PausePanel) > 0;
    }
    // A null root gives null just as a missing path does, so lookups can be chained without
    // checking the root first.
    static engine::GameObject* Part(engine::GameObject* root, const std::string& path) {
        engine::Transform* found = root != nullptr ? root->transform()->Find(path) : nullptr;
        return found != nullptr ? found->gameObject() : nullptr;
    }
    // A missing part counts as inactive. activeInHierarchy also makes a part inactive when a
    // parent is hidden, which activeSelf would not show.
    static bool Active(engine::GameObject* root, const std::string& path) {
        engine::GameObject* part = Part(root, path);
        return part != nullptr && part->activeInHierarchy();
    }
    // "(none)" keeps a missing part apart from an empty text, which the check for an empty
    // Result/Panel/Content relies on. A part that exists must have a Text component, since the
    // result is used unchecked.
    static std::string TextOf(engine::GameObject* root, const std::string& path) {
        engine::GameObject* part = Part(root, path);
        return part != nullptr ? part->GetComponent<engine::Text>()->text() : "(none)";
    }
    void Press(engine::GameObject* root, const std::string& path) {
        engine::GameObject* part = Part(root, path);
        // A failed ASSERT leaves this helper but not the calling test, which carries on with its
        // next line.
        ASSERT_NE(part, nullptr) << path;
        TapAndSee(part);
    }
    void Back() {
        host().PressKey(engine::KeyCode::Escape);
        Step(kFrame, 2);
    }
    // The player leaves the app for `seconds` and comes back.
    void LeaveFor(double seconds) {
        // The real time has to pass between the two SetPaused calls, so that it counts as time
        // away. The two frames afterwards give the panel a chance to open before the caller looks.
        host().SetPaused(true);
        host().AdvanceRealTime(seconds);
        host().SetPaused(false);
        Step(kFrame, 2);
    }
};

TEST_F(PauseScreensTest, ComingBackShowsThePanelWhileGameTimeStandsStill) {
    BootToDealtTable();
    LeaveFor(5);
    EXPECT_FALSE(Showing()) << "a player without a win sees no panel";

    // The conditions are tried one at a time: 5 s away without a win, then a win with 0.5 s away,
    // then a win with 5 s away, which is the case that opens the panel.
    DataMgr::S().player().totalWinCount(1);
    LeaveFor(0.5);
    EXPECT_FALSE(Showing()) << "not after a second or less";
    LeaveFor(5);
    ASSERT_TRUE(Showing());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const float gameTime = engine::Time::time();
    // Six steps of 0.5 s would move game time by 3 s at scale 1, so an equal reading shows that it
    // is really stopped.
    Step(0.5, 6);
    EXPECT_EQ(engine::Time::time(), gameTime) << "game time stands still";
    EXPECT_TRUE(Active(Panel(), "Panel/PauseTitle"));
    EXPECT_FALSE(Active(Panel(), "Panel/Quit"));
    // TextOf ignores whether a part is active, so the reward can be read on both faces of the
    // video bar although they are not shown together.
    EXPECT_EQ(TextOf(Panel(), "Panel/VideoBar/Enable/Reward"), "+100");
    EXPECT_EQ(TextOf(Panel(), "Panel/VideoBar/Disable/Reward"), "+100");

    PausePanel::Show(PausePanel::PanelType::Pause);
    EXPECT_TRUE(Showing()) << "a second pause request changes nothing";
    Press(Panel(), "Panel/Start");
    EXPECT_FALSE(Showing());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Step(0.5, 2);
    EXPECT_GT(engine::Time::time(), gameTime);

    PausePanel::Show(PausePanel::PanelType::Pause);
    ASSERT_TRUE(Showing()) << "the same object shows again";
    // The panel is up from the Pause request above. A second Pause request leaves it alone, while
    // a Quit request closes it instead of switching its type.
    PausePanel::Show(PausePanel::PanelType::Quit);
    EXPECT_FALSE(Showing()) << "a quit request closes a showing panel";
}

TEST_F(PauseScreensTest, TheSoundSwitchFlipsTheSettingAndItsLook) {
    BootToDealtTable();
    DataMgr::S().player().totalWinCount(1);
    // Held by reference, so each sound() below reads the value the last press left.
    Settings& settings = DataMgr::S().settings();
    ASSERT_TRUE(settings.sound());
    PausePanel::Show(PausePanel::PanelType::Pause);
    Step(kFrame, 1);
    const std::string sw = "Panel/SoundRow/Switch/";
    EXPECT_TRUE(Active(Panel(), sw + "buttonOn"));
    EXPECT_FALSE(Active(Panel(), sw + "buttonOff"));
    Press(Panel(), "Panel/SoundRow/Switch");
    EXPECT_FALSE(settings.sound());
    EXPECT_FALSE(Active(Panel(), sw + "buttonOn"));
    EXPECT_TRUE(Active(Panel(), sw + "buttonOff"));
    Press(Panel(), "Panel/SoundRow/Switch");
    EXPECT_TRUE(settings.sound());
    EXPECT_TRUE(Active(Panel(), sw + "buttonOn"));
}

TEST_F(PauseScreensTest, AWatchedVideoPaysOnceAndShowsTheAmount) {
    BootToDealtTable();
    DataMgr::S().player().totalWinCount(1);
    const int coins = DataMgr::S().player().coins();
    PausePanel::Show(PausePanel::PanelType::Pause);
    Step(kFrame, 1);
    ASSERT_TRUE(Active(Panel(), "Panel/VideoBar/Enable"));
    EXPECT_FALSE(Active(Panel(), "Panel/VideoBar/Disable"));
    Press(Panel(), "Panel/VideoBar");
    ASSERT_TRUE(RunUntil([&] { return Active(Panel(), "Result"); }, 8));
    // Two more seconds pass before the balance is read, so that a late second payment would show
    // up as more than 100 extra coins.
    Step(0.5, 4);
    EXPECT_EQ(TextOf(Panel(), "Result/Panel/Header/Title"), "Congratulations");
    EXPECT_EQ(TextOf(Panel(), "Result/Panel/Amount"), "+ 100");
    EXPECT_EQ(TextOf(Panel(), "Result/Panel/Content"), "");
    EXPECT_TRUE(Active(Panel(), "Result/Panel/Coin"));
    EXPECT_EQ(DataMgr::S().player().coins(), coins + 100) << "paid once";
    EXPECT_TRUE(Showing()) << "the panel stays up behind its result";
}

TEST_F(PauseScreensTest, WithoutAVideoTheResultPanelWarnsAndHoldsTheBackKey) {
    // Boots by hand to pass the setting that leaves rewarded videos unfilled. It then waits for
    // the next scene, and after that for a game page with no input blockers, so that the later
    // taps are not held back.
    Boot(R"({"adFill": {"rewardedvideo": false}})");
    ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
    ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
    DataMgr::S().player().totalWinCount(1);
    const int coins = DataMgr::S().player().coins();
    PausePanel::Show(PausePanel::PanelType::Pause);
    Step(kFrame, 1);
    ASSERT_TRUE(Active(Panel(), "Panel/VideoBar/Disable")) << "no video is filled";
    Press(Panel(), "Panel/VideoBar");
    ASSERT_TRUE(Active(Panel(), "Result"));
    EXPECT_EQ(TextOf(Panel(), "Result/Panel/Header/Title"), "Warning");
    EXPECT_EQ(TextOf(Panel(), "Result/Panel/Content"), "video is not available");
    EXPECT_FALSE(Active(Panel(), "Result/Panel/Coin"));
    EXPECT_EQ(DataMgr::S().player().coins(), coins);

    // The same key is pressed twice. With the result open it must leave the panel up; once Done
    // has hidden the result, it closes the panel and restores the time scale.
    Back();
    EXPECT_TRUE(Showing()) << "the back key waits for the result panel";
    Press(Panel(), "Result/Panel/Done");
    EXPECT_FALSE(Active(Panel(), "Result"));
    Back();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::ExitAskDialog), nullptr)
        << "the panel took the key";
}

TEST_F(PauseScreensTest, ForceCloseWithoutAPanelStillRestoresTime) {
    BootToDealtTable();
    // Time is stopped by hand with no panel open, so the reset to 1 cannot come from closing one.
    engine::Time::SetTimeScale(0);
    PausePanel::ForceClose();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(PauseScreensTest, ThePauseMenuShowsItsChoicesByTheWinsAndRunsThemAfterClosing) {
    BootToDealtTable();
    struct Case {
        int wins;
        bool random;
        bool newGame;
        bool home;
    };
    // The fields are wins, random, newGame and home. With no wins a random deal offers neither
    // extra button, one win on a graded deal adds Home alone, and one win on a random deal adds
    // both.
    for (const Case c :
         {Case{0, true, false, false}, Case{1, false, false, true}, Case{1, true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.wins) + (c.random ? " random" : " graded"));
        DataMgr::S().player().totalWinCount(c.wins);
        PauseDialog::Show(c.random, {}, {}, {});
        Step(kFrame, 2);
        engine::GameObject* menu = UIMgr::S().GetOpenedUIDialogByName(UIDialogName::PauseDialog);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Active(menu, "Panel/NewGame"), c.newGame);
        EXPECT_EQ(Active(menu, "Panel/Home"), c.home);
        EXPECT_TRUE(Active(menu, "Panel/Restart"));
        Press(menu, "Panel/Close");
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::PauseDialog), nullptr);
    }

    std::string ran;
    // Each press closes the menu, so it is opened again for every button. The win count is still 1
    // from the last case and the deal is random, which is what makes all three buttons available.
    const auto open = [&] {
        PauseDialog::Show(
            true, [&] { ran += "new "; }, [&] { ran += "restart "; }, [&] { ran += "home "; });
        Step(kFrame, 2);
        return UIMgr::S().GetOpenedUIDialogByName(UIDialogName::PauseDialog);
    };
    for (const char* button : {"Panel/NewGame", "Panel/Restart", "Panel/Home"}) {
        Press(open(), button);
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::PauseDialog), nullptr);
    }
    // The string records order and number of calls, so a callback that was swapped, skipped or run
    // twice would change it.
    EXPECT_EQ(ran, "new restart home ");
}

TEST_F(PauseScreensTest, ThePanelIsDrawnInBothOrientations) {
    BootToDealtTable();
    DataMgr::S().player().totalWinCount(1);
    PausePanel::Show(PausePanel::PanelType::Pause);
    InBothOrientations("pause", [&](const engine::render::Image& shot, int width, int height) {
        // Takes fractions of the shot's size, so the same points serve both orientations. On a 540
        // by 960 shot, (0.02, 0.98) is pixel (10, 940).
        const auto at = [&, width = width, height = height](double x, double y) {
            return shot.Pixel(static_cast<int>(width * x), static_cast<int>(height * y));
        };
        const auto corner = at(0.02, 0.98);
        EXPECT_LT(corner.r + corner.g + corner.b, 200) << "the dark backdrop";
        const auto paper = at(0.5, 0.5);
        EXPECT_GT(paper.r, 180) << "the panel's paper in the middle";
        EXPECT_GT(paper.g, 150);
    });
}

}  // namespace
}  // namespace spider_app
