/*
 * Tests the check that tells which rewards the retain-chest dialog may pay out, and what the
 * dialog does when it is opened in a booted game that has set up no reward.
 */
#include "progression/signin/retain_bonus_chest_dialog.h"

#include <gtest/gtest.h>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "tests/app/game_start_fixture.h"

namespace spider_app {
namespace {

TEST(RetainChestRewardTest, OnlyOneOrTwoChestsWithTheirCoinsAreValid) {
    using Type = RyReward::RewardType;
    using Detail = RyReward::RewardDetailType;
    struct Case {
        Type id;
        std::size_t types;
        std::size_t nums;
        bool valid;
    };
    // The id fixes the length of both lists. DoubleChest with two types but one amount is refused,
    // and so is OneChest with two of each, although its lists agree with each other.
    for (const Case c : {Case{Type::OneChest, 1, 1, true}, Case{Type::DoubleChest, 2, 2, true},
                         Case{Type::DoubleChest, 2, 1, false}, Case{Type::OneChest, 2, 2, false},
                         Case{Type::LuckyWheel, 1, 1, false}, Case{Type::None, 0, 0, false}}) {
        RyReward reward;
        reward.rewardId = c.id;
        reward.rewardDetailTypes.assign(c.types, Detail::Coin);
        reward.rewardDetailNums.assign(c.nums, 50);
        EXPECT_EQ(RetainBonusChestDialog::IsValid(reward), c.valid)
            << static_cast<int>(c.id) << " " << c.types << " " << c.nums;
    }
}

using RetainChestDialogTest = GameStartTest;

TEST_F(RetainChestDialogTest, OpenedWithoutAPendingRewardItClosesAtOnce) {
    BootToDealtTable();
    const int coins = DataMgr::S().player().coins();
    UIMgr::S().OpenUIDialog(UIDialogName::RetainChestDialog);
    // The dialog gets two frames to open and close itself before the test looks for it.
    Step(kFrame, 2);
    EXPECT_EQ(UIMgr::S().GetOpenedUIDialogByName(UIDialogName::RetainChestDialog), nullptr);
    EXPECT_EQ(DataMgr::S().player().coins(), coins);
}

}  // namespace
}  // namespace spider_app
