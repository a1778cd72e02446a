#include "progression/rewards/lucky_spin_guide.h"

#include "framework/log.h"

namespace LuckySpinGuide {

bool IsWorking() {
    Vorn::Log::i("LuckySpinGuide: TaskGuide is not built yet; the guide {0} is not working",
                 kGuideName);
    return false;
}

void CheckAndShow() {
    Vorn::Log::i("LuckySpinGuide: TaskGuide is not built yet; skipped showing the guide {0}",
                 kGuideName);
}

void ForceFinish() {
    Vorn::Log::i("LuckySpinGuide: TaskGuide is not built yet; skipped finishing the guide {0}",
                 kGuideName);
}

}  // namespace LuckySpinGuide
