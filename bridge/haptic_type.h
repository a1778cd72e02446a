#pragma once

// The kinds of haptic pulse.
enum class HapticType { Tap = 0, Succeed = 1, Error = 2 };
