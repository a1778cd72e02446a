/*
 * Compares the stored version code with the app's own at start and turns a rise into a pending
 * coin bonus. OnStart sets the pending flag, runs the theme and settings upgrades and only then
 * stores the new code. The launch flow later reads the flag, and ShowAppLaunchNotificationUI
 * clears it when it opens the dialog.
 */
#include "progression/signin/task_update_bonus.h"

#include <memory>
#include <utility>

#include "bridge/tor_jni.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/s3_config.h"
#include "data/blocks/settings.h"
#include "data/theme/theme.h"
#include "framework/log.h"
#include "framework/utils.h"
#include "progression/signin/update_bonus_dialog.h"
#include "progression/tasks/task_registry.h"
#include "progression/tasks/tasks_mgr.h"

namespace {

constexpr const char* kLastVersionCode = "LastVersionCode";
constexpr const char* kHasUpdateBonus = "HasUpdateBonus";
constexpr const char* kIsCurrentVersionCode = "isCurrentVersionCode";

}  // namespace

void RegisterUpdateBonusTask() {
    // A static initializer again limits the registration to the first call.
    static const bool registered = [] {
        TaskRegistration<TaskUpdateBonus>{TaskBuildPosition::UpdateBonus};
        return true;
    }();
    (void)registered;
}

TaskUpdateBonus::TaskUpdateBonus() {
    taskId = TaskID::UpdateBonus;
    taskName = TaskIDName(TaskID::UpdateBonus);
    taskMinLevel = 1;
    taskAppLaunchPriority = TaskAppLaunchPriority::UpdateBonus;
    isAppLaunchForceToShow = true;
}

int TaskUpdateBonus::LastVersionCode() const {
    return GetSettingInt(kLastVersionCode, 0, false);
}

bool TaskUpdateBonus::hasUpdateBonus() const {
    return GetSettingBool(kHasUpdateBonus, false, false);
}

void TaskUpdateBonus::hasUpdateBonus(bool value) {
    SetSettingBool(kHasUpdateBonus, value, false, false);
}

// Reads true until an update is detected; this class sets it to false and does not set it back.
bool TaskUpdateBonus::isCurrentVersionCode() const {
    return GetSettingBool(kIsCurrentVersionCode, true, false);
}

void TaskUpdateBonus::isCurrentVersionCode(bool value) {
    SetSettingBool(kIsCurrentVersionCode, value, false, false);
}

// Writes the stored code when none is there yet. With 12 stored and 15 installed it returns the
// version name; with 15 and 15 it returns none.
std::optional<std::string> TaskUpdateBonus::GetIsUpgradeFromAppVersion() {
    const int current = TorJni::GetAppVersionCode();
    int last = LastVersionCode();
    if (last <= 0) {
        // Data from before this task with wins counts as updated; a fresh install records its
        // own code.
        last = TasksMgr::S().GetCurrentLevel() > 1 ? 0 : current;
        SetSettingInt(kLastVersionCode, last, false, true);
    }
    if (last < current) {
        return TorJni::GetAppVersion();
    }
    return std::nullopt;
}

void TaskUpdateBonus::OnStart() {
    DebugUtil::Log("TaskUpdateBonus: stored version code " + std::to_string(LastVersionCode()) +
                   ", app version code " + std::to_string(TorJni::GetAppVersionCode()));
    if (!GetIsUpgradeFromAppVersion()) {
        return;
    }
    hasUpdateBonus(true);
    isCurrentVersionCode(false);
    // Needs the old code, so the new one must be stored after this call. Storing it also keeps the
    // next start from granting the bonus again.
    DataMgr::S().theme().OnAppUpgrade(LastVersionCode());
    DataMgr::S().settings().OnAppUpgrade();
    SetSettingInt(kLastVersionCode, TorJni::GetAppVersionCode(), false, true);
}

void TaskUpdateBonus::ShowAppLaunchNotificationUI(TaskProcessFinishedCallback finishedCallback) {
    showAppLaunchNotificationUICallback = finishedCallback;
    hasUpdateBonus(false);
    const int bonus = DataMgr::S().s3Config().GetUpdateBonusThisVersion();
    // The closure is needed twice, by the dialog and by the failure path below, so both copies
    // share one callback that can run only once.
    auto kept = std::make_shared<TaskProcessFinishedCallback>(std::move(finishedCallback));
    auto close = [kept] {
        if (auto finished = std::move(*kept)) {
            *kept = nullptr;
            finished();
        }
    };
    if (UpdateBonusDialog::Show(bonus, close) == nullptr) {
        // The bonus stays due for a launch that can show it; the flow goes on.
        Vorn::Log::e("TaskUpdateBonus: the bonus dialog cannot open");
        hasUpdateBonus(true);
        close();
    }
}
