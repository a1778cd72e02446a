/*
 * Turns game events into progress on the goals of the day, keeps it as one comma-separated text
 * and brings up the claim dialog. OnStart reads the goal table and then the stored records; after
 * that the event methods go through AddProgress to a Goal, whose setters write all goals back
 * through FlushData. Each goal holds a reference to its task for that, so the task must outlive
 * its goals. Rewards and the dialog flow are worked out from the same list, where finished and
 * claimed are separate states.
 */
#include "progression/goals/task_daily_goals.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "data/defines/game_defines.h"
#include "data/res/res_mgr.h"
#include "engine/core/log.h"
#include "framework/event_system.h"
#include "framework/json_helper.h"
#include "framework/log.h"
#include "framework/messages.h"
#include "progression/goals/daily_goal_dialog.h"
#include "progression/tasks/task_registry.h"
#include "shell/game/game_mgr.h"
#include "shell/notifications/daily_goal_notification.h"
#include "shell/notifications/notification_mgr.h"
#include "shell/ui/ui_mgr.h"

namespace {

constexpr float kNotificationDelay = 0.3F;
constexpr float kGameWinDelay = 1.5F;
constexpr int kDailyGoalBaseReward = 50;

// The parts are views into the given text, which must outlive them. Empty pieces are kept: "1--0"
// split at '-' gives three parts, and an empty text gives one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check is what turns
    // down "12a". Empty text and numbers outside int return an error.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void RegisterDailyGoalsTask() {
    static const bool registered = [] {
        TaskRegistration<TaskDailyGoals>{TaskBuildPosition::DailyGoals};
        return true;
    }();
    (void)registered;
}

// ---- Goal ----

TaskDailyGoals::Goal::Goal(TaskDailyGoals& owner, const engine::Json& row)
    : goalID(JsonHelper::GetInt(row, "ID", 0)),
      conditionType(static_cast<DailyGoalType>(JsonHelper::GetInt(row, "ConditionType", 0))),
      conditionValue(JsonHelper::GetInt(row, "ConditionValue", 0)),
      rewardValue(JsonHelper::GetInt(row, "RewardValue", 0)),
      title(JsonHelper::GetString(row, "Title", {})),
      m_owner(owner) {}

// Hides the 9999 marker: a finished goal reports its target, and record() stores that too. With a
// target of 3, the stored 3 reaches the target again on loading and so brings the marker back.
int TaskDailyGoals::Goal::progress() const {
    return isFinished() ? conditionValue : m_progress;
}

void TaskDailyGoals::Goal::progress(int value) {
    // 0 passes so that a new day can reset a finished goal. Other values stop here, so further
    // wins cause no write.
    if (value != 0 && isFinished()) {
        return;
    }
    // With a target of 3, a 2 is kept as 2, while 3 or 5 becomes the marker. Targets must not
    // exceed 9999, because a plain count of 9999 could not be told from a finished goal.
    m_progress = value < conditionValue ? value : kFinishedConditionValue;
    m_owner.FlushData();
}

void TaskDailyGoals::Goal::isClaimed(bool value) {
    m_isClaimed = value;
    m_owner.FlushData();
}

std::string TaskDailyGoals::Goal::record() const {
    return std::to_string(goalID) + "-" + std::to_string(progress()) + "-" +
           (m_isClaimed ? "1" : "0");
}

// Restores a goal through its own setters, so one call can flush twice. Both numbers are parsed
// before either is applied, so a half-readable record resets the goal instead of setting part of
// it.
void TaskDailyGoals::Goal::record(const std::string& text) {
    const auto parts = Split(text, '-');
    if (!text.empty() && parts.size() == 3) {
        const auto count = ParseInt(parts[1]);
        const auto claimed = ParseInt(parts[2]);
        if (count && claimed) {
            progress(*count);
            isClaimed(*claimed == 1);
            return;
        }
        engine::Log::Warning("TaskDailyGoals: unreadable goal record " + text);
    }
    progress(0);
    isClaimed(false);
}

// ---- task ----

TaskDailyGoals::TaskDailyGoals() {
    taskId = TaskID::DailyGoals;
    taskName = TaskIDName(TaskID::DailyGoals);
    taskMinLevel = 1;
    taskAppLaunchPriority = TaskAppLaunchPriority::DailyGoals;
    taskGameWinPriority = TaskGameWinPriority::DailyGoals;
}

TaskDailyGoals::~TaskDailyGoals() = default;

TaskDailyGoals::Goal* TaskDailyGoals::GetDailyGoalByType(DailyGoalType type) const {
    for (const auto& [goalType, goal] : GetAllDailyGoals()) {
        if (goalType == type) {
            return goal.get();
        }
    }
    return nullptr;
}

const TaskDailyGoals::GoalMap& TaskDailyGoals::GetAllDailyGoals() const {
    static const GoalMap kNone;
    return m_dailyGoals ? *m_dailyGoals : kNone;
}

int TaskDailyGoals::unclaimedCount() const {
    return static_cast<int>(unclaimedDailyGoals().size());
}

int TaskDailyGoals::finishedAndClaimedCount() const {
    const GoalMap& goals = GetAllDailyGoals();
    return static_cast<int>(std::count_if(goals.begin(), goals.end(), [](const auto& entry) {
        return entry.second->isFinishedAndClaimed();
    }));
}

std::vector<TaskDailyGoals::Goal*> TaskDailyGoals::unclaimedDailyGoals() const {
    std::vector<Goal*> unclaimed;
    for (const auto& [type, goal] : GetAllDailyGoals()) {
        if (goal->isFinished() && !goal->isClaimed()) {
            unclaimed.push_back(goal.get());
        }
    }
    return unclaimed;
}

int TaskDailyGoals::ClaimReward(int k) {
    const GameDefines* defines = GameDefines::S();
    return (defines != nullptr ? defines->kDailyGoalBaseReward : kDailyGoalBaseReward) * k;
}

// nextClaim starts at the claims already made and rises with each finished goal, so the pay grows
// in map order. With a base of 50 and one goal each claimed, finished and open, claimed and
// waiting are both 1 and the result is 0, 100 (50 * 2) and 150 (50 * 3).
std::vector<int> TaskDailyGoals::ClaimRewards() const {
    const int claimed = finishedAndClaimedCount();
    const int waiting = unclaimedCount();
    int nextClaim = claimed;
    std::vector<int> rewards;
    for (const auto& [type, goal] : GetAllDailyGoals()) {
        if (goal->isClaimed()) {
            rewards.push_back(0);
        } else if (goal->isFinished()) {
            rewards.push_back(ClaimReward(++nextClaim));
        } else {
            // nextClaim stays as it is, so several open goals show the same amount.
            rewards.push_back(ClaimReward(claimed + waiting + 1));
        }
    }
    return rewards;
}

void TaskDailyGoals::FlushData() {
    std::string text;
    for (const auto& [type, goal] : GetAllDailyGoals()) {
        text += (text.empty() ? "" : ",") + goal->record();
    }
    SetSettingString(kProgress, text, false, true);
    Vorn::EventSystem::S().Send(DatasChangedMessage::RefreshDailyGoalsProcess);
}

void TaskDailyGoals::LoadTable() {
    if (m_dailyGoals) {
        return;
    }
    // Filled before the asset is read, so a missing or broken table leaves an empty list and is
    // not tried again.
    m_dailyGoals.emplace();
    const auto asset = ResMgr::S().LoadAsset<TextAsset>(kBundle, kTable);
    if (!asset || asset->text.empty()) {
        Vorn::Log::e("TaskDailyGoals: no goal table");
        return;
    }
    const auto rows = JsonHelper::ToObject(asset->text);
    if (!rows || !rows->is_array()) {
        Vorn::Log::e("TaskDailyGoals: the goal table is not a JSON array");
        return;
    }
    for (const engine::Json& row : *rows) {
        auto goal = std::make_unique<Goal>(*this, row);
        // Lookups by type return the first match, so a second row of that type could never be
        // reached.
        if (GetDailyGoalByType(goal->conditionType) != nullptr) {
            engine::Log::Warning("TaskDailyGoals: a second goal of type " +
                                 std::to_string(static_cast<int>(goal->conditionType)) +
                                 " is left out");
            continue;
        }
        m_dailyGoals->emplace_back(goal->conditionType, std::move(goal));
    }
}

void TaskDailyGoals::ReadProgress() {
    // Copied once before the loop, because goal->record(...) below flushes all goals to this same
    // setting, including those whose stored record has not been read yet.
    const std::string text = GetSettingString(kProgress, "", false);
    if (text.empty()) {
        return;
    }
    for (const std::string_view entry : Split(text, ',')) {
        const std::string record(entry);
        const auto id = ParseInt(entry.substr(0, entry.find('-')));
        Goal* goal = id ? GetDailyGoalByType(static_cast<DailyGoalType>(*id)) : nullptr;
        if (goal == nullptr) {
            engine::Log::Warning("TaskDailyGoals: skipped the stored record " + record +
                                 ": no such goal in the table");
            continue;
        }
        goal->record(record);
    }
}

void TaskDailyGoals::OnStart() {
    LoadTable();
    ReadProgress();
}

// Resets the goals in place, so Goal pointers held elsewhere stay valid. The resets flush as they
// go, so ReadProgress then reads back fresh records rather than yesterday's.
void TaskDailyGoals::OnNewDay() {
    SetSettingString(kProgress, "", false, true);
    for (const auto& [type, goal] : GetAllDailyGoals()) {
        goal->record("");
    }
    ReadProgress();
    ShowNotification();
}

void TaskDailyGoals::AddProgress(DailyGoalType type, int amount) {
    if (Goal* goal = GetDailyGoalByType(type)) {
        goal->progress(goal->progress() + amount);
    } else {
        Vorn::Log::e("TaskDailyGoals: the table has no goal of type " +
                     std::to_string(static_cast<int>(type)));
    }
}

void TaskDailyGoals::OnGameWin() {
    AddProgress(DailyGoalType::Play, 1);
    AddProgress(DailyGoalType::PlayOrWatchVideo, 1);
}

void TaskDailyGoals::OnWatchVideo() {
    const Goal* goal = GetDailyGoalByType(DailyGoalType::PlayOrWatchVideo);
    // Adding the whole target lets one video finish the goal from any count: with a target of 3
    // and one round won, 1 + 3 = 4 is past it.
    AddProgress(DailyGoalType::PlayOrWatchVideo, goal != nullptr ? goal->conditionValue : 0);
}

void TaskDailyGoals::AddChallengeProgress() {
    AddProgress(DailyGoalType::Challenge, 1);
}

bool TaskDailyGoals::hasShowNotification() const {
    if (UIMgr::S().GetOpenedUIDialogCount() != 0) {
        return false;
    }
    GameMgr* manager = GameMgr::S();
    const CardGame::Spider::Round* round = manager != nullptr ? manager->playingRound() : nullptr;
    return round != nullptr && round->status() == CardGame::Spider::Round::Status::Playing;
}

void TaskDailyGoals::ShowNotification() {
    if (DataMgr::S().player().days() == 0) {
        return;
    }
    // The condition is handed over as a function, so it can be judged later than the queueing. It
    // captures the task, which must still exist when it is called.
    NotificationMgr::S().SetNotification(
        NotificationID::DailyGoals, [this] { return hasShowNotification(); },
        [](std::function<void()> finished) {
            DailyGoalNotification::Show(std::move(finished), kNotificationDelay);
        });
}

void TaskDailyGoals::ProcessDailyGoals(float delayTime,
                                       DailyGoalFinishedCallback finishedCallback) {
    if (unclaimedCount() == 0) {
        if (finishedCallback) {
            finishedCallback();
        }
        return;
    }
    if (m_bProcessing &&
        UIMgr::S().GetOpenedUIDialogByName(UIDialogName::DailyGoalDialog) != nullptr) {
        return;
    }
    // Set before Show, so that a callback running during that call can clear the flag without it
    // being set again afterwards.
    m_bProcessing = true;
    const bool opened = DailyGoalDialog::Show(true, delayTime, [this, finished = finishedCallback] {
                            m_bProcessing = false;
                            if (finished) {
                                finished();
                            }
                        }) != nullptr;
    if (!opened) {
        Vorn::Log::e("TaskDailyGoals: the goal dialog cannot open");
        m_bProcessing = false;
        if (finishedCallback) {
            finishedCallback();
        }
    }
}

void TaskDailyGoals::ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showAppLaunchNotificationUICallback = finishedCallback;
    ProcessDailyGoals(0, std::move(finishedCallback));
}

void TaskDailyGoals::ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showBackToHomeNotificationUICallback = std::move(finishedCallback);
}

void TaskDailyGoals::ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showGameWinNotificationUICallback = std::move(finishedCallback);
    Vorn::EventSystem::S().Send(UIPageMessage::ShowAndHideGameToolBar, {false});
    ProcessDailyGoals(kGameWinDelay, [this] {
        // Moved out and cleared before the call, so the callback runs at most once and may lead to
        // a new one being stored without that being wiped.
        if (auto finished = std::move(showGameWinNotificationUICallback)) {
            showGameWinNotificationUICallback = nullptr;
            finished();
        }
    });
}
