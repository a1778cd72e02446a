/*
 * Checks that a round can be written as a JSON record, read back and played on. PlayedRecord
 * drives a round through a deal, a tap and a second deal and returns its text. The tests compare
 * that text directly or pass it to SavedRound::Parse and then Round::InitDataBySavedObj, the two
 * stages at which a record can be refused. Damaged and extreme records are made by editing a fresh
 * parse of this one good text. A refused record must leave the receiving round as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "cards/spider/round.h"
#include "tests/cards/spider/table_builder.h"

namespace CardGame::Spider {
namespace {

using testing::IdentityDeal;

// A two-suit round after a few steps, with counters and extra info set.
std::string PlayedRecord(Round& round) {
    round.InitByDatas(IdentityDeal(), GameMode::TwoSuit);
    round.OnPileClick();
    // 12.5 has an exact binary form, so it is saved without a rounding tail, and its fraction
    // shows that the record keeps more than the whole seconds of timePassed().
    round.RefreshOneFrame(12.5f);
    // Taps top cards from pile 0 upwards until one really moves, since a tap may also give no step
    // or one that moves nothing.
    for (int pile = 0; pile < Tableau::kPileCount; ++pile) {
        if (const auto step = round.OnCardClick(*round.table()->tableau[pile].Top());
            step && step->solutionType == UserSolutionType::MoveCards) {
            break;
        }
    }
    // This deal is the third step. The tests depend on that shape: they expect three moves and
    // edit the tap at index 1 of the step list.
    round.OnPileClick();
    round.AddHintNum();
    round.magicWandCount = 3;
    round.magic_position_banner = 2;
    round.SetUserExtraInfo("game_mode", "challenge");
    return round.jsonString();
}

// Compares a fresh round with a literal text, so key order, spacing and number form count as well
// as the values: a time of zero must read 0.0, and the step list is a string holding [] and not an
// array.
TEST(SpiderSavedRecord, FieldsInOrderWithTheirTypes) {
    Round round;
    round.InitByDatas(IdentityDeal(), GameMode::FourSuit);
    const std::string text = round.jsonString();
    std::string deal;
    for (int i = 0; i < Table::kCardCount; ++i) {
        deal += (i ? "," : "") + std::to_string(i);
    }
    // The table text is pasted in unescaped, so this works only while Serialize() gives no quotes
    // or backslashes.
    const std::string expected =
        "{\"m_gameMode\":3,\"m_defaultDatas\":[" + deal +
        "],\"m_timePassed\":0.0,\"m_moves\":0,\"m_scores\":0,\"m_status\":1,"
        "\"m_tableSnapshot\":\"" +
        round.table()->Serialize() +
        "\",\"m_userStepsSnapshot\":\"[]\",\"m_isDirty\":false,\"m_isDie\":false,"
        "\"m_userExtraData\":\"\",\"m_dieNum\":0,\"m_magicNum\":0,\"m_hintNum\":0,"
        "\"m_undoNum\":0,\"magicWandCount\":0,\"is_move\":false,\"is_tap\":false,"
        "\"magic_position_logo\":0,\"magic_position_big\":0,\"magic_position_banner\":0}";
    EXPECT_EQ(text, expected);

    Round played;
    const Json record = Json::parse(PlayedRecord(played));
    EXPECT_EQ(record["m_timePassed"].dump(), "12.5");
    // The two deals and the tap count as moves; AddHintNum raises m_hintNum but not this number.
    EXPECT_EQ(record["m_moves"], 3);
    EXPECT_EQ(record["m_hintNum"], 1);
    EXPECT_EQ(record["magic_position_banner"], 2);
    // The steps are JSON inside a JSON string and need a second parse.
    const Json steps = Json::parse(record["m_userStepsSnapshot"].get<std::string>());
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].begin().key(), "1");
    EXPECT_EQ(steps[0]["1"]["t"], 1);  // the first deal
}

TEST(SpiderSavedRecord, ResumeRestoresTheRoundAndItsUndoHistory) {
    Round original;
    const std::string text = PlayedRecord(original);
    const auto saved = SavedRound::Parse(text);
    ASSERT_TRUE(saved);

    std::vector<int> posted;
    RoundHooks hooks;
    // Counts the requests for frame updates and drops the callback, so time moves only when the
    // test calls RefreshOneFrame.
    hooks.postFrameUpdate = [&](std::function<void(float)>) {
        posted.push_back(1);
        return 1;
    };
    Round resumed(hooks);
    ASSERT_TRUE(resumed.InitDataBySavedObj(*saved));
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(resumed.jsonString(), text);
    EXPECT_EQ(resumed.table()->Serialize(), original.table()->Serialize());
    EXPECT_EQ(resumed.timePassed(), 12);
    EXPECT_TRUE(resumed.IsChallenge());
    EXPECT_EQ(resumed.magicWandCount, 3);
    resumed.RefreshOneFrame(1);
    EXPECT_EQ(resumed.timePassed(), 12);  // the clock waits for the next step

    // Undo() gives false once no step is left. Three stored steps raise the saved undo count from
    // 0 to 3, and the table and score must then be those of the bare deal, which the table
    // snapshot alone could not provide.
    while (resumed.Undo()) {
    }
    EXPECT_EQ(resumed.undoNum(), 3);
    EXPECT_EQ(resumed.table()->Serialize(),
              Table(&resumed.defaultDatas(), GameMode::TwoSuit).Serialize());
    EXPECT_EQ(resumed.score(), 0);

    // A record without steps is accepted if its snapshot is the deal itself, so both fields are
    // changed together.
    SavedRound empty = *saved;
    empty.m_userStepsSnapshot.clear();
    empty.m_tableSnapshot = Table(&saved->m_defaultDatas, GameMode::TwoSuit).Serialize();
    Round fresh;
    ASSERT_TRUE(fresh.InitDataBySavedObj(empty));
    EXPECT_FALSE(fresh.CanUndo_RefreshUndoIcon());
}

TEST(SpiderSavedRecord, UnreadableRecordsAreRefusedAndTheRoundIsKept) {
    Round source;
    const std::string good = PlayedRecord(source);
    using Edit = std::function<void(Json&)>;
    // The step list is a string within the record, so an edit has to parse it, change it and store
    // the dumped text back.
    const auto steps = [](Json& record, const std::function<void(Json&)>& edit) {
        Json list = Json::parse(record["m_userStepsSnapshot"].get<std::string>());
        edit(list);
        record["m_userStepsSnapshot"] = list.dump();
    };
    // The first transfer of the second step (a tap): [region, pile, region, pile, length, from,
    // to].
    const auto transfer = [](Json& list) -> Json& { return list[1]["1"]["o"][0]["0"][0]["3"]; };
    // Replaces the first place where the text occurs. It has to occur: otherwise find() gives npos
    // and replace() throws std::out_of_range.
    const auto snapshot = [](Json& record, const std::string& from, const std::string& to) {
        std::string text = record["m_tableSnapshot"].get<std::string>();
        text.replace(text.find(from), from.size(), to);
        record["m_tableSnapshot"] = text;
    };
    // Each case damages one thing. Among the times, 1e300 does not fit a float but 1e30 and 3e38
    // do, so a check for float overflow alone would let those two through.
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"not an object", [](Json& r) { r = Json::array(); }},
        {"missing field", [](Json& r) { r.erase("m_moves"); }},
        {"flag not a boolean", [](Json& r) { r["m_isDirty"] = 1; }},
        {"text not a string", [](Json& r) { r["m_tableSnapshot"] = 5; }},
        {"time not a number", [](Json& r) { r["m_timePassed"] = "soon"; }},
        {"unknown status", [](Json& r) { r["m_status"] = 9; }},
        {"unknown game mode", [](Json& r) { r["m_gameMode"] = 4; }},
        {"short deal", [](Json& r) { r["m_defaultDatas"].erase(0); }},
        {"repeated id in the deal", [](Json& r) { r["m_defaultDatas"][0] = 1; }},
        {"id beyond the deal", [](Json& r) { r["m_defaultDatas"][0] = 104; }},
        {"negative id in the deal", [](Json& r) { r["m_defaultDatas"][0] = -1; }},
        {"repeated card in the snapshot",
         [&](Json& r) {
             // Id 20 stands at index 20 of the identity deal, so "-20," becomes "-21,": card 21 is
             // there twice and card 20 is gone, while the number of cards stays right.
             snapshot(r, "-" + std::to_string(r["m_defaultDatas"][20].get<int>()) + ",",
                      "-" + std::to_string(r["m_defaultDatas"][21].get<int>()) + ",");
         }},
        {"missing card in the snapshot", [&](Json& r) { snapshot(r, "/0-0-", "/"); }},
        {"extra pile in the snapshot",
         [](Json& r) { r["m_tableSnapshot"] = r["m_tableSnapshot"].get<std::string>() + "/"; }},
        {"steps not JSON", [](Json& r) { r["m_userStepsSnapshot"] = "[{"; }},
        {"unknown step key",
         [&](Json& r) { steps(r, [](Json& l) {
                            // The right side is built before the assignment, so the first step's
                            // body survives under the key 7.
                            l[0] = {{"7", l[0]["1"]}};
                        }); }},
        {"length beyond the pile",
         [&](Json& r) { steps(r, [&](Json& l) { transfer(l)[4] = 40; }); }},
        {"position out of range",
         [&](Json& r) { steps(r, [&](Json& l) { transfer(l)[5] = 200; }); }},
        {"pile outside its region",
         [&](Json& r) { steps(r, [&](Json& l) { transfer(l)[3] = 12; }); }},
        {"card id out of range",
         [&](Json& r) { steps(r, [](Json& l) { l[0]["1"]["o"][0]["0"][1]["1"] = 300; }); }},
        {"steps that do not lead back to the deal",
         [&](Json& r) { steps(r, [](Json& l) { l.erase(0); }); }},
        {"table not the deal without steps", [](Json& r) { r["m_userStepsSnapshot"] = ""; }},
        {"negative moves", [](Json& r) { r["m_moves"] = -1; }},
        {"negative undo count", [](Json& r) { r["m_undoNum"] = -5; }},
        {"time beyond float's range", [](Json& r) { r["m_timePassed"] = 1e300; }},
        {"time of 1e30 seconds", [](Json& r) { r["m_timePassed"] = 1e30; }},
        {"time of 3e38 seconds", [](Json& r) { r["m_timePassed"] = 3e38; }},
        {"time beyond 100 days", [](Json& r) { r["m_timePassed"] = Round::kMaxTimePassed + 1; }},
        {"negative time", [](Json& r) { r["m_timePassed"] = -100; }},
        {"negative score hints", [&](Json& r) { steps(r, [](Json& l) { l[1]["1"]["s"] = -1; }); }},
        // Play never writes a snapshot step; one from the deal to any layout would let a record
        // resume into a table that no game reaches.
        {"snapshot step from the deal",
         [&](Json& r) {
             const Table::Deal identity = IdentityDeal();
             const std::string deal = Table(&identity, GameMode::TwoSuit).Serialize();
             Json operation = Json::object();
             // The pair holds the table text before and after. Undoing this step would lead back
             // to the deal, so that check alone would not refuse the record.
             operation["4"] = Json::array({deal, r["m_tableSnapshot"]});
             Json step = Json::object();
             step["1"] = {{"o", Json::array({operation})}, {"s", 0}, {"t", 0}};
             r["m_userStepsSnapshot"] = Json::array({step}).dump();
         }},
    };
    for (const auto& [name, edit] : cases) {
        Json record = Json::parse(good);
        edit(record);
        Round round;
        // The receiver has one suit and no moves, unlike the record with two suits and three
        // moves, so even a partial load would change its text.
        round.InitByDatas(IdentityDeal(), GameMode::OneSuit);
        const std::string before = round.jsonString();
        const auto saved = SavedRound::Parse(record.dump());
        // Either stage may refuse a record; if Parse lets it pass, InitDataBySavedObj has to
        // return false.
        if (saved) {
            EXPECT_FALSE(round.InitDataBySavedObj(*saved)) << name;
        }
        EXPECT_EQ(round.jsonString(), before) << name;
    }
    EXPECT_FALSE(SavedRound::Parse("{"));
    EXPECT_FALSE(SavedRound::Parse(""));
}

// Records at the ends of what the reader accepts: played on, saved and read again, they resume.
TEST(SpiderSavedRecord, ExtremeCountersStayInRangeAndSaveReadably) {
    Round source;
    const std::string good = PlayedRecord(source);
    static constexpr int kMax = std::numeric_limits<int>::max();
    static constexpr int kMin = std::numeric_limits<int>::min();
    // Each record puts one value at its limit, where a later undo, deal or clock tick could push
    // it over: with m_moves at the largest int, one more move must not make it negative.
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> cases = {
        {"most moves", [](Json& r) { r["m_moves"] = kMax; }},
        {"lowest score", [](Json& r) { r["m_scores"] = kMin; }},
        {"highest score", [](Json& r) { r["m_scores"] = kMax; }},
        {"most undos", [](Json& r) { r["m_undoNum"] = kMax; }},
        {"longest time", [](Json& r) { r["m_timePassed"] = Round::kMaxTimePassed; }},
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        Json record = Json::parse(good);
        edit(record);
        const auto saved = SavedRound::Parse(record.dump());
        ASSERT_TRUE(saved);
        Round round;
        ASSERT_TRUE(round.InitDataBySavedObj(*saved));
        // The undos take back the second deal and the tap. The new deal then gets the clock going,
        // which stands still after a resume, so the following frame really tests the time limit.
        ASSERT_TRUE(round.Undo());
        ASSERT_TRUE(round.Undo());
        round.OnPileClick();
        round.RefreshOneFrame(1);
        EXPECT_GE(round.moves(), 0);
        EXPECT_GE(round.timePassed(), 0);
        EXPECT_LE(round.timePassed(), static_cast<int>(Round::kMaxTimePassed)) << "the clock stops";
        const auto again = SavedRound::Parse(round.jsonString());
        ASSERT_TRUE(again);
        Round resumed;
        ASSERT_TRUE(resumed.InitDataBySavedObj(*again));
        EXPECT_EQ(resumed.jsonString(), round.jsonString());
    }
}

}  // namespace
}  // namespace CardGame::Spider
