/*
 * Tests how an explicit difficulty tier is read from a table row and how wins and losses move its
 * progress and its level. Progress runs up to 1 and unlocks the next tier, while the level picks
 * among the tier's implicit difficulties and may go up or down. Part of the state sits in the
 * preference store under keys that end in the tier's index, so some tests plant or read values
 * there directly. The last tests find the tier being unlocked, first in a plain list and then
 * through the data manager.
 */
#include "data/blocks/difficulty.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/data/blocks/data_blocks_fixture.h"

namespace {

using Tier = Difficulty::ExplicitDifficulty;

class DifficultyTest : public DataBlocksTest {
protected:
    // The parse result is dereferenced unchecked, so the text passed in must be valid JSON.
    static Tier Row(const std::string& json) { return Tier::FromRow(*engine::json::Parse(json)); }
    // A win is worth 10 percent and a combo win 15. Four implicit ids give the levels 0 to 3,
    // starting at 1, and index 3 is the suffix of the stored keys read below.
    static Tier FourLevels() {
        return Row(R"({"index":3,"name":"2suits","winExp":10,"combExp":15,"start":1,)"
                   R"("implicitDifficultyIds":"10,11,12,13","randomConfig":"10:1;12:3"})");
    }
};

TEST_F(DifficultyTest, RowsReadTheirIdsAndRandomPairs) {
    const Tier tier = FourLevels();
    EXPECT_EQ(tier.index, 3);
    EXPECT_EQ(tier.name, "2suits");
    EXPECT_EQ(tier.allImplicitDifficultyIds, (std::vector<int>{10, 11, 12, 13}));
    // Each "id:weight" pair is split over two parallel lists, so "10:1;12:3" gives the ids 10 and
    // 12 with the weights 1 and 3.
    EXPECT_EQ(tier.randomImplicitDifficultyIds, (std::vector<int>{10, 12}));
    EXPECT_EQ(tier.randomImplicitDifficultyWeights, (std::vector<int>{1, 3}));
    // A single id may be given as a bare number and is cut to an integer, so 7.9 becomes 7. An
    // absent name stays empty rather than becoming "", and a defaultExp of 20 is a progress of
    // 0.2.
    const Tier single =
        Row(R"({"implicitDifficultyIds":7.9,"defaultExp":20,"randomConfig":"7:1"})");
    EXPECT_EQ(single.allImplicitDifficultyIds, (std::vector<int>{7}));
    EXPECT_EQ(single.name, std::nullopt);
    EXPECT_FLOAT_EQ(single.progress(), 0.2f);
}

TEST_F(DifficultyTest, WinsAddComboProgressUntilALossBreaksTheRun) {
    Tier tier = FourLevels();
    // The first win already earns the combo 0.15. After the loss a win earns the plain 0.10, and
    // the next one 0.15 again: 0.15 + 0.10 + 0.15 = 0.40.
    tier.Win(false);
    EXPECT_NEAR(tier.progress(), 0.15, 1e-6);
    tier.Lose();
    tier.Win(false);
    EXPECT_NEAR(tier.increasedProgress, 0.10, 1e-6);
    tier.Win(false);
    EXPECT_NEAR(tier.increasedProgress, 0.15, 1e-6);
    EXPECT_NEAR(tier.progress(), 0.40, 1e-6);
    // The true argument denies the combo rate and ends the run, so the gain is 0.10 and the last
    // deal no longer counts as a win.
    tier.Win(true);
    EXPECT_NEAR(tier.increasedProgress, 0.10, 1e-6);
    EXPECT_FALSE(tier.lastDealIsWin());
}

TEST_F(DifficultyTest, ProgressStopsAtOne) {
    Tier tier = FourLevels();
    // From 0.95 a combo win of 0.15 would reach 1.10. Progress is held at 1 and the recorded gain
    // is the 0.05 really added.
    tier.progress(0.95f);
    tier.Win(false);
    EXPECT_FLOAT_EQ(tier.progress(), 1);
    EXPECT_NEAR(tier.increasedProgress, 0.05, 1e-6);
    tier.Lose();
    const int level = tier.level();
    // In a finished tier a win still raises the level but leaves the gain and the last result as
    // they were.
    tier.Win(false);
    EXPECT_EQ(tier.level(), level + 1);
    EXPECT_NEAR(tier.increasedProgress, 0.05, 1e-6);
    EXPECT_FALSE(tier.lastDealIsWin()) << "a finished tier keeps its last result";
}

TEST_F(DifficultyTest, LevelsStayInsideTheImplicitDifficulties) {
    Tier tier = FourLevels();
    // Reads the stored flag itself; -1 would mean that it was never written.
    const auto nextRandom = [&] {
        return PlayerPrefsMgr::GetInt("Difficulty_EDNextDealRandom_3", -1);
    };
    tier.Win(false);
    EXPECT_EQ(tier.level(), 2);
    tier.Win(false);
    EXPECT_EQ(tier.level(), 3);
    EXPECT_EQ(nextRandom(), 0);
    // The level is already 3, the highest, so this win cannot raise it and sets the random flag
    // instead. The loss below lowers the level and clears the flag.
    tier.Win(false);
    EXPECT_EQ(tier.level(), 3);
    EXPECT_EQ(nextRandom(), 1) << "stayed at the top";
    tier.Lose();
    EXPECT_EQ(tier.level(), 2);
    EXPECT_EQ(nextRandom(), 0);

    // A stored level beyond the list is brought back to 3 when read, so a table that has become
    // shorter does not lead past its end.
    PlayerPrefsMgr::SetInt("Difficulty_EDLevel_3", 7, true);
    EXPECT_EQ(tier.level(), 3);
    PlayerPrefsMgr::SetInt("Difficulty_EDLevel_3", 0, true);
    tier.Lose();
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Difficulty_EDLevel_3", -1), 0);
    // The lowest stored int, lost or won too easily, comes back to the lowest level.
    for (const auto& play :
         std::vector<std::function<void()>>{[&] { tier.Lose(); }, [&] { tier.Win(true); }}) {
        // Taking one from the smallest int would overflow, so the stored value has to be brought
        // into range before the step down.
        PlayerPrefsMgr::SetInt("Difficulty_EDLevel_3", std::numeric_limits<int>::min(), true);
        play();
        EXPECT_EQ(PlayerPrefsMgr::GetInt("Difficulty_EDLevel_3", -1), 0);
    }
}

TEST_F(DifficultyTest, TheUnlockingTierIsTheFirstUnfinishedOrJustFinished) {
    // A first win counts as a combo (the last deal is a win by default).
    std::vector<Tier> tiers{Row(R"({"index":0,"combExp":15})"), Row(R"({"index":1,"combExp":15})"),
                            Row(R"({"index":2,"combExp":15})")};
    tiers[0].progress(1);
    EXPECT_EQ(Difficulty::FindUnlocking(tiers), &tiers[1]);
    // The win finishes this tier with a gain of 0.05. While increasedProgress is above zero the
    // tier is still returned; once it is set to 0, the search moves on to the next.
    tiers[1].progress(0.95f);
    tiers[1].Win(false);
    EXPECT_EQ(Difficulty::FindUnlocking(tiers), &tiers[1]);
    tiers[1].increasedProgress = 0;
    EXPECT_EQ(Difficulty::FindUnlocking(tiers), &tiers[2]);
    tiers[2].progress(1);
    EXPECT_EQ(Difficulty::FindUnlocking(tiers), nullptr);
}

TEST_F(DifficultyTest, TablesComeFromTheGameBundleAndAnythingButAnArrayIsEmpty) {
    tables["ExplicitDifficulty"] = R"([{"index":0,"implicitDifficultyIds":"1,2"},{"index":1}])";
    tables["ImplicitDifficulty"] = R"({"id":1})";
    // The tables are rewritten before the first use of the difficulty block, which reads them from
    // the bundle.
    WriteBundle("datas/game", tables);
    Difficulty& difficulty = DataMgr::S().difficulty();
    ASSERT_EQ(difficulty.explicitDifficulties().size(), 2u);
    EXPECT_EQ(difficulty.explicitDifficulties()[1].index, 1);
    EXPECT_TRUE(difficulty.implicitDifficulties().empty());
    // The result points into the block's own list, so it is compared by address with the first,
    // still unfinished tier.
    EXPECT_EQ(difficulty.GetUnlockingExplicitDifficulty(), &difficulty.explicitDifficulties()[0]);
}

}  // namespace
