/*
 * Makes the game's component types known to the engine through one entry point,
 * RegisterGameComponentTypes. It starts with the engine's own UI and animation types, goes on to
 * widgets, adapters and views, and ends with the game's screens and features. Some types are
 * registered directly, the rest through a register function per module; the three local helpers
 * split the longer direct lists into groups. RegisterType takes nothing but the type, so any
 * further detail has to come from the type itself, as with GamePage, whose static Describe names
 * its fields.
 */
#include "shell/startup/game_types.h"

#include "cards/themes/card_game_defines.h"
#include "data/defines/game_defines.h"
#include "data/defines/ui_theme.h"
#include "data/language/languages_dialog.h"
#include "data/theme/theme_color.h"
#include "engine/anim/anim_types.h"
#include "engine/core/type_info.h"
#include "engine/i18n/localize.h"
#include "engine/ui/ui_types.h"
#include "framework/adapt/adapt_bg.h"
#include "framework/adapt/adapt_mgr.h"
#include "framework/adapt/component_adapt.h"
#include "framework/adapt/fix_iphone_x.h"
#include "framework/adapt/orientation_listeners.h"
#include "framework/adapt/screen_adapt.h"
#include "framework/adapt/screen_fit.h"
#include "framework/atlas/dynamic_image.h"
#include "framework/atlas/dynamic_raw_image.h"
#include "framework/debug/debug_mgr.h"
#include "framework/debug/fps_meters.h"
#include "framework/views/grid_list_view.h"
#include "framework/views/simple_list_view.h"
#include "framework/views/table_view.h"
#include "framework/widgets/widget_types.h"
#include "progression/bag/bag_types.h"
#include "progression/challenge/challenge_types.h"
#include "progression/challenge/level_types.h"
#include "progression/chest/chest_types.h"
#include "progression/goals/goals_types.h"
#include "progression/guides/guide_types.h"
#include "progression/rewards/reward_types.h"
#include "progression/signin/signin_types.h"
#include "progression/signin/task_daily_sign.h"
#include "progression/signin/task_update_bonus.h"
#include "progression/skill/ability_enquiry_dialog.h"
#include "progression/tasks/reminder_tasks.h"
#include "services/account/account_types.h"
#include "services/ads/fix_banner.h"
#include "services/ads/video_icon.h"
#include "services/rate/rate_types.h"
#include "services/shop/shop_types.h"
#include "shell/bars/shell_bar_types.h"
#include "shell/dialogs/in_game_bag_dialog.h"
#include "shell/dialogs/result_types.h"
#include "shell/game/shell_game_types.h"
#include "shell/home/home_buttons.h"
#include "shell/home/home_dialog.h"
#include "shell/home/pause_dialog.h"
#include "shell/home/pause_panel.h"
#include "shell/home/play_buttons.h"
#include "shell/home/rule_dialogs.h"
#include "shell/home/setting_dialog.h"
#include "shell/home/star_fly_to_chest_dialog.h"
#include "shell/home/statistics_dialog.h"
#include "shell/round/game_page.h"
#include "shell/startup/loading_indicator.h"
#include "shell/startup/loading_scene.h"
#include "shell/startup/loading_transition.h"
#include "shell/startup/pre_loading_scene.h"
#include "shell/ui/ad_break.h"
#include "shell/ui/common_alert_dialog.h"
#include "shell/ui/exit_ask_dialog.h"
#include "shell/widgets/shell_widget_types.h"

namespace {

// The ScreenAdapt entries are separate types for separate kinds of target, such as text, camera or
// canvas. Registering one does not cover another, so a new adapter needs its own line here.
void RegisterScreenAdapters() {
    engine::RegisterType<OrientatableCanvas>();
    engine::RegisterType<AdaptUI>();
    engine::RegisterType<OrientatableUI>();
    engine::RegisterType<AdaptBg>();
    engine::RegisterType<FixIphoneX>();
    engine::RegisterType<ScreenAdapt::SizeAdapt>();
    engine::RegisterType<ScreenAdapt::RectTransformAdapt>();
    engine::RegisterType<ScreenAdapt::TransformAdapt>();
    engine::RegisterType<ScreenAdapt::GridLayoutGroupAdapt>();
    engine::RegisterType<ScreenAdapt::LayoutElementAdapt>();
    engine::RegisterType<ScreenAdapt::TextAdapt>();
    engine::RegisterType<ScreenAdapt::ImageEnableAdapt>();
    engine::RegisterType<ScreenAdapt::ScrollRectAdapt>();
    engine::RegisterType<ScreenAdapt::CanvasAdapt>();
    engine::RegisterType<ScreenAdapt::CameraAdapt>();
    engine::RegisterType<ScreenAdapt::ParticleAdapt>();
    engine::RegisterType<ScreenAdapt::AnimatorAdapt>();
    engine::RegisterType<ScreenAdapt::AnimationAdapt>();
    engine::RegisterType<ScaleCanvas>();
    engine::RegisterType<ScaleBg>();
    engine::RegisterType<PercentScreenX>();
    engine::RegisterType<AutomaticLayout>();
    engine::RegisterType<DialogAdapt>();
    engine::RegisterType<LandscapeControlPadAdapt>();
    engine::RegisterType<LandscapeTablePadAdapt>();
}

// The list views are registered type by type, and UITableViewCell has its own line beside
// UITableView. Names come from the Vorn, Ostra and global namespaces, so the qualifiers matter
// when a line is added.
void RegisterViewsAndImages() {
    engine::RegisterType<UITableView>();
    engine::RegisterType<UITableViewCell>();
    engine::RegisterType<Vorn::UGridListView>();
    engine::RegisterType<Vorn::USimpleListView>();
    engine::RegisterType<Vorn::USimpleDiffSizeListView>();
    engine::RegisterType<Ostra::DynamicImage>();
    engine::RegisterType<Ostra::DynamicClick>();
    engine::RegisterType<Ostra::DynamicDisable>();
    engine::RegisterType<Ostra::DynamicRawImage>();
    // The debug and frame-rate types sit behind no build switch here, so they are registered in
    // every build that makes this call.
    engine::RegisterType<DebugMgr>();
    engine::RegisterType<FPSDisplay>();
    engine::RegisterType<CalculateFPS>();
}

// Dialogs, pages and the parts used in them share this list. A type does not stand in for its
// relatives: InGameSettingDialog has a line besides SettingDialog, and cells are listed apart from
// dialogs.
void RegisterShellScreens() {
    engine::RegisterType<GamePage>();
    engine::RegisterType<ADBreak>();
    engine::RegisterType<CommonAlertDialog>();
    engine::RegisterType<ExitAskDialog>();
    engine::RegisterType<PausePanel>();
    engine::RegisterType<PauseDialog>();
    engine::RegisterType<HomeDialog>();
    // GamePage reaches this button through ButtonMode::S() and skips the progress update when that
    // is null.
    engine::RegisterType<ButtonMode>();
    engine::RegisterType<ButtonTheme>();
    engine::RegisterType<ButtonPlay>();
    engine::RegisterType<ButtonResume>();
    engine::RegisterType<ButtonAutoComplete>();
    engine::RegisterType<HomeMainButtons>();
    engine::RegisterType<ButtonTwoColor>();
    engine::RegisterType<StarFlyToChestDialog>();
    engine::RegisterType<SettingDialog>();
    engine::RegisterType<InGameModeDialog>();
    engine::RegisterType<InGameSettingDialog>();
    engine::RegisterType<StatisticsDialog>();
    engine::RegisterType<GameRuleDialog>();
    engine::RegisterType<ScoreRuleDialog>();
    engine::RegisterType<StatisticCell>();
    engine::RegisterType<PreLoadingScene>();
    engine::RegisterType<LoadingScene>();
    engine::RegisterType<LoadingIndicator>();
    engine::RegisterType<LoadingTransition>();
    engine::RegisterType<LanguagesDialog>();
    engine::RegisterType<LanguageTableCell>();
}

}  // namespace

void RegisterGameComponentTypes() {
    // The engine's types come first and the game's own follow. No result is looked at along the
    // way, so the sequence has no branch for a registration that did not work.
    engine::RegisterUiTypes();
    engine::RegisterAnimTypes();
    engine::RegisterType<engine::Localize>();
    RegisterWidgetTypes();
    RegisterScreenAdapters();
    RegisterViewsAndImages();
    // These three come from the data headers and have no group function called here, so they are
    // registered one by one.
    engine::RegisterType<GameDefines>();
    engine::RegisterType<UIThemeInfoRecord>();
    engine::RegisterType<ThemeColor>();
    CardGame::CardGameDefines::RegisterTypes();
    RegisterShellWidgetTypes();
    RegisterShellGameTypes();
    RegisterShellBarTypes();
    RegisterShellScreens();
    RegisterDailyChallengeTypes();
    RegisterLevelTypes();
    RegisterResultScreenTypes();
    RegisterStarChestTypes();
    RegisterDailyGoalsTypes();
    RegisterBagTypes();
    // This dialog's header belongs to the shell's dialogs, not to the bag module, hence a line of
    // its own next to the bag types.
    engine::RegisterType<InGameBagDialog>();
    RegisterRewardTypes();
    RegisterReminderTasks();
    // Sign-in is split into tasks and screens, as the guides below are into types and tasks. Each
    // half is a call of its own, and removing one leaves the other in place.
    RegisterSignInTasks();
    RegisterSignInScreens();
    engine::RegisterType<FixBanner>();
    engine::RegisterType<VideoIcon>();
    engine::RegisterType<AbilityEnquiryDialog>();
    RegisterUpdateBonusTask();
    RegisterGuideTypes();
    RegisterGuideTasks();
    RegisterShopTypes();
    RegisterAccountTypes();
    // A new module's register function has to be added to this list, as defining it does not by
    // itself get it called.
    RegisterRateTypes();
}
