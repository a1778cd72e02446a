/*
 * Drives the tasks through their life: OnStart rebuilds them, accepts by level, upgrades and
 * starts them, and the app's events are then passed to the accepted, unfinished ones. Update turns
 * frame time into a tick that checks the day and retries launch dialogs. Dialog flows share
 * ShowTask, which wraps the task's callback so that it advances the flow at most once. A
 * generation number per flow makes callbacks from an earlier run harmless. The task lists hold
 * plain pointers into m_basicTasks, so they must be emptied before that is reset.
 */
#include "progression/tasks/tasks_mgr.h"

#include <algorithm>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/time.h"
#include "framework/local_day.h"
#include "framework/log.h"
#include "framework/utils.h"
#include "progression/tasks/task_registry.h"
#include "progression/tasks/task_settings.h"

namespace {

// Today's local date at midnight.
const char* FlowName(int flow) {
    // Indexed by the Flow value, so the order must match that enum.
    static constexpr const char* kNames[] = {"app-launch", "remaining-launch", "back-to-home",
                                             "game-win"};
    return kNames[flow];
}

}  // namespace

// Task callbacks hold only a weak pointer to this handle; it expires with the manager, and a
// callback arriving later then does nothing.
TasksMgr::TasksMgr() : m_self(std::make_shared<TasksMgr*>(this)) {}

template <class Hook>
void TasksMgr::ForEachUserTask(Hook hook) {
    // A copy: a hook may rebuild the list.
    const TaskList tasks = GetAllUserTasks();
    // The copy protects the iteration, not the objects: m_basicTasks still owns the tasks, so a
    // hook must not trigger Init.
    for (BaseTask* task : tasks) {
        hook(*task);
    }
}

void TasksMgr::Init() {
    m_willShowAppLaunchNotification = false;
    m_appLaunchIsShowing = false;
    m_remainingLaunch = {};
    m_backToHome = {};
    // A waiting game-win flow keeps its end: its task's late callback finds no task left and
    // ends the flow, so the page goes on to the result.
    m_gameWin.tasks.clear();
    m_gameWin.step = 0;
    // GameWin is left out on purpose: its generation must still match for the late callback to
    // pass the check in ShowTask.
    for (const Flow flow : {Flow::AppLaunch, Flow::RemainingLaunch, Flow::BackToHome}) {
        ++m_flowGeneration[static_cast<int>(flow)];
    }
    // Starting at the threshold makes the first Update tick at once instead of a second later.
    m_timer = 1;
    m_delatTime = 0;
    m_sortedAppLaunchTasks.reset();
    m_userTasks.clear();
    m_userTasksIsInit = false;
    // This destroys the task objects, so it comes after every list pointing at them has been
    // cleared.
    m_basicTasks.reset();
    m_isRunning = false;
}

// The order matters: the old version is read before anything can overwrite it, tasks are accepted
// before the upgrade so that it reaches them, and the upgrade runs before their OnStart. The
// version is marked as current only after the upgrade hooks have run.
void TasksMgr::OnStart() {
    Init();
    const std::optional<std::string> oldVersion = GetIsUpgradeFromVersion();
    CheckAndAcceptUserTasks(true);
    if (oldVersion) {
        DoUserTaskUpgrade(*oldVersion);
        SetUpgradeIsFinished();
    }
    ForEachUserTask([](BaseTask& task) { task.OnStart(); });
    CheckNewDay();
    m_isRunning = true;
}

void TasksMgr::OnStop() {
    m_isRunning = false;
}

void TasksMgr::Update() {
    if (!m_isRunning) {
        return;
    }
    // Game time: the tick stands still while the time scale is 0.
    m_timer += engine::Time::deltaTime();
    if (m_timer >= 1) {
        // The timer restarts from 0, not from the remainder, so a tick reached at 1.02 passes 1.02
        // on through m_delatTime and the time between ticks is a little over a second.
        m_delatTime = m_timer;
        m_timer = 0;
        OnUpdateTime();
    }
}

void TasksMgr::OnUpdateTime() {
    CheckNewDay();
    // Retries launch dialogs that were waiting for a load, unless one is open now.
    if (m_willShowAppLaunchNotification && !m_appLaunchIsShowing) {
        ShowAppLaunchNotificationInner();
    }
    ForEachUserTask([](BaseTask& task) {
        if (task.isCountDown) {
            task.OnUpdateTime();
        }
    });
}

void TasksMgr::OnApplicationPause(bool paused) {
    if (paused) {
        OnEnterBackground();
    } else {
        OnEnterForeground();
    }
}

void TasksMgr::OnEnterBackground() {
    ForEachUserTask([](BaseTask& task) { task.OnEnterBackground(); });
}

void TasksMgr::OnEnterForeground() {
    ForEachUserTask([](BaseTask& task) { task.OnEnterForeground(); });
}

void TasksMgr::OnApplicationQuit() {
    ForEachUserTask([](BaseTask& task) { task.OnApplicationQuit(); });
}

void TasksMgr::OnGameStart() {
    ForEachUserTask([](BaseTask& task) { task.OnGameStart(); });
}

void TasksMgr::OnGameResume() {
    ForEachUserTask([](BaseTask& task) { task.OnGameResume(); });
}

void TasksMgr::OnGameWin() {
    // Accepting comes first so that a task unlocked by this win also gets its OnGameWin. The level
    // is taken from the total win count at this moment, so the win must already be counted.
    CheckAndAcceptUserTasks(false);
    ForEachUserTask([](BaseTask& task) { task.OnGameWin(); });
}

void TasksMgr::OnGameFailed() {
    ForEachUserTask([](BaseTask& task) { task.OnGameFailed(); });
}

void TasksMgr::OnWatchVideo() {
    ForEachUserTask([](BaseTask& task) { task.OnWatchVideo(); });
}

void TasksMgr::OnRefreshPush() {
    ForEachUserTask([](BaseTask& task) { task.OnRefreshPush(); });
}

const BasicTaskList& TasksMgr::GetAllBasicTasks() {
    if (!m_basicTasks) {
        // Set before the build, so a task constructor that asks for a task finds none.
        m_basicTasks.emplace();
        *m_basicTasks = TaskRegistry::BuildAll();
    }
    return *m_basicTasks;
}

const TasksMgr::TaskList& TasksMgr::GetAllUserTasks() {
    if (!m_userTasksIsInit) {
        RefreshUserTasks();
    }
    return m_userTasks;
}

// Call this after a change to an accepted or finished flag, because the list is otherwise kept as
// it is. It replaces the contents of m_userTasks, which invalidates iterators into it.
void TasksMgr::RefreshUserTasks() {
    TaskList userTasks;
    for (const auto& task : GetAllBasicTasks()) {
        if (GetTaskIsAccept(task->taskId) && !GetTaskIsFinished(task->taskId)) {
            userTasks.push_back(task.get());
        }
    }
    m_userTasks = std::move(userTasks);
    m_userTasksIsInit = true;
}

int TasksMgr::GetCurrentLevel() const {
    // With no wins the level is 1, so a task with taskMinLevel 1 is accepted at the first start.
    return CommonDataMgr::S().totalWinCount() + 1;
}

// Accepts each task once: the stored flag keeps OnAccept from running again at later starts.
// Without a new acceptance the list is rebuilt only when forced.
void TasksMgr::CheckAndAcceptUserTasks(bool bForceReferesh) {
    const int level = GetCurrentLevel();
    bool refresh = bForceReferesh;
    for (const auto& task : GetAllBasicTasks()) {
        if (level >= task->taskMinLevel && !GetTaskIsAccept(task->taskId)) {
            SetTaskIsAccept(*task);
            refresh = true;
        }
    }
    if (refresh) {
        RefreshUserTasks();
    }
}

bool TasksMgr::GetTaskIsAccept(TaskID taskId) const {
    return GetTaskSettingBool(taskId, "IsAccept", false, false);
}

void TasksMgr::SetTaskIsAccept(BaseTask& task) {
    // The hook runs before the flag is stored, so within OnAccept the task does not count as
    // accepted yet.
    task.OnAccept();
    SetTaskSettingBool(task.taskId, "IsAccept", true, false, true);
}

bool TasksMgr::GetTaskIsFinished(TaskID taskId) const {
    // This key uses the task's name, unlike the numeric keys of TaskSettings, so renaming a task
    // would lose its finished state.
    return PlayerPrefsMgr::GetInt("Task_" + TaskIDName(taskId) + "_IsFinished", 0) > 0;
}

void TasksMgr::SetTaskSettingBool(TaskID taskId, std::string_view key, bool value, bool bRawKey,
                                  bool backup) {
    TaskSettings::SetBool(taskId, key, value, bRawKey, backup);
}

void TasksMgr::SetTaskSettingInt(TaskID taskId, std::string_view key, int value, bool bRawKey,
                                 bool backup) {
    TaskSettings::SetInt(taskId, key, value, bRawKey, backup);
}

void TasksMgr::SetTaskSettingString(TaskID taskId, std::string_view key, std::string_view value,
                                    bool bRawKey, bool backup) {
    TaskSettings::SetString(taskId, key, value, bRawKey, backup);
}

bool TasksMgr::GetTaskSettingBool(TaskID taskId, std::string_view key, bool defaultValue,
                                  bool bRawKey) const {
    return TaskSettings::GetBool(taskId, key, defaultValue, bRawKey);
}

int TasksMgr::GetTaskSettingInt(TaskID taskId, std::string_view key, int defaultValue,
                                bool bRawKey) const {
    return TaskSettings::GetInt(taskId, key, defaultValue, bRawKey);
}

std::string TasksMgr::GetTaskSettingString(TaskID taskId, std::string_view key,
                                           std::string defaultValue, bool bRawKey) const {
    return TaskSettings::GetString(taskId, key, std::move(defaultValue), bRawKey);
}

std::string TasksMgr::GetPublicSettingRealKey(std::string_view key) {
    return kPublicPrefix + std::string(key);
}

std::string TasksMgr::GetPublicSettingString(std::string_view key, std::string defaultValue) const {
    return PlayerPrefsMgr::GetString(GetPublicSettingRealKey(key), std::move(defaultValue));
}

int TasksMgr::GetPublicSettingInt(std::string_view key, int defaultValue) const {
    return PlayerPrefsMgr::GetInt(GetPublicSettingRealKey(key), defaultValue);
}

void TasksMgr::SetPublicSettingString(std::string_view key, std::string_view value, bool backup) {
    PlayerPrefsMgr::SetString(GetPublicSettingRealKey(key), value, backup);
    PlayerPrefsMgr::Save(false);
}

void TasksMgr::SetPublicSettingInt(std::string_view key, int value, bool backup) {
    PlayerPrefsMgr::SetInt(GetPublicSettingRealKey(key), value, backup);
    PlayerPrefsMgr::Save(false);
}

std::optional<std::string> TasksMgr::GetIsUpgradeFromVersion() {
    std::string version = GetPublicSettingString(kLastVersionKey, "");
    // A first start stores the current version and then compares equal, so a new install runs no
    // upgrade.
    if (version.empty()) {
        SetPublicSettingString(kLastVersionKey, kDataVersion, true);
        version = kDataVersion;
    }
    if (Utils::ConvertVersionStringToNumber(version) <
        Utils::ConvertVersionStringToNumber(kDataVersion)) {
        return version;
    }
    return std::nullopt;
}

void TasksMgr::DoUserTaskUpgrade(const std::string& oldVersion) {
    ForEachUserTask([&](BaseTask& task) { task.OnVersionUpgrade(oldVersion); });
}

void TasksMgr::SetUpgradeIsFinished() {
    SetPublicSettingString(kLastVersionKey, kDataVersion, true);
}

void TasksMgr::CheckNewDay() {
    if (!Vorn::LocalDay::IsNewDay(GetPublicSettingInt(kPreDayKey, 0))) {
        return;
    }
    // The stamp is stored after the hooks, so an interrupted run is repeated at the next check. A
    // hook must not call CheckNewDay itself, as the day would still look new and the call would
    // recurse.
    ForEachUserTask([](BaseTask& task) { task.OnNewDay(); });
    SetPublicSettingInt(kPreDayKey, Vorn::LocalDay::TodayStamp(), true);
}

TasksMgr::TaskList TasksMgr::SortAppLaunchTasks() {
    return SortUserTasksByType(BaseTask::ProcessType::AppLaunch);
}

TasksMgr::TaskList TasksMgr::SortUserTasksByType(BaseTask::ProcessType type) {
    // Larger keys come first. Where the id decides, subtracting it puts low ids first: id 3 gives
    // 9996 and goes ahead of id 12 with 9987.
    auto key = [type](const BaseTask* task) {
        switch (type) {
            case BaseTask::ProcessType::AppLaunch:
                return static_cast<int>(task->taskAppLaunchPriority);
            case BaseTask::ProcessType::GameWin:
                return static_cast<int>(task->taskGameWinPriority);
            case BaseTask::ProcessType::BackToHomeNotification:
                break;
        }
        return 9999 - static_cast<int>(task->taskId);
    };
    TaskList sorted = GetAllUserTasks();
    // The stable sort keeps build order among equal priorities, so the sequence of dialogs does
    // not vary between runs.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const BaseTask* a, const BaseTask* b) { return key(a) > key(b); });
    return sorted;
}

TasksMgr::ShowResult TasksMgr::ShowTask(BaseTask& task, Flow flow, FlowOperation operation,
                                        std::function<void(bool atOnce)> next) {
    const int index = static_cast<int>(flow);
    // Remembered now and compared when the callback comes; if BeginFlow or Init has raised the
    // number in between, the callback no longer advances anything.
    const int generation = m_flowGeneration[index];
    // These two flags are shared with the callback because it may run long after this function has
    // returned.
    auto called = std::make_shared<bool>(false);
    auto inside = std::make_shared<bool>(true);
    std::weak_ptr<TasksMgr*> self = m_self;
    auto callback = [self, index, generation, called, inside, next = std::move(next)] {
        if (*called) {
            Vorn::Log::e("TasksMgr: a task called back again in the {0} flow", FlowName(index));
            return;
        }
        *called = true;
        // The manager is reached through the weak handle first, since next captures a plain this
        // and must not run once the manager is gone.
        const std::shared_ptr<TasksMgr*> manager = self.lock();
        if (manager && (*manager)->m_flowGeneration[index] == generation) {
            next(*inside);
        }
    };
    // Cleared before the call so that a value left from an earlier dialog is not taken for this
    // one.
    task.flowOperationShowedNothing = false;
    (task.*operation)(callback);
    *inside = false;
    // Checked before the task is touched again: a restart during the call may have destroyed it. A
    // changed generation is answered as Waiting, which makes the caller stop walking its outdated
    // list.
    if (*called || m_flowGeneration[index] != generation) {
        return *called ? ShowResult::CalledBack : ShowResult::Waiting;
    }
    if (task.flowOperationShowedNothing) {
        // Its callback would never come.
        *called = true;
        Vorn::Log::e("TasksMgr: {0} reports a dialog in the {1} flow but shows none", task.taskName,
                     FlowName(index));
        return ShowResult::ShowedNothing;
    }
    return ShowResult::Waiting;
}

TasksMgr::TaskFlowFinished TasksMgr::BeginFlow(Flow flow) {
    ++m_flowGeneration[static_cast<int>(flow)];
    if (flow == Flow::AppLaunch) {
        return nullptr;
    }
    SteppedFlow& stepped = Stepped(flow);
    // The old end callback is taken out before the state is reset and handed to the caller, which
    // runs it only after the new run's tasks and callback are in place.
    TaskFlowFinished unfinished = std::move(stepped.finished);
    stepped = {};
    if (unfinished) {
        Vorn::Log::e("TasksMgr: the {0} flow began again before its end",
                     FlowName(static_cast<int>(flow)));
    }
    return unfinished;
}

void TasksMgr::ShowAppLaunchNotification() {
    BeginFlow(Flow::AppLaunch);
    m_sortedAppLaunchTasks = SortAppLaunchTasks();
    if (m_sortedAppLaunchTasks->empty()) {
        return;
    }
    m_willShowAppLaunchNotification = true;
    ShowAppLaunchNotificationInner();
}

// Each call walks from the front again, so a high-priority task that has finished loading goes
// ahead of lower ones. Tasks still loading are skipped but stay listed; tasks with no dialog are
// removed. At most one dialog is left open, and its callback or the tick resumes the walk.
void TasksMgr::ShowAppLaunchNotificationInner() {
    if (!m_sortedAppLaunchTasks || m_sortedAppLaunchTasks->empty() ||
        !m_willShowAppLaunchNotification) {
        return;
    }
    TaskList& tasks = *m_sortedAppLaunchTasks;
    m_appLaunchIsShowing = false;
    std::size_t index = 0;
    while (index < tasks.size()) {
        BaseTask* task = tasks[index];
        if (task->isAppLaunchNotificationWaitingForLoad) {
            ++index;
            continue;
        }
        if (!task->hasAppLaunchNotificationUI()) {
            // The index stays put, because erasing moves the next task into this place.
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        // Set before the call, since a callback within it clears the flag; setting it afterwards
        // would leave it stuck on true and stop the tick's retries.
        m_appLaunchIsShowing = true;
        const ShowResult result = ShowTask(
            *task, Flow::AppLaunch, &BaseTask::ShowAppLaunchNotificationUI,
            [this, task](bool atOnce) { ShowAppLaunchNotificationInnerFinished(task, atOnce); });
        // This also covers CalledBack: the callback has then already re-entered this function and
        // carried on the walk, so the index held here is out of date.
        if (result != ShowResult::ShowedNothing) {
            return;
        }
        m_appLaunchIsShowing = false;
        std::erase(tasks, task);
    }
    // While tasks still wait for a load the flag stays true, and the tick keeps trying them.
    if (tasks.empty()) {
        m_willShowAppLaunchNotification = false;
    }
}

// A task whose callback came later stays in the list; the next walk drops it if it reports no
// dialog any more, or shows it again if it does.
void TasksMgr::ShowAppLaunchNotificationInnerFinished(BaseTask* shown, bool atOnce) {
    m_appLaunchIsShowing = false;
    if (atOnce && shown->hasAppLaunchNotificationUI() && m_sortedAppLaunchTasks) {
        // Shown again it would call back again at once, for ever.
        Vorn::Log::e("TasksMgr: {0} called back at once but still reports its launch dialog",
                     shown->taskName);
        std::erase(*m_sortedAppLaunchTasks, shown);
    }
    ShowAppLaunchNotificationInner();
}

void TasksMgr::ShowRemainingAppLaunchNotifications(TaskFlowFinished callback) {
    const TaskFlowFinished unfinished = BeginFlow(Flow::RemainingLaunch);
    m_remainingLaunch.tasks = SortAppLaunchTasks();
    m_remainingLaunch.finished = std::move(callback);
    // Run only now, when the new run is fully set up, so whoever waited for the interrupted run
    // still gets its end.
    if (unfinished) {
        unfinished();
    }
    ShowSteppedFlowInner(Flow::RemainingLaunch);
}

void TasksMgr::ShowBackToHomeNotification(TaskFlowFinished callback) {
    const TaskFlowFinished unfinished = BeginFlow(Flow::BackToHome);
    m_backToHome.tasks = SortUserTasksByType(BaseTask::ProcessType::AppLaunch);
    m_backToHome.finished = std::move(callback);
    m_sortedUserTasks = &m_backToHome.tasks;
    if (unfinished) {
        unfinished();
    }
    ShowSteppedFlowInner(Flow::BackToHome);
}

void TasksMgr::ShowGameWinNotification(TaskFlowFinished callback) {
    const TaskFlowFinished unfinished = BeginFlow(Flow::GameWin);
    m_gameWin.tasks = SortUserTasksByType(BaseTask::ProcessType::GameWin);
    m_gameWin.finished = std::move(callback);
    // Points at the member's list, not at a temporary, so GetSortedUserTasks stays valid after
    // this returns.
    m_sortedUserTasks = &m_gameWin.tasks;
    if (unfinished) {
        unfinished();
    }
    ShowSteppedFlowInner(Flow::GameWin);
}

TasksMgr::SteppedFlow& TasksMgr::Stepped(Flow flow) {
    switch (flow) {
        case Flow::RemainingLaunch:
            return m_remainingLaunch;
        case Flow::BackToHome:
            return m_backToHome;
        case Flow::GameWin:
        case Flow::AppLaunch:
            break;
    }
    return m_gameWin;
}

// Serves as both the start and the continuation of a stepped flow: the task's callback calls it
// again, and stepped.step tells where to go on. After Init has emptied the game-win list, a late
// callback skips the loop and goes straight to the end callback.
void TasksMgr::ShowSteppedFlowInner(Flow flow) {
    SteppedFlow& stepped = Stepped(flow);
    while (stepped.step < stepped.tasks.size()) {
        // The step moves on before the dialog is shown, so a callback within the call continues
        // with the next task rather than repeating this one.
        BaseTask& task = *stepped.tasks[stepped.step++];
        bool due = false;
        FlowOperation operation = nullptr;
        switch (flow) {
            case Flow::RemainingLaunch:
                due = task.hasAppLaunchNotificationUI() &&
                      !task.isAppLaunchNotificationWaitingForLoad;
                operation = &BaseTask::ShowAppLaunchNotificationUI;
                break;
            case Flow::BackToHome:
                due = task.hasBackToHomeNotificationUI();
                operation = &BaseTask::ShowBackToHomeNotificationUI;
                break;
            case Flow::GameWin:
            case Flow::AppLaunch:
                due = task.hasGameWinNotificationUI();
                operation = &BaseTask::ShowGameWinNotificationUI;
                break;
        }
        if (!due) {
            continue;
        }
        const ShowResult result =
            ShowTask(task, flow, operation, [this, flow](bool) { ShowSteppedFlowInner(flow); });
        // Either a dialog is open or a nested call has already carried the flow on; continuing
        // here would show two dialogs or end the flow twice.
        if (result != ShowResult::ShowedNothing) {
            return;
        }
    }
    // Taken out of the member before it is called, because the end callback may begin the same
    // flow again; BeginFlow would otherwise find it and report an unfinished run.
    TaskFlowFinished finished = std::move(stepped.finished);
    stepped.finished = nullptr;
    if (finished) {
        finished();
    }
}
