/*
 * Checks how analytics events are written as JSON, which of them are delivered, and when shared
 * properties are pushed. The fixture records native calls in analytics as pairs of method and
 * payload, and Analytics picks out the payloads of one method. Events are built from static
 * factories or filled field by field, then formatted directly or passed to Send. The stage in an
 * event comes from the player's win count, so tests set the wins before they build the event.
 */
#include "services/analytics/ta_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/blocks/player.h"
#include "tests/data/blocks/data_blocks_fixture.h"

namespace {

using Event = TAData::Event;

class TAEventsTest : public DataBlocksTest {
protected:
    void SetUp() override {
        DataBlocksTest::SetUp();
        // The first access creates the block, which pushes its start values; they are cleared so
        // that tests see just their own calls.
        DataMgr::S().taData();
        analytics.clear();
    }
    // Stage ids are one above the wins: Wins(2) gives stage 3. The clear drops whatever the change
    // of the count itself recorded.
    void Wins(int wins) {
        DataMgr::S().player().totalWinCount(wins);
        analytics.clear();
    }
};

TEST_F(TAEventsTest, PropertiesKeepTheirOrderAndUnsetTextsAreNull) {
    Wins(2);
    EXPECT_EQ(Event::function("home", "in").Format(),
              R"({"function_id":"home","in_out_type":"in","stage_id":3})");

    // Fields left alone are still written: texts as null, numbers as 0 and flags as false. The
    // stage id is text here, but a number in the function event above.
    Event::game_finish finish;
    finish.stage_id = "3";
    finish.game_mode = "";
    finish.is_clear = true;
    finish.magic_num = 2;
    finish.seed_num = "777";
    finish.is_tap = true;
    finish.magic_position_banner = 1;
    EXPECT_EQ(finish.Format(),
              R"({"stage_id":"3","game_mode":"","game_id":null,"game_type":null,)"
              R"("is_clear":true,"is_die":false,"die_num":0,"hint_num":0,"undo_num":0,)"
              R"("magic_num":2,"seed_num":"777","is_move":false,"is_tap":true,)"
              R"("magic_position_logo":0,"magic_position_big":0,"magic_position_banner":1})");

    Event::game_start start;
    start.game_mode = "Random";
    EXPECT_EQ(start.Format(),
              R"({"stage_id":null,"game_mode":"Random","game_id":null,"game_type":null,)"
              R"("start_type":null,"seed_num":null})");
    EXPECT_EQ(Event::game_progress_record(9).Format(), R"({"progress_id":9,"stage_id":3})");
    EXPECT_EQ(Event::button(Event::button::type::lucy_spin_close).Format(),
              R"({"button_id":"lucy_spin_close"})");
    EXPECT_EQ(Event::panel(Event::panel::type::daily_sign).Format(),
              R"({"panel_id":"daily_sign"})");
}

TEST_F(TAEventsTest, EveryDeliveredEventFollowsTwoFrameRatePushes) {
    // Frames of 0.25 s make 1 / 0.25 = 4 frames per second, for the average and the momentary rate
    // alike.
    Step(0.25, 3);
    Event::Send(Event::coin_cost(120, "cardface"));
    Event::Send(Event::app_launch(true));
    const std::string avg = R"({"avg_fps":4})";
    const std::string ins = R"({"ins_fps":4})";
    EXPECT_EQ(analytics, (std::vector<std::pair<std::string, std::string>>{
                             {"setSuperProperties", avg},
                             {"setSuperProperties", ins},
                             {"track", R"(coin_cost {"cost":120,"cost_type":"cardface"})"},
                             {"setSuperProperties", avg},
                             {"setSuperProperties", ins},
                             {"track", R"(app_launch {"is_first_launch":true})"}}));
}

TEST_F(TAEventsTest, SwitchedOffKindsAndLateProgressEventsAreDropped) {
    Event::Send(Event::button(Event::button::type::play));
    Event::Send(Event::panel(Event::panel::type::result));
    Event::pile_collection piles;
    piles.piles = 2;
    Event::Send(piles);
    // The dropped kinds do not even cause the frame rate pushes that precede a delivered event.
    EXPECT_TRUE(analytics.empty()) << "no push, no track";

    // Nine wins mean stage 10, the last one shown to pass; with ten wins the same event is
    // dropped.
    Wins(9);
    Event::Send(Event::function("settings", "out"));
    EXPECT_EQ(Analytics("track"),
              (std::vector<std::string>{
                  R"(function {"function_id":"settings","in_out_type":"out","stage_id":10})"}));

    Wins(10);
    Event::Send(Event::function("settings", "in"));
    Event::Send(Event::game_progress_record(1));
    EXPECT_TRUE(analytics.empty());
    // These two kinds are still delivered at ten wins, so the limit does not cover all events.
    Event::Send(Event::reward_ad_click(26));
    Event::Send(Event::game_exp("beginner"));
    EXPECT_EQ(Analytics("track"),
              (std::vector<std::string>{R"(reward_ad_click {"ad_position":26})",
                                        R"(game_exp {"experience":"beginner"})"}));
}

TEST_F(TAEventsTest, EveryWriteOfASuperPropertyPushesIt) {
    TAData::Common& commons = DataMgr::S().taData().Commons();
    commons.coin.Value(25);
    // The same value again still gives a second push; writes are not compared with the stored
    // value.
    commons.coin.Value(25);
    commons.win_rate.Value(0.5f);
    commons.ab_test.Value("B");
    commons.auto_hint.Value(false);
    EXPECT_EQ(Analytics("setSuperProperties"),
              (std::vector<std::string>{R"({"coin":25})", R"({"coin":25})", R"({"win_rate":0.5})",
                                        R"({"ab_test":"B"})", R"({"auto_hint":false})"}));
}

TEST_F(TAEventsTest, ANewAnalyticsBlockPushesItsStartValuesAgain) {
    // The stored numbers and the orientation source must be in place before Reset, because the
    // block made afterwards reads them: 4 wins give stage 4 and stage id 5, and 300 experience
    // gives level 3.
    PlayerPrefsMgr::SetInt("Player_totalWinCount", 4, true);
    PlayerPrefsMgr::SetInt("Player_totalExp", 300, true);
    TAData::Sources().isPortrait = [] { return false; };
    DataMgr::S().Reset();
    DataMgr::S().taData();
    EXPECT_EQ(
        Analytics("setSuperProperties"),
        (std::vector<std::string>{R"({"stage":4})", R"({"stage_id":5})", R"({"ab_test":"1.0.0"})",
                                  R"({"rotation":1})", R"({"level":3})"}));
    // The sources are shared by the whole process, so the replaced one must not reach later tests.
    TAData::Sources() = {};
}

}  // namespace
