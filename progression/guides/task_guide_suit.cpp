/*
 * Stores the suit guide's step and opens its dialog for the task flows, keeping the flow's
 * callback until the dialog's guide ends.
 */
#include "progression/guides/task_guide_suit.h"

#include <utility>

#include "progression/guides/guide_suit_dialog.h"
#include "progression/tasks/task_settings.h"

namespace {

constexpr const char* kStep = "Step";

}  // namespace

TaskGuideSuit::TaskGuideSuit() {
    taskId = TaskID::GuideSuit;
    taskName = TaskIDName(TaskID::GuideSuit);
    taskMinLevel = 0;
}

// With nothing stored this gives -2, which keeps a guide that was never shown apart from page 0.
int TaskGuideSuit::step() {
    return TaskSettings::GetInt(TaskID::GuideSuit, kStep, kNeverShown, false);
}

void TaskGuideSuit::step(int value) {
    TaskSettings::SetInt(TaskID::GuideSuit, kStep, value, false, true);
}

void TaskGuideSuit::ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    OpenGuide(std::move(finishedCallback));
}

void TaskGuideSuit::ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    OpenGuide(std::move(finishedCallback));
}

void TaskGuideSuit::OpenGuide(TaskProcessFinishedCallback finishedCallback) {
    m_flowCallback = std::move(finishedCallback);
    // Looks the task up again when the guide ends instead of capturing this, so a task that is
    // gone by then is simply skipped.
    GuideSuitDialog::Open([] {
        TaskGuideSuit* task = TaskGuideSuit::S();
        if (task == nullptr) {
            return;
        }
        // Clears the field before the call, so a callback that opens the guide again can store a
        // new one without losing it.
        if (TaskProcessFinishedCallback callback = std::exchange(task->m_flowCallback, nullptr)) {
            callback();
        }
    });
}
