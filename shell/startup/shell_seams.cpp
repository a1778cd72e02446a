/*
 * Connects hooks declared in lower modules to the dialogs, managers and native bridges that serve
 * them, so those modules need not include the shell. A single function assigns them, and it has to
 * run before the hooks are needed. The lambdas capture nothing and look up their targets at the
 * moment of the call, so a target may be created, replaced or missing after installation. Running
 * the function again just assigns the same hooks anew.
 */
#include "shell/startup/shell_seams.h"

#include "bridge/tor_jni.h"
#include "bridge/vel_facebook.h"
#include "bridge/vel_sta.h"
#include "data/blocks/data_mgr.h"
#include "data/blocks/game_info.h"
#include "data/blocks/s3_config.h"
#include "data/language/languages_dialog.h"
#include "data/res/localization_mgr.h"
#include "data/theme/theme.h"
#include "engine/core/screen.h"
#include "engine/i18n/localization.h"
#include "framework/debug/debug_mgr.h"
#include "framework/debug/fps_meters.h"
#include "progression/chest/task_star_chest.h"
#include "progression/goals/task_daily_goals.h"
#include "progression/skill/ability_enquiry_dialog.h"
#include "progression/tasks/task_night_push.h"
#include "progression/tasks/tasks_mgr.h"
#include "services/ads/ad_mgr.h"
#include "services/analytics/ta_data.h"
#include "services/iap/iap_mgr.h"
#include "services/rate/rate_dialog.h"
#include "shell/game/game_mgr.h"
#include "shell/game/game_scene.h"
#include "shell/home/pause_panel.h"
#include "shell/ui/exit_ask_dialog.h"
#include "shell/ui/ui_mgr.h"

void InstallShellSeams() {
    // Replaces the whole record, so a member not named here falls back to its default. Designated
    // initialisers must follow the order in which the members are declared.
    DebugMgr::sources() = {
        .abVersion = [] { return DataMgr::S().gameInfo().abVersion(); },
        .appVersion = [] { return TorJni::GetAppVersion(); },
        .appVersionCode = [] { return TorJni::GetAppVersionCode(); },
        .testA = [] { PausePanel::Show(PausePanel::PanelType::Pause); },
        .testB = [] { RateDialog::Show(nullptr); },
        .testC = [] { DataMgr::S().theme().DoAppUpgrade(); },
    };
    CalculateFPS::reportAverageFps() = [](long long fps) {
        CommonDataMgr::S().averageFps(static_cast<float>(fps));
    };
    LanguagesDialog::saveGameBeforeReload = [] {
        // There may be no round controller when the language changes; then there is nothing to
        // save.
        if (GameMgr* mgr = GameMgr::S()) {
            mgr->SaveGame(false);
        }
    };
    UIMgr::S().onExitAsk = [] { ExitAskDialog::Show(); };
    ADMgr::onWatchVideo = [] { TasksMgr::S().OnWatchVideo(); };
    S3Config::isIapSupported = [] { return IAPMgr::isIapSupported(); };
    UIMgr::S().onPausePanelBack = [] { PausePanel::SliderBackClose(); };
    // The hook only hands the callback on. The round starts when the dialog calls it, not when
    // this lambda returns.
    GameScene::askPlayerExperience = [](std::function<void()> startRound) {
        AbilityEnquiryDialog::Show(std::move(startRound));
    };
    // An empty result means there is no goals object, which the caller can tell apart from a real
    // count of 0.
    TaskNightPush::finishedAndClaimedCount = []() -> std::optional<int> {
        const TaskDailyGoals* goals = TaskDailyGoals::S();
        return goals != nullptr ? std::optional<int>(goals->finishedAndClaimedCount())
                                : std::nullopt;
    };
    GameInfo::sendStatisticsUserData = [](const std::string& json) { VelSta::OnUserData(json); };

    // A reference to the shared record, filled member by member, so members not assigned here keep
    // their values.
    TAData::LoginSources& sources = TAData::Sources();
    sources.countryCode = [] { return VelSta::GetCountryCode(); };
    sources.hasValidSocialLogin = [] { return VelFacebook::IsLogin(); };
    sources.languageEnName = [] { return LocalizationMgr::S().Package().CurrentLanguage(); };
    // Here a missing chest task is reported as 0, the same as a task with no opened chests.
    sources.openStarChestCount = [] {
        const TaskStarChest* chest = TaskStarChest::S();
        return chest != nullptr ? chest->openStarChestCount() : 0;
    };
    // With no background selected the index is 0, which cannot be told from a background whose
    // index is 0.
    sources.selectedBackgroundThemeIndex = [] {
        const ThemeItemBackground* background = DataMgr::S().theme().GetSelectedBackground();
        return background != nullptr ? background->cardGameThemeIndex : 0;
    };
    // The device's own turn, which a desktop window never has: rotation 0.
    sources.isPortrait = [] {
        // Only the two landscape values count as landscape; every other value the device reports
        // is taken as portrait.
        const engine::DeviceOrientation device = engine::Screen::deviceOrientation();
        return device != engine::DeviceOrientation::LandscapeLeft &&
               device != engine::DeviceOrientation::LandscapeRight;
    };
}
