/*
 * Plays the dialogs that follow a won round, from the best-score banner over the level-up and the
 * result to the reward offer and the next deal. The fixture boots the game, waits for a free page
 * and then has FlowLog record each dialog shown and each request for a new game. Whole-flow tests
 * win the table directly and tap onwards on every frame until a different GamePage stands there;
 * others open one dialog with prepared records and coins. Picture checks measure the share of a
 * colour in fixed pixel boxes, so they hold only for the screen size named in the shot.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/blocks/record.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/event_system.h"
#include "framework/messages.h"
#include "progression/challenge/exp_bar.h"
#include "progression/challenge/level_up_dialog.h"
#include "services/adinfo/ad_info.h"
#include "shell/dialogs/best_score_dialog.h"
#include "shell/dialogs/result_dialog.h"
#include "shell/dialogs/result_reward_dialog.h"
#include "shell/ui/ui_mgr.h"
#include "tests/app/game_start_fixture.h"
#include "tests/app/win_flow_steps.h"

namespace spider_app {
namespace {

// The share of the box's pixels that `match` accepts.
template <class Match>
double ShareOf(const engine::render::Image& image, int x0, int y0, int x1, int y1, Match match) {
    // The box is half open: x1 and y1 are left out. The box 130..180 by 262..282 thus has 50 x 20
    // = 1000 pixels, and a share above 0.9 needs more than 900 hits.
    int hits = 0;
    int all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            hits += match(image.Pixel(x, y)) ? 1 : 0;
            ++all;
        }
    }
    // An empty box gives 0 instead of dividing by zero.
    return all == 0 ? 0.0 : static_cast<double>(hits) / all;
}

// Red and green high with blue low: white fails on its blue, a pure red on its green.
bool IsGold(const engine::render::Rgba8& p) {
    return p.r > 200 && p.g > 140 && p.b < 120;
}
bool IsRed(const engine::render::Rgba8& p) {
    return p.r > 170 && p.g < 80 && p.b < 90;
}
// Compares the channels with each other, not with fixed levels, so light and dark greens both
// pass: (60, 120, 80) does, while any grey fails.
bool IsGreen(const engine::render::Rgba8& p) {
    return p.g > p.r + 30 && p.g > p.b + 20;
}

// The dialogs a won round opens, in order, and the next-deal requests.
struct FlowLog {
    // Static because the event system is given a plain function, with no object to carry the log.
    // The lists outlive a test, so SetUp empties them.
    static inline std::vector<UIDialogName> shown;
    static inline int newGames = 0;
    // One handler serves both messages and tells them apart by key. A dialog message without
    // parameters is skipped; one whose first parameter is not a UIDialogName would throw from
    // any_cast.
    static void On(int key, const Vorn::EventParams& param) {
        if (key == static_cast<int>(UIPageMessage::UIDialogDidShow) && !param.empty()) {
            shown.push_back(std::any_cast<UIDialogName>(param[0]));
        } else if (key == static_cast<int>(GameMessage::StartNewGame)) {
            ++newGames;
        }
    }
    // Used as the failure text of the long waits, to tell how far the flow got.
    static std::string Names() {
        std::string names;
        for (UIDialogName name : shown) {
            names += UIDialogNameText(name) + std::string(" ");
        }
        return names;
    }
    // The first showing counts. A dialog that never showed gives -1, so a comparison that expects
    // it after another one fails.
    static int IndexOf(UIDialogName name) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

// A booted game whose interstitials do not fill, so the flow is not interrupted by breaks.
class WinFlowTest : public GameStartTest {
protected:
    void SetUp() override {
        GameStartTest::SetUp();
        // The setting has to go in with the boot, before the game asks for its first interstitial.
        Boot(R"({"adFill": {"interstitial": false}})");
        // Lays the UI out every frame, as the game's window does.
        m_ui = std::make_unique<engine::UiSystem>(engine(), nullptr);
        // Two waits: the scene must be loaded before there is a page, and the page is ready for
        // play only once nothing blocks input.
        ASSERT_TRUE(RunUntilScene(LoadingScene::kNextScene, 8));
        ASSERT_TRUE(RunUntil([] { return GamePage::S() != nullptr && Blockers() == 0; }, 8));
        // Cleared and registered only after the boot, so that dialogs or deals from the start of
        // the game do not count as part of the win flow.
        FlowLog::shown.clear();
        FlowLog::newGames = 0;
        Vorn::EventSystem::S().Register(UIPageMessage::UIDialogDidShow, &FlowLog::On);
        Vorn::EventSystem::S().Register(GameMessage::StartNewGame, &FlowLog::On);
    }
    void TearDown() override {
        // Both registrations are undone before the base class tears the game down, and m_ui goes
        // first too because it was built on that engine.
        Vorn::EventSystem::S().UnRegister(UIPageMessage::UIDialogDidShow, &FlowLog::On);
        Vorn::EventSystem::S().UnRegister(GameMessage::StartNewGame, &FlowLog::On);
        m_ui.reset();
        GameStartTest::TearDown();
    }
    // Ends the round on the current table without playing it, so GameMgr and its table must be
    // there already.
    static void Win() { GameMgr::S()->playingTableUI->TestWinDirectly(); }
    static engine::GameObject* Open(UIDialogName name) {
        return UIMgr::S().GetOpenedUIDialogByName(name);
    }
    // A missing dialog, path or text comes back as a "(missing ...)" string, so a failed
    // comparison names the path instead of crashing.
    static std::string TextAt(UIDialogName name, const std::string& path) {
        engine::GameObject* dialog = Open(name);
        engine::Transform* found = dialog ? dialog->transform()->Find(path) : nullptr;
        auto* text = found ? found->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "(missing " + path + ")";
    }
    // False for a missing dialog or path as well as for a hidden object; an object below a hidden
    // parent counts as hidden too.
    static bool ActiveAt(UIDialogName name, const std::string& path) {
        engine::GameObject* dialog = Open(name);
        engine::Transform* found = dialog ? dialog->transform()->Find(path) : nullptr;
        return found != nullptr && found->gameObject()->activeInHierarchy();
    }
    // Renders the screen at this size, saved when SPIDER_SHOTS names a folder.
    const engine::render::Image& Shot(const std::string& name, int width = 540, int height = 960) {
        // Gives a reference. Tests that compare a picture with a later one keep it by value first.
        return RenderShot(*m_ui, name, width, height);
    }
    std::unique_ptr<engine::UiSystem> m_ui;

    // Plays the flow to its next deal with the plain taps; false when it does not get there.
    bool PlayToTheNextDeal(const GamePage* page, double seconds = 60) {
        // Taps from inside the wait, at most once per check. The end is told by the page pointer,
        // so `page` must be taken before the win: a new page exists and no blocker is left on it.
        return RunUntil(
            [&] {
                TapThroughWinDialogs(host());
                return GamePage::S() != page && GamePage::S() != nullptr && Blockers() == 0;
            },
            seconds);
    }
};

// The whole flow for the first win of the day, with each dialog checked in turn and a picture
// before and after each change.
TEST_F(WinFlowTest, AWinShowsTheBestScoreThenTheResultAndDoneStartsOneNextDeal) {
    const GamePage* page = GamePage::S();
    // Read before the win, since the round's experience is booked while the flow runs.
    const int exp = DataMgr::S().player().totalExp();
    Win();
    ASSERT_TRUE(RunUntil([] { return Open(UIDialogName::BestScoreDialog) != nullptr; }, 2));
    Step(kFrame, 30);
    EXPECT_EQ(TextAt(UIDialogName::BestScoreDialog, "Headline"), "First Win of the Day!");
    EXPECT_EQ(TextAt(UIDialogName::BestScoreDialog, "Exp/Value"), "+10");
    const auto& banner = Shot("best_score_540");
    // Row 560 is 80 below the middle of a screen 960 high, and column 20 is near the left edge:
    // the band has to reach there, clear of the headline.
    const auto band = banner.Pixel(20, 480 + 80);
    EXPECT_LT(band.r + band.g + band.b, 200) << "the dark band across the middle";
    EXPECT_GT(ShareOf(banner, 40, 425, 500, 460, IsGold), 0.15) << "the gold headline";
    const auto& wide = Shot("best_score_960", 960, 540);
    // In landscape the far left must hold next to no gold, while the box around the middle holds
    // the headline.
    EXPECT_LT(ShareOf(wide, 0, 330, 60, 360, IsGold), 0.01);
    EXPECT_GT(ShareOf(wide, 200, 215, 760, 245, IsGold), 0.1) << "the headline in landscape";
    // Back to portrait, the size that the next pixel boxes are measured in.
    Shot("best_score_540", 540, 960);

    ASSERT_TRUE(RunUntil(
        [this] {
            TapOnwardsToTheResult(host());
            return Open(UIDialogName::ResultDialog) != nullptr;
        },
        60))
        << FlowLog::Names();
    // Matches the "+10" that the banner showed.
    EXPECT_EQ(DataMgr::S().player().totalExp(), exp + 10);
    EXPECT_EQ(FlowLog::IndexOf(UIDialogName::BestScoreDialog), 0);
    EXPECT_EQ(FlowLog::shown.back(), UIDialogName::ResultDialog);
    // Done must be hidden when the result opens and visible 50 frames later, which proves the
    // staged reveal and not just the final state.
    EXPECT_FALSE(ActiveAt(UIDialogName::ResultDialog, "Panel/Buttons/Done")) << "revealed later";
    Step(kFrame, 50);
    EXPECT_TRUE(ActiveAt(UIDialogName::ResultDialog, "Panel/Buttons/Done"));
    // Kept by value, because it is compared with the offer's picture further down.
    const engine::render::Image result = Shot("result_540");
    EXPECT_GT(ShareOf(result, 130, 262, 180, 282, IsRed), 0.9) << "the red victory ribbon";
    Shot("result_960", 960, 540);
    Shot("result_540", 540, 960);

    auto* done = OpenDialog<ResultDialog>(UIDialogName::ResultDialog)->m_buttonDone.get();
    ASSERT_TRUE(TapWhenShown(host(), done)) << LastMissedTap();
    ASSERT_TRUE(RunUntil([] { return Open(UIDialogName::ResultRewardDialog) != nullptr; }, 5));
    Step(kFrame, 30);
    const engine::render::Image offer = Shot("result_reward_after_done_540");
    EXPECT_EQ(Open(UIDialogName::ResultDialog), nullptr);
    // Looks at the picture as well as the dialog list: a result that was closed but stayed on the
    // screen would pass the check before this one.
    EXPECT_GT(ChangedShare(result, offer), 0.1) << "the offer is drawn where the result was";

    ASSERT_TRUE(PlayToTheNextDeal(page)) << LastMissedTap();
    // Further frames after the new deal, so that a second request would still be counted before
    // the check for exactly one.
    Step(kFrame, 60);
    EXPECT_GT(FlowLog::IndexOf(UIDialogName::ResultRewardDialog),
              FlowLog::IndexOf(UIDialogName::ResultDialog))
        << "the first result of a run hands over to the reward offer: " << FlowLog::Names();
    EXPECT_EQ(FlowLog::newGames, 1);
    // No coins may be left waiting for their flight once the flow is over.
    EXPECT_EQ(DataMgr::S().player().undisplayedCoins(), 0);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 0);
    EXPECT_GT(ChangedShare(offer, Shot("next_deal_540")), 0.1) << "the new table shows";
}

// The level-up must come directly after the banner, ignore a tap that is too early and hand over
// to the result only once.
TEST_F(WinFlowTest, ARisenLevelShowsTheLevelUpBetweenTheBestScoreAndTheResult) {
    Player& player = DataMgr::S().player();
    const int level = player.level();
    // Five short of the next level: the 10 for the first win of the day carry the player over the
    // mark by 5.
    player.totalExp(player.GetLevelNeededTotalExp(level + 1) - 5);
    Win();
    ASSERT_TRUE(RunUntil(
        [this] {
            TapOnwardsToTheResult(host());
            return Open(UIDialogName::LevelUpDialog) != nullptr;
        },
        15))
        << FlowLog::Names();
    // Index 0 is the banner, so 1 means that no other dialog came in between.
    EXPECT_EQ(FlowLog::IndexOf(UIDialogName::LevelUpDialog), 1) << FlowLog::Names();
    auto* dialog = OpenDialog<LevelUpDialog>(UIDialogName::LevelUpDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextAt(UIDialogName::LevelUpDialog, "Row/From"), std::to_string(level));
    EXPECT_EQ(TextAt(UIDialogName::LevelUpDialog, "Row/To"), std::to_string(level + 1));
    EXPECT_EQ(TextAt(UIDialogName::LevelUpDialog, "Title"), "Level " + std::to_string(level + 1));
    // A quick tap in the first frames: its click comes before the first 0.083 s are over.
    host().SetFrameDelta(0.01);
    ASSERT_TRUE(TapThrough(host(), dialog->m_buttonDone->gameObject()));
    // The click arrives with this frame. At 0.01 s a frame it falls well inside the 0.083 s in
    // which the dialog takes no tap.
    host().Step();
    EXPECT_FALSE(dialog->tapTaken()) << "the first 0.083 s take no tap";

    Step(kFrame, 45);
    const engine::render::Image shot = Shot("level_up_540");
    EXPECT_GT(ShareOf(shot, 262, 464, 278, 474, IsGold), 0.9) << "the gold badge in the middle";
    const auto backdrop = shot.Pixel(20, 900);
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 90) << "the dark backdrop";
    Shot("level_up_960", 960, 540);
    Shot("level_up_540", 540, 960);

    ASSERT_TRUE(TapWhenShown(host(), dialog->m_buttonDone.get())) << LastMissedTap();
    EXPECT_TRUE(dialog->tapTaken());
    // The result is ignored on purpose: whether or not this tap reaches the button, it must not
    // continue the flow a second time, which the count of results below proves.
    TapWhenShown(host(), dialog->m_buttonDone.get());
    // Four frames are shorter than the 0.3 s exit, so the dialog must still be open although its
    // tap has been taken.
    Step(kFrame, 4);
    EXPECT_NE(Open(UIDialogName::LevelUpDialog), nullptr) << "the exit plays 0.3 s first";
    ASSERT_TRUE(RunUntil(
        [this] {
            TapOnwardsToTheResult(host());
            return Open(UIDialogName::ResultDialog) != nullptr;
        },
        60))
        << FlowLog::Names();
    EXPECT_EQ(Open(UIDialogName::LevelUpDialog), nullptr);
    // Asks only for less than half, since whatever now lies in that box may have some gold of its
    // own.
    EXPECT_LT(ShareOf(Shot("level_up_gone_540"), 262, 464, 278, 474, IsGold), 0.5)
        << "the badge went with the dialog";
    // Counts every showing; IndexOf would find the first and miss a repeat.
    int results = 0;
    for (UIDialogName name : FlowLog::shown) {
        results += name == UIDialogName::ResultDialog ? 1 : 0;
    }
    EXPECT_EQ(results, 1) << "a second tap continues nothing twice";
}

// A skip of the win animation while the experience flies, and the flight-closing message while
// the result's coins fly: neither callback of a closed flight runs, and the flow still reaches
// the next deal exactly once.
TEST_F(WinFlowTest, AFlightClosedMidwayStillLeadsToExactlyOneNextDeal) {
    // Both passes run in one booted game, the second on the table that the first one dealt, so the
    // request count and the page are taken afresh each time.
    for (const bool duringExperience : {true, false}) {
        SCOPED_TRACE(duringExperience ? "skip during the experience flight"
                                      : "close during the result's coin flight");
        FlowLog::newGames = 0;
        // The result's own coins fly: no reward offer is due.
        DataMgr::S().adInfo().countTimesOfResultBox(0);
        const GamePage* page = GamePage::S();
        Win();
        if (duringExperience) {
            // The flight is awaited, run for six frames and checked again, so the skip surely
            // meets tokens in the air and not a flight that has just ended.
            ASSERT_TRUE(RunUntil([] { return UIMgr::S().isflyEffectDisplay(); }, 5));
            Step(kFrame, 6);
            ASSERT_TRUE(UIMgr::S().isflyEffectDisplay()) << "the tokens are still flying";
            ASSERT_NE(Open(UIDialogName::BestScoreDialog), nullptr);
            // What the page's blocker sends when the player taps through the win animation.
            Vorn::EventSystem::S().Send(UICommonMessage::SkipWinAnim);
            EXPECT_FALSE(UIMgr::S().isflyEffectDisplay()) << "the flight closed at once";
            // After the skip the banner must not accept another one.
            EXPECT_FALSE(OpenDialog<BestScoreDialog>(UIDialogName::BestScoreDialog)->canSkip());
        } else {
            ASSERT_TRUE(RunUntil(
                [this] {
                    TapOnwardsToTheResult(host());
                    if (auto* levelUp = OpenDialog<LevelUpDialog>(UIDialogName::LevelUpDialog)) {
                        TapWhenShown(host(), levelUp->m_buttonDone.get());
                    }
                    if (auto* result = OpenDialog<ResultDialog>(UIDialogName::ResultDialog)) {
                        TapWhenShown(host(), result->m_buttonDone.get());
                    }
                    // Both conditions are needed: the experience tokens raise the same flag
                    // earlier, while the result is not open yet.
                    return UIMgr::S().isflyEffectDisplay() &&
                           Open(UIDialogName::ResultDialog) != nullptr;
                },
                60))
                << FlowLog::Names();
            Vorn::EventSystem::S().Send(UICommonMessage::CloseTokensFlyEffect);
        }
        ASSERT_TRUE(PlayToTheNextDeal(page)) << FlowLog::Names();
        // A callback that came late would ask for a second deal within these frames.
        Step(kFrame, 120);
        EXPECT_EQ(FlowLog::newGames, 1);
        EXPECT_EQ(UIMgr::S().GetOpenedUIDialogCount(), 0);
        EXPECT_EQ(DataMgr::S().player().undisplayedCoins(), 0);
    }
}

// Walks through the order of precedence without playing rounds: the records' flags are set by hand
// and ChooseHeadline is asked directly.
TEST_F(WinFlowTest, TheHeadlineNamesTheFirstMatchingRecordOfTheDay) {
    struct Case {
        int dailyWins;
        bool historyScore, todayScore, todayMoves, todayTime;
        bool atMaxLevel;
        const char* headline;
        int bonus;
    };
    // The columns are the wins today, the best score ever, then today's score, moves and time, and
    // whether the player is at the top level. In the first row every flag is set and the first win
    // still comes first; in the third, score beats moves. Without a record, wins 5 and 20 are
    // named and earn 10, while 15 is not, and at the top level win 10 gets the plain text.
    const Case cases[] = {
        {1, true, true, true, true, false, "First Win of the Day!", 0},
        {2, true, true, false, false, false, "Highest Score Ever!", 0},
        {3, false, true, true, false, false, "Highest Score Today!", 0},
        {3, false, false, true, true, false, "Fewest Moves Today!", 0},
        {4, false, false, false, true, false, "Shortest Time Today!", 0},
        {5, false, false, false, false, false, "Win No. 5 Today!", 10},
        {20, false, false, false, false, false, "Win No. 20 Today!", 10},
        {15, false, false, false, false, false, "Congratulations, You Won!", 0},
        {10, false, false, false, false, true, "Congratulations, You Won!", 0},
    };
    Player& player = DataMgr::S().player();
    Record& record = DataMgr::S().record();
    // The flags below are written to the records of the same number, 2, so the choice must look at
    // the round named here.
    record.lastRound(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline + std::string(" after ") + std::to_string(c.dailyWins));
        player.dailyWinCount(c.dailyWins);
        // `true` selects the record of all time, `false` the one of the day. Each flag is written
        // on every pass, so nothing is left from the case before.
        record.GetTotalRecord(true, 2).scoreNew = c.historyScore;
        Record::TotalRecord& today = record.GetTotalRecord(false, 2);
        today.scoreNew = c.todayScore;
        today.movesNew = c.todayMoves;
        today.timeNew = c.todayTime;
        // With the limit equal to the player's own level there is nothing left to rise to; one
        // more leaves room.
        const int maxLevel = c.atMaxLevel ? player.level() : player.level() + 1;
        const auto chosen = BestScoreDialog::ChooseHeadline(player, record, 10, maxLevel);
        EXPECT_EQ(chosen.text, c.headline);
        EXPECT_EQ(chosen.bonus, c.bonus);
    }

    // The bonus is shown and booked when the banner opens.
    const int exp = player.totalExp();
    // Five wins with the flags still cleared by the last case choose "Win No. 5 Today!" and its
    // bonus.
    player.dailyWinCount(5);
    BestScoreDialog::Show(player.level(), nullptr);
    Step(kFrame, 2);
    EXPECT_EQ(TextAt(UIDialogName::BestScoreDialog, "Exp/Value"), "+20");
    // The banner shows 20 but adds only the bonus of 10: no round was won here, so the other 10
    // are displayed without being booked.
    EXPECT_EQ(player.totalExp(), exp + 10);
}

// Opens the result on its own with a prepared round, watches its video and follows the coins from
// the booking to the end of their flight.
TEST_F(WinFlowTest, TheResultShowsTheRoundAndItsVideoMultipliesTheWinsCoins) {
    struct Time {
        int seconds;
        const char* text;
    };
    // Minutes run on past 59 and hours are not split off: 3725 = 62 x 60 + 5 gives "62:05".
    for (const Time t : {Time{65, "01:05"}, Time{3725, "62:05"}, Time{0, "00:00"}}) {
        EXPECT_EQ(ResultDialog::TimeText(t.seconds), t.text);
    }
    Record& record = DataMgr::S().record();
    record.lastRound(1);
    Record::RoundRecord& round = record.GetRoundRecord(1);
    round.score = 620;
    // Score and time are new records and moves are not, so the checks meet both looks of a row:
    // "New" with a badge and "Plain" without.
    round.scoreNew = true;
    round.moves = 140;
    round.movesNew = false;
    round.time = 3725;
    round.timeNew = true;
    Player& player = DataMgr::S().player();
    // The round's 25 coins wait to be displayed; what the video adds is measured against the total
    // read on the next line.
    player.undisplayedCoins(25);
    const int coins = player.coins();
    std::vector<bool> answers;
    ResultDialog::Show([&](bool done) { answers.push_back(done); });
    Step(kFrame, 60);
    const UIDialogName name = UIDialogName::ResultDialog;
    auto* dialog = OpenDialog<ResultDialog>(name);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextAt(name, "Panel/Info/Score/New/Value"), "620") << "counted up";
    EXPECT_FALSE(ActiveAt(name, "Panel/Info/Score/Plain"));
    EXPECT_EQ(TextAt(name, "Panel/Info/Time/New"), "62:05");
    EXPECT_EQ(TextAt(name, "Panel/Info/Moves/Plain"), "140");
    EXPECT_TRUE(ActiveAt(name, "Panel/Info/Score/Badge"));
    EXPECT_TRUE(ActiveAt(name, "Panel/Info/Time/Badge"));
    EXPECT_FALSE(ActiveAt(name, "Panel/Info/Moves/Badge"));
    // The coin sums below depend on this kind of button, whose multiple is 7, so the test stops
    // here if another one was chosen.
    ASSERT_EQ(dialog->videoButtonType(), ResultDialog::VideoButtonType::High);
    EXPECT_EQ(TextAt(name, "Panel/Buttons/Free/Button/Multiple"), "×7");
    const auto& shot = Shot("result_video_540");
    // The two boxes mirror each other about the middle of the 540 wide screen: 130..160 and
    // 420..450.
    EXPECT_GT(ShareOf(shot, 130, 635, 160, 645, IsGreen), 0.9) << "the video button on the left";
    EXPECT_GT(ShareOf(shot, 420, 635, 450, 645, IsGreen), 0.9) << "and Done beside it";

    ASSERT_TRUE(TapWhenShown(host(), dialog->m_buttonFree.get())) << LastMissedTap();
    ASSERT_TRUE(RunUntil([&] { return dialog->multipleVideoIsWatched(); }, 10));
    // 25 x 7 = 175. The first 25 are not booked again, so the total grows by 150 while all 175
    // wait for the flight.
    EXPECT_EQ(player.coins(), coins + 150);
    EXPECT_EQ(player.undisplayedCoins(), 175);
    EXPECT_FALSE(ActiveAt(name, "Panel/Buttons/Free"));
    Step(kFrame, 45);
    EXPECT_EQ(TextAt(name, "Panel/Gold/Reward"), "+175");
    const engine::render::Image paid = Shot("result_video_paid_540");
    EXPECT_LT(ShareOf(paid, 130, 635, 160, 645, IsGreen), 0.1) << "the video button is gone";

    // Retried on each frame, because Done may not take a tap at once after the video; the wait
    // ends with the first tap that gets through.
    ASSERT_TRUE(RunUntil([&] { return TapWhenShown(host(), dialog->m_buttonDone.get()); }, 2))
        << LastMissedTap();
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 5));
    Step(kFrame, 30);
    EXPECT_GT(ChangedShare(paid, Shot("result_video_done_540")), 0.1) << "the result went away";
    // The vector also proves that the answer came once.
    EXPECT_EQ(answers, std::vector<bool>{true}) << "after the paid video no reward offer";
    EXPECT_EQ(Open(UIDialogName::ResultRewardDialog), nullptr);
    EXPECT_EQ(player.undisplayedCoins(), 0);
    EXPECT_EQ(Blockers(), 0);
}

// Runs the offer twice, closed on a tall screen and watched on a wide one, so layout, timing and
// coins are checked in both shapes.
TEST_F(WinFlowTest, TheRewardOfferFollowsEveryFewResultsAndFliesItsCoinsOnce) {
    Player& player = DataMgr::S().player();
    AdInfo& adInfo = DataMgr::S().adInfo();
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "closed");
        // A tall screen raises the offer's content; a wide one does not.
        const int width = watch ? 960 : 540;
        const int height = watch ? 540 : 1200;
        engine::Screen::SetSize(width, height);
        m_renderer.Resize(width, height);
        // The size was changed by hand, so the adapter is told to look again before a dialog is
        // laid out.
        AdaptMgr::Existing()->CheckOrientation(false);
        Step(kFrame, 2);
        // Two results are already counted, so the one shown next is the third: it brings the offer
        // and sets the count back to 0.
        adInfo.countTimesOfResultBox(2);
        player.undisplayedCoins(25);
        const int coins = player.coins();
        int answers = 0;
        ResultDialog::Show([&](bool) { ++answers; });
        auto* result = OpenDialog<ResultDialog>(UIDialogName::ResultDialog);
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(RunUntil([&] { return TapWhenShown(host(), result->m_buttonDone.get()); }, 3))
            << LastMissedTap();
        Step(kFrame, 2);
        auto* offer = OpenDialog<ResultRewardDialog>(UIDialogName::ResultRewardDialog);
        ASSERT_NE(offer, nullptr) << "the third result since the last offer";
        EXPECT_EQ(adInfo.countTimesOfResultBox(), 0);
        EXPECT_EQ(offer->m_layout->anchoredPosition().y, watch ? 0.0f : 150.0f);
        EXPECT_EQ(TextAt(UIDialogName::ResultRewardDialog, "Layout/Chest/Row/Count2"), "+50");
        Step(kFrame, 60);
        // Pressed after 60 frames, while the close button is still to be waited for: the key must
        // not offer a way out before the button does.
        host().PressKey(engine::KeyCode::Escape);
        Step(kFrame, 2);
        EXPECT_FALSE(offer->closing()) << "the back key waits for the close button";
        ASSERT_TRUE(RunUntil([&] { return offer->m_buttonClose->isActiveAndEnabled(); }, 4));
        // The chest's gold band, in the middle of its top edge.
        const int bandX = watch ? 463 : 255;
        const int bandY = watch ? 210 : 465;
        const auto band = [&](const engine::render::Image& shot) {
            // A box of 18 x 18 = 324 pixels, so a share above 0.8 means at least 260 gold ones.
            return ShareOf(shot, bandX, bandY, bandX + 18, bandY + 18, IsGold);
        };
        const std::string shotName = "result_reward_" + std::to_string(width);
        EXPECT_GT(band(Shot(shotName, width, height)), 0.8) << "the chest's gold band";
        ASSERT_TRUE(
            TapWhenShown(host(), watch ? offer->m_buttonWatch.get() : offer->m_buttonClose.get()))
            << LastMissedTap();
        ASSERT_TRUE(RunUntil([&] { return answers > 0; }, 10));
        Step(kFrame, 30);
        EXPECT_LT(band(Shot(shotName + "_after", width, height)), 0.2) << "the offer went away";
        EXPECT_EQ(answers, 1);
        // Watching brings the 25 coins up to 175, which books 150 more; closing books nothing.
        // Either way the waiting coins must be used up.
        EXPECT_EQ(player.coins(), coins + (watch ? 150 : 0));
        EXPECT_EQ(player.undisplayedCoins(), 0);
        EXPECT_EQ(Open(UIDialogName::ResultRewardDialog), nullptr);
    }
}

// Drives the bar directly with three gains from the same start: one that ends within the level,
// one that ends exactly on its border and one that passes two borders.
TEST_F(WinFlowTest, TheExperienceBarFillsWithinTheLevelToFullForOneLevelAndJumpsOverMore) {
    auto* bar = GamePage::S()->gameObject()->GetComponentInChildren<ExpBar>(true);
    ASSERT_NE(bar, nullptr) << "the page's top bar holds the experience bar";
    Player& player = DataMgr::S().player();
    const int level = player.level() + 2;
    const int start = player.GetLevelNeededTotalExp(level);
    const int span = player.GetLevelNeededTotalExp(level + 1) - start;
    // Makes half a level at least 2, so the first case is a real part of the level and differs
    // clearly from empty and full.
    ASSERT_GT(span, 4);
    struct Case {
        const char* what;
        int gain;
        float slider;
    };
    // The expected value is built from the same whole number as the gain, so an odd level still
    // matches: with 7 to go, the gain is 3 and the slider 3/7. The -1 marks the jump, whose value
    // is worked out in the loop.
    const Case cases[] = {
        {"within the level", span / 2, static_cast<float>(span / 2) / span},
        {"exactly to the level's end", span, 1.0f},
        {"two levels at once", span + player.GetNextLevelNeededExp(start + span) + 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Total and bar go back to the start of the level each time, since the bar keeps the
        // slider of the case before.
        player.totalExp(start);
        bar->ShowExp();
        EXPECT_EQ(bar->m_buttonTrophy->m_trophy->m_textLevel->text(), std::to_string(level))
            << "the trophy icon shows the level";
        int calls = 0;
        bar->IncreaseExpAnimatedNew(c.gain, 0.5f, [&] { ++calls; });
        if (c.slider < 0) {
            // Checked before any frame is stepped: a jump has no animation to wait for.
            EXPECT_EQ(calls, 1) << "a jump calls back at once";
            EXPECT_NEAR(bar->m_sliderExp->value(),
                        ExpBar::ProgressOf(player, start + c.gain).progress, 1e-4);
            continue;
        }
        // Three frames are too few for the 0.5 s fill, while the 15 after them must see it
        // through; the glow has to be on in between and off afterwards.
        Step(kFrame, 3);
        EXPECT_EQ(calls, 0) << "the fill takes its time";
        EXPECT_TRUE(bar->m_lightMask->activeSelf()) << "the glow shows while it fills";
        Step(kFrame, 15);
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(bar->m_sliderExp->value(), c.slider, 1e-4);
        EXPECT_FALSE(bar->m_lightMask->activeSelf());
        EXPECT_EQ(bar->m_textLevel->text(), "Lv." + std::to_string(level))
            << "the level shows when the bar next refreshes";
    }
    int none = 0;
    bar->ExpTokensFly(0, {}, [&] { ++none; });
    // No frame runs before this check either, so a caller waiting on a flight of nothing goes on
    // at once.
    EXPECT_EQ(none, 1) << "no gain, no flight";
}

}  // namespace
}  // namespace spider_app
