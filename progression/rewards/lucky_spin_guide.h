#pragma once

// The single-time guide "LuckySpin" (any level, free finger) as the lucky spin and its game
// button ask for it.
namespace LuckySpinGuide {

inline constexpr const char* kGuideName = "LuckySpin";

bool IsWorking();
void CheckAndShow();
void ForceFinish();

}  // namespace LuckySpinGuide
