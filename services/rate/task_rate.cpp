/*
 * Offers the rate prompt to the win flow as a task and gives control back when the prompt closes.
 * isShow gates it, ShowGameWinNotificationUI opens it, and the flow goes on through the finished
 * callback, also when the dialog cannot open.
 */
#include "services/rate/task_rate.h"

#include <memory>
#include <utility>

#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "engine/core/log.h"
#include "progression/tasks/task_registry.h"
#include "services/rate/rate_dialog.h"

void RegisterRateTasks() {
    // The static initialiser runs once, so further calls register nothing again.
    static const bool registered = [] {
        TaskRegistration<TaskRate>{TaskBuildPosition::Rate};
        TaskRegistration<TaskUpdateChecker>{TaskBuildPosition::UpdateChecker};
        return true;
    }();
    (void)registered;
}

TaskRate::TaskRate() {
    taskId = TaskID::Rate;
    taskName = TaskIDName(TaskID::Rate);
    taskMinLevel = 3;
    taskGameWinPriority = TaskGameWinPriority::Rate;
}

bool TaskRate::isShow() const {
    return DataMgr::S().player().totalWinCount() >= 3 && RateDialog::HasAutoShow();
}

void TaskRate::ShowGameWinNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showGameWinNotificationUICallback = finishedCallback;
    // The dialog and the failure path below share this one callback. It is emptied before it runs,
    // so a second or nested close finds nothing and the flow resumes once.
    auto kept = std::make_shared<TaskProcessFinishedCallback>(std::move(finishedCallback));
    auto close = [kept] {
        if (auto finished = std::move(*kept)) {
            *kept = nullptr;
            finished();
        }
    };
    if (RateDialog::Show(close) == nullptr) {
        engine::Log::Error("TaskRate: the rate dialog cannot open");
        close();
    }
}

TaskUpdateChecker::TaskUpdateChecker() {
    taskId = TaskID::UpdateChecker;
    taskName = TaskIDName(TaskID::UpdateChecker);
    taskMinLevel = 1;
}
