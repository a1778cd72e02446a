#pragma once

// The single-time guide "LuckySpin" as the lucky spin and its game button ask for it. The guide
// task is not built yet: it is never working, and the calls that would show or finish it are
// logged skips.
namespace LuckySpinGuide {

inline constexpr const char* kGuideName = "LuckySpin";

bool IsWorking();
void CheckAndShow();
void ForceFinish();

}  // namespace LuckySpinGuide
