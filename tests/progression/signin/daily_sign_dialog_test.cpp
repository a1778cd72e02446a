/*
 * Drives the sign-in dialog over the started app: opens it for a day of the cycle, presses its
 * buttons and follows the reward text, the player's coins and the multiple stored for that day.
 * The tests first put the task into the wanted state (multiple, signed day, free-video flag) and
 * only then open the dialog, whose buttons depend on that state. The reveal, the count-up and the
 * closing after a collect are animated, so the tests step frames or wait with RunUntil before they
 * look.
 */
#include "progression/signin/daily_sign_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"
#include "progression/signin/task_daily_sign.h"
#include "tests/progression/dialog_test.h"

namespace spider_app {
namespace {

// The sign-in dialog over the real start-up, on a dealt table.
class DailySignDialogTest : public OneDialogTest<UIDialogName::DailySignDialog> {
protected:
    // The closing callback counts into m_closed, so a test can check that a close is reported
    // exactly once.
    void Open(int day) {
        DailySignDialog::Show(day, [this] { ++m_closed; });
        Step(kFrame, 2);
        ASSERT_NE(Dialog(), nullptr);
    }
    // Dereferences the singleton, so the app must be booted before this is used.
    TaskDailySign& task() { return *TaskDailySign::S(); }
    static float PanelY() {
        return Part("Panel")->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    }
    static int Coins() { return DataMgr::S().player().coins(); }

    int m_closed = 0;
};

TEST_F(DailySignDialogTest, FirstSignWithTheFreeVideoPaysFiveTimesAndIsDrawn) {
    BootToDealtTable();
    ASSERT_NE(TaskDailySign::S(), nullptr);
    ASSERT_TRUE(task().firstVideo());
    Open(task().GetCurrentSignedDay());
    EXPECT_EQ(PanelY(), 0) << "not a tall screen";
    EXPECT_FALSE(Active("Panel/Close")) << "no way out before signing";
    EXPECT_FALSE(Active("Panel/CollectNew"));
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    ASSERT_NE(Dialog(), nullptr) << "the back key does nothing before signing";

    // The buttons come only after the opening animation, so this waits for the video button and
    // then expects the plain one beside it.
    ASSERT_TRUE(RunUntil([] { return Active("Panel/VideoNew"); }, 4));
    EXPECT_TRUE(Active("Panel/CollectNew"));
    EXPECT_FALSE(Active("Panel/VideoNew/Icon")) << "the first multiple is free";
    EXPECT_EQ(TextOf("Panel/VideoNew/Label"), "×5");
    EXPECT_TRUE(Active("Panel/Cards/Day1/Light"));
    EXPECT_EQ(TextOf("Panel/Cards/Day2/Reward"), "+44");

    Step(kFrame, 1);
    const engine::render::Image shot = Shot("daily_sign");
    // Takes fractions of the 540 x 960 picture from its top left corner: (0.43, 0.47) is pixel
    // (232, 451).
    const auto at = [&](double x, double y) {
        return shot.Pixel(static_cast<int>(540 * x), static_cast<int>(960 * y));
    };
    const auto corner = at(0.02, 0.98);
    EXPECT_LT(corner.r + corner.g + corner.b, 200) << "the dark backdrop";
    const auto later = at(0.43, 0.47);  // day 6: a blue card
    EXPECT_GT(later.b, later.r + 60) << int(later.r) << " " << int(later.g) << " " << int(later.b);
    const auto today = at(0.125, 0.33);  // day 1: the gold card of today
    EXPECT_GT(today.r, today.b + 60) << int(today.r) << " " << int(today.g) << " " << int(today.b);

    bool boxSound = false;
    for (const engine::RecordedPlay& play : engine::AudioDevice::recordedPlays()) {
        boxSound = boxSound || play.clip == "EffectFillRCB";
    }
    EXPECT_TRUE(boxSound) << "today's box opens with its sound";

    // Taken before the press, because the coins are compared only after the dialog has closed. The
    // total must then have grown by exactly the 200 shown on the card.
    const int before = Coins();
    Press("Panel/VideoNew");
    EXPECT_NE(TextOf("Panel/Cards/Day1/Reward"), "200") << "the reward counts up";
    Step(kFrame, 3);
    // Day 1 is worth 40 coins and five times that is 200, so a running count lies strictly between
    // the two.
    const int counting = std::stoi(TextOf("Panel/Cards/Day1/Reward"));
    EXPECT_GT(counting, 40);
    EXPECT_LT(counting, 200);
    Step(kFrame, 8);
    EXPECT_EQ(TextOf("Panel/Cards/Day1/Reward"), "200") << "in 0.3 s";
    EXPECT_FALSE(task().firstVideo());
    Step(0.25, 2);
    EXPECT_FALSE(Active("Panel/VideoNew"));
    // The multiple is already chosen; collecting is what ends the dialog, and the close is awaited
    // because it takes some frames.
    Press("Panel/CollectNew");
    ASSERT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 3));
    EXPECT_EQ(Coins(), before + 200);
    EXPECT_EQ(m_closed, 1);
    EXPECT_TRUE(task().GetTodayIsSigned());
    EXPECT_EQ(task().GetDailyAwardMultiple(1), 5);
}

TEST_F(DailySignDialogTest, ReopenedAfterAVideoSignOffersNothingMore) {
    BootToDealtTable();
    // These calls put the task in the state left by a day 1 signed with the multiple of 5. The
    // coins are read afterwards, so the unchanged total at the end shows that reopening pays
    // nothing.
    task().SetDailyAwardMultiple(5, 1);
    task().SetTodayIsSigned(1);
    task().firstVideo(false);
    const int before = Coins();
    Open(1);
    EXPECT_TRUE(Active("Panel/Close"));
    EXPECT_TRUE(Active("Panel/Finish"));
    EXPECT_FALSE(Active("Panel/Video"));
    EXPECT_FALSE(Active("Panel/Collect"));
    EXPECT_FALSE(Active("Panel/Cards/Day1/Unrewarded"));
    EXPECT_EQ(TextOf("Panel/Cards/Day1/Reward"), "200");
    host().PressKey(engine::KeyCode::Escape);
    Step(kFrame, 2);
    EXPECT_EQ(Dialog(), nullptr) << "signed: the back key closes";
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(Coins(), before);
}

TEST_F(DailySignDialogTest, ReopenedAfterAPlainSignWithoutVideoShowsOk) {
    // The lack of rewarded videos has to be set at boot, so this test boots with its own settings
    // and waits until the game page is up with nothing blocking it.
    Boot(R"({"adFill": {"rewardedvideo": false}})");
    ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 16));
    task().SetDailyAwardMultiple(1, 2);
    task().SetTodayIsSigned(2);
    task().firstVideo(false);
    Open(2);
    EXPECT_TRUE(Active("Panel/Finish")) << "no video ready: only OK";
    EXPECT_FALSE(Active("Panel/Video"));
    // Only day 2 was stored as signed; the mark on day 1 follows from its place before today.
    EXPECT_TRUE(Part("Panel/Cards/Day1/Check")->GetComponent<engine::Image>()->enabled())
        << "an earlier day counts as signed";
    EXPECT_FALSE(Part("Panel/Cards/Day3/Check")->GetComponent<engine::Image>()->enabled());
    Press("Panel/Finish");
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(DailySignDialogTest, APlainSignMultipliedLaterByAVideoPaysTheFourMissingTimes) {
    BootToDealtTable();
    task().SetDailyAwardMultiple(1, 2);
    task().SetTodayIsSigned(2);
    task().firstVideo(false);
    // The setters above stand for a plain sign made earlier, so its 44 coins are not part of the
    // gain measured from here.
    const int before = Coins();
    Open(2);
    EXPECT_TRUE(Active("Panel/Close"));
    ASSERT_TRUE(Active("Panel/Video")) << "a video is ready";
    EXPECT_TRUE(Active("Panel/Video/Icon")) << "a paid multiple shows the video icon";
    EXPECT_EQ(TextOf("Panel/Video/Label"), "×5");
    EXPECT_FALSE(Active("Panel/Finish"));

    // The free multiple is used up, so this press runs an advert, and Collect appears only once it
    // has paid out.
    Press("Panel/Video");
    // The stand-in's advert break, then the reward.
    ASSERT_TRUE(RunUntil([] { return Active("Panel/Collect"); }, 20));
    EXPECT_FALSE(Active("Panel/Video"));
    EXPECT_FALSE(Active("Panel/Close")) << "collect first";
    EXPECT_TRUE(RunUntil([] { return TextOf("Panel/Cards/Day2/Reward") == "220"; }, 0.5))
        << "counted up to five times the day's coins";
    Press("Panel/Collect");
    ASSERT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 4));
    // Five times 44 is 220; the plain sign counts for 44 of it, which leaves 176 to pay.
    EXPECT_EQ(Coins(), before + 44 * 4);
    EXPECT_EQ(task().GetDailyAwardMultiple(2), 5);
    EXPECT_EQ(m_closed, 1);
}

// Today's card reveals its gift box in its lights over the dimmed other cards, and the box goes
// when the day is signed; day 7 opens a chest.
TEST_F(DailySignDialogTest, TodaysCardRevealsItsBoxInItsLightsAndTheBoxGoesOnSigning) {
    BootToDealtTable();
    struct Case {
        int day;
        const char* picture;
    };
    // Both days run in the same app session, so the dialog of day 1 must be closed before day 7 is
    // opened.
    for (const Case& c : {Case{1, "SignBox"}, Case{7, "SignChest"}}) {
        const std::string card = "Panel/Cards/Day" + std::to_string(c.day);
        SCOPED_TRACE(card);
        Open(c.day);
        // World positions have y pointing up and image rows run down, so y is flipped with the
        // current screen height. The offsets are in screen pixels, y up: in a picture 960 high, a
        // part at y 600 with dy -10 is read at row 370.
        const auto pixel = [&](const engine::render::Image& shot, const std::string& path,
                               float dx = 0, float dy = 0) {
            const engine::Vector3 at = Part(path)->transform()->position();
            return shot.Pixel(static_cast<int>(at.x + dx),
                              engine::Screen::height() - static_cast<int>(at.y + dy));
        };
        Step(kFrame, 2);
        EXPECT_TRUE(Active(card + "/Flash")) << "the card lights up at once";
        EXPECT_TRUE(Active(card + "/Reveal/Mask"));
        // The box exists from the start at scale 0, so its scale is checked and not whether it is
        // active.
        EXPECT_EQ(Part(card + "/Box")->transform()->localScale().x, 0) << "no box yet";
        Step(0.05, 20);  // past the flash: the box opens
        EXPECT_TRUE(Part(card + "/Box")
                        ->GetComponent<engine::Animator>()
                        ->GetCurrentAnimatorStateInfo(0)
                        .IsName("Box_" + std::to_string(c.day)));
        // Fifty steps of 0.05 s give the lights another 2.5 s after the box has begun to open.
        Step(0.05, 50);  // the lights are all on
        for (const char* light : {"/Light", "/Reveal/Rays", "/Reveal/Ring", "/Sparkles"}) {
            EXPECT_TRUE(Active(card + light)) << light;
        }
        EXPECT_EQ(Part(card + "/Box/Picture")->GetComponent<engine::Image>()->sprite()->name(),
                  std::string("signui/") + c.picture);
        // Held in an optional so that it can be destroyed once the pictures are taken, before the
        // button is tapped.
        std::optional<engine::UiSystem> ui(std::in_place, engine(), &m_renderer);
        for (const auto& [suffix, width, height] :
             {std::tuple{"", 540, 960}, std::tuple{"_landscape", 960, 540}}) {
            const auto& shot = RenderShot(
                *ui, "daily_sign_reveal_day" + std::to_string(c.day) + suffix, width, height);
            // Beside the ribbon of the box, on its lid or body.
            const float unit = Part(card)->transform()->lossyScale().x;
            // Scaling the offsets by the card's own scale keeps the sample on the same spot of the
            // box in portrait and in landscape.
            const auto box = pixel(shot, card + "/Box", 40 * unit, -10 * unit);
            if (c.day == 1) {
                EXPECT_GT(box.b, box.r + 80) << suffix << " the blue gift box " << int(box.r) << ","
                                             << int(box.g) << "," << int(box.b);
            } else {
                EXPECT_GT(box.r, box.b + 60) << suffix << " the wooden chest " << int(box.r) << ","
                                             << int(box.g) << "," << int(box.b);
            }
            // Gold light beside the card, and a dimmed neighbour card.
            const auto ray = pixel(shot, card, -130 * unit, 0);
            // Red far above blue means gold, and the minimum for red below rules out a ray that is
            // merely dark yellow.
            EXPECT_GT(ray.r, ray.b + 70)
                << suffix << " " << int(ray.r) << "," << int(ray.g) << "," << int(ray.b);
            EXPECT_GT(ray.r, 150) << suffix;
            // The sampled neighbour must not be the card being revealed, so each day names another
            // one.
            const std::string other = c.day == 1 ? "Panel/Cards/Day3" : "Panel/Cards/Day5";
            const auto dim = pixel(shot, other + "/Face", 0, -60);
            // A limit of 450 for the sum means an average below 150 per channel.
            EXPECT_LT(dim.r + dim.g + dim.b, 3 * 150) << suffix << " " << other;
        }
        // Ends on portrait after the landscape picture, so the layout is back at 540 x 960 for the
        // tap.
        RenderShot(*ui, "daily_sign_reveal_portrait", 540, 960);
        ui.reset();
        ASSERT_TRUE(Active("Panel/CollectNew"));
        Tap(Part("Panel/CollectNew"), 1);
        // Signing switches the animator to the day's own closing state, such as Box_1Disappear;
        // the fade is measured only after that state has begun.
        ASSERT_TRUE(RunUntil(
            [&] {
                return Part(card + "/Box")
                    ->GetComponent<engine::Animator>()
                    ->GetCurrentAnimatorStateInfo(0)
                    .IsName("Box_" + std::to_string(c.day) + "Disappear");
            },
            0.5));
        Step(kFrame, 20);
        EXPECT_LT(Part(card + "/Box")->GetComponent<engine::CanvasGroup>()->alpha(), 0.05F)
            << "the box has gone";
        EXPECT_LT(Part(card + "/Reveal")->GetComponent<engine::CanvasGroup>()->alpha(), 0.05F)
            << "and its lights";
        EXPECT_TRUE(Part(card + "/Check")->GetComponent<engine::Image>()->enabled());
        ASSERT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 4));
        // Day 7's card has no multiple yet, so it is revealed and signed as today's too.
    }
}

TEST_F(DailySignDialogTest, OnATallScreenTheLayoutSitsHigher) {
    // Set before the boot, so that start-up and the dialog both lay out for the tall screen. The
    // panel then sits at 150, where the first test finds it at 0.
    engine::Screen::SetSize(540, 1200);
    BootToDealtTable();
    Open(task().GetCurrentSignedDay());
    EXPECT_EQ(PanelY(), 150);
}

}  // namespace
}  // namespace spider_app
