/*
 * Checks when the haptics option counts as on, that a change to it is stored and backed up, and
 * that pulses stay away from the native side. A restart is imitated by resetting the singletons,
 * after which the next S() call has to load the option from the stored preference again.
 */
#include "bridge/haptic_mgr.h"

#include <gtest/gtest.h>

#include "data/prefs/player_prefs_mgr.h"
#include "native/scripted_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

class HapticMgrTest : public EngineTest {};

TEST_F(HapticMgrTest, OptionLoadsOnOnlyFromAStoredOne) {
    const struct {
        const char* name;
        int stored;  // -1: not stored
        bool enabled;
    } cases[] = {{"missing", -1, true}, {"one", 1, true}, {"zero", 0, false}, {"two", 2, false}};
    for (const auto& c : cases) {
        Vorn::Singletons::ResetAll();
        if (c.stored >= 0) {
            PlayerPrefsMgr::SetInt("HapticMgrEnable", c.stored, false);
        } else {
            PlayerPrefsMgr::DeleteKey("HapticMgrEnable", false);
        }
        // This reset follows the write, so S() loads this case's value. A missing key counts as
        // on, but a stored 2 does not.
        Vorn::Singletons::ResetAll();
        EXPECT_EQ(HapticMgr::S().optionEnable(), c.enabled) << c.name;
    }
}

TEST_F(HapticMgrTest, OptionIsStoredBackedUpAndSurvivesARestart) {
    HapticMgr::S().SetOptionEnable(false);
    // The fallback of -1 keeps a missing key apart from a stored 0.
    EXPECT_EQ(PlayerPrefsMgr::GetInt("HapticMgrEnable", -1), 0);
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains("HapticMgrEnable"));
    Vorn::Singletons::ResetAll();
    EXPECT_FALSE(HapticMgr::S().optionEnable());
    HapticMgr::S().SetOptionEnable(true);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("HapticMgrEnable", -1), 1);
}

TEST_F(HapticMgrTest, NoPulseReachesTheNativeSide) {
    native::ScriptedNative torJni("com.pelago.velmo.template.TorJni");
    HapticMgr& haptics = HapticMgr::S();
    EXPECT_FALSE(haptics.isSupported());
    haptics.Occurre(HapticType::Tap);
    haptics.Active(true);
    haptics.Occurre(HapticType::Error);
    haptics.Active(false);
    haptics.Occurre(HapticType::Succeed);
    EXPECT_TRUE(torJni.Calls().empty());
}

}  // namespace
