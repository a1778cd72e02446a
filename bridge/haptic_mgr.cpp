/*
 * Passes haptic requests on only while the manager is active, the device supports them and the
 * player's saved option, on by default, allows them.
 */
#include "bridge/haptic_mgr.h"

#include "bridge/tor_jni.h"
#include "data/prefs/player_prefs_mgr.h"

HapticMgr::HapticMgr() : m_optionEnable(PlayerPrefsMgr::GetInt(kEnableKey, 1) == 1) {}

bool HapticMgr::isSupported() {
    // -1 means not asked yet; the answer is then kept.
    if (m_isSupported == -1) {
        m_isSupported = TorJni::IsHapticFeedBackSupported() ? 1 : 0;
    }
    return m_isSupported == 1;
}

void HapticMgr::SetOptionEnable(bool value) {
    m_optionEnable = value;
    PlayerPrefsMgr::SetInt(kEnableKey, value ? 1 : 0, true);
    PlayerPrefsMgr::Save(false);
}

void HapticMgr::Occurre(HapticType type) {
    if (!m_isActive) {
        return;
    }
    if (isSupported() && m_optionEnable) {
        TorJni::HapticFeedBackOccurre(type);
    }
}
