#pragma once

#include <string>

// The native answers the fitting components need: system rotation settings, the extra bottom
// inset and the banner height. Each is one static call on the platform's native class, as the
// bridge makes it; a native failure reaches the caller.
class AdaptNative {
public:
    // "accelerometer_rotation" (1 = auto-rotate on), "user_rotation" (0 = portrait).
    static int GetOSSetting(const std::string& key);
    // An extra bottom inset in screen pixels.
    static int GetSafeAreaBottom();
    // The banner height in canvas units; 0 while the canvas or the screen has no height.
    static float GetAdHeight();
};
