#pragma once

#include "bridge/haptic_type.h"
#include "framework/singleton.h"

// Haptic feedback with the player's stored option ("HapticMgrEnable", 1 on, default on). A pulse
// plays only while the game has the manager active, the device supports feedback and the option
// is on.
class HapticMgr : public Vorn::TSingleton<HapticMgr> {
public:
    HapticMgr();

    // Asks the bridge once per process.
    bool isSupported();
    bool optionEnable() const { return m_optionEnable; }
    // Stores the option (backed up) and asks for a deferred save.
    void SetOptionEnable(bool value);

    void Active(bool b) { m_isActive = b; }
    void Occurre(HapticType type);

private:
    static constexpr const char* kEnableKey = "HapticMgrEnable";

    int m_isSupported = -1;
    bool m_optionEnable = true;
    bool m_isActive = false;
};
