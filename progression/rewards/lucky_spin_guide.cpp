/*
 * Passes three guide calls on to the TaskGuide instance under one guide name. Without an instance
 * the query answers false and the other two calls do nothing.
 */
#include "progression/rewards/lucky_spin_guide.h"

#include "progression/guides/task_guide.h"

namespace LuckySpinGuide {

bool IsWorking() {
    const TaskGuide* task = TaskGuide::S();
    return task != nullptr && task->IsSingleTimeGuideWorking(kGuideName, 0);
}

void CheckAndShow() {
    if (const TaskGuide* task = TaskGuide::S()) {
        task->CheckAndShowSingleTimeGuide(kGuideName, 0, false);
    }
}

void ForceFinish() {
    if (const TaskGuide* task = TaskGuide::S()) {
        task->ForceFinishSingleTimeGuide(kGuideName);
    }
}

}  // namespace LuckySpinGuide
