#pragma once

#include "progression/tasks/base_task.h"

// The suit guide: invites a one-suit player to try two suits. Keeps the guide's stored step
// and opens its dialog; it reports no flow UI, so the flows never open it.
class TaskGuideSuit : public BasicTaskCreator<TaskGuideSuit> {
public:
    // -2 never shown, 0/1/2 the page due or showing, 3 trying two suits, -1 over.
    static constexpr int kNeverShown = -2;
    static constexpr int kOver = -1;
    static constexpr int kTrying = 3;

    TaskGuideSuit();

    // The stored step, read and written with or without the task list.
    static int step();
    static void step(int value);

    void ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) override;
    void ShowBackToHomeNotificationUI(TaskProcessFinishedCallback finishedCallback) override;

private:
    void OpenGuide(TaskProcessFinishedCallback finishedCallback);

    TaskProcessFinishedCallback m_flowCallback;
};
