/*
 * Tests how the task detects an app update by comparing the stored version code with the running
 * one, and how long the resulting bonus stays due. OnStart makes the comparison and then stores
 * the current code. Several task objects in one test stand for successive app starts, since the
 * state lives in the settings and not in the object.
 */
#include "progression/signin/task_update_bonus.h"

#include <gtest/gtest.h>

#include <memory>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/player.h"
#include "native/desktop_native.h"
#include "tests/framework/engine_fixture.h"

namespace {

// The desktop stand-in answers the build's version code.
class TaskUpdateBonusTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_desktop = std::make_unique<native::DesktopNative>(
            native::DesktopNative::Config{dataFolder(), nullptr});
        m_current = TorJni::GetAppVersionCode();
    }
    void TearDown() override {
        m_desktop.reset();
        EngineTest::TearDown();
    }

    int m_current = 0;

private:
    std::unique_ptr<native::DesktopNative> m_desktop;
};

TEST_F(TaskUpdateBonusTest, FreshInstallRecordsItsCodeAndGetsNoBonus) {
    TaskUpdateBonus task;
    task.OnStart();
    EXPECT_EQ(task.LastVersionCode(), m_current);
    EXPECT_FALSE(task.hasAppLaunchNotificationUI());
    EXPECT_TRUE(task.isCurrentVersionCode());
}

TEST_F(TaskUpdateBonusTest, AnUpdateIsRewardedOncePerVersion) {
    // A throwaway task writes the older code first, so the OnStart below meets an earlier version.
    TaskUpdateBonus().SetSettingInt("LastVersionCode", m_current - 1, false, true);
    TaskUpdateBonus task;
    task.OnStart();
    EXPECT_EQ(task.LastVersionCode(), m_current);
    EXPECT_TRUE(task.hasAppLaunchNotificationUI());
    EXPECT_FALSE(task.isCurrentVersionCode());

    // The next start of the same version finds nothing new; the bonus not yet shown stays due.
    TaskUpdateBonus again;
    again.OnStart();
    EXPECT_TRUE(again.hasAppLaunchNotificationUI());
    // Clears the due bonus, as showing it would; the third start then finds neither a new version
    // nor a bonus.
    again.hasUpdateBonus(false);
    TaskUpdateBonus third;
    third.OnStart();
    EXPECT_FALSE(third.hasAppLaunchNotificationUI());
    EXPECT_FALSE(third.isCurrentVersionCode()) << "never set back";
}

TEST_F(TaskUpdateBonusTest, WinsWithoutAStoredCodeCountAsAnUpdate) {
    DataMgr::S().player().totalWinCount(3);
    TaskUpdateBonus task;
    // Asked before OnStart, which stores the current code. With no stored code the value is 0, and
    // the three wins are what tell this player from a fresh install.
    EXPECT_TRUE(task.GetIsUpgradeFromAppVersion().has_value());
    EXPECT_EQ(task.LastVersionCode(), 0);
    task.OnStart();
    EXPECT_TRUE(task.hasAppLaunchNotificationUI());
    EXPECT_EQ(task.LastVersionCode(), m_current);

    bool finished = false;
    task.ShowAppLaunchNotificationUI([&] { finished = true; });
    EXPECT_TRUE(finished) << "without the dialog the launch flow goes on";
}

}  // namespace
