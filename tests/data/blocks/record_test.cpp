/*
 * Checks how game results become statistics, both in the live record objects and in the text kept
 * under "Record_" preference keys. A result passed to AddNewRecord updates the last round, today's
 * total and the history total of one suit. Played deals go through AddLevelRecord into a separate
 * JSON list. The tests then clear parts of this through OnNewDay and Record::Reset, or rebuild the
 * blocks with DataMgr::Reset, to show which values survive.
 */
#include "data/blocks/record.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/data/blocks/data_blocks_fixture.h"

namespace {

// It is stored as 2147483647, so a first real count of moves or seconds is lower and becomes the
// best.
constexpr int kNone = Record::kNone;

class RecordTest : public DataBlocksTest {
protected:
    Record& record() { return DataMgr::S().record(); }
    // Reads the preference directly, past the record object. The "(absent)" fallback tells a
    // deleted key from one that holds empty text.
    static std::string Stored(const std::string& suffix) {
        return PlayerPrefsMgr::GetString("Record_" + suffix, "(absent)");
    }
    static void ExpectTotal(const Record::TotalRecord& total, int score, int moves, int time,
                            int wins, int plays, int totalTime) {
        EXPECT_EQ(total.score, score);
        EXPECT_EQ(total.moves, moves);
        EXPECT_EQ(total.time, time);
        EXPECT_EQ(total.winCount, wins);
        EXPECT_EQ(total.playCount, plays);
        EXPECT_EQ(total.totalTime, totalTime);
    }
};

TEST_F(RecordTest, WinsAndLossesOfADay) {
    record().AddNewRecord(true, 2, 320, 150, 245);
    // Each value is followed by its new-best flag: score 320, moves 150 and time 245, with three
    // ones because a first win beats the defaults.
    EXPECT_EQ(Stored("round_2"), "320,1,150,1,245,1");
    // The reference is kept through the later calls, so the checks below also prove that
    // AddNewRecord changes this same object in place.
    const Record::TotalRecord& today = record().GetTotalRecord(false, 2);
    ExpectTotal(today, 320, 150, 245, 1, 1, 245);
    EXPECT_TRUE(today.scoreNew && today.movesNew && today.timeNew);
    EXPECT_EQ(Stored("daily_2"), "320,150,245,1,1,245");

    // A loss raises only the play count, from 1 to 2. Its kNone time must stay out of the total
    // time, which remains 245.
    record().AddNewRecord(false, 2, 0, kNone, kNone);
    EXPECT_EQ(Stored("round_2"), "0,0,2147483647,0,2147483647,0");
    ExpectTotal(today, 320, 150, 245, 1, 2, 245);
    EXPECT_FALSE(today.scoreNew || today.movesNew || today.timeNew);
    EXPECT_EQ(record().lastRound(), 2);

    // Only the moves improve here: 300 is below 320, 140 beats 150, and 260 is slower than 245.
    // The total time grows to 245 + 260 = 505.
    record().AddNewRecord(true, 2, 300, 140, 260);
    EXPECT_FALSE(today.scoreNew);
    EXPECT_TRUE(today.movesNew);
    EXPECT_FALSE(today.timeNew);
    ExpectTotal(today, 320, 140, 245, 2, 3, 505);
    const Record::RoundRecord& round = record().GetRoundRecord(2);
    EXPECT_FALSE(round.scoreNew);
    EXPECT_TRUE(round.movesNew);

    const Record::TotalRecord& history = record().GetTotalRecord(true, 2);
    ExpectTotal(history, 320, 140, 245, 2, 3, 505);
    EXPECT_EQ(Stored("history_2"), "320,140,245,2,3,505");
}

TEST_F(RecordTest, ANewDayClearsTodayOnly) {
    record().AddNewRecord(true, 0, 100, 90, 80);
    record().AddNewRecord(true, 3, 100, 90, 80);
    record().OnNewDay();
    for (int suit = 0; suit < 4; ++suit) {
        EXPECT_EQ(Stored("daily_" + std::to_string(suit)), "(absent)");
    }
    ExpectTotal(record().GetTotalRecord(false, 0), 0, kNone, kNone, 0, 0, 0);
    EXPECT_EQ(Stored("history_0"), "100,90,80,1,1,80");
    EXPECT_EQ(Stored("round_3"), "100,1,90,1,80,1");

    // Rebuilding the blocks forces a read from the preferences, which shows that history was saved
    // and today's total was really removed.
    DataMgr::S().Reset();
    ExpectTotal(record().GetTotalRecord(true, 3), 100, 90, 80, 1, 1, 80);
    ExpectTotal(record().GetTotalRecord(false, 3), 0, kNone, kNone, 0, 0, 0);
}

TEST_F(RecordTest, UnreadableStoredRecordsStartFromTheDefaults) {
    // One text has three fields instead of six, the other a field that is no number. Either way
    // the whole record falls back to its defaults, with no partial values kept.
    PlayerPrefsMgr::SetString("Record_history_1", "1,2,3", true);
    PlayerPrefsMgr::SetString("Record_daily_1", "1,2,x,4,5,6", true);
    ExpectTotal(record().GetTotalRecord(true, 1), 0, kNone, kNone, 0, 0, 0);
    ExpectTotal(record().GetTotalRecord(false, 1), 0, kNone, kNone, 0, 0, 0);
    record().AddNewRecord(true, 1, 10, 20, 30);
    EXPECT_EQ(Stored("history_1"), "10,20,30,1,1,30");
}

TEST_F(RecordTest, ResetClearsTheStatisticsButNotThePlayedDeals) {
    record().AddNewRecord(true, 1, 10, 20, 30);
    record().AddLevelRecord(1, 77);
    record().Reset();
    for (const char* key : {"round_1", "daily_1", "history_1", "lastRound"}) {
        EXPECT_EQ(Stored(key), "(absent)") << key;
    }
    ExpectTotal(record().GetTotalRecord(true, 1), 0, kNone, kNone, 0, 0, 0);
    EXPECT_EQ(record().GetRoundRecord(1).moves, kNone);
    EXPECT_TRUE(record().IsPlayedLevel(1, 77));
}

TEST_F(RecordTest, PlayedDealsKeepTheLastFivePerModeAcrossResets) {
    // The sixth deal of mode 2 pushes out deal 1. The deal of mode 0 added next does not count
    // towards that limit, so deals 2 to 6 stay.
    for (int id = 1; id <= 6; ++id) {
        record().AddLevelRecord(2, id);
    }
    record().AddLevelRecord(0, 9);
    EXPECT_FALSE(record().IsPlayedLevel(2, 1));
    EXPECT_TRUE(record().IsPlayedLevel(2, 6));
    EXPECT_FALSE(record().IsPlayedLevel(1, 9));
    EXPECT_EQ(Stored("LevelTotalRecord"),
              R"({"levelRecords":[{"game_mode":2,"game_id":2},{"game_mode":2,"game_id":3},)"
              R"({"game_mode":2,"game_id":4},{"game_mode":2,"game_id":5},)"
              R"({"game_mode":2,"game_id":6},{"game_mode":0,"game_id":9}]})");
    DataMgr::S().Reset();
    EXPECT_TRUE(record().IsPlayedLevel(0, 9));
    EXPECT_TRUE(record().IsPlayedLevel(2, 2));
}

TEST_F(RecordTest, AnUnreadablePlayedDealRecordIsDroppedAndRewritten) {
    PlayerPrefsMgr::SetString("Record_LevelTotalRecord", "{broken", true);
    EXPECT_FALSE(record().IsPlayedLevel(0, 1));
    // Adding a deal replaces the broken text with a valid list that holds just this deal.
    record().AddLevelRecord(0, 1);
    EXPECT_EQ(Stored("LevelTotalRecord"), R"({"levelRecords":[{"game_mode":0,"game_id":1}]})");
}

}  // namespace
