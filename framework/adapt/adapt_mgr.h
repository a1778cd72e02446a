#pragma once

#include <optional>

#include "engine/core/screen.h"
#include "framework/adapt/orientation_event.h"
#include "framework/mono_singleton.h"

// Decides portrait or landscape from the stored mode and the system rotation settings, fixes
// the screen orientation to match and tells UI components through four ordered listener lists:
// canvas, safe area, container, then general.
class AdaptMgr : public Vorn::TMonoSingleton<AdaptMgr> {
public:
    enum class Type { Portrait = 0, Lanscape = 1, Auto = 2 };
    using OrientationChangedCallback = Vorn::OrientationEvent::Callback;

    // True when the device already matches the mode; a mode already stored answers true at once.
    bool SetOrientation(Type type);
    static bool isPortrait();
    void CheckOrientation(bool forceUpdate);

    // The manager when one is alive; never creates one (listeners unregister through it).
    static AdaptMgr* Existing();

    Vorn::OrientationEvent onOrientationChanged;
    Vorn::OrientationEvent onCanvasOrientationChanged;
    Vorn::OrientationEvent onIphoneXOrientationChanged;
    Vorn::OrientationEvent onContainerOrientationChanged;

    static void Describe(engine::TypeBuilder& type);

protected:
    void Awake() override;
    // A window can change shape at any time: the check runs again when the screen size changes.
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    bool UpdateOrientation();
    void CheckDeviceAutoUserRotation();
    // Records the device orientation; both flags when it is known.
    void MarkRead(engine::DeviceOrientation device, bool both);

    bool mRotationOn = false;
    bool user_rotationIsPortait = true;
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;
    engine::DeviceOrientation m_orientation = engine::DeviceOrientation::Unknown;
    bool m_isPortrait = true;
    std::optional<Type> m_type;
    bool m_setOrientation = false;
    bool m_readedOrientation = false;
};

// The older orientation singleton: one list and a portrait flag that nothing checks.
class OrientationMgr : public Vorn::TMonoSingleton<OrientationMgr> {
public:
    using OrientationChangedCallback = Vorn::OrientationEvent::Callback;

    static bool isPortrait();
    void CheckOrientation(bool forceUpdate);
    static OrientationMgr* Existing();

    Vorn::OrientationEvent onOrientationChanged;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_isPortrait = true;
};
