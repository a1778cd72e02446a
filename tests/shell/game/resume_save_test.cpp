/*
 * Puts save texts under the controller's save key, or lets play write them, then calls ResumeGame
 * or SaveGame and checks both the round in play and the stored text. Stored text is parsed back
 * into a SavedRound where one field matters and compared as a whole string where nothing may
 * change. Two paths meet here: a record taken from a live round, altered and stored for a resume,
 * and a live round whose steps reach the store through frames or direct saves. The last test also
 * drops and restarts the engine on the same data folder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cards/spider/round.h"
#include "data/blocks/player.h"
#include "data/prefs/player_prefs_mgr.h"
#include "tests/shell/game/round_fixture.h"

namespace {

using CardGame::Spider::RoundStatus;
using CardGame::Spider::SavedRound;

std::string StoredSave() {
    return PlayerPrefsMgr::GetString(GameMgr::kSaveKey);
}

class ResumeSaveTest : public RoundTest {
protected:
    // A touched round in play whose record the test then changes.
    SavedRound PlayedRecord() {
        mgr().StartGradedGame();
        mgr().playingRound()->OnPileClick();
        // The round stays in play after its record is copied out, so a following ResumeGame has to
        // act on the stored text and not on the round it still holds.
        return *SavedRound::Parse(mgr().playingRound()->jsonString());
    }
};

TEST_F(ResumeSaveTest, ASaveOfAWonOrCompletingRoundStartsANewDeal) {
    for (const RoundStatus status : {RoundStatus::Win, RoundStatus::Autocompleting}) {
        SavedRound record = PlayedRecord();
        record.m_status = status;
        PlayerPrefsMgr::SetString(GameMgr::kSaveKey, record.ToJson(), true);

        GameMgr::Round* round = mgr().ResumeGame();

        ASSERT_NE(round, nullptr);
        EXPECT_FALSE(mgr().isResumedRound());
        EXPECT_EQ(round->status(), RoundStatus::Playing);
        // The old round was touched by the pile click, so an untouched one here means a new deal
        // and not the old round handed back.
        EXPECT_FALSE(round->isDirty());
        EXPECT_EQ(SavedRound::Parse(StoredSave())->m_status, RoundStatus::Playing);
    }
}

TEST_F(ResumeSaveTest, ADamagedSaveIsLoggedAndDeletedAndAFreshDealStartsWithNothingElseLost) {
    // The record is still well-formed JSON, so it gets through parsing and fails later, when the
    // table is rebuilt. The other input is cut off inside an array and already fails to parse.
    const auto withBrokenSnapshot = [this] {
        SavedRound record = PlayedRecord();
        record.m_tableSnapshot = "not a table";
        return record.ToJson();
    };
    // Both texts are made before the first pass, so the round started by withBrokenSnapshot is in
    // play when the truncated save is resumed.
    for (const std::string& damaged :
         {std::string(R"({"m_gameMode": 0, "m_defaultDatas": [1, 2)"), withBrokenSnapshot()}) {
        PlayerPrefsMgr::SetString(GameMgr::kSaveKey, damaged, true);
        // The coins and the unrelated key are witnesses: recovery may drop the save key but must
        // leave the player's data and other prefs alone.
        DataMgr::S().player().coins(77);
        PlayerPrefsMgr::SetString("Record_other", "kept", false);

        GameMgr::Round* round = mgr().ResumeGame();

        ASSERT_NE(round, nullptr);
        EXPECT_FALSE(mgr().isResumedRound());
        EXPECT_FALSE(round->isDirty());
        const auto stored = SavedRound::Parse(StoredSave());
        ASSERT_TRUE(stored.has_value()) << "the new deal's save replaces the damaged one";
        // Equal cards tie the stored save to the round that was returned, not just to some
        // readable record.
        EXPECT_EQ(stored->m_defaultDatas, round->defaultDatas());
        EXPECT_EQ(DataMgr::S().player().coins(), 77);
        EXPECT_EQ(PlayerPrefsMgr::GetString("Record_other"), "kept");
    }
    // The log gathers over both passes, so these checks show that each message appeared, not which
    // input raised it.
    EXPECT_TRUE(Logged("ex.msg = "));
    EXPECT_TRUE(Logged("GameMgr.ResumeGame: the saved round cannot be rebuilt"));
}

TEST_F(ResumeSaveTest, NoSaveStartsAGradedDeal) {
    EXPECT_FALSE(mgr().HasSave());
    EXPECT_NE(mgr().ResumeGame(), nullptr);
    EXPECT_FALSE(mgr().isResumedRound());
    // No frame has run since the start, so the new deal is stored by the start itself.
    EXPECT_TRUE(mgr().HasSave());
    EXPECT_TRUE(Logged("ResumeGame savedRound == null"));
}

TEST_F(ResumeSaveTest, UnforcedSavesWaitOutAWandGatheringAndACompletingRound) {
    mgr().SaveGame(true);  // no round: nothing
    EXPECT_FALSE(mgr().HasSave());

    mgr().StartGradedGame();
    GameMgr::Round& round = *mgr().playingRound();
    round.SetUserExtraInfo("DoMagic", "true");
    const std::string beforeMove = StoredSave();
    // The click changes the round, so a save that went through would differ from beforeMove. The
    // unforced one must leave the text alone and the forced one must replace it.
    round.OnPileClick();
    mgr().SaveGame(false);
    EXPECT_EQ(StoredSave(), beforeMove);
    mgr().SaveGame(true);
    EXPECT_NE(StoredSave(), beforeMove);

    SavedRound completing = *SavedRound::Parse(round.jsonString());
    completing.m_status = RoundStatus::Autocompleting;
    // Emptying the extras removes the DoMagic mark. With it left in, the unforced save below would
    // be held back for that reason and the completing status would go untested.
    completing.m_userExtraData = "{}";
    auto rebuilt = std::make_unique<GameMgr::Round>();
    ASSERT_TRUE(rebuilt->InitDataBySavedObj(completing));
    mgr().SetPlayingRound(std::move(rebuilt));
    // With the old save gone, HasSave tells directly whether the next SaveGame wrote anything. The
    // backup key map has to follow: the key leaves it here and returns with the forced save.
    mgr().ClearSave();
    EXPECT_FALSE(PlayerPrefsMgr::backupKeyMap().contains(GameMgr::kSaveKey));
    mgr().SaveGame(false);
    EXPECT_FALSE(mgr().HasSave());
    mgr().SaveGame(true);
    EXPECT_TRUE(mgr().HasSave());
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains(GameMgr::kSaveKey));
}

TEST_F(ResumeSaveTest, EachStepIsStoredOnceInTheFrameAfterItAndSurvivesAKill) {
    mgr().StartGradedGame();
    Play(1.5);
    GameMgr::Round& round = *mgr().playingRound();
    const auto stored = [] { return *SavedRound::Parse(StoredSave()); };
    ASSERT_EQ(stored().m_moves, 0);

    ASSERT_NE(round.OnPileClick(), nullptr);
    ASSERT_NE(round.OnPileClick(), nullptr);
    EXPECT_EQ(stored().m_moves, 0) << "not inside the step";
    // One short frame is enough: the write waits for the next frame, not for a length of time.
    host().SetFrameDelta(0.02);
    host().Step(1);
    const SavedRound afterSteps = stored();
    EXPECT_EQ(afterSteps.m_moves, 2) << "both steps, in the next frame";
    EXPECT_EQ(afterSteps.m_tableSnapshot, SavedRound::Parse(round.jsonString())->m_tableSnapshot);
    // No step, no write: the clock runs on, the record stays as it was.
    const std::string once = StoredSave();
    Play(1.5);
    EXPECT_EQ(StoredSave(), once);

    // Killed now (no pause, focus loss or quit), the next start finds the same round.
    const int score = round.score();
    // StopEngine resets the singletons, so the round reference must not be used past this point;
    // the score and the snapshot are held as copies.
    StopEngine();
    StartEngine();
    ASSERT_NE(mgr().ResumeGame(), nullptr);
    EXPECT_TRUE(mgr().isResumedRound());
    EXPECT_EQ(mgr().playingRound()->moves(), 2);
    EXPECT_EQ(mgr().playingRound()->score(), score);
    EXPECT_EQ(SavedRound::Parse(mgr().playingRound()->jsonString())->m_tableSnapshot,
              afterSteps.m_tableSnapshot);
}

}  // namespace
