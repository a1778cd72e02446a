/*
 * Applies the wanted screen orientation and tells listeners when the screen's shape changes.
 * SetOrientation stores a type and UpdateOrientation turns it into Screen settings, using the
 * device's position and the system's rotation settings. Update watches the screen size and runs
 * CheckOrientation, which retries settings made while the device position was unknown and raises
 * the events. OrientationMgr is a smaller counterpart that tracks only portrait or landscape.
 */
#include "framework/adapt/adapt_mgr.h"

#include "engine/ui/canvas.h"
#include "framework/adapt/adapt_native.h"

using engine::DeviceOrientation;
using engine::Screen;
using engine::ScreenOrientation;

namespace {

engine::Ref<AdaptMgr> s_adaptMgr;
engine::Ref<OrientationMgr> s_orientationMgr;

void SetAutorotation(bool portrait, bool upsideDown, bool left, bool right) {
    Screen::SetAutorotateToPortrait(portrait);
    Screen::SetAutorotateToPortraitUpsideDown(upsideDown);
    Screen::SetAutorotateToLandscapeLeft(left);
    Screen::SetAutorotateToLandscapeRight(right);
}

// Every position but LandscapeRight gives the left side, so Unknown and the portrait positions do
// too.
ScreenOrientation LandscapeSide(DeviceOrientation device) {
    return device == DeviceOrientation::LandscapeRight ? ScreenOrientation::LandscapeRight
                                                       : ScreenOrientation::LandscapeLeft;
}

bool ScreenIsPortrait() {
    // A square screen counts as landscape.
    return Screen::width() < Screen::height();
}

}  // namespace

// Asking again for the type already set returns true without looking at the device, even if the
// first call returned false.
bool AdaptMgr::SetOrientation(Type type) {
    if (m_type.has_value() && *m_type == type) {
        return true;
    }
    m_type = type;
    return UpdateOrientation();
}

bool AdaptMgr::isPortrait() {
    AdaptMgr* manager = S();
    return manager == nullptr ? ScreenIsPortrait() : manager->m_isPortrait;
}

AdaptMgr* AdaptMgr::Existing() {
    return s_adaptMgr.get();
}

void AdaptMgr::Awake() {
    s_adaptMgr = this;
    // The fields are filled from the screen before the check below, which then raises events only
    // if the screen has changed in between.
    m_isPortrait = ScreenIsPortrait();
    lastScreenWidth = Screen::width();
    lastScreenHeight = Screen::height();
    CheckDeviceAutoUserRotation();
    CheckOrientation(false);
}

void AdaptMgr::Update() {
    if (Screen::width() != lastScreenWidth || Screen::height() != lastScreenHeight) {
        // The listeners lay out against canvases that already have the new size.
        engine::Canvas::ForceUpdateCanvases();
        CheckOrientation(false);
    }
}

void AdaptMgr::OnDestroy() {
    onOrientationChanged.Clear();
    onCanvasOrientationChanged.Clear();
    // If another manager has registered itself since, its reference is left alone.
    if (s_adaptMgr.get() == this) {
        s_adaptMgr = nullptr;
    }
}

void AdaptMgr::OnApplicationFocus(bool focused) {
    if (focused) {
        // The user may have changed the system settings while the application was in the
        // background. They are read first because the Auto case depends on them.
        CheckDeviceAutoUserRotation();
        UpdateOrientation();
    }
}

// These are Android system settings. Any value but 1 for the first, such as an error value, leaves
// rotation off.
void AdaptMgr::CheckDeviceAutoUserRotation() {
    mRotationOn = AdaptNative::GetOSSetting("accelerometer_rotation") == 1;
    user_rotationIsPortait = AdaptNative::GetOSSetting("user_rotation") == 0;
}

// An unknown device position leaves the flag false, so that the next CheckOrientation applies the
// settings again.
void AdaptMgr::MarkRead(DeviceOrientation device, bool both) {
    const bool known = device != DeviceOrientation::Unknown;
    m_readedOrientation = known;
    if (both) {
        m_setOrientation = known;
    }
}

// The result tells whether the device is already held the way the type asks; without a type
// nothing is applied and it is false.
bool AdaptMgr::UpdateOrientation() {
    if (!m_type.has_value()) {
        return false;
    }
    const DeviceOrientation device = Screen::deviceOrientation();
    switch (*m_type) {
        case Type::Portrait:
            Screen::SetOrientation(ScreenOrientation::Portrait);
            SetAutorotation(true, false, false, false);
            m_readedOrientation = true;
            return device == DeviceOrientation::Portrait;
        case Type::Lanscape:
            Screen::SetOrientation(LandscapeSide(device));
            SetAutorotation(false, false, true, true);
            MarkRead(device, true);
            return device == DeviceOrientation::LandscapeRight ||
                   device == DeviceOrientation::LandscapeLeft;
        case Type::Auto:
            // With system rotation on, the screen follows the device. Positions such as lying flat
            // match neither branch and leave the screen's orientation as it is; only upside-down
            // portrait returns false.
            if (mRotationOn) {
                bool result = true;
                if (device == DeviceOrientation::Portrait ||
                    device == DeviceOrientation::PortraitUpsideDown) {
                    Screen::SetOrientation(ScreenOrientation::Portrait);
                    result = device != DeviceOrientation::PortraitUpsideDown;
                } else if (device == DeviceOrientation::LandscapeLeft ||
                           device == DeviceOrientation::LandscapeRight) {
                    Screen::SetOrientation(LandscapeSide(device));
                }
                SetAutorotation(true, false, true, true);
                MarkRead(device, true);
                return result;
            }
            // With system rotation off, the screen is fixed to the user's chosen side and every
            // autorotation direction is closed.
            Screen::SetOrientation(user_rotationIsPortait ? ScreenOrientation::Portrait
                                                          : LandscapeSide(device));
            SetAutorotation(false, false, false, false);
            return true;
    }
    return false;
}

void AdaptMgr::CheckOrientation(bool forceUpdate) {
    // Second half of a change begun in UpdateOrientation: the side was forced there, and here,
    // once, control passes to autorotation within the allowed directions.
    if (m_setOrientation) {
        m_setOrientation = false;
        if (m_type == Type::Auto || Screen::orientation() == ScreenOrientation::LandscapeLeft) {
            Screen::SetOrientation(ScreenOrientation::AutoRotation);
        }
    }
    if (!m_readedOrientation) {
        UpdateOrientation();
    }
    const int width = Screen::width();
    const int height = Screen::height();
    const bool portrait = width < height;
    bool sizeOnly = false;
    // Going from 1080x1920 to 1920x1080 flips portrait and skips this block. Going to 1080x2000
    // keeps portrait but changes the size, so the events are still raised, with sizeOnly true.
    if (portrait == m_isPortrait && !forceUpdate) {
        m_orientation = Screen::deviceOrientation();
        if (width == lastScreenWidth && height == lastScreenHeight) {
            return;
        }
        sizeOnly = true;
    }
    // Stored before the events, so listeners that call isPortrait() get the new value and a nested
    // check finds nothing left to report.
    m_isPortrait = portrait;
    lastScreenWidth = width;
    lastScreenHeight = height;
    if (!onCanvasOrientationChanged.empty()) {
        onCanvasOrientationChanged.Raise(portrait);
    }
    // Unlike the other three events, this one passes sizeOnly and not the portrait flag.
    if (!onIphoneXOrientationChanged.empty()) {
        onIphoneXOrientationChanged.Raise(sizeOnly);
    }
    if (!onContainerOrientationChanged.empty()) {
        onContainerOrientationChanged.Raise(m_isPortrait);
    }
    // Raised last, so its listeners run after those of the canvas and container events.
    if (!onOrientationChanged.empty()) {
        onOrientationChanged.Raise(m_isPortrait);
    }
}

void AdaptMgr::Describe(engine::TypeBuilder& type) {
    engine::Component::Describe(type);
}

bool OrientationMgr::isPortrait() {
    OrientationMgr* manager = S();
    // Without a manager the answer is portrait, whereas AdaptMgr falls back to the screen's shape.
    return manager == nullptr || manager->m_isPortrait;
}

OrientationMgr* OrientationMgr::Existing() {
    return s_orientationMgr.get();
}

void OrientationMgr::Awake() {
    s_orientationMgr = this;
}

void OrientationMgr::OnDestroy() {
    if (s_orientationMgr.get() == this) {
        s_orientationMgr = nullptr;
    }
}

// A change of size that keeps the shape raises nothing here unless forced. Awake does not read the
// screen, so m_isPortrait keeps its initial value until the first call.
void OrientationMgr::CheckOrientation(bool forceUpdate) {
    const bool portrait = ScreenIsPortrait();
    if (portrait == m_isPortrait && !forceUpdate) {
        return;
    }
    m_isPortrait = portrait;
    onOrientationChanged.Raise(m_isPortrait);
}
