#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "progression/tasks/base_task.h"
#include "progression/tasks/task_ids.h"

// The task engine: builds the registered built-in tasks at every start, accepts those the
// player's level has reached (the user tasks), fans the app's and the rounds' events out to them,
// runs a 1-second tick of game time that notices a new local day, and chains the tasks' dialogs
// in four flows (app launch, remaining launch dialogs, back to home, after a win).
class TasksMgr : public Vorn::TSingleton<TasksMgr> {
public:
    // Called once when a whole flow has ended.
    using TaskFlowFinished = std::function<void()>;
    using TaskList = std::vector<BaseTask*>;

    // The data version of the task settings.
    static constexpr const char* kDataVersion = "1.0.0";
    static constexpr const char* kPublicPrefix = "Public_Task_";
    static constexpr const char* kLastVersionKey = "LastVersion";
    static constexpr const char* kPreDayKey = "PreDay";

    TasksMgr();

    // Life cycle.
    // Drops every task and all flow state. A waiting launch or back-to-home flow's end callback
    // is dropped too; a waiting game-win flow ends on its task's late callback.
    void Init();
    // Builds the tasks afresh, accepts, upgrades and starts them, checks the day; the tick runs.
    void OnStart();
    // The tick stops; events still reach the tasks.
    void OnStop();
    bool isRunning() const { return m_isRunning; }
    // Every frame: one tick per second of game time (none while the time scale is 0).
    void Update();
    // The body of the tick.
    void OnUpdateTime();
    // The game time gathered by the last tick (a second or a little more).
    float delatTime() const { return m_delatTime; }
    // true: the app goes to the background; false: it came back.
    void OnApplicationPause(bool paused);

    // Fan-outs to the user tasks, in build order.
    void OnEnterBackground();
    void OnEnterForeground();
    void OnApplicationQuit();
    void OnGameStart();
    void OnGameResume();
    // Accepts the tasks the win's level reaches first.
    void OnGameWin();
    void OnGameFailed();
    void OnWatchVideo();
    void OnRefreshPush();

    // Tasks: one object of each class registered with TaskRegistry, in build-position order.
    const BasicTaskList& GetAllBasicTasks();
    // Accepted and not finished, in build order.
    const TaskList& GetAllUserTasks();
    void RefreshUserTasks();
    template <class T>
    T* GetTaskByType() {
        return FindTaskOfExactType<T>(GetAllBasicTasks());
    }
    // Total wins + 1.
    int GetCurrentLevel() const;
    void CheckAndAcceptUserTasks(bool bForceReferesh);
    bool GetTaskIsAccept(TaskID taskId) const;
    void SetTaskIsAccept(BaseTask& task);
    bool GetTaskIsFinished(TaskID taskId) const;

    // Task settings ("Task_<id>_<key>", or the raw key).
    void SetTaskSettingBool(TaskID taskId, std::string_view key, bool value, bool bRawKey,
                            bool backup);
    void SetTaskSettingInt(TaskID taskId, std::string_view key, int value, bool bRawKey,
                           bool backup);
    void SetTaskSettingString(TaskID taskId, std::string_view key, std::string_view value,
                              bool bRawKey, bool backup);
    bool GetTaskSettingBool(TaskID taskId, std::string_view key, bool defaultValue,
                            bool bRawKey) const;
    int GetTaskSettingInt(TaskID taskId, std::string_view key, int defaultValue,
                          bool bRawKey) const;
    std::string GetTaskSettingString(TaskID taskId, std::string_view key, std::string defaultValue,
                                     bool bRawKey) const;

    // Shared settings of the engine ("Public_Task_<key>").
    static std::string GetPublicSettingRealKey(std::string_view key);
    std::string GetPublicSettingString(std::string_view key, std::string defaultValue) const;
    int GetPublicSettingInt(std::string_view key, int defaultValue) const;
    void SetPublicSettingString(std::string_view key, std::string_view value, bool backup);
    void SetPublicSettingInt(std::string_view key, int value, bool backup);

    // The stored data version when it is older than kDataVersion (stores it when absent).
    std::optional<std::string> GetIsUpgradeFromVersion();
    void DoUserTaskUpgrade(const std::string& oldVersion);
    // The engine's own settings need no upgrade from any version so far.
    void DoMgrUpgrade(const std::string& /*oldVersion*/) {}
    void SetUpgradeIsFinished();
    // OnNewDay on the user tasks when the local day differs from the stored one.
    void CheckNewDay();

    // Flows. Each task's dialog is shown after the previous one closed; a task that reports a
    // dialog but shows none is logged and passed over, so every flow reaches its end.
    // The launch dialogs, beside whatever else runs; no end callback.
    void ShowAppLaunchNotification();
    // The launch dialogs not shown yet, each asked once.
    void ShowRemainingAppLaunchNotifications(TaskFlowFinished callback);
    void ShowBackToHomeNotification(TaskFlowFinished callback);
    void ShowGameWinNotification(TaskFlowFinished callback);
    // The sorted copy that the last begun back-to-home or game-win flow walks.
    const TaskList& GetSortedUserTasks() const { return *m_sortedUserTasks; }

private:
    enum class Flow : int { AppLaunch = 0, RemainingLaunch = 1, BackToHome = 2, GameWin = 3 };
    // A flow that asks each task of its sorted copy once, in order.
    struct SteppedFlow {
        TaskList tasks;
        std::size_t step = 0;
        TaskFlowFinished finished;
    };
    enum class ShowResult { Waiting, CalledBack, ShowedNothing };
    using FlowOperation = void (BaseTask::*)(BaseTask::TaskProcessFinishedCallback);

    // Copies of the user tasks sorted for a flow, higher key first, build order among equals.
    TaskList SortAppLaunchTasks();
    TaskList SortUserTasksByType(BaseTask::ProcessType type);

    template <class Hook>
    void ForEachUserTask(Hook hook);

    // Calls a task's flow operation with a callback that runs `next` once (told whether it came
    // within the call), unless the flow has begun again since.
    ShowResult ShowTask(BaseTask& task, Flow flow, FlowOperation operation,
                        std::function<void(bool atOnce)> next);
    // Drops the flow's waiting callbacks; answers the end callback of its run so far.
    TaskFlowFinished BeginFlow(Flow flow);

    void ShowAppLaunchNotificationInner();
    void ShowAppLaunchNotificationInnerFinished(BaseTask* shown, bool atOnce);
    void ShowSteppedFlowInner(Flow flow);
    SteppedFlow& Stepped(Flow flow);

    float m_timer = 1;
    float m_delatTime = 0;
    std::optional<BasicTaskList> m_basicTasks;
    TaskList m_userTasks;
    bool m_userTasksIsInit = false;
    bool m_isRunning = false;
    std::optional<TaskList> m_sortedAppLaunchTasks;
    bool m_willShowAppLaunchNotification = false;
    bool m_appLaunchIsShowing = false;
    SteppedFlow m_remainingLaunch;
    SteppedFlow m_backToHome;
    SteppedFlow m_gameWin;
    const TaskList* m_sortedUserTasks = &m_backToHome.tasks;
    // Grows when a flow begins again and at every start; a task's callback of an older run of
    // its flow is dropped.
    std::array<int, 4> m_flowGeneration{};
    // Reached by the tasks' callbacks, which may outlive the manager.
    std::shared_ptr<TasksMgr*> m_self;
};
