#include "progression/signin/daily_sign_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    void Open(int day) {
        DailySignDialog::Show(day, [this] { ++m_closed; });
        Step(kFrame, 2);
        ASSERT_NE(Dialog(), nullptr);
    }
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

    ASSERT_TRUE(RunUntil([] { return Active("Panel/VideoNew"); }, 4));
    EXPECT_TRUE(Active("Panel/CollectNew"));
    EXPECT_FALSE(Active("Panel/VideoNew/Icon")) << "the first multiple is free";
    EXPECT_EQ(TextOf("Panel/VideoNew/Label"), "×5");
    EXPECT_TRUE(Active("Panel/Cards/Day1/Light"));
    EXPECT_EQ(TextOf("Panel/Cards/Day2/Reward"), "+44");

    Step(kFrame, 1);
    const engine::render::Image shot = Shot("daily_sign");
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

    const int before = Coins();
    Press("Panel/VideoNew");
    EXPECT_NE(TextOf("Panel/Cards/Day1/Reward"), "200") << "the reward counts up";
    Step(kFrame, 3);
    const int counting = std::stoi(TextOf("Panel/Cards/Day1/Reward"));
    EXPECT_GT(counting, 40);
    EXPECT_LT(counting, 200);
    Step(kFrame, 8);
    EXPECT_EQ(TextOf("Panel/Cards/Day1/Reward"), "200") << "in 0.3 s";
    EXPECT_FALSE(task().firstVideo());
    Step(0.25, 2);
    EXPECT_FALSE(Active("Panel/VideoNew"));
    Press("Panel/CollectNew");
    ASSERT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 3));
    EXPECT_EQ(Coins(), before + 200);
    EXPECT_EQ(m_closed, 1);
    EXPECT_TRUE(task().GetTodayIsSigned());
    EXPECT_EQ(task().GetDailyAwardMultiple(1), 5);
}

TEST_F(DailySignDialogTest, ReopenedAfterAVideoSignOffersNothingMore) {
    BootToDealtTable();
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
    Boot(R"({"adFill": {"rewardedvideo": false}})");
    ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 16));
    task().SetDailyAwardMultiple(1, 2);
    task().SetTodayIsSigned(2);
    task().firstVideo(false);
    Open(2);
    EXPECT_TRUE(Active("Panel/Finish")) << "no video ready: only OK";
    EXPECT_FALSE(Active("Panel/Video"));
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
    const int before = Coins();
    Open(2);
    EXPECT_TRUE(Active("Panel/Close"));
    ASSERT_TRUE(Active("Panel/Video")) << "a video is ready";
    EXPECT_TRUE(Active("Panel/Video/Icon")) << "a paid multiple shows the video icon";
    EXPECT_EQ(TextOf("Panel/Video/Label"), "×5");
    EXPECT_FALSE(Active("Panel/Finish"));

    Press("Panel/Video");
    // The stand-in's advert break, then the reward.
    ASSERT_TRUE(RunUntil([] { return Active("Panel/Collect"); }, 20));
    EXPECT_FALSE(Active("Panel/Video"));
    EXPECT_FALSE(Active("Panel/Close")) << "collect first";
    EXPECT_TRUE(RunUntil([] { return TextOf("Panel/Cards/Day2/Reward") == "220"; }, 0.5))
        << "counted up to five times the day's coins";
    Press("Panel/Collect");
    ASSERT_TRUE(RunUntil([] { return Dialog() == nullptr; }, 4));
    EXPECT_EQ(Coins(), before + 44 * 4);
    EXPECT_EQ(task().GetDailyAwardMultiple(2), 5);
    EXPECT_EQ(m_closed, 1);
}

TEST_F(DailySignDialogTest, OnATallScreenTheLayoutSitsHigher) {
    engine::Screen::SetSize(540, 1200);
    BootToDealtTable();
    Open(task().GetCurrentSignedDay());
    EXPECT_EQ(PanelY(), 150);
}

}  // namespace
}  // namespace spider_app
