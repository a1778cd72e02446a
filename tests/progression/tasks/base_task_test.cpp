/*
 * Tests the base class shared by the tasks: how settings are named, stored and backed up, how a
 * task type finds its own instance, and what the default flow operations do. Settings go to a
 * store in memory and reach the disk on a later tick, so the tests read either the live store or a
 * fresh one opened from the folder. The small task classes here exist to give the accessor
 * distinct types to tell apart.
 */
#include "progression/tasks/base_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/prefs/player_prefs_mgr.h"
#include "engine/storage/preference_store.h"
#include "framework/stored_prefs.h"
#include "progression/tasks/task_settings.h"
#include "tests/framework/engine_fixture.h"

namespace {

class TaskA : public BasicTaskCreator<TaskA> {
public:
    // The id supplies the key prefix: with DailySign, settings are stored under "Task_4_".
    TaskA() { taskId = TaskID::DailySign; }
};

class TaskB : public BasicTaskCreator<TaskB> {};

// Derives from a listed type but is not that type.
class TaskADerived : public TaskA {};

class BaseTaskTest : public EngineTest {
protected:
    // Opens a new store from the data folder, so it shows what has been written to disk and not
    // what is waiting in memory.
    engine::PreferenceStore OnDisk() const { return engine::PreferenceStore(dataFolder()); }
    static engine::PreferenceStore& Store() { return Vorn::StoredPrefs::Store(); }
};

TEST_F(BaseTaskTest, SettingsLiveUnderTheTaskIdOrTheRawKey) {
    TaskA task;
    task.SetSettingInt("DailyAwardDay", 3, false, true);
    // The third argument chooses the raw key over the prefixed one and the fourth asks for a
    // backup. The same name therefore holds 3 under the task and 7 as a raw key, without either
    // overwriting the other.
    task.SetSettingInt("DailyAwardDay", 7, true, false);
    task.SetSettingString("Name", "abc", false, false);
    EXPECT_EQ(Store().GetInt("Task_4_DailyAwardDay", -1), 3);
    EXPECT_EQ(Store().GetInt("DailyAwardDay", -1), 7);
    EXPECT_EQ(task.GetSettingInt("DailyAwardDay", 0, false), 3);
    EXPECT_EQ(task.GetSettingInt("DailyAwardDay", 0, true), 7);
    EXPECT_EQ(task.GetSettingString("Name", "", false), "abc");
    EXPECT_EQ(task.GetSettingString("Other", "fallback", false), "fallback");
    EXPECT_EQ(task.GetSettingInt("Missing", -2, false), -2);

    // The backup flag reaches the backed-up key list; the other writes stay out of it.
    const auto& backedUp = PlayerPrefsMgr::backupKeyMap();
    EXPECT_TRUE(backedUp.contains("Task_4_DailyAwardDay"));
    EXPECT_FALSE(backedUp.contains("DailyAwardDay"));
    EXPECT_FALSE(backedUp.contains("Task_4_Name"));
}

TEST_F(BaseTaskTest, BoolsAreTrueOnlyForOne) {
    TaskA task;
    task.SetSettingBool("IsAccept", true, false, true);
    EXPECT_EQ(Store().GetInt("Task_4_IsAccept", -1), 1);
    EXPECT_TRUE(task.GetSettingBool("IsAccept", false, false));
    task.SetSettingBool("IsAccept", false, false, true);
    EXPECT_EQ(Store().GetInt("Task_4_IsAccept", -1), 0);

    struct Case {
        int stored;
        bool expected;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        // Written past the task under its full key, because SetSettingBool could not store values
        // such as 2 or -1.
        PlayerPrefsMgr::SetInt("Task_4_Flag", c.stored, false);
        // The default passed is true, so a false for 2 or -1 comes from the stored value; the
        // default counts only when the key is absent.
        EXPECT_EQ(task.GetSettingBool("Flag", true, false), c.expected);
    }
    EXPECT_TRUE(task.GetSettingBool("Absent", true, false));
    EXPECT_FALSE(task.GetSettingBool("Absent", false, false));
}

TEST_F(BaseTaskTest, WritesReachTheDiskOnTheNextTick) {
    ASSERT_NE(PlayerPrefsMgr::S(), nullptr);  // its tick runs from start-up on
    TaskSettings::SetInt(TaskID::Rate, "Shown", 5, false, false);
    EXPECT_FALSE(OnDisk().HasKey("Task_9_Shown"));
    // Two ticks of 0.6 s pass, after which the write is found on disk.
    Step(0.6, 2);
    EXPECT_EQ(OnDisk().GetInt("Task_9_Shown", 0), 5);
}

TEST_F(BaseTaskTest, AccessorFindsExactlyItsTypeInTheManagersList) {
    EXPECT_EQ(TaskA::S(), nullptr);  // not among the task manager's tasks

    BasicTaskList tasks;
    // The derived task comes first on purpose: a search that accepted subclasses would return it
    // instead of the second entry.
    tasks.push_back(std::make_unique<TaskADerived>());
    tasks.push_back(std::make_unique<TaskA>());
    int built = 0;
    // The source holds references to the local list and counter, so both must live through the S()
    // calls below.
    BasicTaskSource::S().getAllBasicTasks = [&]() -> const BasicTaskList& {
        ++built;
        return tasks;
    };
    EXPECT_EQ(TaskA::S(), tasks[1].get());
    EXPECT_EQ(TaskA::S(), TaskA::S());
    EXPECT_EQ(TaskB::S(), nullptr);
    // One call, then two, then one for TaskB: the list is asked for on each access and no result
    // is cached, not even a found one.
    EXPECT_EQ(built, 4);
}

TEST_F(BaseTaskTest, BaseFlowOperationsKeepTheirCallbackWithoutCallingIt) {
    TaskB task;
    EXPECT_FALSE(task.hasAppLaunchNotificationUI());
    EXPECT_FALSE(task.hasBackToHomeNotificationUI());
    EXPECT_FALSE(task.hasGameWinNotificationUI());
    int calls = 0;
    // The weights 1, 10 and 100 make a sum of 111 show that each stored callback ran once and went
    // to its own slot.
    task.ShowAppLaunchNotificationUI([&] { calls += 1; });
    task.ShowBackToHomeNotificationUI([&] { calls += 10; });
    task.ShowGameWinNotificationUI([&] { calls += 100; });
    EXPECT_EQ(calls, 0);
    task.showAppLaunchNotificationUICallback();
    task.showBackToHomeNotificationUICallback();
    task.showGameWinNotificationUICallback();
    EXPECT_EQ(calls, 111);
}

}  // namespace
