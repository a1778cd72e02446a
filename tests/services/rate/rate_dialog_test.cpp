/*
 * Exercises the rate prompt, the update prompt and the ways into the rate prompt, mostly through
 * simulated taps and keys, with screenshots for what is drawn. Five stars ask the platform for its
 * review, whose answer comes back later through VelGoogleReview and closes the prompt; a low
 * rating offers the feedback mail instead. Input takes effect as frames run, so the tests step
 * frames between an action and its check. Dialogs and their parts are looked up by name each time,
 * because a closed dialog can no longer be found.
 */
#include "services/rate/rate_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "bridge/tor_jni.h"
#include "bridge/vel_review_share.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/player.h"
#include "engine/ui/text.h"
#include "framework/debug/debug_mgr.h"
#include "native/scripted_native.h"
#include "services/rate/new_update_dialog.h"
#include "services/rate/task_rate.h"
#include "shell/home/setting_dialog.h"
#include "tests/framework/log_capture.h"
#include "tests/services/rate/rate_fixture.h"

namespace spider_app {
namespace {

constexpr UIDialogName kRate = UIDialogName::RateDialog;

class RateDialogTest : public RateTest {
protected:
    void SetUp() override {
        RateTest::SetUp();
        BootAllowingRate();
        // The flag is static and may still be set from an earlier test. Clearing it means that a
        // later true was caused by the test's own tap.
        TorJni::sIsPausedByApp = false;
    }
    // Opens the prompt as the win flow does; counts the close callback's calls.
    RateDialog* Open() {
        RateDialog* dialog = RateDialog::Show([this] { ++m_closed; });
        Step(kFrame, 2);
        return dialog;
    }
    // Gives null when the part is not found or has no Button, so a test can assert on the result
    // before using it.
    static engine::Button* Button(const std::string& path) {
        engine::GameObject* part = Part(kRate, "Panel/" + path);
        return part != nullptr ? part->GetComponent<engine::Button>() : nullptr;
    }
    // Taps a star through the pointer; the dialog's answer is drawn by the next frame.
    void TapStar(int rating) { TapAndSee(Button("Star" + std::to_string(rating)), 1); }
    // Draws the rating as text, one character per star, from whether the star's Image child is
    // active: a rating of 3 reads "***..".
    static std::string Filled() {
        std::string stars;
        for (int i = 1; i <= 5; ++i) {
            stars +=
                Part(kRate, "Panel/Star" + std::to_string(i) + "/Image")->activeSelf() ? '*' : '.';
        }
        return stars;
    }

    // Not reset between openings within a test, so a second opening that closes properly brings it
    // to 2.
    int m_closed = 0;
};

TEST_F(RateDialogTest, ALowRatingThanksAndOffersTheMailAndFiveStarsAskForTheReviewOnce) {
    native::ScriptedNative review("com.velmo.googlereview.IVelmoReviewManager");
    // The scripted request does nothing, so no answer arrives until the test sends one. That holds
    // the prompt in its waiting state long enough to check it.
    review.Define("openGoogleReview", [] {});
    ASSERT_NE(Open(), nullptr);
    // Showing the prompt is enough to raise this count, whatever the player then does. The win
    // flow reads the same count to decide whether to offer it.
    EXPECT_EQ(DataMgr::S().gameInfo().showRatePanelCount(), 1);
    EXPECT_EQ(Filled(), ".....");
    EXPECT_FALSE(Button("Contact")->gameObject()->activeSelf());
    EXPECT_FALSE(Button("Done")->gameObject()->activeSelf());

    TapStar(3);
    EXPECT_EQ(Filled(), "***..");
    EXPECT_EQ(Part(kRate, "Panel/Hint")->GetComponent<engine::Text>()->text(),
              "Thank you! Tell us how we can make the game better.");
    EXPECT_TRUE(Button("Contact")->gameObject()->activeSelf());
    EXPECT_TRUE(review.Calls().empty());

    TapStar(5);
    // A second tap on the fifth star while the first request is still waiting must not send
    // another.
    Tap(Button("Star5"), 1);
    EXPECT_EQ(Filled(), "*****");
    EXPECT_EQ(review.CallsOf("openGoogleReview").size(), 1U) << "asked once";
    EXPECT_TRUE(TorJni::sIsPausedByApp);
    EXPECT_FALSE(Button("Close")->IsInteractable());
    EXPECT_NE(Dialog(kRate), nullptr) << "waiting for the review";

    // Delivers the review's answer by hand. The prompt closes and calls back only after this.
    VelGoogleReview::OnGoogleReviewShowResult("1");
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(kRate), nullptr);
    EXPECT_EQ(m_closed, 1);
    EXPECT_FALSE(RateDialog::HasAutoShow()) << "once per install";
}

TEST_F(RateDialogTest, AReviewThatDidNotShowSendsThePlayerToTheStorePage) {
    // The desktop's review answers at once that it showed nothing.
    Open();
    // Capturing starts before the tap because the answer, and the log line that follows from it,
    // can come at once.
    LogCapture log;
    TapStar(5);
    EXPECT_TRUE(RunUntil([] { return Dialog(kRate) == nullptr; }, 1));
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "store rating page"));
    EXPECT_EQ(m_closed, 1);
}

// The close button is enabled 2 s after each time it was disabled, not at once the second time.
TEST_F(RateDialogTest, TheCloseButtonWaitsTwoSecondsAfterEveryDisabling) {
    native::ScriptedNative review("com.velmo.googlereview.IVelmoReviewManager");
    review.Define("openGoogleReview", [] {});
    RateDialog* dialog = Open();
    TapStar(5);
    // Six steps of 0.25 s stay under the two-second limit, and four more pass it.
    Step(0.25, 6);
    EXPECT_FALSE(Button("Close")->IsInteractable()) << "1.5 s";
    Step(0.25, 4);
    EXPECT_TRUE(Button("Close")->IsInteractable()) << "2.5 s";

    // Done stays hidden (no finger reaches it); its handler is called as its click would.
    ASSERT_FALSE(Button("Done")->gameObject()->activeInHierarchy());
    dialog->OnClickDone();
    EXPECT_EQ(review.CallsOf("openGoogleReview").size(), 2U) << "done repeats the request";
    Step(kFrame, 1);
    EXPECT_FALSE(Button("Close")->IsInteractable()) << "the count starts anew";
    // The frame above plus these 1.5 s are still short of two seconds; the two steps after them
    // bring the total just over. A timer left running from the first disabling would have enabled
    // the button too early.
    Step(0.25, 6);
    EXPECT_FALSE(Button("Close")->IsInteractable());
    Step(0.25, 2);
    EXPECT_TRUE(Button("Close")->IsInteractable());
}

TEST_F(RateDialogTest, TheBackKeyAndTheCloseButtonCloseAndCallBackOnce) {
    Open();
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(kRate), nullptr);
    EXPECT_EQ(m_closed, 1);

    Open();
    // The button and its screen position are taken while the prompt is open, since both taps are
    // aimed at that point.
    engine::Button* close = Button("Close");
    ASSERT_NE(close, nullptr);
    // Two taps delivered in one frame: both lifts come in the frame after their downs.
    const engine::Vector2 at = engine::TestHost::CentreOnScreen(*close->gameObject());
    // Makes sure the button, or a child of it, is the topmost thing at that point; otherwise the
    // taps would land elsewhere and the test would prove nothing.
    const engine::GameObject* top = engine::TestHost::TopHitAt(at);
    ASSERT_TRUE(top != nullptr && top->transform()->IsChildOf(close->transform()));
    // Kept as a copy, so it still holds the open prompt when the later screenshot is compared with
    // it.
    const engine::render::Image open = Shot("rate_open");
    host().PointerDown(at, 0);
    host().PointerDown(at, 1);
    Step(kFrame, 1);
    host().PointerUp(at, 0);
    host().PointerUp(at, 1);
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(kRate), nullptr);
    EXPECT_EQ(m_closed, 2) << "one call per opening, even for two taps in its last frame";
    // Further frames let the prompt and its shade leave the screen before the second picture is
    // taken.
    Step(kFrame, 10);
    EXPECT_GT(ChangedShare(open, Shot("rate_closed")), 0.1) << "the prompt and its shade went";
}

TEST_F(RateDialogTest, ContactOpensTheFeedbackMailAndCloses) {
    Open();
    TapStar(2);
    TapAndSee(Button("Contact"));
    EXPECT_TRUE(OpenedOneMail());
    EXPECT_TRUE(TorJni::sIsPausedByApp) << "the mail app's pause is the app's own";
    EXPECT_EQ(Dialog(kRate), nullptr);
    EXPECT_EQ(m_closed, 1);
}

TEST_F(RateDialogTest, TheWinFlowOffersItFromTheThirdWinWhileItWasNeverShownAndAllowed) {
    TaskRate* task = TaskRate::S();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->taskGameWinPriority, TaskGameWinPriority::Rate);
    struct Case {
        int wins;
        int shown;
        bool offered;
    };
    // The first two cases sit on either side of the limit of three wins. 40 wins shows that it is
    // a minimum and not an exact match, and the last case shows that one earlier showing is enough
    // to stop the offer.
    for (const Case& c :
         {Case{2, 0, false}, Case{3, 0, true}, Case{40, 0, true}, Case{3, 1, false}}) {
        // Packs both values into one number for the trace: 40 wins and no showing gives 400, 3
        // wins and one showing gives 31.
        SCOPED_TRACE(c.wins * 10 + c.shown);
        DataMgr::S().player().totalWinCount(c.wins);
        DataMgr::S().gameInfo().showRatePanelCount(c.shown);
        EXPECT_EQ(task->hasGameWinNotificationUI(), c.offered);
    }
    // The last case left the count at 1, which would block the offer. The win total is still 3, so
    // clearing the count is all that is needed.
    DataMgr::S().gameInfo().showRatePanelCount(0);
    int finished = 0;
    task->ShowGameWinNotificationUI([&] { ++finished; });
    Step(kFrame, 2);
    ASSERT_NE(Dialog(kRate), nullptr);
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(finished, 1) << "the flow goes on once the prompt closed";
    // Opening the prompt raised the count again, so the task has nothing more to offer although
    // the wins still qualify.
    EXPECT_FALSE(task->hasGameWinNotificationUI());
}

TEST_F(RateDialogTest, TheSettingsRateRowOpensItAndTheContactRowOpensTheMail) {
    DataMgr::S().player().totalPlayCount(3);
    SettingDialog::Show(SettingDialog::SettingType::HOME);
    Step(kFrame, 2);
    // Finds the row anew at each call, so its state is read as it is at that moment.
    auto row = [](const std::string& name) {
        return Part(UIDialogName::SettingDialog, "Panel/List/Content/" + name);
    };
    ASSERT_TRUE(row("Rate")->activeSelf());
    // A tap goes to a point on the screen, so the row has to be scrolled into view first.
    ScrollIntoView(row("Rate"));
    TapAndSee(row("Rate"));
    ASSERT_NE(Dialog(kRate), nullptr);
    EXPECT_FALSE(row("Rate")->activeSelf());
    EXPECT_TRUE(row("Contact")->activeSelf());
    TapAndSee(Button("Close"), 10);
    // OpenedOneMail accepts exactly one address, so nothing may have been opened before the
    // contact row is tapped.
    EXPECT_TRUE(m_opened.empty());
    ScrollIntoView(row("Contact"));
    Tap(row("Contact"));
    EXPECT_TRUE(OpenedOneMail());

    DebugMgr::sources().testB();
    Step(kFrame, 2);
    EXPECT_NE(Dialog(kRate), nullptr) << "the debug panel's second test button";
}

TEST_F(RateDialogTest, ThePromptIsDrawnWithItsStarsInPortraitAndLandscape) {
    Open();
    TapStar(3);
    // The same open prompt is drawn at both sizes, so the rating of 3 has to survive the change of
    // layout.
    for (const auto& [name, width, height] :
         {std::tuple{"rate_portrait", 540, 960}, std::tuple{"rate_landscape", 960, 540}}) {
        SCOPED_TRACE(name);
        const engine::render::Image& shot = Shot(name, width, height);
        // Samples four pixels in from a corner, outside the panel. The three channels add up to at
        // most 765, so a sum under 200 is dark.
        const auto corner = shot.Pixel(4, height - 4);
        EXPECT_LT(corner.r + corner.g + corner.b, 200) << "the dark backdrop";
        for (int i = 1; i <= 5; ++i) {
            // Colours are judged by the distance between channels, which leaves room for small
            // drawing differences. Gold needs red more than 80 above blue; an empty slot must have
            // red less than 60 above it.
            const auto star = PixelOf(shot, *Part(kRate, "Panel/Star" + std::to_string(i)));
            SCOPED_TRACE(i);
            if (i <= 3) {
                EXPECT_TRUE(star.r > 200 && star.r > star.b + 80) << "a gold star";
            } else {
                EXPECT_LT(star.r, star.b + 60) << "an empty slot";
            }
        }
        const auto badge = PixelOf(shot, *Part(kRate, "Panel/Badge"));
        EXPECT_GT(badge.r + badge.g + badge.b, 600) << "the white heart on the badge";
        const auto contact = PixelOf(shot, *Part(kRate, "Panel/Contact"), 0.08F);
        EXPECT_GT(contact.r, contact.b + 60) << "the orange contact button";
    }
}

TEST_F(RateDialogTest, TheUpdatePromptShowsItsBonusAndOnlyAnUnforcedOneCanClose) {
    int updates = 0;
    int closes = 0;
    // The first argument is the bonus in coins and the second says whether the update is forced.
    // The two callbacks count the update and close clicks separately.
    NewUpdateDialog::Show(
        200, false, [&] { ++updates; }, [&] { ++closes; });
    Step(kFrame, 2);
    constexpr UIDialogName kUpdate = UIDialogName::NewUpdateDialog;
    ASSERT_NE(Dialog(kUpdate), nullptr);
    // The 200 passed to Show has to appear in both texts. "#coin#" is still in the text as it is
    // stored on the component.
    EXPECT_EQ(Part(kUpdate, "Panel/Value")->GetComponent<engine::Text>()->text(),
              "#coin# <color=#E74551>+200</color>");
    EXPECT_EQ(Part(kUpdate, "Panel/Description")->GetComponent<engine::Text>()->text(),
              "Update now and you will get <color=#ff0000>200</color> coins!");
    const engine::render::Image& shot = Shot("update_prompt");
    const auto gift = PixelOf(shot, *Part(kUpdate, "Panel/Gift"), 0.3F, 0.25F);
    EXPECT_GT(gift.r, gift.g + 60) << "the red gift";
    const auto update = PixelOf(shot, *Part(kUpdate, "Panel/Update"), 0.08F);
    EXPECT_GT(update.g, update.r + 30) << "the green update button";

    Tap(Part(kUpdate, "Panel/Update"));
    EXPECT_EQ(updates, 1);
    ASSERT_NE(Dialog(kUpdate), nullptr) << "update keeps it open";
    ASSERT_TRUE(Part(kUpdate, "Panel/Close")->activeSelf());
    Press(kUpdate, "Panel/Close");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Dialog(kUpdate), nullptr);

    // Neither button is pressed in this part, so both callbacks can be null.
    NewUpdateDialog::Show(50, true, nullptr, nullptr);
    Step(kFrame, 2);
    EXPECT_FALSE(Part(kUpdate, "Panel/Close")->activeSelf()) << "a forced update";
    // With the close button hidden, the back key is the other way out, and it must leave the
    // forced prompt open.
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_NE(Dialog(kUpdate), nullptr) << "the back key does not reach it";
}

}  // namespace
}  // namespace spider_app
