/*
 * Collects a star per won game and turns a full set into coins and theme items. OnGameWin counts
 * the star; OpenOnce later draws the contents, books the coins and resets the stars, and the
 * dialogs read the result through GetRewardInfos and HoldsThemeItem. Counters live in integer
 * settings, while the contents of the last chest are held in memory. The notification methods
 * differ in how they show the opening: silently at launch, in the chest dialog on the way home, or
 * through the win reward dialog after a win.
 */
#include "progression/chest/task_star_chest.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/theme/theme.h"
#include "engine/core/random.h"
#include "progression/challenge/task_daily_challenge.h"
#include "progression/chest/star_chest_dialog.h"
#include "progression/chest/win_reward_dialog.h"
#include "progression/tasks/task_registry.h"

namespace {

// These strings are the keys of the stored counters. Under a changed key the old value is no
// longer found and the counter starts again at 0.
constexpr const char* kRealStars = "RealStars";
constexpr const char* kDisplayedStars = "DisplayedStars";
constexpr const char* kOpenStarChestCount = "openStarChestCount";
constexpr const char* kStarChestNoItemsTimes = "starChestNoItemsTimes";

template <std::size_t N>
int At(const std::array<int, N>& table, int index) {
    // An index outside the table takes the nearest end, so counts past the last entry keep using
    // the last value.
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

// Hands the callback on once, however often the returned action runs.
std::function<void()> Once(BaseTask::TaskProcessFinishedCallback callback) {
    // The returned action can be copied, and all copies share this one slot, so a run of any copy
    // uses up the callback for the others.
    auto kept = std::make_shared<BaseTask::TaskProcessFinishedCallback>(std::move(callback));
    return [kept] {
        // The slot is emptied before the call, so a callback that runs the action again finds
        // nothing to call. An empty callback is simply skipped.
        if (auto finished = std::move(*kept)) {
            *kept = nullptr;
            finished();
        }
    };
}

}  // namespace

void RegisterStarChestTask() {
    static const bool registered = [] {
        TaskRegistration<TaskStarChest>{TaskBuildPosition::StarChest};
        return true;
    }();
    (void)registered;
}

TaskStarChest::TaskStarChest() {
    taskId = TaskID::StarChest;
    taskName = TaskIDName(TaskID::StarChest);
    taskMinLevel = 1;
    taskAppLaunchPriority = TaskAppLaunchPriority::StarChest;
    taskGameWinPriority = TaskGameWinPriority::StarChest;
}

int TaskStarChest::targetStars() const {
    // With no chest opened the target is 2, after four it is 5, and from ten on it stays at 9.
    return At(kStarChestOpenRequires, openStarChestCount());
}

int TaskStarChest::realStars() const {
    return GetSettingInt(kRealStars, 0, false);
}

void TaskStarChest::realStars(int value) {
    SetSettingInt(kRealStars, value, false, true);
}

int TaskStarChest::displayedStars() const {
    return GetSettingInt(kDisplayedStars, 0, false);
}

void TaskStarChest::displayedStars(int value) {
    SetSettingInt(kDisplayedStars, value, false, true);
}

int TaskStarChest::openStarChestCount() const {
    return GetSettingInt(kOpenStarChestCount, 0, false);
}

void TaskStarChest::openStarChestCount(int value) {
    SetSettingInt(kOpenStarChestCount, value, false, true);
}

int TaskStarChest::starChestNoItemsTimes() const {
    return GetSettingInt(kStarChestNoItemsTimes, 0, false);
}

void TaskStarChest::starChestNoItemsTimes(int value) {
    SetSettingInt(kStarChestNoItemsTimes, value, false, true);
}

void TaskStarChest::OnGameWin() {
    const int stars = realStars();
    // A full chest takes no further stars, so the count cannot run past the target; it has to be
    // opened first.
    if (stars >= targetStars()) {
        return;
    }
    // The displayed count keeps the value from before this win, so the win reward dialog can start
    // its bar there and fill it up to the new one.
    displayedStars(stars);
    realStars(stars + 1);
    const TaskDailyChallenge* challenge = TaskDailyChallenge::S();
    m_bChallenge = challenge != nullptr && challenge->isChallengeGame();
}

bool TaskStarChest::GetStarChestWillGetItem() {
    const int opened = openStarChestCount();
    // Starts at 3, one past the last bound, which is the tier for more than 10 opened chests. For
    // example, 2 to 5 opened chests give tier 1, with a 50 percent chance.
    int tier = static_cast<int>(kStarChestItemRandomIndexes.size());
    for (int t = 0; t < static_cast<int>(kStarChestItemRandomIndexes.size()); ++t) {
        if (opened <= kStarChestItemRandomIndexes[static_cast<std::size_t>(t)]) {
            tier = t;
            break;
        }
    }
    const bool drawn = engine::Random::Range(0, 100) < At(kStarChestItemRandomRates, tier);
    if (!drawn) {
        const int misses = starChestNoItemsTimes() + 1;
        // Testing for equality is enough because the guarantee grows with the tier, so the stored
        // misses stay below it. In tier 2 two misses may be stored; a third makes 3, equals the
        // guarantee and falls through to a hit.
        if (misses != At(kStarChestItemMinGuarantees, tier)) {
            starChestNoItemsTimes(misses);
            return false;
        }
    }
    starChestNoItemsTimes(0);
    return true;
}

std::vector<int> TaskStarChest::SplitCoins(int total, int piles) {
    std::vector<int> result(static_cast<std::size_t>(std::max(piles, 1)), 3);
    // The piles already hold 3 coins each, so the loop hands out what is left: 14 coins in 2 piles
    // start as 3 and 3 and get 8 more at random. A total below 3 per pile would pay out more than
    // the total.
    for (int coin = 3 * static_cast<int>(result.size()); coin < total; ++coin) {
        ++result[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(result.size())))];
    }
    return result;
}

void TaskStarChest::OpenOnce() {
    // Makes repeated calls harmless: an opening sets the stars to 0 and each target is at least 2,
    // so the next call returns here and the last contents stay.
    if (!isStartChestCanOpen()) {
        return;
    }
    // The lower bound of 10 covers the 9 coins that three piles need at least.
    const int total = engine::Random::Range(10, 20);
    int piles = 3;
    Theme& theme = DataMgr::S().theme();
    ThemeItem* item1 = nullptr;
    ThemeItem* item2 = nullptr;
    if (GetStarChestWillGetItem()) {
        item1 = theme.GeneratorNewBagItem();
        // An item takes the place of a coin pile, but the total stays the same. If the theme has
        // no item to give, the pile remains.
        if (item1 != nullptr) {
            piles = 2;
        }
    }
    // The very first chest gets a second draw. It must come before the count is raised below,
    // which would end this case.
    if (openStarChestCount() == 0 && GetStarChestWillGetItem()) {
        item2 = theme.GeneratorNewBagItem();
        if (item2 != nullptr) {
            piles = 1;
        }
    }
    std::vector<RewardInfo> rewards;
    for (const int coins : SplitCoins(total, piles)) {
        rewards.push_back({RewardType::Coin, coins, nullptr});
    }
    for (ThemeItem* item : {item1, item2}) {
        if (item != nullptr) {
            rewards.push_back({RewardType::ThemeItem, 0, item});
        }
    }
    m_rewardInfos = std::move(rewards);
    Player& player = DataMgr::S().player();
    player.coins(player.coins() + total);
    realStars(0);
    displayedStars(0);
    // Raised last, since the item draws above and the target depend on the number of chests opened
    // before this one.
    openStarChestCount(openStarChestCount() + 1);
}

bool TaskStarChest::HoldsThemeItem() const {
    return m_rewardInfos &&
           std::any_of(m_rewardInfos->begin(), m_rewardInfos->end(), [](const RewardInfo& reward) {
               return reward.rewardType == RewardType::ThemeItem;
           });
}

void TaskStarChest::ShowStarFlyToBox(TaskProcessFinishedCallback finishedCallback, bool silent) {
    OpenOnce();
    if (silent) {
        return;
    }
    auto finished = Once(std::move(finishedCallback));
    StarChestDialog::Show({}, [this, finished] {
        displayedStars(realStars());
        finished();
    });
}

void TaskStarChest::ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showAppLaunchNotificationUICallback = finishedCallback;
    ShowStarFlyToBox(finishedCallback, true);
    // The silent path returns without touching the callback, so it is called here, and the launch
    // flow goes on at once.
    if (finishedCallback) {
        finishedCallback();
    }
}

void TaskStarChest::ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showBackToHomeNotificationUICallback = finishedCallback;
    ShowStarFlyToBox(std::move(finishedCallback), false);
}

void TaskStarChest::ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showGameWinNotificationUICallback = finishedCallback;
    auto finished = Once(std::move(finishedCallback));
    // The dialog gets a copy of the action. When it cannot open, the action is run here so that
    // the win flow does not stall.
    if (WinRewardDialog::Show(finished) == nullptr) {
        finished();
    }
}
