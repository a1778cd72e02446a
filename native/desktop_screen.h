#pragma once

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "native/standin_settings.h"

namespace engine {
class Engine;
}

namespace native {

// What a phone's system tells the engine about its screen, taken from the window at the start
// of every frame: the device orientation is the window's shape (portrait when taller than wide,
// else landscape left, the device's top edge on the left), and the safe area is the window less
// the settings' insets, which turn with the device. Without insets the engine keeps its own safe
// area (the whole window).
class DesktopScreen {
public:
    explicit DesktopScreen(SafeAreaInsets insets);
    ~DesktopScreen();
    DesktopScreen(const DesktopScreen&) = delete;
    DesktopScreen& operator=(const DesktopScreen&) = delete;

    static engine::DeviceOrientation OrientationOf(int width, int height);
    // In pixels with y from the bottom edge; never of negative size.
    static engine::Rect SafeAreaOf(int width, int height, const SafeAreaInsets& insets);

private:
    void Update() const;

    SafeAreaInsets insets_;
    engine::Engine* engine_ = nullptr;
    int stage_ = 0;
};

}  // namespace native
