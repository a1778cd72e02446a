/*
 * Checks the star chest's rules without its dialogs: how many stars a chest needs, how wins fill
 * it, how items are drawn and how coins are split and booked. The task's counters are set directly
 * to reach a given chest and then a win, a draw or an opening is run. The number of opened chests
 * drives both the stars needed and the draw's guarantee, so it has to be set before the chest is
 * filled. Rewards go to the shared player and theme data, which the fixture prepares.
 */
#include "progression/chest/task_star_chest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "cards/data/data_mgr.h"
#include "cards/themes/card_game_defines.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/defines/ui_theme.h"
#include "data/theme/theme.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/serialize/prefab.h"
#include "native/desktop_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

using Reward = TaskStarChest::RewardType;

// The task over fresh settings and the packed theme lists; the flows' dialogs are not opened.
class TaskStarChestTest : public PackedAssetsTest {
protected:
    // The base fixture comes first, as the native layer is given its data folder. The fixed seed
    // makes the random draws repeat from run to run.
    void SetUp() override {
        PackedAssetsTest::SetUp();
        m_desktop = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder(), nullptr});
        engine::Random::InitState(7);
        // The game's and the card game's theme definitions, which the bag lists are built from.
        const std::string prefabs = std::string(SPIDER_SOURCE_DIR) + "/assets/bundles/prefabs/";
        // The types are registered before the prefabs are loaded and instantiated, so that their
        // components can be created by name.
        CardGame::CardGameDefines::RegisterTypes();
        engine::RegisterType<GameDefines>();
        engine::RegisterType<UIThemeInfoRecord>();
        // The card game's definitions are only put in the library for its data manager to find,
        // while the game's own are instantiated right here.
        PrefabLibrary::S().Add(CardGame::DataMgr::kDefinesPrefab,
                               engine::Prefab::Load(prefabs + "CardGameDefines.json"));
        const auto defines = engine::Prefab::Load(prefabs + "GameDefines.json");
        ASSERT_TRUE(defines && defines->Instantiate());
    }
    void TearDown() override {
        // Released in the reverse order of SetUp, before the base fixture goes.
        m_desktop.reset();
        PackedAssetsTest::TearDown();
    }
    // The target depends on the opened count, so set that count first; otherwise the chest ends up
    // over- or underfilled.
    void Fill() { task.realStars(task.targetStars()); }
    static int Coins() { return DataMgr::S().player().coins(); }
    // Each call hands out one more locked item until null says that none is left.
    static void LockNothing() {
        while (DataMgr::S().theme().GeneratorNewBagItem() != nullptr) {
        }
    }

    TaskStarChest task;

private:
    std::unique_ptr<native::DesktopNative> m_desktop;
};

TEST_F(TaskStarChestTest, EachChestNeedsItsStarsAndTheLastValueFromTheEleventhOn) {
    // Pairs of chests already opened and stars the next one needs: 2 for the first, and 9 from the
    // eleventh on however many follow.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {3, 5}, {9, 8}, {10, 9}, {11, 9}, {60, 9}};
    for (const auto& [opened, stars] : cases) {
        task.openStarChestCount(opened);
        EXPECT_EQ(task.targetStars(), stars) << opened << " chests opened";
    }
}

TEST_F(TaskStarChestTest, WinsAddOneStarEachUntilTheChestIsFull) {
    task.OnGameWin();
    EXPECT_EQ(task.realStars(), 1);
    // The displayed count trails the real one, so the dialog can animate the star just won. Each
    // win first brings it up to the old real count: 0 of 1, then 1 of 2.
    EXPECT_EQ(task.displayedStars(), 0);
    EXPECT_FALSE(task.isStartChestFull()) << "a star waits to be shown";
    task.OnGameWin();
    EXPECT_TRUE(task.isStartChestCanOpen());
    EXPECT_EQ(task.displayedStars(), 1);

    task.OnGameWin();
    EXPECT_EQ(task.realStars(), 2) << "a full chest takes no star";
    EXPECT_EQ(task.displayedStars(), 1);
    EXPECT_FALSE(task.bChallenge());

    // A second task reads the counters as soon as it is constructed, without a start call.
    TaskStarChest restarted;
    EXPECT_EQ(restarted.realStars(), 2) << "the counters are stored";
}

// A run of misses has an upper limit that grows with the opened chests: none for 0 and 1, one for
// 2 to 5, two for 6 to 10, three from 11 on. The cases sit on the edges of these ranges.
TEST_F(TaskStarChestTest, TheItemDrawKeepsItsGuaranteeInEveryTier) {
    struct Case {
        int opened;
        int maxMissesInARow;
    };
    for (const Case& tier :
         {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 3}}) {
        task.openStarChestCount(tier.opened);
        // The miss count is kept by the task, so it would otherwise carry over from the tier
        // before.
        task.starChestNoItemsTimes(0);
        int misses = 0;
        int longest = 0;
        int hits = 0;
        for (int draw = 0; draw < 300; ++draw) {
            if (task.GetStarChestWillGetItem()) {
                ++hits;
                misses = 0;
                EXPECT_EQ(task.starChestNoItemsTimes(), 0);
            } else {
                // The increment happens inside the call, so the next line already compares with
                // the new count.
                longest = std::max(longest, ++misses);
                EXPECT_EQ(task.starChestNoItemsTimes(), misses);
            }
        }
        // Asks for the exact limit and not just for staying under it, which needs enough draws for
        // the longest run to occur.
        EXPECT_EQ(longest, tier.maxMissesInARow) << tier.opened << " chests opened";
        EXPECT_GT(hits, 0);
    }
}

TEST_F(TaskStarChestTest, CoinsSplitIntoPilesOfAtLeastThreeThatAddUp) {
    EXPECT_EQ(TaskStarChest::SplitCoins(15, 1), std::vector<int>{15});
    std::vector<int> ten = TaskStarChest::SplitCoins(10, 3);
    // Three piles of at least 3 use up 9 of the 10 coins; the spare one may land in any pile,
    // hence the sort. The extra parentheses below keep the macro from splitting at the commas.
    std::sort(ten.begin(), ten.end());
    EXPECT_EQ(ten, (std::vector<int>{3, 3, 4}));
    for (int draw = 0; draw < 50; ++draw) {
        const std::vector<int> piles = TaskStarChest::SplitCoins(19, 3);
        ASSERT_EQ(piles.size(), 3u);
        EXPECT_EQ(std::accumulate(piles.begin(), piles.end(), 0), 19);
        EXPECT_GE(*std::min_element(piles.begin(), piles.end()), 3);
    }
}

TEST_F(TaskStarChestTest, TheFirstChestPaysOnePileAndTwoNewItems) {
    task.OpenOnce();
    // The reward list stays unset until a chest has really been opened.
    EXPECT_FALSE(task.GetRewardInfos()) << "an empty chest does not open";

    Fill();
    const int before = Coins();
    task.OpenOnce();
    ASSERT_TRUE(task.GetRewardInfos());
    const auto& rewards = *task.GetRewardInfos();
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0].rewardType, Reward::Coin);
    EXPECT_GE(rewards[0].coins, 10);
    EXPECT_LE(rewards[0].coins, 19);
    EXPECT_EQ(Coins(), before + rewards[0].coins) << "booked at once";
    // With no chest opened before, the draw cannot miss, so both slots after the coins hold items.
    // They must differ, or the player would get the same item twice.
    for (int slot : {1, 2}) {
        EXPECT_EQ(rewards[slot].rewardType, Reward::ThemeItem);
        ASSERT_NE(rewards[slot].item, nullptr);
        EXPECT_EQ(rewards[slot].item->status, ThemeItem::ItemStatus::NewAvailable);
    }
    EXPECT_NE(rewards[1].item, rewards[2].item);
    EXPECT_TRUE(task.HoldsThemeItem());
    EXPECT_EQ(task.realStars(), 0);
    EXPECT_EQ(task.displayedStars(), 0);
    EXPECT_EQ(task.openStarChestCount(), 1);
    EXPECT_EQ(task.targetStars(), 3);

    // The opening used up the stars and the next chest needs 3, so a second call changes nothing.
    task.OpenOnce();
    EXPECT_EQ(task.openStarChestCount(), 1) << "the next chest is not full";
}

TEST_F(TaskStarChestTest, WithNothingLockedAChestPaysThreeCoinPiles) {
    LockNothing();
    task.openStarChestCount(4);
    // In this tier one miss is the most allowed, so the next draw must hit. With no item left to
    // give, the hit is paid in coins and still resets the count.
    task.starChestNoItemsTimes(1);
    Fill();
    const int before = Coins();
    task.OpenOnce();
    ASSERT_TRUE(task.GetRewardInfos());
    const auto& rewards = *task.GetRewardInfos();
    ASSERT_EQ(rewards.size(), 3u);
    int total = 0;
    for (const auto& reward : rewards) {
        EXPECT_EQ(reward.rewardType, Reward::Coin);
        EXPECT_GE(reward.coins, 3);
        total += reward.coins;
    }
    // The player receives the sum of the piles, so splitting them must neither lose nor add a
    // coin.
    EXPECT_EQ(Coins(), before + total);
    EXPECT_EQ(task.starChestNoItemsTimes(), 0) << "the guaranteed hit resets the misses";
    EXPECT_FALSE(task.HoldsThemeItem());
}

TEST_F(TaskStarChestTest, AtLaunchAFullChestOpensSilentlyAndTheFlowGoesOn) {
    EXPECT_FALSE(task.hasAppLaunchNotificationUI());
    Fill();
    ASSERT_TRUE(task.hasAppLaunchNotificationUI());
    const int before = Coins();
    int calls = 0;
    // The callback has run by the time the call returns, which shows that no dialog is waited for
    // at launch.
    task.ShowAppLaunchNotificationUI([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(task.hasAppLaunchNotificationUI());
    EXPECT_EQ(task.openStarChestCount(), 1);
    EXPECT_GT(Coins(), before);
    EXPECT_TRUE(task.hasGameWinNotificationUI());
}

}  // namespace
