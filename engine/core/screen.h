#pragma once

#include "engine/core/math.h"

namespace engine {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};
enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

// The screen (window) the game draws on; the host or back end sets size, dpi and safe area.
// Pixel coordinates have their origin at the bottom left.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The orientation the game asks for; the back end follows it where it can.
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool autorotateToPortrait();
    static bool autorotateToPortraitUpsideDown();
    static bool autorotateToLandscapeLeft();
    static bool autorotateToLandscapeRight();
    static void SetAutorotateToPortrait(bool allowed);
    static void SetAutorotateToPortraitUpsideDown(bool allowed);
    static void SetAutorotateToLandscapeLeft(bool allowed);
    static void SetAutorotateToLandscapeRight(bool allowed);
    static DeviceOrientation deviceOrientation();
    // The part of the screen clear of notches and bars; the whole screen unless set.
    static Rect safeArea();

    // Back-end side.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetDeviceOrientation(DeviceOrientation orientation);
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();

    // Whether the display is kept awake while the game runs (the back end follows it).
    static bool neverSleep();
    static void SetNeverSleep(bool neverSleep);
};

}  // namespace engine
