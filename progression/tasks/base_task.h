#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/singleton.h"
#include "progression/tasks/task_ids.h"

// One long-lived progression feature. A task reacts only to the task manager's calls (life-cycle
// hooks, the 1-second tick, the dialog flows) and to direct calls through its accessor; all its
// lasting state is in its settings.
class BaseTask {
public:
    // Called by a task once the dialog it showed in a flow has closed.
    using TaskProcessFinishedCallback = std::function<void()>;

    // The sort keys of the task manager's flows.
    enum class ProcessType : int { AppLaunch = 0, BackToHomeNotification = 1, GameWin = 2 };

    virtual ~BaseTask() = default;

    TaskID taskId = TaskID::GameAward;
    std::string taskName;
    // The lowest player level (total wins + 1) at which the task is accepted.
    int taskMinLevel = 1;
    TaskAppLaunchPriority taskAppLaunchPriority{0};
    TaskGameWinPriority taskGameWinPriority{0};
    // While set, the launch flows pass the task over.
    bool isAppLaunchNotificationWaitingForLoad = false;
    bool isAppLaunchForceToShow = false;
    bool isRepeat = false;
    // Set: the task receives OnUpdateTime on every tick.
    bool isCountDown = false;
    TaskProcessFinishedCallback showAppLaunchNotificationUICallback;
    TaskProcessFinishedCallback showBackToHomeNotificationUICallback;
    TaskProcessFinishedCallback showGameWinNotificationUICallback;
    // Set by the base flow operations, which show nothing; the task manager then goes on.
    bool flowOperationShowedNothing = false;

    // Settings of this task, under its own id.
    void SetSettingBool(std::string_view setting, bool value, bool bRawKey, bool backup) const;
    bool GetSettingBool(std::string_view setting, bool defaultValue, bool bRawKey) const;
    void SetSettingInt(std::string_view setting, int value, bool bRawKey, bool backup) const;
    int GetSettingInt(std::string_view setting, int defaultValue, bool bRawKey) const;
    void SetSettingString(std::string_view setting, std::string_view value, bool bRawKey,
                          bool backup) const;
    std::string GetSettingString(std::string_view setting, std::string defaultValue,
                                 bool bRawKey) const;

    virtual void OnVersionUpgrade(const std::string& /*oldVersion*/) {}
    virtual bool hasAppLaunchNotificationUI() const { return false; }
    virtual bool hasBackToHomeNotificationUI() const { return false; }
    virtual bool hasGameWinNotificationUI() const { return false; }
    virtual void OnAccept() {}
    virtual void OnStart() {}
    virtual void OnEnterBackground() {}
    virtual void OnEnterForeground() {}
    virtual void OnApplicationQuit() {}
    virtual void OnGameStart() {}
    virtual void OnGameResume() {}
    virtual void OnGameWin() {}
    virtual void OnGameFailed() {}
    virtual void OnWatchVideo() {}
    virtual void OnUpdateTime() {}
    virtual void OnNewDay() {}
    virtual void OnRefreshPush() {}
    // A task that reports UI in a flow overrides its operation, shows its dialog and calls the
    // callback exactly once after the dialog has closed (at once when it cannot open). The base
    // only keeps the callback and marks that it showed nothing.
    virtual void ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback);
    virtual void ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback);
    virtual void ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback);
};

// The element type of the task manager's list of built-in tasks.
class BasicTask : public BaseTask {};

using BasicTaskList = std::vector<std::unique_ptr<BasicTask>>;

// The first task of exactly type T in the list, or null.
template <class T>
T* FindTaskOfExactType(const BasicTaskList& tasks) {
    for (const auto& task : tasks) {
        const BasicTask* found = task.get();
        if (found != nullptr && typeid(*found) == typeid(T)) {
            return static_cast<T*>(task.get());
        }
    }
    return nullptr;
}

// Where the task accessors look: the task manager's list of built-in tasks (built on first use).
// A test may point it at a list of its own; emptied, no task is found.
class BasicTaskSource : public Vorn::TSingleton<BasicTaskSource> {
public:
    std::function<const BasicTaskList&()> getAllBasicTasks;

    void OnSingletonInit() override;
};

// The base of every built-in task class X (as BasicTaskCreator<X>): X::S() is the task
// manager's object of exactly that type, or null. It creates nothing itself.
template <class T>
class BasicTaskCreator : public BasicTask {
public:
    static T* S() {
        const auto& source = BasicTaskSource::S().getAllBasicTasks;
        return source ? FindTaskOfExactType<T>(source()) : nullptr;
    }
};
