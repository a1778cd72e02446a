/*
 * Runs the suit guide as a player would and checks how it leaves the stored step, the suit setting
 * and the caller's callback. A test sets the step, asks the guide to show, then answers page by
 * page; Page() finds whatever guide dialog is open and Answer() presses on it. The step lives in
 * player prefs and the suit in the settings, so both carry over from one run to the next within a
 * test and are set again before the guide is asked to show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/blocks/settings.h"
#include "engine/input/input_system.h"
#include "engine/ui/toggle.h"
#include "progression/guides/guide_suit_dialog.h"
#include "progression/guides/task_guide_suit.h"
#include "shell/home/setting_dialog.h"
#include "tests/progression/bag/bag_fixture.h"

namespace spider_app {
namespace {

class SuitGuideTest : public BagTest {
protected:
    // Looks the dialog up on each call, so nullptr means that the guide is off the screen; the
    // tests use that as their check for a closed flow.
    static GuideSuitDialog* Page() {
        engine::GameObject* open = Dialog(UIDialogName::GuideSuitDialog);
        return open != nullptr ? open->GetComponent<GuideSuitDialog>() : nullptr;
    }
    // One answer on the page showing: a button by name, or "Back" for the back key.
    void Answer(const std::string& answer) {
        ASSERT_NE(Page(), nullptr) << answer;
        if (answer == "Back") {
            host().PressKey(engine::KeyCode::Escape);
            Step(kFrame, 2);
            return;
        }
        GuideSuitDialog& page = *Page();
        // OK is the fallback, so any string that matches none of the four names, a misspelt one
        // included, picks m_buttonOk; the Shown check below then fails on a page without that
        // button.
        engine::Button* button = answer == "NotNow"   ? page.m_buttonNotNow.get()
                                 : answer == "TryNow" ? page.m_buttonTryNow.get()
                                 : answer == "No"     ? page.m_buttonNo.get()
                                 : answer == "Yes"    ? page.m_buttonYes.get()
                                                      : page.m_buttonOk.get();
        ASSERT_TRUE(Shown(button->gameObject())) << answer << " is not on this page";
        TapAndSee(button);
    }
    static Settings& settings() { return DataMgr::S().settings(); }
};

TEST_F(SuitGuideTest, EveryPathEndsTheFlowExactlyOnce) {
    struct Case {
        int startStep;
        int startSuit;
        std::vector<std::string> answers;
        int endStep;
        int endSuit;
    };
    // Read a row as start step, start suit, answers, end step, end suit: {1, 1, {"No", "OK"}, -1,
    // 0} starts at step 1 with suit 1, and refusing puts the suit back to 0. The rows with no
    // answers expect no page at all, yet still one callback.
    const std::vector<Case> cases{{-2, 0, {"TryNow"}, 3, 1},
                                  {-2, 0, {"NotNow", "OK"}, -1, 0},
                                  {0, 0, {"Back", "Back"}, -1, 0},
                                  {1, 1, {"No", "OK"}, -1, 0},
                                  {1, 1, {"Yes", "OK"}, -1, 1},
                                  {1, 1, {"Back", "OK"}, -1, 1},
                                  {-1, 0, {}, -1, 0},
                                  {3, 1, {}, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from step " + std::to_string(c.startStep) + ", " +
                     std::to_string(c.answers.size()) + " answers");
        // A new deal blocks input while it is dealt.
        ASSERT_TRUE(RunUntil([] { return Blockers() == 0; }, 8));
        TaskGuideSuit::step(c.startStep);
        settings().suit(c.startSuit);
        int flowEnds = 0;
        TaskGuideSuit::S()->ShowAppLaunchNotificationUI([&flowEnds] { ++flowEnds; });
        Step(kFrame, 2);
        for (const std::string& answer : c.answers) {
            // Tested before every answer, so a callback that comes after the first of two answers
            // fails here; the final count of 1 alone would not show that it came early.
            EXPECT_EQ(flowEnds, 0) << "still asking";
            Answer(answer);
        }
        Step(kFrame, 4);
        EXPECT_EQ(flowEnds, 1);
        EXPECT_EQ(Page(), nullptr);
        EXPECT_EQ(TaskGuideSuit::step(), c.endStep);
        EXPECT_EQ(settings().suit(), c.endSuit);
    }
    // Depends on the order of the rows: the last one ends at step 3, and that is the value still
    // stored here.
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Task_18_Step", 0), 3) << "stored under the task's key";
}

TEST_F(SuitGuideTest, ThePagesShowTheirTextsPictureAndAnswers) {
    TaskGuideSuit::step(-2);
    int flowEnds = 0;
    TaskGuideSuit::S()->ShowAppLaunchNotificationUI([&flowEnds] { ++flowEnds; });
    Step(kFrame, 3);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->m_textTitle->text(), "Challenge Yourself");
    EXPECT_TRUE(Shown(Page()->m_buttonTryNow->gameObject()));
    EXPECT_FALSE(Shown(Page()->m_buttonOk->gameObject()));
    const engine::render::Image& first = Shot("suit_guide_challenge");
    EXPECT_GT(PixelOf(first, *Page()->m_imageContent->gameObject(), 0.05f, 0.5f).g, 90)
        << "the felt of the picture";
    Answer("NotNow");
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->m_textTitle->text(), "Change Any Time");
    EXPECT_TRUE(Shown(Page()->m_buttonOk->gameObject()));
    EXPECT_FALSE(Shown(Page()->m_buttonNotNow->gameObject()));
    Shot("suit_guide_any_time");
    Answer("OK");
    EXPECT_TRUE(settings().settingNewTag());
    EXPECT_EQ(flowEnds, 1);
}

TEST_F(SuitGuideTest, PickingAnotherSuitCountInTheSettingsEndsTheGuideForGood) {
    settings().settingNewTag(true);
    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 3);
    engine::Transform* chip =
        Dialog(UIDialogName::SettingDialog)->transform()->Find("Panel/List/Content/Modes/Mode2");
    ASSERT_NE(chip, nullptr);
    ScrollIntoView(chip->gameObject());
    TapAndSee(chip->gameObject());
    EXPECT_EQ(TaskGuideSuit::step(), -1) << "even before the guide ever showed";
    EXPECT_FALSE(settings().settingNewTag());
    UIMgr::S().CloseUIDialog(UIDialogName::InGameModeDialog);
    UIMgr::S().CloseUIDialog(UIDialogName::SettingDialog);

    int flowEnds = 0;
    TaskGuideSuit::S()->ShowAppLaunchNotificationUI([&flowEnds] { ++flowEnds; });
    Step(kFrame, 2);
    EXPECT_EQ(Page(), nullptr) << "the guide never shows afterwards";
    // The callback has to come even when no page shows, so a caller waiting on it can go on.
    EXPECT_EQ(flowEnds, 1);
}

}  // namespace
}  // namespace spider_app
