#include "progression/tasks/tasks_mgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/blocks/data_mgr.h"
#include "data/language/task_language_setting.h"
#include "data/prefs/player_prefs_mgr.h"
#include "engine/core/time.h"
#include "progression/tasks/task_registry.h"
#include "tests/framework/engine_fixture.h"
#include "tests/framework/log_capture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

// How a stand-in task answers a flow operation.
enum class Answer {
    Waits,          // keeps the callback until the test closes its dialog
    CallsBackNow,   // calls back inside the call
    ShowsNothing,   // the base operation
    CallsBackTwice  // a faulty task
};

// What a stand-in task reports; its "stored state" for the test.
struct Script {
    bool launchUI = false;
    bool backToHomeUI = false;
    bool gameWinUI = false;
    // This flag and countDown are copied into the task when it is built, so a test must set them
    // before OnStart. The dialog flags and the answer are read afresh at each call and can change
    // while the engine runs.
    bool waitingForLoad = false;
    bool countDown = false;
    // A task that shows its launch dialog clears launchUI, as the built-in ones store it.
    bool launchStaysDue = false;
    Answer answer = Answer::Waits;
};

// Kept outside the tasks because each start replaces the task objects. A task without an entry
// gets a default one on first access: no dialog due, not loading, no countdown.
std::map<TaskID, Script> g_scripts;
std::vector<std::string> g_journal;
// The callbacks of the stand-ins' open dialogs.
std::map<TaskID, BaseTask::TaskProcessFinishedCallback> g_openDialogs;
int g_built = 0;

struct StandIn {
    TaskBuildPosition position;
    TaskID id;
    // Compared with the player's level, not the win count: the tests show Rate's 3 unmet after one
    // win and met after two.
    int minLevel;
    // The larger number is shown first in the launch flow: 1001, then 801, 701, 601 and so on.
    int launchPriority;
    // The larger number is shown first after a win. A task with 0 can still show its dialog, but
    // comes after those with a positive value.
    int winPriority;
};

// The built-in tasks that have no class in this test program, with their table values.
constexpr StandIn kStandIns[] = {
    {TaskBuildPosition::DailySign, TaskID::DailySign, 1, 601, 0},
    {TaskBuildPosition::Rate, TaskID::Rate, 3, 0, 1},
    {TaskBuildPosition::UpdateChecker, TaskID::UpdateChecker, 1, 0, 0},
    {TaskBuildPosition::UpdateBonus, TaskID::UpdateBonus, 1, 1001, 0},
    {TaskBuildPosition::IdlePush, TaskID::IdlePush, 1, 0, 0},
    {TaskBuildPosition::NightPush, TaskID::NightPush, 1, 0, 0},
    {TaskBuildPosition::NoonPush, TaskID::NoonPush, 1, 0, 0},
    {TaskBuildPosition::StarChest, TaskID::StarChest, 1, 801, 5},
    {TaskBuildPosition::DailyGoals, TaskID::DailyGoals, 1, 701, 3},
    {TaskBuildPosition::Guide, TaskID::Guide, 1, 401, 0},
    {TaskBuildPosition::DailyChallenge, TaskID::DailyChallenge, 1, 301, 0},
    {TaskBuildPosition::GuideSuit, TaskID::GuideSuit, 0, 0, 0},
};

// The index is a template parameter so that each row yields a class of its own. S() and
// GetTaskByType find a task by its class, which one shared class could not offer.
template <int Index>
class StandInTask : public BasicTaskCreator<StandInTask<Index>> {
public:
    StandInTask() {
        const StandIn& row = kStandIns[Index];
        // Must be set before script() is called below, which looks up the script by this id.
        this->taskId = row.id;
        this->taskName = TaskIDName(row.id);
        this->taskMinLevel = row.minLevel;
        this->taskAppLaunchPriority = TaskAppLaunchPriority{row.launchPriority};
        this->taskGameWinPriority = TaskGameWinPriority{row.winPriority};
        this->isAppLaunchNotificationWaitingForLoad = script().waitingForLoad;
        this->isCountDown = script().countDown;
        ++g_built;
    }

    // Returns a reference into the global map, so a change made through it, such as clearing
    // launchUI, is still there after the tasks are rebuilt.
    Script& script() const { return g_scripts[this->taskId]; }
    void Note(const std::string& what) const { g_journal.push_back(this->taskName + "." + what); }

    void OnVersionUpgrade(const std::string& oldVersion) override {
        Note("OnVersionUpgrade(" + oldVersion + ")");
    }
    void OnAccept() override { Note("OnAccept"); }
    void OnStart() override { Note("OnStart"); }
    void OnEnterBackground() override { Note("OnEnterBackground"); }
    void OnEnterForeground() override { Note("OnEnterForeground"); }
    void OnGameWin() override { Note("OnGameWin"); }
    void OnGameFailed() override { Note("OnGameFailed"); }
    void OnUpdateTime() override { Note("OnUpdateTime"); }
    void OnNewDay() override { Note("OnNewDay"); }

    bool hasAppLaunchNotificationUI() const override { return script().launchUI; }
    bool hasBackToHomeNotificationUI() const override { return script().backToHomeUI; }
    bool hasGameWinNotificationUI() const override { return script().gameWinUI; }

    void ShowAppLaunchNotificationUI(BaseTask::TaskProcessFinishedCallback callback) override {
        // Cleared before the dialog is shown, because the callback may run inside Show and the
        // manager then asks again which tasks are due. Cleared later, the task would still look
        // due at that moment.
        if (!script().launchStaysDue) {
            script().launchUI = false;
        }
        // The lambda names BaseTask explicitly to reach the base operation. A plain call would be
        // dispatched to this override again and recurse without end.
        Show("Launch", std::move(callback),
             [this](auto cb) { this->BaseTask::ShowAppLaunchNotificationUI(std::move(cb)); });
    }
    // Unlike the launch flag, the back-to-home and game-win flags are not cleared by showing, so a
    // later flow finds the same task due again.
    void ShowBackToHomeNotificationUI(BaseTask::TaskProcessFinishedCallback callback) override {
        Show("BackToHome", std::move(callback),
             [this](auto cb) { this->BaseTask::ShowBackToHomeNotificationUI(std::move(cb)); });
    }
    void ShowGameWinNotificationUI(BaseTask::TaskProcessFinishedCallback callback) override {
        Show("GameWin", std::move(callback),
             [this](auto cb) { this->BaseTask::ShowGameWinNotificationUI(std::move(cb)); });
    }

private:
    using Operation = std::function<void(BaseTask::TaskProcessFinishedCallback)>;

    // Common path of the three flows: journal the request, then answer as the script says. The
    // base operation comes in as a function because it differs from flow to flow.
    void Show(const std::string& flow, BaseTask::TaskProcessFinishedCallback callback,
              Operation base) {
        Note("Show" + flow);
        switch (script().answer) {
            case Answer::Waits:
                // One slot per task: a second dialog of the same task replaces the first callback.
                // A test that needs both has to move the first one out beforehand.
                g_openDialogs[this->taskId] = std::move(callback);
                break;
            case Answer::CallsBackNow:
                // Nothing is stored, so there is no open dialog for Close to find. The manager's
                // next step runs nested inside this call.
                callback();
                break;
            case Answer::ShowsNothing:
                base(std::move(callback));
                break;
            case Answer::CallsBackTwice:
                // The first call may already open the next task's dialog; the second must not push
                // the flow past it.
                callback();
                callback();
                break;
        }
    }
};

// Expands into one Register call per index, in table order. The lambdas capture nothing, since the
// index is part of the type being built.
template <int... Indexes>
bool RegisterStandIns(std::integer_sequence<int, Indexes...>) {
    (TaskRegistry::Register(kStandIns[Indexes].position,
                            [] { return std::make_unique<StandInTask<Indexes>>(); }),
     ...);
    return true;
}

// Runs during static initialization, before the tests. The table is constexpr and therefore ready
// by then. SetUp asserts the result.
const bool kRegistered = RegisterStandIns(std::make_integer_sequence<int, std::size(kStandIns)>());

using SignIn = StandInTask<0>;
using Rate = StandInTask<1>;
using UpdateBonus = StandInTask<3>;
using StarChest = StandInTask<7>;
using DailyGoals = StandInTask<8>;
using DailyChallenge = StandInTask<10>;

// Keeps the order of the list, so callers can check build order as well as membership.
std::vector<std::string> Names(const TasksMgr::TaskList& tasks) {
    std::vector<std::string> names;
    for (const BaseTask* task : tasks) {
        names.push_back(task->taskName);
    }
    return names;
}

// The journal lines that end in `what`.
std::vector<std::string> Only(const std::string& what) {
    std::vector<std::string> lines;
    for (const std::string& line : g_journal) {
        // The dot makes the whole call name match, not just its tail. For a hook with an argument
        // the text must include it, as in "OnVersionUpgrade(0.9.9)".
        if (line.ends_with("." + what)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A clock at 2026-03-10 15:00 UTC, in UTC.
constexpr auto kAfternoon = std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} + 15h;

class TasksMgrTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(kRegistered);
        g_scripts.clear();
        g_journal.clear();
        g_openDialogs.clear();
        g_built = 0;
        // With no offset the local date equals the UTC date, and the clock stands nine hours
        // before midnight, so a test crosses into a new day only when it moves the clock or the
        // zone itself.
        host().SetUtcOffset(0s);
        host().SetWallClock(kAfternoon);
    }

    TasksMgr& mgr() { return TasksMgr::S(); }
    void SetWins(int wins) {
        DataMgr::S();  // answers the task engine's win count
        PlayerPrefsMgr::SetInt("Player_totalWinCount", wins, false);
    }
    // Closes a stand-in's open dialog.
    void Close(TaskID id) {
        // The callback is taken out and its entry erased before the call, because the call may
        // open the next dialog, even one of the same task. Erasing afterwards would delete that
        // new entry. With no open dialog, at() throws and the test fails.
        auto callback = std::move(g_openDialogs.at(id));
        g_openDialogs.erase(id);
        callback();
    }
    // Frames of a quarter second, each with the manager's per-frame update.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Four frames make one second of game time at time scale 1, which is the distance
            // between two ticks. Tests use Frames(4) where a tick has to fall within the span.
            Step(0.25);
            mgr().Update();
        }
    }
    // Starts the engine and forgets what the start wrote in the journal.
    void StartQuietly() {
        // Scripts for loading and countdown must be in place before this, since the tasks are
        // built here. Acceptances and the first day's hooks are dropped from the journal along
        // with the starts.
        mgr().OnStart();
        g_journal.clear();
    }

    // The user tasks of a fresh player, in build order. There are 12 names, but LanguageSetting is
    // a real task that writes no journal lines, hence the 11 expected per hook in many tests.
    static constexpr const char* kAllButRate[] = {
        "DailySign", "UpdateChecker", "UpdateBonus", "IdlePush", "LanguageSetting", "NightPush",
        "NoonPush",  "StarChest",     "DailyGoals",  "Guide",    "DailyChallenge",  "GuideSuit"};
};

TEST_F(TasksMgrTest, FirstStartAcceptsEveryTaskButRateThenStartsThemThenANewDay) {
    mgr().OnStart();

    EXPECT_TRUE(mgr().isRunning());
    EXPECT_THAT(Names(mgr().GetAllUserTasks()), ElementsAreArray(kAllButRate));
    // Accepted in build order, all started, then the first day, after every start.
    std::vector<std::string> expected;
    // The hook is the outer loop: each phase covers the tasks before the next phase begins. That
    // gives 3 times 11, or 33 lines.
    for (const char* hook : {"OnAccept", "OnStart", "OnNewDay"}) {
        for (const char* name : kAllButRate) {
            if (std::string(name) != "LanguageSetting") {
                expected.push_back(std::string(name) + "." + hook);
            }
        }
    }
    EXPECT_THAT(g_journal, ElementsAreArray(expected));

    EXPECT_EQ(PlayerPrefsMgr::GetString("Public_Task_LastVersion"), "1.0.0");
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Task_4_IsAccept", -1), 1);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Task_11_IsAccept", -1), 1);
    // Rate's minimum level is not reached yet, so no flag has been written for it at all.
    EXPECT_FALSE(PlayerPrefsMgr::HasKey("Task_9_IsAccept"));
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains("Task_18_IsAccept"));
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains("Public_Task_LastVersion"));

    // Not accepted, yet reachable.
    ASSERT_NE(Rate::S(), nullptr);
    EXPECT_EQ(Rate::S(), mgr().GetTaskByType<Rate>());
    EXPECT_NE(TaskLanguageSetting::S(), nullptr);
}

TEST_F(TasksMgrTest, EveryStartBuildsNewTasksThatCarryOnFromTheirSettings) {
    mgr().OnStart();
    // Tasks are built whether or not they are accepted: Rate is among these 12.
    EXPECT_EQ(g_built, 12);
    g_journal.clear();

    Frames(1);  // the same day
    mgr().OnStart();
    EXPECT_EQ(g_built, 24);
    EXPECT_THAT(Only("OnAccept"), IsEmpty());
    EXPECT_THAT(Only("OnNewDay"), IsEmpty());
    EXPECT_EQ(Only("OnStart").size(), 11u);
    // S() must follow the newest build and not keep pointing at an object from the previous start.
    EXPECT_EQ(SignIn::S(), mgr().GetTaskByType<SignIn>());
}

TEST_F(TasksMgrTest, TheSecondWinAcceptsRateAndDeliversTheWinToItToo) {
    SetWins(1);
    StartQuietly();
    // One win is not enough for the minimum of 3, so the start left Rate out.
    EXPECT_EQ(Rate::S()->GetSettingBool("IsAccept", false, false), false);

    SetWins(2);
    mgr().OnGameWin();
    ASSERT_GE(g_journal.size(), 3u);
    // Acceptance comes before the win is handed out, so the newly accepted task receives that same
    // win. It takes its place in build order, second after DailySign.
    EXPECT_EQ(g_journal[0], "Rate.OnAccept");
    EXPECT_EQ(g_journal[1], "DailySign.OnGameWin");
    EXPECT_EQ(g_journal[2], "Rate.OnGameWin");
    // A task accepted while the engine runs gets no OnStart until the next start.
    EXPECT_THAT(Only("OnStart"), IsEmpty());
    EXPECT_EQ(Names(mgr().GetAllUserTasks())[1], "Rate");

    // Accepted from the start when the level is reached already.
    g_journal.clear();
    mgr().OnStart();
    EXPECT_THAT(Only("OnAccept"), IsEmpty());
    EXPECT_EQ(Only("OnStart").size(), 12u);
}

TEST_F(TasksMgrTest, AcceptFlagIsTrueOnlyForOneAndFinishedTasksGetNoHooks) {
    struct Case {
        int stored;
        bool acceptedAgain;
    };
    // Only a stored 1 counts as accepted. With 0, 2 or -1 the task is accepted anew and the flag
    // is written back as 1.
    for (const Case& c : {Case{1, false}, Case{0, true}, Case{2, true}, Case{-1, true}}) {
        SCOPED_TRACE(c.stored);
        PlayerPrefsMgr::SetInt("Task_4_IsAccept", c.stored, false);
        g_journal.clear();
        mgr().OnStart();
        EXPECT_EQ(std::ranges::count(g_journal, "DailySign.OnAccept"), c.acceptedAgain ? 1 : 0);
        EXPECT_EQ(PlayerPrefsMgr::GetInt("Task_4_IsAccept", -1), 1);
    }

    // The finished flag is read under the id's name and counts above 0.
    PlayerPrefsMgr::SetInt("Task_DailySign_IsFinished", 1, false);
    g_journal.clear();
    mgr().OnStart();
    mgr().OnGameFailed();
    EXPECT_EQ(Names(mgr().GetAllUserTasks())[0], "UpdateChecker");
    EXPECT_EQ(Only("OnGameFailed").front(), "UpdateChecker.OnGameFailed");
    for (const std::string& line : g_journal) {
        EXPECT_FALSE(line.starts_with("DailySign.")) << line;
    }
    // Finished tasks leave the user list but are still built, so callers can reach them.
    EXPECT_NE(SignIn::S(), nullptr);
}

TEST_F(TasksMgrTest, SettingsOfTheManagerUseTheTaskAndPublicKeys) {
    // The fourth argument tells whether the name is already the full key. With false, "Stars" is
    // stored as Task_8_Stars; with true on the next line, "Open" is stored exactly as given.
    mgr().SetTaskSettingInt(TaskID::StarChest, "Stars", 7, false, true);
    mgr().SetTaskSettingBool(TaskID::StarChest, "Open", true, true, false);
    mgr().SetPublicSettingInt("Counter", 3, false);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Task_8_Stars", 0), 7);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Open", 0), 1);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Public_Task_Counter", 0), 3);
    EXPECT_EQ(TasksMgr::GetPublicSettingRealKey("LastVersion"), "Public_Task_LastVersion");
    // The two keys now hold different values. Task_8_Open is 2, which reads as false even with a
    // default of true, since only 1 means true; plain Open is 1 and reads as true despite a
    // default of false.
    PlayerPrefsMgr::SetInt("Task_8_Open", 2, false);
    EXPECT_FALSE(mgr().GetTaskSettingBool(TaskID::StarChest, "Open", true, false));
    EXPECT_TRUE(mgr().GetTaskSettingBool(TaskID::StarChest, "Open", false, true));
}

TEST_F(TasksMgrTest, AnOlderStoredVersionUpgradesTheUserTasksBeforeTheyStart) {
    struct Case {
        const char* stored;  // null: none
        bool upgrade;
        const char* after;
    };
    // The order of cases matters: the first start accepts the tasks, so in later cases the journal
    // opens with the upgrade hooks. "1.0" counts as older than "1.0.0", and a stored newer version
    // is neither upgraded nor overwritten.
    for (const Case& c : {Case{nullptr, false, "1.0.0"}, Case{"1.0.0", false, "1.0.0"},
                          Case{"0.9.9", true, "1.0.0"}, Case{"2.0.0", false, "2.0.0"},
                          Case{"1.0", true, "1.0.0"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        PlayerPrefsMgr::DeleteKey("Public_Task_LastVersion", false);
        if (c.stored != nullptr) {
            PlayerPrefsMgr::SetString("Public_Task_LastVersion", c.stored, false);
        }
        g_journal.clear();
        mgr().OnStart();
        // The hook receives the old stored version, so matching the full text checks the argument
        // together with the count.
        const auto upgrades =
            Only(std::string("OnVersionUpgrade(") + (c.stored ? c.stored : "") + ")");
        EXPECT_EQ(upgrades.size(), c.upgrade ? 11u : 0u);
        if (c.upgrade) {
            // After acceptance, before the first start.
            EXPECT_EQ(g_journal.front(),
                      "DailySign.OnVersionUpgrade(" + std::string(c.stored) + ")");
            // Entries 0 to 10 are the 11 upgrades, so the first start must be entry 11.
            EXPECT_EQ(g_journal[11], "DailySign.OnStart");
        }
        EXPECT_EQ(PlayerPrefsMgr::GetString("Public_Task_LastVersion"), c.after);
    }
}

TEST_F(TasksMgrTest, ANewDayComesWithEveryChangeOfTheLocalDate) {
    // Midnight at the start of the fixture's day; with a zero offset, local and UTC midnight
    // coincide.
    const int firstMidnight = static_cast<int>(
        std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2026} / 3 / 10}}
            .time_since_epoch()
            .count());
    mgr().OnStart();
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Public_Task_PreDay", 0), firstMidnight);
    EXPECT_TRUE(PlayerPrefsMgr::backupKeyMap().contains("Public_Task_PreDay"));

    struct Case {
        const char* what;
        std::chrono::sys_seconds clock;
        std::chrono::seconds utcOffset;
        bool newDay;
    };
    const auto day = std::chrono::sys_days{std::chrono::year{2026} / 3 / 10};
    const Case cases[] = {
        {"later the same day", day + 23h + 59min, 0s, false},
        {"past midnight", day + 24h + 1min, 0s, true},
        {"the clock set back a day", day + 2h, 0s, true},
        {"the same local day, another zone", day + 3h, 1h, true},
        {"and in that zone again", day + 5h, 1h, false},
        {"a zone across the date line", day + 5h, -6h, true},
    };
    // Each case is measured against the day stored by the one before. What is compared is the
    // instant of local midnight, not the calendar date, so a step backwards or a change of zone
    // also counts as a new day.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host().SetWallClock(c.clock);
        host().SetUtcOffset(c.utcOffset);
        g_journal.clear();
        mgr().OnUpdateTime();
        EXPECT_EQ(Only("OnNewDay").size(), c.newDay ? 11u : 0u);
        // The stored day is the local midnight, in UTC seconds.
        const auto local = c.clock + c.utcOffset;
        // For 03:00 UTC at an offset of one hour, local time is 04:00, its midnight is 00:00 on
        // the 10th, and taking the hour off gives 23:00 UTC on the 9th. That differs from the
        // stored 00:00 UTC, hence a new day on the same date.
        const auto midnight = std::chrono::floor<std::chrono::days>(local) - c.utcOffset;
        EXPECT_EQ(PlayerPrefsMgr::GetInt("Public_Task_PreDay", 0),
                  static_cast<int>(midnight.time_since_epoch().count()));
    }
}

TEST_F(TasksMgrTest, ADayWhoseMidnightTheClockSkipsIsOneNewDayNotOneEveryTick) {
    // Atlantic/Azores on 2027-03-28: local midnight jumps to 01:00 (UTC-1 to UTC+0).
    const auto change = std::chrono::sys_days{std::chrono::year{2027} / 3 / 28} + 1h;
    // Before the change the offset is -1 h and afterwards 0. The start five minutes earlier is
    // 23:55 local on the 27th; half an hour after the change it is 01:30 on the 28th, a day that
    // has no 00:00.
    host().SetZoneChange(-1h, change, 0h);
    host().SetWallClock(change - 5min);
    mgr().OnStart();
    host().SetWallClock(change + 30min);
    g_journal.clear();
    mgr().OnUpdateTime();
    EXPECT_EQ(Only("OnNewDay").size(), 11u) << "the new day begins at 01:00";
    // The stored day has to match what later ticks compute. If a missing midnight gave two
    // different values, each of these ticks would report a new day again.
    for (int second = 1; second <= 5; ++second) {
        host().SetWallClock(change + 30min + std::chrono::seconds(second));
        g_journal.clear();
        mgr().OnUpdateTime();
        EXPECT_THAT(Only("OnNewDay"), IsEmpty()) << "tick " << second;
    }
}

TEST_F(TasksMgrTest, TheTickRunsOncePerSecondOfGameTimeAndStandsStillAtTimeScaleZero) {
    // Only tasks that count down receive OnUpdateTime, so the journal holds Guide's lines alone.
    // Set before the start because the constructor copies it.
    g_scripts[TaskID::Guide].countDown = true;
    StartQuietly();
    mgr().OnStop();
    Frames(4);
    EXPECT_THAT(g_journal, IsEmpty());  // stopped
    StartQuietly();

    Frames(1);  // the first frame after a start ticks
    EXPECT_THAT(g_journal, ElementsAre("Guide.OnUpdateTime"));
    // Only 0.75 s have passed since the first tick; the next frame completes the second.
    Frames(3);
    EXPECT_EQ(g_journal.size(), 1u);
    Frames(1);
    EXPECT_EQ(g_journal.size(), 2u);
    EXPECT_GE(mgr().delatTime(), 1.0f) << "the game time the tick gathered";
    EXPECT_LT(mgr().delatTime(), 1.5f);

    // Paused over midnight: neither the tick nor the day check runs.
    engine::Time::SetTimeScale(0);
    // This is 01:00 on the following day, so a day check would find a new day if it ran.
    host().SetWallClock(kAfternoon + 10h);
    Frames(12);
    EXPECT_EQ(g_journal.size(), 2u);
    engine::Time::SetTimeScale(1);
    // One more tick, not three to make up for the paused frames. The same tick notices the date
    // change.
    Frames(4);
    EXPECT_EQ(Only("OnUpdateTime").size(), 3u);
    EXPECT_EQ(Only("OnNewDay").size(), 11u);
}

TEST_F(TasksMgrTest, LifeHooksReachTheUserTasksInBuildOrder) {
    StartQuietly();
    mgr().OnApplicationPause(true);
    mgr().OnApplicationPause(false);
    EXPECT_EQ(Only("OnEnterBackground").size(), 11u);
    EXPECT_EQ(Only("OnEnterForeground").front(), "DailySign.OnEnterForeground");
    EXPECT_EQ(Only("OnEnterForeground").back(), "GuideSuit.OnEnterForeground");
    // The 11 background lines fill entries 0 to 10, so both hooks go through the whole list one
    // after the other.
    EXPECT_EQ(g_journal[11], "DailySign.OnEnterForeground");
}

// Flows.

TEST_F(TasksMgrTest, AppLaunchFlowShowsByLaunchPriorityEachAfterThePreviousCloses) {
    // Launch priorities here are 1001 for UpdateBonus, 801 for StarChest, 601 for DailySign and
    // 401 for Guide, which fixes the expected order.
    g_scripts[TaskID::DailySign].launchUI = true;
    g_scripts[TaskID::UpdateBonus].launchUI = true;
    g_scripts[TaskID::StarChest] = {.launchUI = true, .answer = Answer::CallsBackNow};
    // Reports a dialog but has none: passed over, logged.
    g_scripts[TaskID::Guide] = {
        .launchUI = true, .launchStaysDue = true, .answer = Answer::ShowsNothing};
    StartQuietly();
    LogCapture log;

    mgr().ShowAppLaunchNotification();
    EXPECT_THAT(g_journal, ElementsAre("UpdateBonus.ShowLaunch"));
    Frames(4);  // a tick does not walk while a dialog shows
    EXPECT_EQ(g_journal.size(), 1u);

    // One close moves the flow two steps: StarChest calls back inside its own show call, so
    // DailySign opens before Close returns.
    Close(TaskID::UpdateBonus);
    EXPECT_THAT(g_journal, ElementsAre("UpdateBonus.ShowLaunch", "StarChest.ShowLaunch",
                                       "DailySign.ShowLaunch"));
    Close(TaskID::DailySign);
    EXPECT_THAT(g_journal, ElementsAre("UpdateBonus.ShowLaunch", "StarChest.ShowLaunch",
                                       "DailySign.ShowLaunch", "Guide.ShowLaunch"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Guide reports a dialog"));

    // Ended: ticks and a late second close change nothing.
    g_scripts[TaskID::DailySign].launchUI = true;
    Frames(4);
    EXPECT_EQ(g_journal.size(), 4u);
}

TEST_F(TasksMgrTest, AppLaunchFlowShowsATaskAgainWhileItStillReportsItsDialog) {
    // This task waits for its close between two showings, so showing it again is harmless. The
    // sign-in returns at once and would loop forever if it were repeated the same way.
    g_scripts[TaskID::UpdateBonus] = {.launchUI = true, .launchStaysDue = true};
    g_scripts[TaskID::DailySign] = {
        .launchUI = true, .launchStaysDue = true, .answer = Answer::CallsBackNow};
    StartQuietly();
    LogCapture log;
    mgr().ShowAppLaunchNotification();
    Close(TaskID::UpdateBonus);  // still due: shown again
    g_scripts[TaskID::UpdateBonus].launchUI = false;
    Close(TaskID::UpdateBonus);
    // The sign-in calls back at once and stays due: shown once, not for ever.
    EXPECT_THAT(g_journal, ElementsAre("UpdateBonus.ShowLaunch", "UpdateBonus.ShowLaunch",
                                       "DailySign.ShowLaunch"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "DailySign called back at once"));
}

TEST_F(TasksMgrTest, AppLaunchFlowWaitsForATaskStillLoadingAndRetriesOnTheTick) {
    g_scripts[TaskID::UpdateBonus] = {.launchUI = true, .waitingForLoad = true};
    g_scripts[TaskID::DailySign].launchUI = true;
    StartQuietly();
    // UpdateBonus has the higher priority but is still loading, so the flow passes it and shows
    // the sign-in, remaining open for a later retry.
    mgr().ShowAppLaunchNotification();
    Close(TaskID::DailySign);
    EXPECT_THAT(g_journal, ElementsAre("DailySign.ShowLaunch"));

    // Set on the task itself, because the script's value was copied when the task was built and
    // changing it now would have no effect.
    UpdateBonus::S()->isAppLaunchNotificationWaitingForLoad = false;
    Frames(4);
    EXPECT_THAT(g_journal, ElementsAre("DailySign.ShowLaunch", "UpdateBonus.ShowLaunch"));
    Close(TaskID::UpdateBonus);
    Frames(4);
    EXPECT_EQ(g_journal.size(), 2u);
}

TEST_F(TasksMgrTest, RemainingLaunchFlowAsksEachTaskOnceAndEndsOnce) {
    // This flow does not wait for loading tasks: UpdateBonus is skipped for good and does not
    // delay the end.
    g_scripts[TaskID::UpdateBonus] = {.launchUI = true, .waitingForLoad = true};
    g_scripts[TaskID::StarChest] = {.launchUI = true, .answer = Answer::CallsBackTwice};
    g_scripts[TaskID::DailySign] = {.launchUI = true, .launchStaysDue = true};
    StartQuietly();
    int ended = 0;
    mgr().ShowRemainingAppLaunchNotifications([&] { ++ended; });
    // StarChest's second callback must neither show the sign-in twice nor end the flow while the
    // sign-in is still open.
    EXPECT_THAT(g_journal, ElementsAre("StarChest.ShowLaunch", "DailySign.ShowLaunch"));
    EXPECT_EQ(ended, 0);
    Close(TaskID::DailySign);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(g_journal.size(), 2u);  // the still-due sign-in is not asked twice

    // Nothing due: the end comes inside the call.
    g_scripts.clear();
    mgr().ShowRemainingAppLaunchNotifications([&] { ++ended; });
    EXPECT_EQ(ended, 2);
}

TEST_F(TasksMgrTest, BackToHomeFlowEndsWhenTheSignInCloses) {
    StartQuietly();
    int ended = 0;
    mgr().ShowBackToHomeNotification([&] { ++ended; });
    EXPECT_EQ(ended, 1);  // none due: at once

    g_scripts[TaskID::DailySign].backToHomeUI = true;
    mgr().ShowBackToHomeNotification([&] { ++ended; });
    EXPECT_THAT(g_journal, ElementsAre("DailySign.ShowBackToHome"));
    EXPECT_EQ(ended, 1);
    Close(TaskID::DailySign);
    EXPECT_EQ(ended, 2);
}

TEST_F(TasksMgrTest, GameWinFlowShowsByWinPriorityAndGoesPastATaskWithoutADialog) {
    // Three wins satisfy Rate's minimum level, so it is a user task here and can take part. Win
    // priorities are 5, 3, 1 and 0 in the order expected below.
    SetWins(3);
    g_scripts[TaskID::StarChest].gameWinUI = true;
    g_scripts[TaskID::DailyGoals] = {.gameWinUI = true, .answer = Answer::CallsBackNow};
    g_scripts[TaskID::Rate] = {.gameWinUI = true, .answer = Answer::ShowsNothing};
    g_scripts[TaskID::DailyChallenge].gameWinUI = true;
    StartQuietly();
    int ended = 0;
    mgr().ShowGameWinNotification([&] { ++ended; });
    EXPECT_THAT(g_journal, ElementsAre("StarChest.ShowGameWin"));
    ASSERT_FALSE(mgr().GetSortedUserTasks().empty());
    EXPECT_EQ(mgr().GetSortedUserTasks().front(), StarChest::S()) << "the win's sorted copy";
    // This single close runs through DailyGoals, which returns at once, and Rate, which shows
    // nothing, and stops at DailyChallenge.
    Close(TaskID::StarChest);
    EXPECT_THAT(g_journal, ElementsAre("StarChest.ShowGameWin", "DailyGoals.ShowGameWin",
                                       "Rate.ShowGameWin", "DailyChallenge.ShowGameWin"));
    EXPECT_EQ(ended, 0);
    Close(TaskID::DailyChallenge);
    EXPECT_EQ(ended, 1);

    // The base's kept callback, called late, moves no flow.
    Rate::S()->showGameWinNotificationUICallback();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(g_journal.size(), 4u);
}

TEST_F(TasksMgrTest, ADialogClosedAfterARestartOrARestartedFlowMovesNothing) {
    g_scripts[TaskID::StarChest].gameWinUI = true;
    g_scripts[TaskID::DailyGoals].gameWinUI = true;
    StartQuietly();
    int firstEnded = 0;
    mgr().ShowGameWinNotification([&] { ++firstEnded; });
    // Taken out of the map because the next run shows StarChest again and would overwrite this
    // callback.
    auto oldDialog = std::move(g_openDialogs.at(TaskID::StarChest));

    // Begun again before its end: the first run ends once, its dialog's close is dropped.
    int secondEnded = 0;
    mgr().ShowGameWinNotification([&] { ++secondEnded; });
    // Starting over ends the abandoned run at once, so its caller is not left waiting for an end.
    EXPECT_EQ(firstEnded, 1);
    oldDialog();
    EXPECT_THAT(g_journal, ElementsAre("StarChest.ShowGameWin", "StarChest.ShowGameWin"));
    Close(TaskID::StarChest);
    Close(TaskID::DailyGoals);
    EXPECT_EQ(secondEnded, 1);

    // A restart drops the tasks but keeps the game-win flow's end: the close that comes
    // afterwards shows nothing more and ends the flow once, so the page goes on.
    mgr().ShowGameWinNotification([&] { ++secondEnded; });
    auto beforeRestart = std::move(g_openDialogs.at(TaskID::StarChest));
    // The open dialog's callback was created for tasks that this start replaces; it must still
    // work without touching them.
    mgr().OnStart();
    g_journal.clear();
    beforeRestart();
    EXPECT_THAT(g_journal, IsEmpty());
    EXPECT_EQ(secondEnded, 2);
    mgr().ShowGameWinNotification([&] { ++secondEnded; });
    Close(TaskID::StarChest);
    Close(TaskID::DailyGoals);
    EXPECT_EQ(secondEnded, 3) << "the next win's flow runs as before";
}

// The language task: its "show the picker" flag outlives the restart that a language change
// causes, and the picker is asked for once.
TEST_F(TasksMgrTest, LanguagePickerComesOnceAfterALanguageChangeAndItsRestart) {
    g_scripts[TaskID::DailySign].launchUI = true;
    mgr().OnStart();
    ASSERT_NE(TaskLanguageSetting::S(), nullptr);
    EXPECT_FALSE(TaskLanguageSetting::S()->hasAppLaunchNotificationUI());
    // The language change stores the request as a setting, not only in the object, because the
    // reload that follows discards the object.
    TaskLanguageSetting::S()->SetLanguage({"French", "Français", "Helvetica", "Helvetica-Bold"});
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Task_11_ShowApplaunch", 0), 1);

    // "loading" is reloaded: the engine starts again with new task objects.
    mgr().OnStart();
    ASSERT_TRUE(TaskLanguageSetting::S()->hasAppLaunchNotificationUI());
    g_journal.clear();
    LogCapture log;
    // The picker's template is missing here: the flow goes on to the sign-in.
    mgr().ShowAppLaunchNotification();
    // The request is cleared even though the picker failed to open. Otherwise the flow would find
    // the task still due and try it again.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "language picker cannot open"));
    EXPECT_THAT(g_journal, ElementsAre("DailySign.ShowLaunch"));
    EXPECT_FALSE(TaskLanguageSetting::S()->hasAppLaunchNotificationUI());

    // Another start reads the stored setting afresh, which shows that the flag was cleared there
    // and not just in the task object.
    mgr().OnStart();
    EXPECT_FALSE(TaskLanguageSetting::S()->hasAppLaunchNotificationUI());
}

}  // namespace
