// The sign-in and daily-challenge buttons of the play menu, over the real start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "data/prefs/player_prefs_mgr.h"
#include "data/res/localization_mgr.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"
#include "progression/challenge/button_challenge.h"
#include "progression/signin/button_daily.h"
#include "progression/signin/button_daily_sign.h"
#include "progression/signin/daily_sign_dialog.h"
#include "progression/signin/task_daily_sign.h"
#include "shell/home/home_dialog.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

using namespace std::chrono_literals;

// 7 March 2026, noon, in a zone at UTC.
class HomeFeatureButtonsTest : public GameStartTest {
protected:
    // The same date as in SetUp, but as a UTC day, because the sign-in stamps are counted in
    // seconds since the epoch. The two dates must be changed together.
    static constexpr std::chrono::sys_days kToday{std::chrono::year{2026} / 3 / 7};

    void SetUp() override {
        GameStartTest::SetUp();
        // With a zero offset, local noon and UTC noon are the same instant, so the stamps written
        // by SignedBefore fall on the intended local days. Noon also keeps them well away from
        // midnight.
        host().SetUtcOffset(0s);
        host().SetLocalTime(std::chrono::local_days{std::chrono::year{2026} / 3 / 7} + 12h);
    }
    // The last sign-in was cycle day `day`, `daysAgo` days back (negative: in the future).
    static void SignedBefore(int day, int daysAgo) {
        // With daysAgo 1 the stamp is noon on 6 March; with -2 it is noon on 9 March, ahead of the
        // host's clock.
        const auto at = kToday + 12h - std::chrono::days(daysAgo);
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
        // Written straight into the prefs, as an earlier session would have left them. The tests
        // do this after the boot but before OpenMenu, so the values are in place when the button
        // is first shown. The time is stored as text and the day as an integer.
        PlayerPrefsMgr::SetString("Task_4_DailyAwardTime", std::to_string(seconds), false);
        PlayerPrefsMgr::SetInt("Task_4_DailyAwardDay", day, false);
    }
    void OpenMenu() {
        HomeDialog::Show(nullptr, nullptr);
        Step(kFrame, 20);
        // The helpers below dereference these singletons, so a missing button has to show up here.
        ASSERT_NE(ButtonDailySign::S(), nullptr);
        ASSERT_NE(ButtonChallenge::S(), nullptr);
    }
    // An empty path means the button itself; a path that is not found gives null.
    static engine::GameObject* Sign(const std::string& part = "") {
        engine::Transform* root = ButtonDailySign::S()->transform();
        engine::Transform* found = part.empty() ? root : root->Find(part);
        return found != nullptr ? found->gameObject() : nullptr;
    }
    // The part must exist, since the result of Sign is dereferenced. It counts as shown only if
    // its parents are active too.
    static bool SignShows(const std::string& part) { return Sign(part)->activeInHierarchy(); }
    static engine::GameObject* Opened(UIDialogName name) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
};

TEST_F(HomeFeatureButtonsTest, TheSignInButtonCountsTheCycleAndOpensTodaysCard) {
    BootToDealtTable();
    // Day 2 was signed yesterday, so two of seven days are done and the dialog must open on day 2
    // + 1 = 3.
    SignedBefore(2, 1);
    OpenMenu();
    EXPECT_EQ(Sign("Progress/Count")->GetComponent<engine::Text>()->text(),
              "<color=#F5FF78>2</color> / 7");
    EXPECT_TRUE(SignShows("ImageNewTag")) << "day 3 waits";
    EXPECT_TRUE(SignShows("Progress"));
    EXPECT_FALSE(SignShows("LeftBonus"));

    engine::UiSystem ui(engine(), &m_renderer);
    Step(kFrame, 20);
    const engine::render::Image& shot = m_renderer.screen();
    if (const char* folder = std::getenv("SPIDER_SHOTS")) {
        shot.SavePng(std::string(folder) + "/home_feature_buttons.png");
    }
    // Here dy points down the picture, unlike the world's y: (-16, 12) is 16 pixels left of the
    // icon's pivot and 12 below it. The 960 is the screen height.
    const auto near = [&](engine::GameObject* object, float dx, float dy) {
        const engine::Vector3 p = object->transform()->position();
        return shot.Pixel(static_cast<int>(p.x + dx), static_cast<int>(960 - p.y + dy));
    };
    const auto gift = near(Sign("Icon"), -16, 12);
    EXPECT_GT(gift.r, gift.g + 80) << "the red gift";
    const auto calendar = near(ButtonChallenge::S()->transform()->Find("Icon")->gameObject(), 0, 8);
    EXPECT_GT(calendar.r + calendar.g, 2 * calendar.b + 60) << "the gold crown on the calendar";

    Tap(Sign());
    engine::GameObject* dialog = Opened(UIDialogName::DailySignDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetComponent<DailySignDialog>()->currentDay, 3);
}

TEST_F(HomeFeatureButtonsTest, AfterAPlainSignWithAVideoReadyItOffersTheMultiple) {
    BootToDealtTable();
    TaskDailySign& task = *TaskDailySign::S();
    // With the free video used and day 1 signed only once, the one thing left to offer is the
    // multiple by video, so the bonus label takes the place of the progress count.
    task.firstVideo(false);
    task.SetDailyAwardMultiple(1, 1);
    task.SetTodayIsSigned(1);
    OpenMenu();
    EXPECT_TRUE(SignShows("ImageNewTag")) << "the video multiple waits";
    EXPECT_TRUE(SignShows("LeftBonus"));
    EXPECT_FALSE(SignShows("Progress"));

    // Once the day is multiplied, the closing dialog refreshes the button.
    task.SetDailyAwardMultiple(5, 1);
    Tap(Sign());
    ASSERT_NE(Opened(UIDialogName::DailySignDialog), nullptr);
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 4);
    EXPECT_EQ(Opened(UIDialogName::DailySignDialog), nullptr);
    EXPECT_FALSE(SignShows("ImageNewTag"));
    EXPECT_TRUE(SignShows("Progress"));
    EXPECT_EQ(Sign("Progress/Count")->GetComponent<engine::Text>()->text(),
              "<color=#F5FF78>1</color> / 7");
}

TEST_F(HomeFeatureButtonsTest, AClockSetBackWarnsInsteadOfOpeningTheSignIn) {
    BootToDealtTable();
    // The last sign-in lies two days in the future. The stored day 4 is then disregarded, and the
    // count reads 0 and not 4.
    SignedBefore(4, -2);
    OpenMenu();
    EXPECT_EQ(Sign("Progress/Count")->GetComponent<engine::Text>()->text(),
              "<color=#F5FF78>0</color> / 7")
        << "no day counts as signed";
    EXPECT_FALSE(SignShows("ImageNewTag")) << "nothing can be signed";
    EXPECT_TRUE(SignShows("Progress"));
    EXPECT_FALSE(SignShows("LeftBonus"));
    Tap(Sign());
    EXPECT_EQ(Opened(UIDialogName::DailySignDialog), nullptr);
    // The tap is still answered, but by the common alert in place of the sign-in dialog.
    engine::GameObject* alert = Opened(UIDialogName::CommonAlert);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->activeInHierarchy());
    bool shown = false;
    // Searches every text in the alert, so its layout does not matter, and compares with the
    // localized string, so the language does not either.
    for (const engine::Text* text : alert->GetComponentsInChildren<engine::Text>()) {
        shown = shown || text->text() == Loc::Get("Localtime_error");
    }
    EXPECT_TRUE(shown) << "the alert asks to check the device's date and time";
}

TEST_F(HomeFeatureButtonsTest, TheChallengeButtonOpensTheCalendarAndShowsTodaysNewTag) {
    BootToDealtTable();
    OpenMenu();
    engine::GameObject* button = ButtonChallenge::S()->gameObject();
    // Reads the tag's own active flag, whatever the state of its parents.
    EXPECT_TRUE(button->transform()->Find("ImageNewTag")->gameObject()->activeSelf())
        << "today's challenge is not won";
    Tap(button);
    EXPECT_NE(Opened(UIDialogName::DailyChallenge), nullptr);
}

TEST_F(HomeFeatureButtonsTest, TheGameScreensGoalsButtonOpensTheGoalsAndPulsesForTheToast) {
    BootToDealtTable();
    ButtonDaily* daily = ButtonDaily::S();
    ASSERT_NE(daily, nullptr) << "on the game page";
    EXPECT_FLOAT_EQ(daily->m_imageProgressBar->fillAmount(), 0) << "no goal done yet";
    EXPECT_EQ(daily->targetTrans(), daily->m_trCheck.get()) << "the toast flies to the check";
    {
        // The block ends the UI system's life after the picture, before the taps and the pulse
        // below.
        engine::UiSystem ui(engine(), &m_renderer);
        Step(kFrame, 2);
        const engine::render::Image& shot = m_renderer.screen();
        if (const char* folder = std::getenv("SPIDER_SHOTS")) {
            shot.SavePng(std::string(folder) + "/game_goals_button.png");
        }
        const engine::Vector3 at = daily->m_trCheck->position();
        // World y points up, so it is subtracted from the screen height of 960 to get the image
        // row.
        const auto check = shot.Pixel(static_cast<int>(at.x), static_cast<int>(960 - at.y));
        EXPECT_GT(check.g, check.r + 40) << "the green check mark";
    }

    // The same tap is made on the same object with the flag set and, at the end, cleared, so only
    // the flag can account for the different outcomes.
    daily->bDisable = true;
    Tap(daily->gameObject());
    EXPECT_EQ(Opened(UIDialogName::DailyGoalDialog), nullptr) << "locked while auto-completing";
    daily->bDisable = false;

    int pulses = 0;
    daily->Animation(1.3F, [&] { ++pulses; });
    // Three frames in, the check must be more than 5 % enlarged; twelve frames later it is back at
    // scale 1 and the callback has run once.
    Step(kFrame, 3);
    EXPECT_GT(daily->m_trCheck->localScale().x, 1.05F);
    Step(kFrame, 12);
    EXPECT_EQ(pulses, 1) << "there and back, then the callback";
    EXPECT_NEAR(daily->m_trCheck->localScale().x, 1, 1e-3);

    Tap(daily->gameObject());
    EXPECT_NE(Opened(UIDialogName::DailyGoalDialog), nullptr);
}

}  // namespace
}  // namespace spider_app
