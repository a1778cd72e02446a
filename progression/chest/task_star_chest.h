#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "progression/tasks/base_task.h"

class ThemeItem;

// The star chest: every won round adds a star; a chest holding the stars it needs opens and pays
// coins and, by chance, new theme items. Each chest needs more stars than the one before, up to a
// maximum, and the chance of an item falls as more chests are opened, with a guarantee against
// long runs without one. Shows the win reward dialog first in the game-win flow and opens a chest
// left full silently at the next launch.
class TaskStarChest : public BasicTaskCreator<TaskStarChest> {
public:
    enum class RewardType { Coin = 0, ThemeItem = 1 };
    struct RewardInfo {
        RewardType rewardType = RewardType::Coin;
        int coins = 0;
        ThemeItem* item = nullptr;
    };

    // Stars that chest n needs (n chests opened before it); the last value from then on.
    static constexpr std::array<int, 11> kStarChestOpenRequires{2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 9};
    // Upper bounds (inclusive) of the chest-count tiers of the item draw.
    static constexpr std::array<int, 3> kStarChestItemRandomIndexes{1, 5, 10};
    // Percent chance of an item, by tier.
    static constexpr std::array<int, 4> kStarChestItemRandomRates{100, 50, 40, 30};
    // By tier: a miss that would make this many misses in a row counts as a hit.
    static constexpr std::array<int, 4> kStarChestItemMinGuarantees{1, 2, 3, 4};

    TaskStarChest();

    int targetStars() const;
    int realStars() const;
    void realStars(int value);
    int displayedStars() const;
    void displayedStars(int value);
    int openStarChestCount() const;
    void openStarChestCount(int value);
    int starChestNoItemsTimes() const;
    void starChestNoItemsTimes(int value);
    bool isStartChestCanOpen() const { return realStars() >= targetStars(); }
    // No star is waiting to be shown: true from an opening until the next win.
    bool isStartChestFull() const { return displayedStars() == realStars(); }
    bool bChallenge() const { return m_bChallenge; }
    void bChallenge(bool value) { m_bChallenge = value; }

    // Opens a full chest: books its coins at once and keeps its contents; nothing otherwise.
    void OpenOnce();
    // One item draw; keeps the count of misses in a row.
    bool GetStarChestWillGetItem();
    // The contents of the chest opened last in this process, or none.
    const std::optional<std::vector<RewardInfo>>& GetRewardInfos() const { return m_rewardInfos; }
    // The chest opened last held a theme item.
    bool HoldsThemeItem() const;
    // Opens a full chest and, unless silent, shows it; the callback runs once it was shown.
    void ShowStarFlyToBox(TaskProcessFinishedCallback finishedCallback, bool silent);

    void OnGameWin() override;
    bool hasAppLaunchNotificationUI() const override { return isStartChestCanOpen(); }
    void ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) override;
    void ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) override;
    bool hasGameWinNotificationUI() const override { return true; }
    void ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback) override;

    // `total` coins in `piles` piles of at least 3, the rest spread one coin at a time.
    static std::vector<int> SplitCoins(int total, int piles);

private:
    bool m_bChallenge = false;
    std::optional<std::vector<RewardInfo>> m_rewardInfos;
};

// Puts the star chest task in the task manager's list (once per process).
void RegisterStarChestTask();
